// The table tile: icons, counter marks, turning, face-down backs, cut-off tiles, the split
// tile, the failures the table must survive, and the tile command over the sample cards.
#include "core/UCardDatabase.h"
#include "core/UCodePage.h"
#include "render/UCombine.h"
#include "render/UFonts.h"
#include "render/UImageLists.h"
#include "render/UJpeg.h"
#include "render/UTableTile.h"
#include "render/UTileCommand.h"
#include "tests/testkit/TestKit.h"
#include "tools/UCardPictures.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace zandor;

namespace {

// Checks the 100×100 table tile from DrawTableTile and DrawSplitTile, and the tile command built
// on them, mostly by comparing whole images pixel for pixel. A typical test draws a plain tile
// with tileOf and builds the expected picture by painting TilePicture icons or the counter mark
// onto that base with withPictures, so a pixel drawn anywhere else fails the equality. The helpers
// share no state: each test makes its own plays, temporary folders and sources. The counter tests
// need a TMarkFolder built before drawing, because the mark is read as caynt1.bmp from the Data
// folder passed in the sources.
TMCardPlay playOf(const std::string& name, const std::string& color, const std::string& pt,
                  const std::string& keywords = "") {
    TMCardPlay play;
    play.Card.Name = name;
    // Every play is of edition "TQ", which the art tests rely on when they place pictures under
    // pics/TQ.
    play.Card.Edition = "TQ";
    play.Card.Color = color;
    play.Card.PT = pt;
    play.Keywords = keywords;
    return play;
}

// Draws into an empty image over the full 100×100 rectangle. The result is converted to RGB32 so
// that every tile compared in these tests has one pixel format.
QImage tileOf(const TMCardPlay& play, const TTileSources& sources = {}) {
    QImage tile;
    const TTileResult result = DrawTableTile(play, tile, QRect(0, 0, 100, 100), sources);
    // A failed draw is recorded with its error text, but the image is still returned, so the
    // caller's comparison reports as well.
    EXPECT_TRUE(result.Drawn) << result.Error;
    return tile.convertToFormat(QImage::Format_RGB32);
}

// Takes the base by value, so the caller's image is left unchanged. Pictures are painted in list
// order, so a later one covers an earlier one where they overlap.
QImage withPictures(QImage base, const std::vector<std::pair<QPoint, QImage>>& pictures) {
    QPainter p(&base);
    for (const auto& [at, picture] : pictures)
        p.drawImage(at, picture);
    return base;
}

// A folder with the counter mark, as the picture generator writes it.
struct TMarkFolder {
    // Dir must be declared before Data, because Data's initializer reads Dir.Path() and members
    // are built in declaration order.
    test::TTempDir Dir;
    std::string Data = Dir.Path() + "/";
    TMarkFolder() {
        // Saved as a 24-bit BMP named caynt1.bmp, the file whose absence the missing-mark test
        // finds named in the error.
        MakeCounterMark()
            .convertToFormat(QImage::Format_RGB888)
            .save(QString::fromStdString(Data + "caynt1.bmp"), "BMP");
    }
};

} // namespace

// Each mana token is wrapped in "x" and "y" to show that it is found inside other keyword text.
// The expected tile is the base with the one icon at (Left, 0).
TEST(TableTile, ManaIconsStandAtTheirColumnsOfTheTopRow) {
    const struct {
        const char* Token;
        const char* Icon;
        int Left;
    } cases[] = {{"_MU_", "UMANA", 44}, {"_MB_", "BMANA", 35}, {"_MR_", "RMANA", 62},
                 {"_MG_", "GMANA", 53}, {"_MW_", "WMANA", 71}, {"_MART_", "ARTMANA", 26}};
    // No name, so that nothing is drawn over the icons.
    const QImage base = tileOf(playOf("", "Lnd", ""));
    for (const auto& c : cases) {
        const QImage tile = tileOf(playOf("", "Lnd", "", std::string("x") + c.Token + "y"));
        EXPECT_EQ(tile, withPictures(base, {{QPoint(c.Left, 0), TilePicture(c.Icon)}})) << c.Token;
        // Keeps the equality above from passing vacuously: the icon must actually change pixels.
        EXPECT_NE(tile, base) << c.Token;
    }
}

