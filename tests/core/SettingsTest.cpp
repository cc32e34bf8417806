/*
 * Checks how program options are read from and written to an INI file through LoadOptions and
 * SaveOptions. It covers the defaults when no file exists, a round trip with the exact sections
 * and keys written, the clamp on Bleed, the low-byte reading of Stretch, and the result of a
 * failed save. Each test has its own temporary folder.
 */
#include "core/USettings.h"
#include "tests/testkit/TestKit.h"

#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

// With no file every option takes its default: only UseTempPic is on, and both numbers are zero.
TEST(Options, DefaultsWithoutAFile) {
    TTempDir dir;
    TIniFile ini(dir.File("Zandor.ini"));
    const TProgramOptions options = LoadOptions(ini);
    EXPECT_TRUE(options.UseTempPic);
    EXPECT_FALSE(options.UseOsn || options.UseBord || options.Use5MM || options.UseAnim ||
                 options.UseCopy || options.UseCutMarks);
    EXPECT_EQ(options.Stretch, 0);
    EXPECT_EQ(options.Bleed, 0);
}

TEST(Options, SaveThenLoadRoundTripsAndUsesTheDocumentedKeys) {
    TTempDir dir;
    TIniFile ini(dir.File("Zandor.ini"));
    TProgramOptions options;
    options.UseTempPic = false;
    options.UseBord = true;
    options.UseCopy = true;
    options.Stretch = 2;
    options.UseCutMarks = true;
    options.Bleed = 2;
    ASSERT_TRUE(SaveOptions(ini, options).Ok);
    TIniFile reread(dir.File("Zandor.ini"));
    EXPECT_EQ(LoadOptions(reread), options);
    // Keys come back in the order they were written; Stretch lives alone in its own section under
    // Key.
    EXPECT_EQ(reread.ReadSectionValues("Print"),
              (std::vector<std::string>{"UseTempPic=0", "UseOsn=0", "UseBord=1", "Use5MM=0",
                                        "CutMarks=1", "Bleed=2"}));
    EXPECT_EQ(reread.ReadSectionValues("ViewCard"),
              (std::vector<std::string>{"UseAnim=0", "UseCopy=1"}));
    EXPECT_EQ(reread.ReadString("Stretch", "Key", ""), "2");
}

// Values are held to 0 through 3: "4" and "250" give 3, while "-2" and the non-number "x" give 0.
TEST(Options, BleedIsHeldToThreeMillimetres) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"0", 0}, {"1", 1}, {"3", 3}, {"4", 3}, {"250", 3}, {"-2", 0}, {"x", 0}};
    for (const auto& c : cases) {
        TTempDir dir;
        WriteBytes(dir.File("Zandor.ini"), std::string("[Print]\r\nBleed=") + c.text + "\r\n");
        TIniFile ini(dir.File("Zandor.ini"));
        EXPECT_EQ(LoadOptions(ini).Bleed, c.expected) << c.text;
    }
}

// 258 is 256 + 2, so keeping the low byte gives 2; "maybe" is no boolean, so UseTempPic keeps its
// default of true.
TEST(Options, StretchKeepsItsLowByteAndBadTextGivesDefaults) {
    TTempDir dir;
    WriteBytes(dir.File("Zandor.ini"), "[Stretch]\r\nKey=258\r\n[Print]\r\nUseTempPic=maybe\r\n");
    TIniFile ini(dir.File("Zandor.ini"));
    const TProgramOptions options = LoadOptions(ini);
    EXPECT_EQ(options.Stretch, 2);
    EXPECT_TRUE(options.UseTempPic);
}

TEST(Options, FailedSaveIsReported) {
    TTempDir dir;
    TIniFile ini(dir.File("Zandor.ini"));
    TFailingWriter failing;
    EXPECT_FALSE(SaveOptions(ini, TProgramOptions{}).Ok);
    // Nine attempts match the nine keys of the round trip, six in Print, two in ViewCard and one
    // in Stretch, so a failed write does not stop the rest from being tried.
    EXPECT_EQ(failing.Attempts, 9);
}
