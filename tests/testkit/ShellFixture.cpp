/*
 * Sets up the whole-program test fixture: it fills the temporary folder and records message boxes,
 * starts the shell over that folder, and undoes both afterwards.
 */
#include "tests/testkit/ShellFixture.h"

#include "deck/UDeckED.h"
#include "widgets/UHelpViewer.h"

#include <filesystem>

namespace zandor::test {

void TShellFixture::SetUp() {
    dataDir = dir.File("data");
    std::filesystem::create_directories(dataDir);
    CopySampleData(dataDir);
    std::filesystem::create_directories(dir.File("help"));
    std::filesystem::copy_file(std::string(ZANDOR_SOURCE_DIR) + "/help/mRuleE.hlp",
                               dir.File("help/mRuleE.hlp"));
    // Each box is recorded and answered with the value of answer at the moment it is shown, so a
    // test may change answer between steps.
    SetMessageAnswerer([this](const TMessage& m) {
        messages.push_back(m);
        return answer;
    });
    StartShell();
}

void TShellFixture::StartShell() {
    LoadCardDatabase(db, dir.Path(), dataDir);
    // The deck folder is set after loading, so decks go to the temporary folder.
    db.DeckDir = dir.Path();
    PrepareBase();
    shell = std::make_unique<TZandorShell>(db);
    shell->CreateWindows();
}

void TShellFixture::TearDown() {
    // The shell ends before the answerer is cleared, so a box shown while it is destroyed is still
    // recorded.
    shell.reset();
    SetMessageAnswerer({});
    HelpViewer().hide();
}

TfmDeckED& TShellFixture::ed() {
    return *shell->fmDeckED;
}

} // namespace zandor::test