// The ability row starts at x 1 and steps 17 per icon at y 83, so the second icon is at 18 and the
// third at 35. The order comes from the table and not from the keywords: "_TR_ _FL_" still gives
// FLY, then TRAMPLE.
TEST(TableTile, AbilityIconsFillOneRowInTableOrderOnlyForCreatures) {
    const struct {
        const char* Keywords;
        std::vector<const char*> Icons;
    } cases[] = {
        {"_FL__TR_", {"FLY", "TRAMPLE"}},
        {"_TR_ _FL_", {"FLY", "TRAMPLE"}},
        {"_FL_ _FS_", {"FIS", "FLY"}},
        {"_WR_", {"MWALK"}},
        {"_PG__REG__WB_", {"BWALK", "REGEN", "PROTG"}},
    };
    const QImage base = tileOf(playOf("", "G", "2/2"));
    for (const auto& c : cases) {
        std::vector<std::pair<QPoint, QImage>> expected;
        for (std::size_t k = 0; k < c.Icons.size(); ++k)
            expected.push_back({QPoint(1 + 17 * static_cast<int>(k), 83), TilePicture(c.Icons[k])});
        EXPECT_EQ(tileOf(playOf("", "G", "2/2", c.Keywords)), withPictures(base, expected))
            << c.Keywords;
    }
    // A land with a mana token and a flying token shows the mana icon and no ability row.
    const QImage land = tileOf(playOf("", "Lnd", "", "_MG__FL_"));
    EXPECT_EQ(land,
              withPictures(tileOf(playOf("", "Lnd", "")), {{QPoint(53, 0), TilePicture("GMANA")}}));
}

// Three marks are 18 apart (23, 41, 59), five are squeezed to 14 apart, and one sits at 41. A
// count of zero or less gives no marks.
TEST(TableTile, CounterRowsAreCentredAndSqueezedAboveThreeMarks) {
    EXPECT_EQ(CounterMarkLefts(3), (std::vector<int>{23, 41, 59}));
    EXPECT_EQ(CounterMarkLefts(5), (std::vector<int>{14, 28, 42, 56, 70}));
    EXPECT_EQ(CounterMarkLefts(1), (std::vector<int>{41}));
    EXPECT_TRUE(CounterMarkLefts(0).empty());
    EXPECT_TRUE(CounterMarkLefts(-2).empty());

    TMarkFolder folder;
    const TTileSources sources{"", folder.Data, nullptr};
    QImage mark(folder.Data.c_str() + QString("caynt1.bmp"));
    ASSERT_FALSE(mark.isNull());
    // White is the mark's transparent colour.
    mark = mark.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x)
            if ((mark.pixel(x, y) & 0xffffff) == 0xffffff)
                mark.setPixel(x, y, 0);
    // The play has a name and no power/toughness; its mark row is expected at y 30.
    TMCardPlay play = playOf("Moss Vat", "G", "");
    const QImage base = tileOf(play, sources);
    // Only a plain positive number draws marks. "0", non-numeric, empty, partly numeric ("2b") and
    // negative counters all leave the base tile.
    const struct {
        const char* Counters;
        std::vector<int> Lefts;
    } cases[] = {{"3", {23, 41, 59}},
                 {"5", {14, 28, 42, 56, 70}},
                 {"0", {}},
                 {"x", {}},
                 {"", {}},
                 {"2b", {}},
                 {"-4", {}}};
    for (const auto& c : cases) {
        play.Counters = c.Counters;
        std::vector<std::pair<QPoint, QImage>> marks;
        for (int left : c.Lefts)
            marks.push_back({QPoint(left, 30), mark});
        EXPECT_EQ(tileOf(play, sources), withPictures(base, marks)) << c.Counters;
    }
}

// Without caynt1.bmp in the data folder, the draw still succeeds, the error names the file, and
// the tile equals the same play drawn with no counters at all.
TEST(TableTile, MissingCounterMarkIsAnErrorButTheTileIsDrawn) {
    test::TTempDir dir;
    TMCardPlay play = playOf("Moss Vat", "G", "");
    play.Counters = "2";
    QImage tile;
    const TTileResult result =
        DrawTableTile(play, tile, QRect(0, 0, 100, 100), {"", dir.Path() + "/", nullptr});
    EXPECT_TRUE(result.Drawn);
    EXPECT_NE(result.Error.find("caynt1.bmp"), std::string::npos) << result.Error;
    play.Counters.clear();
    EXPECT_EQ(tile.convertToFormat(QImage::Format_RGB32), tileOf(play));
}

// Tapped means Untapped == 0; the tile is then the upright tile after one RotateQuarter. A
// face-down card shows the FDOWN picture instead of its face and is turned the same way.
TEST(TableTile, TappedIsTheUntappedTileTurnedFaceDownToo) {
    TMCardPlay play = playOf("Cinder Whelp", "R", "2/1", "_FL_");
    const QImage upright = tileOf(play);
    play.Untapped = 0;
    QImage turned = upright;
    RotateQuarter(turned);
    EXPECT_EQ(tileOf(play), turned);
    EXPECT_NE(turned, upright);

    play.FaceDown = 1;
    const QImage back = TilePicture("FDOWN").convertToFormat(QImage::Format_RGB32);
    QImage turnedBack = back;
    RotateQuarter(turnedBack);
    EXPECT_EQ(tileOf(play), turnedBack); // a face-down card is turned when tapped as well
    play.Untapped = 1;
    EXPECT_EQ(tileOf(play), back);
}

// A 3×3 image whose pixel (c, r) encodes r in red and c in green. After the turn that colour must
// sit at (2 − r, c); for example, the top-left (0, 0) moves to (2, 0), the top-right.
TEST(TableTile, RotateQuarterMovesTheTopLeftCornerToTheTopRight) {
    QImage square(3, 3, QImage::Format_RGB32);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            square.setPixel(c, r, qRgb(r * 10, c * 10, 0));
    RotateQuarter(square);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(square.pixel(2 - r, c), qRgb(r * 10, c * 10, 0)) << r << "," << c;
}

// Each target is sized to its source rectangle and prefilled with magenta, so any pixel left
// undrawn shows. The part must equal the same rectangle cut from the whole tile: for
// QRect(10,55,45,45), part pixel (0,0) is whole pixel (10,55).
TEST(TableTile, CutOffTileShowsThePartAskedFor) {
    const TMCardPlay play = playOf("Gravel Ogre", "R", "3/3", "_TR_");
    const QImage whole = tileOf(play);
    const struct {
        QRect Source;
    } cases[] = {{QRect(0, 0, 100, 40)}, {QRect(30, 0, 70, 100)}, {QRect(10, 55, 45, 45)}};
    for (const auto& c : cases) {
        QImage part(c.Source.size(), QImage::Format_RGB32);
        part.fill(Qt::magenta);
        ASSERT_TRUE(DrawTableTile(play, part, c.Source, {}).Drawn);
        EXPECT_EQ(part, whole.copy(c.Source)) << c.Source.x() << "," << c.Source.y();
    }
}

// Art is looked up as <pics>/<edition>/<name>.jpg. A missing file leaves the frame's own window, a
// found file is stretched into the window, and a cached image, once ImageIndex is set, is used
// instead of the file.
TEST(TableTile, ArtComesFromTheCacheOrTheFileAndItsAbsenceLeavesTheWindow) {
    test::TTempDir dir;
    const std::string pics = dir.Path() + "/pics";
    std::filesystem::create_directories(pics + "/TQ");
    QImage art(120, 90, QImage::Format_RGB888);
    art.fill(QColor(250, 20, 20));
    ASSERT_TRUE(SaveJpegFile(pics + "/TQ/Ember Stag.jpg", art, 95));

    TMCardPlay play = playOf("Ember Stag", "R", "");
    const QImage frame = TilePicture("R_SMALL").convertToFormat(QImage::Format_RGB32);
    // Missing art: the picture window is the frame's.
    const QImage bare = tileOf(playOf("Nothing Here", "R", ""), {pics, "", nullptr});
    // (50,60) lies inside the picture window, so it shows the frame there only when no art was
    // found.
    EXPECT_EQ(bare.pixel(50, 60), frame.pixel(50, 60));
    // The file, stretched into the window.
    const QImage fromFile = tileOf(play, {pics, "", nullptr});
    EXPECT_GT(qRed(fromFile.pixel(50, 60)), 200);
    EXPECT_LT(qGreen(fromFile.pixel(50, 60)), 60);
    // Row 97 lies below the window, so the frame is untouched even when art is drawn.
    EXPECT_EQ(fromFile.pixel(50, 97), frame.pixel(50, 97));
    // The cache: index 0 is drawn at (7,14) whatever the file now holds.
    TSListImageCard cache;
    ASSERT_EQ(cache.AddArt(pics, "TQ", "Ember Stag"), 0);
    // The file is rewritten in blue after caching, so the red result can only have come from the
    // cache.
    art.fill(QColor(20, 20, 250));
    ASSERT_TRUE(SaveJpegFile(pics + "/TQ/Ember Stag.jpg", art, 95));
    play.ImageIndex = 0;
    const QImage fromCache = tileOf(play, {pics, "", &cache});
    EXPECT_GT(qRed(fromCache.pixel(50, 60)), 200);
    QImage small;
    ASSERT_TRUE(cache.Copy(0, small));
    // The cached image is drawn unscaled with its top-left at (7,14), so its pixel (40,40) lands
    // on tile pixel (47,54).
    EXPECT_EQ(fromCache.pixel(7 + 40, 14 + 40), small.pixel(40, 40));
}

// A corrupt JPEG still yields a drawn tile, with an error naming the file. An unknown colour code
// gives Drawn false and a non-empty error, and leaves the target untouched.
TEST(TableTile, BrokenArtAndUnknownColourAreErrorValues) {
    test::TTempDir dir;
    const std::string pics = dir.Path() + "/pics";
    std::filesystem::create_directories(pics + "/TQ");
    test::WriteBytes(pics + "/TQ/Rust Idol.jpg", "not a picture");
    QImage tile;
    const TTileResult broken = DrawTableTile(playOf("Rust Idol", "Art", ""), tile,
                                             QRect(0, 0, 100, 100), {pics, "", nullptr});
    EXPECT_TRUE(broken.Drawn);
    EXPECT_NE(broken.Error.find("Rust Idol.jpg"), std::string::npos) << broken.Error;

    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(Qt::cyan);
    const TTileResult unknown =
        DrawTableTile(playOf("Odd Thing", "Pnk", ""), target, QRect(0, 0, 100, 100), {});
    EXPECT_FALSE(unknown.Drawn);
    EXPECT_FALSE(unknown.Error.empty());
    // The cyan fill survives, so nothing was painted before the unknown colour was rejected.
    EXPECT_EQ(target.pixel(50, 50), QColor(Qt::cyan).rgb());
    // Frames are found whatever the letter case of the colour code.
    EXPECT_TRUE(
        DrawTableTile(playOf("Odd Thing", "gld", ""), target, QRect(0, 0, 100, 100), {}).Drawn);
}

// TileNamePoints is checked for a width of 93. A short name keeps 8 points, a very long one stops
// at TileNameMinPoints, and a middling one falls between the two.
TEST(TableTile, NameShrinksToFitAndStopsAtTheSmallestSize) {
    EXPECT_EQ(TileNamePoints(QStringLiteral("Elk"), 93), 8);
    const QString longName(300, QLatin1Char('W'));
    EXPECT_EQ(TileNamePoints(longName, 93), TileNameMinPoints);
    const int points = TileNamePoints(QStringLiteral("Grand Warden of the Sunken Thicket"), 93);
    EXPECT_LT(points, 8);
    EXPECT_GE(points, TileNameMinPoints);
    // The long name still draws.
    tileOf(playOf(std::string(300, 'W'), "W", "1/1"));
}

TEST(TableTile, TheNameRowShowsWhatTheCardIsAndNothingCoversIt) {
    // A split card's half reads as the half; a name too wide at the smallest size reads as
    // its cut-down self with an ellipsis; each drawn like the plain name it stands for.
    const QString wide = QString(40, QLatin1Char('W'));
    // The expected elided text uses the smallest name size at width 93, the same measure the tile
    // applies once the name no longer fits.
    const QFontMetrics smallest = CardMetrics(CardFont(RulesFontFamily, TileNameMinPoints));
    const struct {
        std::string Name;
        std::string Plain;
    } cases[] = {
        {"Ash/Frost (Frost)", "Frost"},
        {"Ash/Frost (Ash)", "Ash"},
        {std::string(40, 'W'), smallest.elidedText(wide, Qt::ElideRight, 93).toStdString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tileOf(playOf(c.Name, "R", "")), tileOf(playOf(c.Plain, "R", ""))) << c.Name;
    EXPECT_TRUE(QString::fromStdString(cases[2].Plain).endsWith(QChar(0x2026)));
    // Mana icons go below a name: the name row is the name's alone.
    const QImage named = tileOf(playOf("Elk", "Lnd", ""));
    const QImage withIcon = tileOf(playOf("Elk", "Lnd", "", "_MART_"));
    // The name row is one line of the 8-point rules font high. With a name, the ARTMANA icon moves
    // from (26, 0) down to (26, nameHeight).
    const int nameHeight = CardMetrics(CardFont(RulesFontFamily, 8)).height();
    EXPECT_EQ(withIcon.copy(0, 0, 100, nameHeight), named.copy(0, 0, 100, nameHeight));
    EXPECT_EQ(withIcon, withPictures(named, {{QPoint(26, nameHeight), TilePicture("ARTMANA")}}));
}

// The split tile takes columns 0–47 from the first half's frame and column 48 onward from the
// second's; 47 and 48 are checked on both sides of the seam. Tapping or counters on the first half
// change nothing.
TEST(TableTile, SplitTileJoinsTheHalvesAtColumn48) {
    TMCardPlay first = playOf("Ash/Frost (Ash)", "R", "");
    TMCardPlay second = playOf("Ash/Frost (Frost)", "U", "");
    QImage tile;
    ASSERT_TRUE(DrawSplitTile(first, second, tile, {}).Drawn);
    tile = tile.convertToFormat(QImage::Format_RGB32);
    const QImage red = TilePicture("R_SMALL");
    const QImage blue = TilePicture("U_SMALL");
    for (int y : {30, 60, 90}) {
        EXPECT_EQ(tile.pixel(20, y), red.pixel(20, y));
        EXPECT_EQ(tile.pixel(47, y), red.pixel(47, y));
        EXPECT_EQ(tile.pixel(48, y), blue.pixel(48, y));
        EXPECT_EQ(tile.pixel(80, y), blue.pixel(80, y));
    }
    // The titles: something light is written in the top bar of each half.
    const auto lightIn = [&tile](int x0, int x1) {
        for (int y = 0; y < 13; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(tile.pixel(x, y)) > 200)
                    return true;
        return false;
    };
    EXPECT_TRUE(lightIn(0, 48));
    EXPECT_TRUE(lightIn(48, 100));
    // Never turned, no counters.
    first.Untapped = 0;
    first.Counters = "3";
    QImage again;
    ASSERT_TRUE(DrawSplitTile(first, second, again, {}).Drawn);
    EXPECT_EQ(again.convertToFormat(QImage::Format_RGB32), tile);
}

// Every sample card except the version line and nameless lines must draw with exit code 0 and an
// empty error stream. Odd indices are drawn tapped, so both orientations are covered. More than 50
// cards must be drawn.
TEST(TileCommand, DrawsEverySampleCardAndRefusesUnknownOnes) {
    test::TTempDir dir;
    test::CopySampleData(dir.Path());
    const std::string data = dir.Path() + "/";
    MakeSamplePictures(data, data + "pics");
    TCardDatabase db;
    LoadCardDatabase(db, dir.Path(), dir.Path());
    db.PicDir = data + "pics";
    int drawn = 0;
    for (std::size_t i = 0; i < db.CardLines.size(); ++i) {
        const TZandorCard card = ParseCardLine(db.CardLines[i]);
        if (card.Edition == VersionEdition || card.Name.empty())
            continue;
        TTileCommand command;
        command.Name = Cp1252ToUtf8(card.Name);
        command.Edition = card.Edition.str();
        command.Counters = "2";
        command.Tapped = i % 2 == 1;
        // Every card writes the same file, so only the last one remains for the 100×100 size
        // check.
        command.OutFile = dir.File("tile.png");
        std::ostringstream out, err;
        ASSERT_EQ(RunTileCommand(db, command, out, err), 0) << card.Name << ": " << err.str();
        EXPECT_EQ(err.str(), "") << card.Name;
        ++drawn;
    }
    EXPECT_GT(drawn, 50);
    const QImage written(QString::fromStdString(dir.File("tile.png")));
    EXPECT_EQ(written.size(), QSize(100, 100));

    // A split card is asked for by its joined name "Hush/Howl", without naming a half.
    TTileCommand split;
    split.Name = "Hush/Howl";
    split.OutFile = dir.File("split.png");
    {
        std::ostringstream out, err;
        EXPECT_EQ(RunTileCommand(db, split, out, err), 0) << err.str();
        EXPECT_TRUE(std::filesystem::exists(dir.File("split.png")));
    }

    TTileCommand missing;
    missing.Name = "Nobody Knows Me";
    missing.OutFile = dir.File("none.png");
    std::ostringstream out, err;
    // An unknown name gives exit code 1, prints XNOCARD on the output stream and writes no file.
    EXPECT_EQ(RunTileCommand(db, missing, out, err), 1);
    EXPECT_EQ(out.str(), "XNOCARD\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.png")));
}
