// Proxies: the card size and the row rule at printer resolutions, the cards-per-page
// count, one proxy face with and without base, art and border, the job across pages with
// its cancel and picture failures, the PDF file and the commands that write them.
#include "app/UCommandLine.h"
#include "core/UCardDatabase.h"
#include "render/UCombine.h"
#include "render/UJpeg.h"
#include "render/UProxyCommand.h"
#include "render/UProxyFace.h"
#include "render/UProxyJob.h"
#include "render/UProxyLayout.h"
#include "tests/testkit/TestKit.h"

#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using namespace zandor;

namespace {

// ---- layout -------------------------------------------------------------------------------

TEST(ProxyLayout, CardSizeGapsAndBleedFollowTheResolution) {
    // Each row gives the horizontal and vertical resolution, whether gaps are wanted, the bleed in
    // millimetres and the metrics expected back. Every expected value is millimetres times dpi
    // over 25.4 with the fraction dropped: 88 mm at 600 dpi is 2078.7 and expects 2078, a 3 mm gap
    // at 72 dpi is 8.5 and expects 8, and a 1 mm bleed at 300 dpi is 11.8 and expects 11. Widths
    // and gaps across follow dpiX and heights follow dpiY, as the 300 by 600 row shows.
    const struct {
        int dpiX, dpiY;
        bool gap;
        double bleed;
        TProxyMetrics expected;
    } cases[] = {
        {300, 300, false, 0, {744, 1039, 0, 0, 0, 0}}, // 63 x 88 mm
        {300, 300, true, 0, {744, 1039, 35, 35, 0, 0}},
        {600, 600, false, 0, {1488, 2078, 0, 0, 0, 0}},
        {600, 600, true, 0, {1488, 2078, 70, 70, 0, 0}},
        {72, 72, true, 0, {178, 249, 8, 8, 0, 0}},
        {300, 600, true, 0, {744, 2078, 35, 70, 0, 0}},
        {100, 100, false, 0, {248, 346, 0, 0, 0, 0}},
        {300, 300, false, 3, {744, 1039, 0, 0, 35, 35}},
        {300, 300, true, 1, {744, 1039, 35, 35, 11, 11}},
        {600, 600, false, 2, {1488, 2078, 0, 0, 47, 47}},
        {300, 300, false, 9, {744, 1039, 0, 0, 35, 35}}, // held to 3 mm
        {300, 300, false, -1, {744, 1039, 0, 0, 0, 0}},
    };
    // Each message prints the inputs that matter for that field, so a failing row can be told
    // apart from the others.
    for (const auto& c : cases) {
        const TProxyMetrics m = ProxyMetrics(c.dpiX, c.dpiY, c.gap, c.bleed);
        EXPECT_EQ(m.CardWidth, c.expected.CardWidth) << c.dpiX << " " << c.gap;
        EXPECT_EQ(m.CardHeight, c.expected.CardHeight) << c.dpiY << " " << c.gap;
        EXPECT_EQ(m.GapX, c.expected.GapX) << c.dpiX;
        EXPECT_EQ(m.GapY, c.expected.GapY) << c.dpiY;
        EXPECT_EQ(m.BleedX, c.expected.BleedX) << c.dpiX << " " << c.bleed;
        EXPECT_EQ(m.BleedY, c.expected.BleedY) << c.dpiY << " " << c.bleed;
    }
    // The card measured back in millimetres is a real card's size, to a tenth.
    for (const int dpi : {300, 600}) {
        // ProxyMetrics is called with three arguments here, so the bleed has a default. Converting
        // back with 25.4 / dpi shows that dropping the fraction loses under a tenth of a
        // millimetre: 744 pixels at 300 dpi is 62.99 mm and 1039 is 87.97 mm.
        const TProxyMetrics m = ProxyMetrics(dpi, dpi, false);
        EXPECT_NEAR(m.CardWidth * 25.4 / dpi, 63.0, 0.1) << dpi;
        EXPECT_NEAR(m.CardHeight * 25.4 / dpi, 88.0, 0.1) << dpi;
    }
}

// Worked numbers for the first case, A4 at 300 dpi (2480 by 3508). Three cards of 744 take 2232,
// which leaves (2480 - 2232) / 2 = 124 on each side. Three rows of 1039 take 3117, which leaves
// 391 and a top margin of 195 once the half pixel is dropped. Item 2 then sits at 124 + 2 × 744 =
// 1612, and item 3, one row down, at 195 + 1039 = 1234.
TEST(ProxyLayout, CardsGoInACentredGridAcrossPages) {
    const TProxyMetrics plain = ProxyMetrics(300, 300, false);
    // With 35-pixel gaps the grid is 3 × 744 + 2 × 35 = 2302 wide and 3 × 1039 + 2 × 35 = 3187
    // high. That gives margins of 89 and 160 and a step of 779 across, so item 1 lands at 868 and
    // item 8 at 89 + 2 × 779 = 1647.
    const TProxyMetrics gaps = ProxyMetrics(300, 300, true);
    // A 3 mm bleed adds 35 pixels on every side, so each card takes 814 by 1109. The grid of 2442
    // by 3327 starts at 19 and 90, and the cut lies 35 further in, at 54 and 125, as the bleed
    // case expects.
    const TProxyMetrics bleed = ProxyMetrics(300, 300, false, 3);
    const struct {
        const char* what;
        int count;
        TProxyMetrics metrics;
        int width, height;
        int pages;
        // The braces of each expected place give page, x and y in that order, the same order the
        // failure message prints them.
        std::vector<std::pair<int, TProxyPlacement>> expected; // item -> place
    } cases[] = {
        {"A4, 9 cards: one page, margins 124 and 195",
         9,
         plain,
         2480,
         3508,
         1,
         {{0, {0, 124, 195}}, {2, {0, 1612, 195}}, {3, {0, 124, 1234}}, {8, {0, 1612, 2273}}}},
        {"A4, 10 cards: the tenth on page 2", 10, plain, 2480, 3508, 2, {{9, {1, 124, 195}}}},
        {"A4 with gaps: 9 a page",
         10,
         gaps,
         2480,
         3508,
         2,
         {{0, {0, 89, 160}},
          {1, {0, 868, 160}},
          {3, {0, 89, 1234}},
          {8, {0, 1647, 2308}},
          {9, {1, 89, 160}}}},
        {"A4 with a bleed of 3 mm: the cut inside it",
         5,
         bleed,
         2480,
         3508,
         1,
         {{0, {0, 54, 125}}, {4, {0, 868, 1234}}}},
        {"a row ending exactly at the bottom does not fit",
         7,
         plain,
         2480,
         3 * 1039,
         2,
         {{3, {0, 124, 1558}}, {5, {0, 1612, 1558}}, {6, {1, 124, 519}}}},
        {"a card ending exactly at the right edge does not fit",
         3,
         plain,
         2 * 744,
         5000,
         1,
         {{0, {0, 372, 422}}, {1, {0, 372, 1461}}, {2, {0, 372, 2500}}}},
        {"a card wider than the page starts at its edge",
         2,
         plain,
         500,
         5000,
         1,
         {{0, {0, 0, 422}}, {1, {0, 0, 1461}}}},
        {"no cards, no pages", 0, plain, 2480, 3508, 0, {}},
    };
    // The five-card bleed case still puts item 4 in the middle of a three-row grid, and the
    // ten-card case puts the tenth card where a first card goes. So the grid is centred as for a
    // full page, however few cards it holds. At a height of exactly 3 × 1039 only two rows fit,
    // centred at (3117 - 2078) / 2 = 519. At a width of exactly 2 × 744 only one column fits, at
    // 372. A page narrower than a card still takes one card, at x 0.
    for (const auto& c : cases) {
        const auto placements = LayoutProxies(c.count, c.metrics, c.width, c.height);
        // The layout gives one placement per card, so zero cards give an empty vector and the page
        // count must then be zero too.
        ASSERT_EQ(static_cast<int>(placements.size()), c.count) << c.what;
        EXPECT_EQ(ProxyPageCount(placements), c.pages) << c.what;
        for (const auto& [item, place] : c.expected) {
            const TProxyPlacement& got = placements[static_cast<std::size_t>(item)];
            EXPECT_EQ(got, place) << c.what << ": item " << item << " at page " << got.Page << " ("
                                  << got.X << "," << got.Y << ")";
        }
    }
}

// Letter at 2550 by 3300 still takes three rows of 1039 (3117), while Legal at 4200 takes a fourth
// (4156). A4 turned to 3508 by 2480 takes 4 across (2976) and 2 down (2078). With gaps and a 3 mm
// bleed a card takes 814 plus 35 between, so three across would need 2512 pixels, more than 2480,
// and only two fit; three rows need 3397 and fit.
TEST(ProxyLayout, CardsPerPageIsWhatTheJobPutsOnAPage) {
    const struct {
        int dpi;
        bool gap;
        double bleed;
        int width, height;
        int expected;
    } cases[] = {
        {300, false, 0, 2480, 3508, 9},  {300, true, 0, 2480, 3508, 9},
        {300, false, 0, 2550, 3300, 9},  // Letter
        {300, false, 0, 2550, 4200, 12}, // Legal: a fourth row
        {600, false, 0, 4960, 7016, 9},  // A4 at 600 dpi
        {300, false, 0, 3508, 2480, 8},  // A4 across: 4 a row, 2 rows
        {300, true, 3, 2480, 3508, 6},   // gaps and bleed leave room for 2 a row
        {300, false, 0, 100, 100, 1},    // the first card always counts
        {0, false, 0, 2480, 3508, 0},    // no resolution: nothing, and no endless count
        {300, false, 0, 0, 3508, 0},
    };
    for (const auto& c : cases) {
        // The same dpi goes to both axes, and the bleed comes last here, after the page size.
        const int n = CardsPerPage(c.dpi, c.dpi, c.gap, c.width, c.height, c.bleed);
        EXPECT_EQ(n, c.expected) << c.dpi << " " << c.width << "x" << c.height;
        // A zero count skips the cross-check, since laying out no cards says nothing about a
        // page's capacity.
        if (n <= 0)
            continue;
        // The job's layout agrees: a page holds n cards and the next one begins a page.
        const TProxyMetrics m = ProxyMetrics(c.dpi, c.dpi, c.gap, c.bleed);
        // n cards on exactly one page and n + 1 on two proves n is the capacity, not merely a
        // lower bound.
        EXPECT_EQ(ProxyPageCount(LayoutProxies(n, m, c.width, c.height)), 1);
        EXPECT_EQ(ProxyPageCount(LayoutProxies(n + 1, m, c.width, c.height)), 2);
    }
}

// ---- the face ----------------------------------------------------------------------------

const QColor frameColour(70, 130, 60);
// The art's red lies far from the frame's green, so near() with its default tolerance can tell
// which picture a pixel came from despite JPEG loss.
const QColor artColour(200, 40, 40);

// This is a per-channel distance with a limit of 24 by default. Frames and art pass through JPEG,
// so an exact colour check would fail on compression noise.
bool near(QRgb p, QColor c, int tolerance = 24) {
    return std::abs(qRed(p) - c.red()) <= tolerance &&
           std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}
// The thresholds leave room for antialiased and JPEG-shifted pixels: every channel below 60 counts
// as black, every channel above 235 as white.
bool black(QRgb p) {
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool white(QRgb p) {
    return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
}
// Any pixel whose channels differ: a colour rather than a grey.
bool coloured(const QImage& image) {
    // Scans every pixel and stops at the first whose brightest and darkest channels differ by more
    // than 40. A false result therefore means the face holds only black, white and greys.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) -
                    std::min({qRed(p), qGreen(p), qBlue(p)}) >
                40)
                return true;
        }
    return false;
}
// Both edges of the area are included, because QRect's right() and bottom() are its last column
// and row: QRect(0, 0, 10, 10) covers x and y from 0 to 9. The ink test is a plain function
// pointer, and the capture-less lambdas used later convert to it.
int inkIn(const QImage& image, const QRect& area, bool (*ink)(QRgb)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += ink(image.pixel(x, y));
    return n;
}

// A small base of invented cards with frames, edition symbols and art in a temporary folder.
class Proxy : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder holding frames and edition pictures in data, art
    // under pics/QX, a card list and an ini, and then the base is loaded. The last assert stops
    // the test early if the base lacks the stalker.
    void SetUp() override {
        m_data = m_dir.File("data") + "/";
        std::filesystem::create_directories(m_data);
        std::filesystem::create_directories(m_dir.File("pics/QX"));
        for (const std::string_view file :
             {"w.jpg", "u.jpg", "b.jpg", "r.jpg", "g.jpg", "lnd.jpg", "gld.jpg", "art.jpg"}) {
            // Every frame file, whatever its colour name, is the same green picture with a white
            // window at (14, 19), 181 by 144, on a 210 by 300 picture. Frame-colour checks must
            // therefore look outside that window. Quality 100 keeps the JPEG close to the fill
            // colour.
            QImage frame(210, 300, QImage::Format_RGB888);
            frame.fill(frameColour);
            QPainter(&frame).fillRect(QRect(14, 19, 181, 144), Qt::white);
            ASSERT_TRUE(SaveJpegFile(m_data + std::string(file), frame, 100));
        }
        // The silhouette and the colour symbol are BMP files named by the edition code with _os
        // and _C. Later tests delete either one to reach the face's fallbacks.
        QImage silhouette(16, 16, QImage::Format_RGB888);
        silhouette.fill(Qt::black);
        ASSERT_TRUE(silhouette.save(QString::fromStdString(m_data + "QX_os.bmp")));
        QImage symbol(16, 16, QImage::Format_RGB888);
        symbol.fill(QColor(0, 255, 255)); // shows as red through OR-NOT
        ASSERT_TRUE(symbol.save(QString::fromStdString(m_data + "QX_C.bmp")));
        // Only the stalker has art, stored in the picture folder under its edition and card name;
        // the sprites have none.
        QImage art(120, 100, QImage::Format_RGB888);
        art.fill(artColour);
        ASSERT_TRUE(SaveJpegFile(m_dir.File("pics/QX/Brinewood Stalker.jpg"), art, 95));

        // The twelve sprites are named A to L, the same letters lines() cycles through. The
        // stalker and the two halves of Ebb/Flow are added after them, each half as a card line of
        // its own.
        std::vector<std::string> lines;
        for (int i = 0; i < 12; ++i) {
            TZandorCard c = card();
            c.Name = "Quarry Sprite " + std::string(1, static_cast<char>('A' + i));
            lines.push_back(FormatCardLine(c));
        }
        lines.push_back(FormatCardLine(card()));
        TZandorCard half = card();
        half.Name = "Ebb/Flow (Ebb)";
        lines.push_back(FormatCardLine(half));
        half.Name = "Ebb/Flow (Flow)";
        lines.push_back(FormatCardLine(half));
        SortCardLines(lines);
        test::WriteBytes(m_data + "cardlist.dat", JoinLines(lines));
        // The ini points the picture location at the test's pics folder and names edition QX, with
        // CRLF line ends.
        test::WriteBytes(m_data + "Zandor.ini", "[Location]\r\nPic=" + m_dir.File("pics") +
                                                    "\r\n[Edition]\r\nQX=Quarry\r\n");
        LoadCardDatabase(m_db, m_dir.Path(), m_data);
        ASSERT_FALSE(IsNotFound(FindCard(m_db, "Brinewood Stalker", "QX")));
    }

    // This is the default card everywhere: a green common with cost, type, rules text,
    // power/toughness and artist, named like the only card with art. The colour can be overridden,
    // as the split-card test does for its red and blue halves.
    static TZandorCard card(const char* color = "G") {
        TZandorCard c;
        c.Name = "Brinewood Stalker";
        c.Edition = "QX";
        c.Color = color;
        c.Rarity = "C";
        c.Cost = "2G";
        c.CardType = "Summon Marsh Beast";
        c.Text = "< G > : Brinewood Stalker gets +1/+1 until end of turn.";
        c.PT = "3/2";
        c.Artist = " Oren Vale";
        return c;
    }

    // Draws onto a white picture, 732 by 1050 by default, which is 3.5 pixels per card unit down
    // and about 3.49 across on a 210 by 300 grid. The drawing's result is kept in m_last so a test
    // can read its errors after the picture is returned.
    QImage draw(const TZandorCard& c, bool base, bool art, bool border, int w = 732, int h = 1050) {
        QImage face(w, h, QImage::Format_RGB888);
        face.fill(Qt::white);
        m_last = DrawProxyFace(c, face, base, art, border, {m_dir.File("pics"), m_data});
        return face;
    }

    // Names cycle through the twelve sprites, so twenty lines give A to L and then A to H again,
    // each in the list form "[QX] - name".
    std::vector<std::string> lines(int n) const {
        std::vector<std::string> list;
        for (int i = 0; i < n; ++i)
            list.push_back("[QX] - Quarry Sprite " +
                           std::string(1, static_cast<char>('A' + i % 12)));
        return list;
    }

    test::TTempDir m_dir;
    // Ends with a slash, so file names are appended with plain string concatenation throughout.
    std::string m_data;
    TCardDatabase m_db;
    // Overwritten by each draw(), so it holds the frame and art errors of the last face only.
    TProxyFaceResult m_last;
};

// The colour string is matched to a frame file without regard to case: "G" finds g.jpg and "GLD"
// finds gld.jpg. An unknown colour or an empty one gives an empty path, which the check maps to an
// empty file name.
TEST_F(Proxy, FrameFileIsFoundWithoutRegardToCase) {
    const struct {
        const char* color;
        const char* file;
    } cases[] = {{"G", "g.jpg"},     {"Lnd", "lnd.jpg"}, {"GLD", "gld.jpg"},
                 {"Art", "art.jpg"}, {"Xyz", ""},        {"", ""}};
    for (const auto& c : cases) {
        const std::string found = ProxyFrameFile(m_data, c.color);
        EXPECT_EQ(found.empty() ? std::string() : ExtractFileName(found), c.file) << c.color;
    }
}

// Positions are card units scaled to 732 by 1050. 209 × 732 / 210 truncates to 728, the last
// outlined column, and 10 units across is pixel 34, where the inner card outline runs; pixel 17
// lies between the two outlines.
TEST_F(Proxy, WithoutBaseOrBorderTwoNestedOutlinesAndBlackTexts) {
    const QImage face = draw(card(), false, false, false);
    EXPECT_TRUE(m_last.Complete());
    // Thin outline along the picture's edges, the card outline inside it, white between.
    EXPECT_TRUE(black(face.pixel(0, 500)));
    EXPECT_TRUE(black(face.pixel(366, 0)));
    EXPECT_TRUE(black(face.pixel(static_cast<int>(209 * 732 / 210.0), 500)));
    EXPECT_TRUE(black(face.pixel(366, static_cast<int>(299 * 1050 / 300.0))));
    EXPECT_TRUE(white(face.pixel(17, 500)));
    EXPECT_TRUE(black(face.pixel(static_cast<int>(10 * 732 / 210.0), 500)));
    EXPECT_TRUE(black(face.pixel(366, static_cast<int>(10 * 1050 / 300.0))));
    // The art window and the rules box are outlined and empty.
    EXPECT_TRUE(black(face.pixel(static_cast<int>(21 * 732 / 210.0), 300)));
    EXPECT_TRUE(black(face.pixel(366, static_cast<int>(179 * 1050 / 300.0))));
    EXPECT_TRUE(white(face.pixel(366, 300)));
    // Every text black, no disc and no colour anywhere; the name is there.
    EXPECT_FALSE(coloured(face));
    // The rectangle at (80, 42), 300 by 30, covers the name's line. More than 100 black pixels
    // there means the name was written, in black since there is no base.
    EXPECT_GT(inkIn(face, QRect(80, 42, 300, 30), black), 100);
    // The edition code written as text beside the type line.
    EXPECT_GT(inkIn(face, QRect(static_cast<int>(178 * 732 / 210.0), 581, 60, 30), black), 20);
}

// At each size the border's thickness is 10 units truncated: 34 by 35 at 732 by 1050, 69 by 70 at
// twice that size, and 10 by 10 at 210 by 300. The counts demand that every pixel of each strip be
// black, and the pixel just inside the left strip white.
TEST_F(Proxy, BorderFillsTenCardUnitsBlack) {
    for (const auto& [w, h] : {std::pair(732, 1050), std::pair(1464, 2100), std::pair(210, 300)}) {
        const QImage face = draw(card(), false, false, true, w, h);
        const int bx = static_cast<int>(10 * (w / 210.0));
        const int by = static_cast<int>(10 * (h / 300.0));
        EXPECT_EQ(inkIn(face, QRect(0, 0, bx, h), black), bx * h) << w;
        EXPECT_EQ(inkIn(face, QRect(w - bx, 0, bx, h), black), bx * h) << w;
        EXPECT_EQ(inkIn(face, QRect(0, h - by, w, by), black), by * w) << w;
        EXPECT_EQ(inkIn(face, QRect(0, 0, w, by), black), by * w) << w;
        EXPECT_TRUE(white(face.pixel(bx + 2, h / 2))) << w;
    }
}

// (45, 500) lies outside the frame picture's white window, since 45 pixels is about 13 units and
// the window starts at 14. It therefore shows the frame's green through the scaling.
TEST_F(Proxy, BaseDrawsTheFrameWhiteTitlesDiscsAndTheEditionSymbol) {
    const QImage face = draw(card(), true, false, false);
    EXPECT_TRUE(m_last.Complete()) << m_last.FrameError;
    EXPECT_TRUE(near(face.pixel(45, 500), frameColour));
    // White name over the frame.
    EXPECT_GT(inkIn(face, QRect(80, 42, 300, 30), white), 50);
    // A green disc behind the cost, at the right top.
    const TRGB green = SymbolColor("G");
    // The disc colour comes from SymbolColor for the cost's colour. At least 50 pixels close to it
    // must appear at x 560 to 689 and y 30 to 89.
    int greenPixels = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 560; x < 690; ++x)
            greenPixels += near(face.pixel(x, y), QColor(green.R, green.G, green.B), 30);
    EXPECT_GT(greenPixels, 50);
    // The edition symbol: the colour picture shows as red inside the silhouette's place.
    const QRect symbol(
        QPoint(static_cast<int>(176 * 732 / 210.0), static_cast<int>(166.5 * 3.5)),
        QPoint(static_cast<int>(192 * 732 / 210.0) - 1, static_cast<int>(182 * 3.5) - 1));
    EXPECT_TRUE(near(face.pixel(symbol.center()), QColor(255, 0, 0), 40));
}

TEST_F(Proxy, AMissingEditionPictureFallsBackToTheCodeAsText) {
    // The symbol's place at 732 x 1050: x from [176 sx], y from [166.5 sy].
    const QRect place(
        QPoint(static_cast<int>(176 * 732 / 210.0), static_cast<int>(166.5 * 3.5)),
        QPoint(static_cast<int>(192 * 732 / 210.0) - 1, static_cast<int>(182 * 3.5) - 1));
    // The text area starts two units right of the symbol's place, at 620 by 581, and is 60 by 30
    // pixels.
    const QRect text(static_cast<int>(178 * 732 / 210.0), static_cast<int>(166 * 3.5), 60, 30);
    // Green and blue must both stay under 80, so neither the green frame nor white or black pixels
    // pass this red test.
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    // Both pictures: the red symbol, no code.
    QImage face = draw(card(), true, false, false);
    // The place is 56 by 55 pixels, so more than 1540 of them must be red.
    EXPECT_GT(inkIn(face, place, red), place.width() * place.height() / 2);
    // Only the colour picture missing: the black silhouette stays and the code shows white
    // on it.
    std::filesystem::remove(m_data + "QX_C.bmp");
    // The same draw() runs again after the file is gone, so the face reads the edition pictures
    // anew on each drawing.
    face = draw(card(), true, false, false);
    EXPECT_EQ(inkIn(face, place, red), 0);
    EXPECT_GT(inkIn(face, place, black), place.width() * place.height() / 3);
    EXPECT_GT(inkIn(face, place, white), 10);
    // No silhouette either: the code in black over the frame.
    std::filesystem::remove(m_data + "QX_os.bmp");
    face = draw(card(), true, false, false);
    EXPECT_GT(inkIn(face, text, black), 20);
    EXPECT_LT(inkIn(face, place, black), place.width() * place.height() / 3);
}

// (366, 300) lies in the art window and (80, 105) near its top left, at 23 and 30 units. The
// scaled art must reach both, not just the centre. With art off the window's centre stays white.
TEST_F(Proxy, ArtIsScaledIntoTheWindowOnlyWhenWanted) {
    const QImage with = draw(card(), false, true, false);
    EXPECT_TRUE(near(with.pixel(366, 300), artColour));
    EXPECT_TRUE(near(with.pixel(static_cast<int>(23 * 732 / 210.0), static_cast<int>(30 * 3.5)),
                     artColour));
    const QImage without = draw(card(), false, false, false);
    EXPECT_TRUE(white(without.pixel(366, 300)));
}

// The frame error must contain "G.jpg", though the file removed was g.jpg. The face then has the
// plain look: no colour anywhere, the inner outline at pixel 34 and the name in black.
TEST_F(Proxy, AMissingFrameGivesTheFaceWithoutBaseAndNamesTheFile) {
    std::filesystem::remove(m_data + "g.jpg");
    const QImage face = draw(card(), true, false, false);
    EXPECT_NE(m_last.FrameError.find("G.jpg"), std::string::npos) << m_last.FrameError;
    EXPECT_FALSE(coloured(face));
    EXPECT_TRUE(black(face.pixel(static_cast<int>(10 * 732 / 210.0), 500)));
    EXPECT_GT(inkIn(face, QRect(80, 42, 300, 30), black), 100);
}

// Text written into the art file leaves it unreadable as a picture. The art error must name that
// file while the frame still draws, so one failing picture does not stop the other.
TEST_F(Proxy, BrokenArtIsReportedAndTheRestIsDrawn) {
    test::WriteBytes(m_dir.File("pics/QX/Brinewood Stalker.jpg"), "no picture here");
    const QImage face = draw(card(), true, true, false);
    EXPECT_NE(m_last.ArtError.find("Brinewood Stalker.jpg"), std::string::npos) << m_last.ArtError;
    EXPECT_TRUE(m_last.FrameError.empty());
    EXPECT_TRUE(near(face.pixel(45, 500), frameColour));
}

// The column scan starts at 15 units and covers rows 12 to 26 units, stopping at the first black
// pixel; dividing by the scale turns that column back into units. A unit is one pixel at 210 by
// 300 and about seven at 1464 by 2100, and the first ink must sit at 22 units, within 1.5, each
// time.
TEST_F(Proxy, TheFaceScalesWithThePicture) {
    // The name's first ink column sits at 22 card units at every size.
    for (const auto& [w, h] : {std::pair(210, 300), std::pair(732, 1050), std::pair(1464, 2100)}) {
        const QImage face = draw(card(), false, false, false, w, h);
        const double sx = w / 210.0;
        const double sy = h / 300.0;
        int first = -1;
        for (int x = static_cast<int>(15 * sx); x < w / 2 && first < 0; ++x)
            for (int y = static_cast<int>(12 * sy); y < static_cast<int>(26 * sy); ++y)
                if (black(face.pixel(x, y))) {
                    first = x;
                    break;
                }
        EXPECT_NEAR(first / sx, 22.0, 1.5) << w;
    }
}

// ---- the job -----------------------------------------------------------------------------

// Pages drawn into pictures: each new page keeps the finished one.
struct TPictureSheets {
    QImage Page;
    std::vector<QImage> Done;
    QPainter Painter;
    // The painter is begun on the page here and stays active until finish(). The job draws through
    // Painter, and the newPage() callback clears the page through it too.
    TPictureSheets(int w, int h) : Page(w, h, QImage::Format_RGB888) {
        Page.fill(Qt::white);
        Painter.begin(&Page);
    }
    // Returns a callback that captures this, so the sheets must outlive the job that calls it.
    // Each call keeps a copy of the page, because the page itself is then cleared for reuse, and
    // reports success.
    std::function<bool()> newPage() {
        return [this] {
            Done.push_back(Page.copy());
            // Through the painter: the image itself is the painter's while it is active.
            Painter.fillRect(Page.rect(), Qt::white);
            return true;
        };
    }
    // Must run after the job: it ends the painter so the image can be read and keeps the last
    // page. Done therefore holds one more picture than the number of new pages asked for.
    void finish() {
        Painter.end();
        Done.push_back(Page);
    }
};

// Ten cards at 300 dpi on A4 make one full page of nine and a second page with one card. Progress
// must start at 0 and end at 10, with a total of 10 on every call.
TEST_F(Proxy, JobPlacesCardsAcrossPagesAndTellsProgress) {
    TPictureSheets sheets(2480, 3508);
    std::vector<int> progress;
    TProxyJobHooks hooks;
    hooks.Progress = [&](int done, int total) {
        EXPECT_EQ(total, 10);
        progress.push_back(done);
        return true;
    };
    TProxyJobOptions options;
    options.Art = false;
    const TProxyJobResult result = DrawProxyPages(m_db, lines(10), sheets.Painter, 300, 300, 2480,
                                                  3508, options, sheets.newPage(), hooks);
    sheets.finish();
    EXPECT_TRUE(result.Completed());
    EXPECT_EQ(result.Pages, 2);
    EXPECT_EQ(result.Cards, 10);
    ASSERT_EQ(sheets.Done.size(), 2u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 10);
    // Page 1 full, page 2 one card at the grid's top left, the rest white.
    EXPECT_TRUE(black(sheets.Done[0].pixel(1612, 2273 + 500)));
    EXPECT_TRUE(black(sheets.Done[1].pixel(124, 195 + 500)));
    EXPECT_TRUE(white(sheets.Done[1].pixel(1000, 195 + 500)));
    EXPECT_TRUE(white(sheets.Done[1].pixel(123, 195 + 500)));
}

// Progress returns false once done reaches 3, so the job stops after three cards. The third sits
// at the right of the first row (1612, 195), and the fourth place, at the left of the second row
// (124, 1234), stays white.
TEST_F(Proxy, JobStopsWhenCancelled) {
    TPictureSheets sheets(2480, 3508);
    TProxyJobHooks hooks;
    hooks.Progress = [](int done, int) { return done < 3; };
    const TProxyJobResult result = DrawProxyPages(m_db, lines(10), sheets.Painter, 300, 300, 2480,
                                                  3508, {}, sheets.newPage(), hooks);
    sheets.finish();
    EXPECT_EQ(result.Outcome, TProxyJobOutcome::Cancelled);
    EXPECT_EQ(result.Cards, 3);
    EXPECT_TRUE(black(sheets.Done[0].pixel(1612, 195 + 500))); // the third card came
    EXPECT_TRUE(white(sheets.Done[0].pixel(124, 1234 + 500))); // the fourth never did
}

// The stalker's art file is broken, and the default options read art, so the second entry's
// picture fails. The hook must be called once, with a message naming both the list line and the
// file. Answering true goes on, draws all three cards and records the message in Problems;
// answering false cancels with only the first sprite counted.
TEST_F(Proxy, APictureThatFailsIsToldAndTheUserChooses) {
    test::WriteBytes(m_dir.File("pics/QX/Brinewood Stalker.jpg"), "broken");
    const std::vector<std::string> list{"[QX] - Quarry Sprite A", "[QX] - Brinewood Stalker",
                                        "[QX] - Quarry Sprite B"};
    // Each answer gets fresh sheets, so the pages of one run cannot affect the other.
    for (const bool goOn : {true, false}) {
        TPictureSheets sheets(2480, 3508);
        std::vector<std::string> told;
        TProxyJobHooks hooks;
        hooks.PictureFailed = [&](const std::string& problem) {
            told.push_back(problem);
            return goOn;
        };
        const TProxyJobResult result = DrawProxyPages(m_db, list, sheets.Painter, 300, 300, 2480,
                                                      3508, {}, sheets.newPage(), hooks);
        sheets.finish();
        ASSERT_EQ(told.size(), 1u) << goOn;
        EXPECT_NE(told[0].find("[QX] - Brinewood Stalker"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("Brinewood Stalker.jpg"), std::string::npos) << told[0];
        if (goOn) {
            EXPECT_TRUE(result.Completed());
            EXPECT_EQ(result.Cards, 3);
            EXPECT_EQ(result.Problems, told);
        } else {
            EXPECT_EQ(result.Outcome, TProxyJobOutcome::Cancelled);
            EXPECT_EQ(result.Cards, 1);
        }
    }
}

// Twenty sprites plus the stalker and the split card make 22 entries, drawn once with one thread
// and once with three, with base, cut marks and a 1 mm bleed. The pages must match pixel for
// pixel. Progress must come 23 times, 0 and then once per card, whatever the thread count.
TEST_F(Proxy, FacesDrawnOnThreadsGiveTheSamePages) {
    std::vector<std::string> list = lines(20);
    list.push_back("[QX] - Brinewood Stalker");
    list.push_back("[QX] - Ebb/Flow");
    std::vector<QImage> pages[2];
    for (const int threads : {1, 3}) {
        TProxyJobOptions options;
        options.Base = true;
        options.CutMarks = true;
        options.BleedMm = 1;
        options.Threads = threads;
        TPictureSheets sheets(1240, 1754); // A4 at 150 dpi
        std::vector<int> progress;
        TProxyJobHooks hooks;
        hooks.Progress = [&](int done, int) {
            progress.push_back(done);
            return true;
        };
        const TProxyJobResult result = DrawProxyPages(m_db, list, sheets.Painter, 150, 150, 1240,
                                                      1754, options, sheets.newPage(), hooks);
        sheets.finish();
        EXPECT_TRUE(result.Completed());
        EXPECT_EQ(result.Cards, 22);
        EXPECT_EQ(progress.size(), 23u) << threads;
        // Index 0 holds the single-thread pages and index 1 the threaded ones.
        pages[threads > 1] = sheets.Done;
    }
    ASSERT_EQ(pages[0].size(), pages[1].size());
    for (std::size_t i = 0; i < pages[0].size(); ++i)
        EXPECT_EQ(pages[0][i], pages[1][i]) << "page " << i;
    // A cancel with faces drawn ahead stops cleanly.
    TPictureSheets sheets(1240, 1754);
    TProxyJobOptions options;
    options.Threads = 3;
    TProxyJobHooks hooks;
    // With three threads the job must still stop at exactly five cards, the count at which
    // progress first returns false, and report a cancel.
    hooks.Progress = [](int done, int) { return done < 5; };
    const TProxyJobResult cancelled = DrawProxyPages(m_db, list, sheets.Painter, 150, 150, 1240,
                                                     1754, options, sheets.newPage(), hooks);
    sheets.finish();
    EXPECT_EQ(cancelled.Outcome, TProxyJobOutcome::Cancelled);
    EXPECT_EQ(cancelled.Cards, 5);
}

// The four cases vary gaps, bleed and border. Each page of four cards is compared with faces drawn
// alone, and then the pixels around the first card are probed for bleed and marks.
TEST_F(Proxy, BleedAndCutMarksLieOutsideTheCut) {
    const struct {
        bool gap;
        double bleed;
        bool border;
    } cases[] = {{false, 0, true}, {true, 2, true}, {false, 3, true}, {true, 3, false}};
    for (const auto& c : cases) {
        TProxyJobOptions options;
        options.Art = false;
        options.Gap = c.gap;
        options.Border = c.border;
        options.BleedMm = c.bleed;
        options.CutMarks = true;
        const std::vector<std::string> list = lines(4);
        TPictureSheets sheets(2480, 3508);
        DrawProxyPages(m_db, list, sheets.Painter, 300, 300, 2480, 3508, options, sheets.newPage(),
                       {});
        sheets.finish();
        // Four cards fit on one page, so only the first page is examined.
        const QImage& page = sheets.Done[0];
        const TProxyMetrics m = ProxyMetrics(300, 300, c.gap, c.bleed);
        const auto places = LayoutProxies(4, m, 2480, 3508);
        const TProxyList resolved = ResolveProxyList(m_db, list);
        const std::string what = std::to_string(c.gap) + " " + std::to_string(c.bleed);
        // Inside every cut, exactly the card's face: neither bleed nor marks reach it.
        for (int i = 0; i < 4; ++i) {
            const QRect cut(places[i].X, places[i].Y, m.CardWidth, m.CardHeight);
            // Resolving the same list gives the entries the job drew. A face drawn alone by
            // DrawProxyEntry must therefore equal the page's pixels inside each cut exactly.
            const QImage face = DrawProxyEntry(resolved.Entries[i], m, options, m_db);
            EXPECT_EQ(page.copy(cut), face) << what << " card " << i;
        }
        // The bleed around the first card takes the border's colour, and stops at its edge.
        const int x = places[0].X;
        const int y = places[0].Y + m.CardHeight / 2;
        // With a border the bleed continues it in black, and without one it stays white. When the
        // bleed is zero the loop runs no times, and only the check for white just outside the cut
        // remains, so a border never spills past the cut.
        const auto bleedColour = c.border ? black : white;
        for (int d = 1; d <= m.BleedX; ++d)
            EXPECT_TRUE(bleedColour(page.pixel(x - d, y))) << what << " " << d;
        EXPECT_TRUE(white(page.pixel(x - m.BleedX - 1, y))) << what;
        // The marks: above and below the grid on the first card's left cut, left of it on
        // its top cut; nothing between two marks.
        const int gridTop = places[0].Y - m.BleedY;
        const int gridLeft = places[0].X - m.BleedX;
        const int gridBottom = places[3].Y + m.CardHeight + m.BleedY;
        const int away = MmToPixels(1, 300);
        EXPECT_TRUE(black(page.pixel(x, gridTop - away - 10))) << what;
        EXPECT_TRUE(black(page.pixel(x, gridBottom + away + 10))) << what;
        const int markX = gridLeft - away - 3;
        EXPECT_TRUE(black(page.pixel(markX, places[0].Y))) << what;
        // White above the middle of the card and left of its middle height shows that marks appear
        // only in line with cuts.
        EXPECT_TRUE(white(page.pixel(x, gridTop - away / 2))) << what;
        EXPECT_TRUE(white(page.pixel(x + m.CardWidth / 2, gridTop - away - 10))) << what;
        EXPECT_TRUE(white(page.pixel(markX, y))) << what;
        // The right cut of the first card has its mark too.
        EXPECT_TRUE(black(page.pixel(x + m.CardWidth, gridTop - away - 10))) << what;
    }
}

// Each combination of three papers, two orientations and two resolutions prints exactly one full
// page of bordered cards, so the black ink marks the grid's outer edges.
TEST_F(Proxy, TheGridIsCentredOnEveryPaperBothWays) {
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal})
        for (const bool across : {false, true})
            for (const int dpi : {300, 600}) {
                QSize size = QPageSize(paper).sizePixels(dpi);
                if (across)
                    size.transpose();
                TProxyJobOptions options;
                // Art is off and the border on, so every card's outer edge is solid black.
                options.Art = false;
                options.Border = true;
                const int perPage = CardsPerPage(dpi, dpi, false, size.width(), size.height());
                TPictureSheets sheets(size.width(), size.height());
                DrawProxyPages(m_db, lines(perPage), sheets.Painter, dpi, dpi, size.width(),
                               size.height(), options, sheets.newPage(), {});
                sheets.finish();
                ASSERT_EQ(sheets.Done.size(), 1u);
                const QImage& page = sheets.Done[0];
                // The ink's bounding box against the paper's edges.
                int left = page.width(), right = -1, top = page.height(), bottom = -1;
                for (int py = 0; py < page.height(); ++py) {
                    const auto* row = page.constScanLine(py);
                    for (int px = 0; px < page.width(); ++px)
                        if (row[3 * px] < 128) {
                            left = std::min(left, px);
                            right = std::max(right, px);
                            top = std::min(top, py);
                            bottom = std::max(bottom, py);
                        }
                }
                const std::string what = QPageSize(paper).name().toStdString() +
                                         (across ? " across " : " upright ") + std::to_string(dpi);
                // The left margin must equal the right margin (width - 1 - right) within one
                // pixel, since an odd leftover cannot split evenly. Both margins must be positive,
                // so no ink touches the paper's edge.
                EXPECT_NEAR(left, page.width() - 1 - right, 1) << what;
                EXPECT_NEAR(top, page.height() - 1 - bottom, 1) << what;
                EXPECT_GT(left, 0) << what;
                EXPECT_GT(top, 0) << what;
                // The first card measures 63 x 88 mm from border to border.
                const TProxyMetrics m = ProxyMetrics(dpi, dpi, false);
                // Counted from the first ink pixel, the card's last column (left + CardWidth - 1)
                // and its last row must still be black border, so a bordered card spans its full
                // width and height.
                EXPECT_TRUE(black(page.pixel(left + m.CardWidth - 1, top + 5))) << what;
                EXPECT_TRUE(black(page.pixel(left + 5, top + m.CardHeight - 1))) << what;
            }
}

// Twelve cards are printed at 40 and 60 dpi under two option sets, and each setting must give two
// pages. Every preview page must equal the printed page pixel for pixel, and the page count is
// passed back through the pointer.
TEST_F(Proxy, APreviewPageIsThePrintedPage) {
    const std::vector<std::string> list = lines(12);
    for (const auto& [dpi, options] :
         {std::pair(40, TProxyJobOptions{true, false, true, true, true, 2, 1}),
          std::pair(60, TProxyJobOptions{false, true, false, false, false, 0, 1})}) {
        // With no margins, the full paper rectangle is both the preview's size and the printing
        // area.
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        const QSize paper = layout.fullRectPixels(dpi).size();
        TPictureSheets sheets(paper.width(), paper.height());
        const TProxyJobResult printed =
            DrawProxyPages(m_db, list, sheets.Painter, dpi, dpi, paper.width(), paper.height(),
                           options, sheets.newPage(), {});
        sheets.finish();
        ASSERT_EQ(printed.Pages, 2);
        for (int page = 0; page < 2; ++page) {
            int pages = 0;
            const QImage preview = DrawProxyPreview(m_db, list, layout, dpi, page, options, &pages);
            EXPECT_EQ(pages, 2);
            EXPECT_EQ(preview, sheets.Done[static_cast<std::size_t>(page)]) << dpi << " " << page;
        }
    }
    // With margins the cards keep to the printable area and the paper shows around it.
    const QPageLayout margins(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                              QMarginsF(20, 10, 5, 30), QPageLayout::Millimeter);
    // nullptr is accepted when the page count is not wanted; this preview uses 50 dpi and default
    // options.
    const QImage preview = DrawProxyPreview(m_db, list, margins, 50, 0, {}, nullptr);
    const QRect printable = margins.paintRectPixels(50);
    // The printed reference covers only the printable rectangle and holds as many cards as fit
    // there. The first preview page, cut to that rectangle, must match it.
    const int perPage = CardsPerPage(50, 50, false, printable.width(), printable.height());
    TPictureSheets sheets(printable.width(), printable.height());
    DrawProxyPages(m_db, std::vector<std::string>(list.begin(), list.begin() + perPage),
                   sheets.Painter, 50, 50, printable.width(), printable.height(), {},
                   sheets.newPage(), {});
    sheets.finish();
    EXPECT_EQ(preview.size(), margins.fullRectPixels(50).size());
    EXPECT_EQ(preview.copy(printable), sheets.Done[0]);
}

// The red and blue frame files are rewritten as plain fills with no white window, so each half's
// colour can be counted. The card list is then rebuilt with the halves' new colours, texts and
// cost, and the base is reloaded.
TEST_F(Proxy, ASplitCardIsOneProxyHoldingBothHalvesTurned) {
    // The halves in frames of their own colours.
    TZandorCard ebb = card("R");
    ebb.Name = "Ebb/Flow (Ebb)";
    ebb.Text = "Draw a card.";
    TZandorCard flow = card("U");
    flow.Name = "Ebb/Flow (Flow)";
    flow.Text = "Tap target creature.";
    flow.Cost = "3U";
    const QColor red(200, 30, 30), blue(30, 30, 200);
    for (const auto& [file, colour] : {std::pair("r.jpg", red), std::pair("u.jpg", blue)}) {
        QImage frame(210, 300, QImage::Format_RGB888);
        frame.fill(colour);
        ASSERT_TRUE(SaveJpegFile(m_data + file, frame, 100));
    }
    std::vector<std::string> cards;
    // Each line of the loaded base is parsed and written back. Only the two halves are replaced by
    // the recoloured versions.
    for (std::size_t i = 0; i < m_db.CardLines.size(); ++i) {
        const TZandorCard c = ParseCardLine(m_db.CardLines[i]);
        if (c.Name == ebb.Name)
            cards.push_back(FormatCardLine(ebb));
        else if (c.Name == flow.Name)
            cards.push_back(FormatCardLine(flow));
        else
            cards.push_back(FormatCardLine(c));
    }
    test::WriteBytes(m_data + "cardlist.dat", JoinLines(cards));
    LoadCardDatabase(m_db, m_dir.Path(), m_data);

    const TProxyMetrics m = ProxyMetrics(300, 300, false);
    TProxyJobOptions options;
    options.Base = true;
    options.Art = false;
    // Named whole or by either half, the card is one proxy of both halves.
    for (const char* line :
         {"[QX] - Ebb/Flow", "[QX] - Ebb/Flow (Ebb)", "[QX] - Ebb/Flow (Flow)"}) {
        // Any of the three names resolves to a single entry whose Card is the Ebb half and whose
        // Second is the Flow half.
        const TProxyList list = ResolveProxyList(m_db, {line});
        ASSERT_EQ(list.Entries.size(), 1u) << line;
        ASSERT_TRUE(list.Entries[0].Second) << line;
        EXPECT_EQ(list.Entries[0].Card.Name, "Ebb/Flow (Ebb)");
        EXPECT_EQ(list.Entries[0].Second->Name, "Ebb/Flow (Flow)");
    }
    const QImage proxy =
        DrawProxyEntry(ResolveProxyList(m_db, {"[QX] - Ebb/Flow"}).Entries[0], m, options, m_db);
    ASSERT_EQ(proxy.size(), QSize(744, 1039));
    // half is 519, so the top region covers rows 0 to 518 and the lower one rows 520 to 1038; the
    // middle row, 519, belongs to neither.
    const int half = 1039 / 2;
    const QRect top(0, 0, 744, half), below(0, 1039 - half, 744, half);
    const auto isRed = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80; };
    const auto isBlue = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 80 && qGreen(p) < 80; };
    // The first half below, the second above, each filling most of its half.
    EXPECT_GT(inkIn(proxy, below, isRed), 744 * half / 3);
    EXPECT_LT(inkIn(proxy, below, isBlue), 744 * half / 50);
    EXPECT_GT(inkIn(proxy, top, isBlue), 744 * half / 3);
    EXPECT_LT(inkIn(proxy, top, isRed), 744 * half / 50);
    // Each half is its upright face, half the card high and the card wide, turned a
    // quarter to the left: the face's pixel (x, y) lands at (y, top + half - 1 - x).
    for (const auto& [c, at] : {std::pair(ebb, 1039 - half), std::pair(flow, 0)}) {
        // The upright picture is half wide and 744 high, so once turned its width becomes the
        // height of its share of the proxy.
        QImage upright(half, 744, QImage::Format_RGB888);
        upright.fill(Qt::white);
        DrawProxyFace(FindCard(m_db, c.Name, "QX"), upright, true, false, false,
                      {m_dir.File("pics"), m_data});
        int wrong = 0;
        for (int y = 0; y < 744; y += 7)
            for (int x = 0; x < half; x += 5)
                wrong += proxy.pixel(y, at + half - 1 - x) != upright.pixel(x, y);
        EXPECT_EQ(wrong, 0) << c.Name;
    }
}

// ---- PDF ---------------------------------------------------------------------------------

int pdfPages(const std::string& bytes) {
    // Counts page objects as "/Type /Page" followed by anything but s, so the "/Pages" tree node
    // is not counted. The bytes are read as Latin-1, so binary image streams convert one byte per
    // character.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(
        QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).count(page));
}
// Counts every occurrence, overlapping ones included, since each search resumes one byte after the
// last match.
int occurrences(const std::string& bytes, const std::string& what) {
    int n = 0;
    for (auto at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1))
        ++n;
    return n;
}

// MediaBox sizes are in points, 72 to the inch: A4 is 595 by 842, Letter 612 by 792 and Legal 612
// by 1008. Nineteen A4 cards need 9 + 9 + 1, three pages, and thirteen Legal cards exceed the
// twelve one Legal page takes.
TEST_F(Proxy, PdfHasTheRightPagesOfTheRightPaper) {
    const struct {
        int count;
        QPageSize::PageSizeId paper;
        bool gap;
        int pages;
        const char* mediaBox;
    } cases[] = {
        {9, QPageSize::A4, false, 1, "/MediaBox [0 0 595.000000 842.000000]"},
        {10, QPageSize::A4, false, 2, "/MediaBox [0 0 595.000000 842.000000]"},
        {10, QPageSize::A4, true, 2, "/MediaBox [0 0 595.000000 842.000000]"},
        {19, QPageSize::A4, false, 3, "/MediaBox [0 0 595.000000 842.000000]"},
        {9, QPageSize::Letter, false, 1, "/MediaBox [0 0 612.000000 792.000000]"},
        // Legal is 4200 pixels high: room for a fourth row.
        {12, QPageSize::Legal, false, 1, "/MediaBox [0 0 612.000000 1008.000000]"},
        {13, QPageSize::Legal, false, 2, "/MediaBox [0 0 612.000000 1008.000000]"},
    };
    for (const auto& c : cases) {
        const std::string file = m_dir.File("proxies.pdf");
        TProxyJobOptions options;
        options.Gap = c.gap;
        const TProxyJobResult result =
            WriteProxyPdf(m_db, lines(c.count), file, 300, c.paper, options);
        ASSERT_TRUE(result.Completed()) << result.Error;
        const std::string bytes = test::ReadBytes(file);
        EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
        EXPECT_EQ(pdfPages(bytes), c.pages) << c.count;
        EXPECT_EQ(result.Pages, c.pages) << c.count;
        EXPECT_EQ(occurrences(bytes, c.mediaBox), c.pages) << c.count << " " << c.mediaBox;
        // Every card is one picture, JPEG-compressed.
        EXPECT_EQ(occurrences(bytes, "/DCTDecode"), c.count);
    }
}

// An existing file must survive both a cancel at five of ten cards and a failed write.
// TFailingWriter makes the write fail within its block, and exactly one attempt must be made. The
// last run cancels only at five, so its three cards finish and the file is created.
TEST_F(Proxy, ACancelledOrFailedPdfLeavesNoHalfFile) {
    const std::string file = m_dir.File("keep.pdf");
    test::WriteBytes(file, "the old file");
    TProxyJobHooks hooks;
    hooks.Progress = [](int done, int) { return done < 5; };
    EXPECT_EQ(WriteProxyPdf(m_db, lines(10), file, 300, QPageSize::A4, {}, hooks).Outcome,
              TProxyJobOutcome::Cancelled);
    EXPECT_EQ(test::ReadBytes(file), "the old file");
    {
        test::TFailingWriter failing;
        const TProxyJobResult result = WriteProxyPdf(m_db, lines(2), file, 300, QPageSize::A4, {});
        EXPECT_EQ(result.Outcome, TProxyJobOutcome::Failed);
        EXPECT_EQ(result.Error, "disk full (test)");
        EXPECT_EQ(failing.Attempts, 1);
    }
    EXPECT_EQ(test::ReadBytes(file), "the old file");
    const std::string fresh = m_dir.File("fresh.pdf");
    WriteProxyPdf(m_db, lines(3), fresh, 300, QPageSize::A4, {}, hooks);
    EXPECT_TRUE(FileExists(fresh)) << "three cards come before the cancel";
    // data, pics, keep.pdf and fresh.pdf: no temporary file is left behind.
    EXPECT_EQ(test::ListFolder(m_dir.Path()).size(), 4u);
}

// ---- the commands ------------------------------------------------------------------------

TEST_F(Proxy, ListFileGivesBaseLines) {
    // Deck files, with .dec in any case, give one line per copy and skip comments, blank lines,
    // sideboard lines and zero counts. Text lists give each non-blank line trimmed, with
    // duplicates kept. A count that is not a number fails with the offending text in the error,
    // and so do an oversized count and a missing file.
    const struct {
        const char* file;
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"d.dec",
         "// a comment\r\n    2 [QX] - Quarry Sprite A\r\nSB: 3 [QX] - Quarry Sprite B\r\n"
         "    1 [QX] - Brinewood Stalker\r\n\r\n    0 [QX] - Quarry Sprite C\r\n",
         {"[QX] - Quarry Sprite A", "[QX] - Quarry Sprite A", "[QX] - Brinewood Stalker"}},
        {"upper.DEC",
         "    3 [QX] - Quarry Sprite D\r\n",
         {"[QX] - Quarry Sprite D", "[QX] - Quarry Sprite D", "[QX] - Quarry Sprite D"}},
        {"list.txt",
         "[QX] - Quarry Sprite A\n\n  [QX] - Brinewood Stalker  \n[QX] - Quarry Sprite A\n",
         {"[QX] - Quarry Sprite A", "[QX] - Brinewood Stalker", "[QX] - Quarry Sprite A"}},
    };
    for (const auto& c : cases) {
        test::WriteBytes(m_dir.File(c.file), c.text);
        std::string error;
        const auto list = ReadProxyList(m_db, m_dir.File(c.file), error);
        ASSERT_TRUE(list) << error;
        EXPECT_EQ(*list, c.expected) << c.file;
    }
    std::string error;
    test::WriteBytes(m_dir.File("bad.dec"), "    x2 [QX] - Quarry Sprite A\r\n");
    EXPECT_FALSE(ReadProxyList(m_db, m_dir.File("bad.dec"), error));
    EXPECT_NE(error.find("x2 [QX]"), std::string::npos) << error;
    test::WriteBytes(m_dir.File("huge.dec"), "    99999999999 [QX] - Quarry Sprite A\r\n");
    EXPECT_FALSE(ReadProxyList(m_db, m_dir.File("huge.dec"), error));
    EXPECT_FALSE(ReadProxyList(m_db, m_dir.File("absent.dec"), error));
}

// Repeats of a line within the chosen part merge, in first-appearance order: Sprite A's two lines
// of 2 give 4, and with both parts the stalker's main 1 and sideboard 1 give 2. Comments, the
// empty line and the zero count add nothing.
TEST_F(Proxy, ADeckGivesEachCardOnceWithItsCount) {
    const std::vector<std::string> deck{"// burn",
                                        "    2 [QX] - Quarry Sprite A",
                                        "SB: 3 [QX] - Quarry Sprite B",
                                        "    1 [QX] - Brinewood Stalker",
                                        "    2 [QX] - Quarry Sprite A",
                                        "SB: 1 [QX] - Brinewood Stalker",
                                        "    0 [QX] - Quarry Sprite C",
                                        ""};
    using TCounts = std::vector<TProxyCount>;
    const struct {
        TProxyDeckPart part;
        TCounts expected;
    } cases[] = {
        {TProxyDeckPart::Main, {{"[QX] - Quarry Sprite A", 4}, {"[QX] - Brinewood Stalker", 1}}},
        {TProxyDeckPart::Sideboard,
         {{"[QX] - Quarry Sprite B", 3}, {"[QX] - Brinewood Stalker", 1}}},
        {TProxyDeckPart::Both,
         {{"[QX] - Quarry Sprite A", 4},
          {"[QX] - Quarry Sprite B", 3},
          {"[QX] - Brinewood Stalker", 2}}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto counts = ProxyDeckCounts(m_db, deck, c.part, error);
        ASSERT_TRUE(counts) << error;
        EXPECT_EQ(*counts, c.expected) << static_cast<int>(c.part);
    }
    std::string error;
    EXPECT_FALSE(
        ProxyDeckCounts(m_db, {"SB: x3 [QX] - Quarry Sprite B"}, TProxyDeckPart::Both, error));
    EXPECT_NE(error.find("x3"), std::string::npos) << error;
    // Counts of 6000 in the main deck and 6000 in the sideboard fail when both parts are counted
    // but pass for the main part alone, so sideboard lines do not count toward Main.
    EXPECT_FALSE(ProxyDeckCounts(
        m_db, {"    6000 [QX] - Quarry Sprite B", "SB: 6000 [QX] - Quarry Sprite A"},
        TProxyDeckPart::Both, error));
    EXPECT_TRUE(ProxyDeckCounts(
        m_db, {"    6000 [QX] - Quarry Sprite B", "SB: 6000 [QX] - Quarry Sprite A"},
        TProxyDeckPart::Main, error));
}

// A whole split name gives its first half, a named half gives that half, and an unknown name gives
// a not-found card.
TEST_F(Proxy, SplitCardOfADeckPrintsItsFirstHalf) {
    EXPECT_EQ(ProxyCard(m_db, "[QX] - Ebb/Flow").Name, "Ebb/Flow (Ebb)");
    EXPECT_EQ(ProxyCard(m_db, "[QX] - Ebb/Flow (Flow)").Name, "Ebb/Flow (Flow)");
    EXPECT_TRUE(IsNotFound(ProxyCard(m_db, "[QX] - Nothing/Here")));
}

// Holds the exit code of one command-line run, with its standard output and error text as strings.
struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

class ProxyCommand : public Proxy {
protected:
    // Puts --data with the fixture's data folder in front of the arguments, so the command reads
    // the test base, and captures both streams.
    TRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", m_data});
        std::ostringstream out, err;
        const int code = RunCommandLine(args, out, err);
        return {code, out.str(), err.str()};
    }
};

// The main deck holds ten cards. With gaps and a 2.5 mm bleed of 29 pixels, three cards of 802
// plus two gaps take 2476 of 2480 pixels across, so nine fit and ten make two pages. Printing the
// nine sideboard cards too would have made nineteen and needed three pages. A successful run
// writes nothing to either stream.
TEST_F(ProxyCommand, WritesTheDeckAsPdfAndPrintsNothing) {
    test::WriteBytes(m_dir.File("d.dec"),
                     "    6 [QX] - Quarry Sprite A\r\n    4 [QX] - Brinewood Stalker\r\n"
                     "SB: 9 [QX] - Quarry Sprite B\r\n");
    const std::string pdf = m_dir.File("d.pdf");
    const TRun r = run({"proxies", m_dir.File("d.dec"), "--out", pdf, "--base", "--border", "--gap",
                        "--cut-marks", "--bleed", "2.5"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(pdfPages(test::ReadBytes(pdf)), 2);
    // 150 pixels per inch and Letter.
    const TRun small = run({"proxies", m_dir.File("d.dec"), "--out", pdf, "--dpi", "150", "--paper",
                            "letter", "--no-art"});
    EXPECT_EQ(small.Code, 0) << small.Err;
    const std::string bytes = test::ReadBytes(pdf);
    EXPECT_EQ(occurrences(bytes, "/MediaBox [0 0 612.000000 792.000000]"), 2);
    // 63 mm at 150 dpi is 372.05 pixels, so an image 372 wide is present. Two Letter MediaBoxes
    // mean two pages.
    EXPECT_NE(bytes.find("/Width 372"), std::string::npos); // 63 mm at 150 dpi
}

// Usage mistakes exit with 2: a missing --out or list file, a bad dpi, an unknown paper, a bleed
// out of range or malformed, or a malformed proxy size. "3OO" is spelled with letters and must be
// refused. Problems with the list file or its content exit with 1. The error must contain the
// given text, and no PDF may appear in any case.
TEST_F(ProxyCommand, MistakesAreToldWithTheirExitCodes) {
    test::WriteBytes(m_dir.File("none.txt"), "[QX] - Nowhere Hound\n");
    test::WriteBytes(m_dir.File("ok.txt"), "[QX] - Quarry Sprite A\n");
    test::WriteBytes(m_dir.File("empty.txt"), "\n\n");
    const std::string pdf = m_dir.File("out.pdf");
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"proxies", m_dir.File("ok.txt")}, 2, "--out"},
        {{"proxies", "--out", pdf}, 2, "list file"},
        {{"proxies", m_dir.File("ok.txt"), "--out", pdf, "--dpi", "20"}, 2, "--dpi"},
        {{"proxies", m_dir.File("ok.txt"), "--out", pdf, "--dpi", "3OO"}, 2, "--dpi"},
        {{"proxies", m_dir.File("ok.txt"), "--out", pdf, "--paper", "A3"}, 2, "--paper"},
        {{"proxies", m_dir.File("ok.txt"), "--out", pdf, "--bleed", "3.5"}, 2, "--bleed"},
        {{"proxies", m_dir.File("ok.txt"), "--out", pdf, "--bleed", "-1"}, 2, "--bleed"},
        {{"proxies", m_dir.File("ok.txt"), "--out", pdf, "--bleed", "2mm"}, 2, "--bleed"},
        {{"proxies", m_dir.File("ok.txt"), "--out", pdf, "--bleed", "."}, 2, "--bleed"},
        {{"proxies", m_dir.File("none.txt"), "--out", pdf}, 1, "no card \"[QX] - Nowhere Hound\""},
        {{"proxies", m_dir.File("empty.txt"), "--out", pdf}, 1, "names no cards"},
        {{"proxies", m_dir.File("absent.dec"), "--out", pdf}, 1, "cannot read"},
        {{"render", "Brinewood Stalker", "--proxy", "732by1050", "--out", m_dir.File("f.png")},
         2,
         "--proxy"},
        {{"render", "Brinewood Stalker", "--proxy", "1x1050", "--out", m_dir.File("f.png")},
         2,
         "--proxy"},
    };
    for (const auto& c : cases) {
        const TRun r = run(c.args);
        EXPECT_EQ(r.Code, c.code) << c.args[0] << " " << c.args.back();
        EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
        // The same pdf path serves every case, so this shows that none of them wrote it.
        EXPECT_FALSE(FileExists(pdf));
    }
}

// The missing card appears three times but is reported once on standard error, with exit 0, and
// left out. Only two cards of width 744 reach the PDF, with no placeholder image. The job result
// agrees, listing the line once in Missing and counting one card.
TEST_F(ProxyCommand, ACardTheBaseLacksIsNamedOnceAndLeftOut) {
    test::WriteBytes(m_dir.File("list.txt"), "[QX] - Nowhere Hound\n[QX] - Quarry Sprite A\n"
                                             "[QX] - Nowhere Hound\n[QX] - Brinewood Stalker\n"
                                             "[QX] - Nowhere Hound\n");
    const std::string pdf = m_dir.File("left.pdf");
    const TRun r = run({"proxies", m_dir.File("list.txt"), "--out", pdf});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "zandor: no card \"[QX] - Nowhere Hound\"; it is left out\n");
    const std::string bytes = test::ReadBytes(pdf);
    EXPECT_EQ(occurrences(bytes, "/Width 744"), 2);
    EXPECT_EQ(bytes.find("XNOCARD"), std::string::npos);
    // The job tells the same once.
    const TProxyJobResult job = WriteProxyPdf(
        m_db, {"[QX] - Nowhere Hound", "[QX] - Quarry Sprite A", "[QX] - Nowhere Hound"}, pdf, 300,
        QPageSize::A4, {});
    EXPECT_EQ(job.Cards, 1);
    EXPECT_EQ(job.Missing, std::vector<std::string>{"[QX] - Nowhere Hound"});
}

// The render command draws a single face of 366 by 525. With border and base, x 2 at mid-height is
// black and the art shows at (183, 150). The second run has no border or base flags and art off,
// and both spots must be white.
TEST_F(ProxyCommand, RenderDrawsOneProxyOfTheSize) {
    const std::string png = m_dir.File("face.png");
    const TRun r = run({"render", "Brinewood Stalker", "--edition", "QX", "--proxy", "366x525",
                        "--base", "--border", "--out", png});
    EXPECT_EQ(r.Code, 0) << r.Err;
    const QImage face(QString::fromStdString(png));
    ASSERT_EQ(face.size(), QSize(366, 525));
    EXPECT_TRUE(black(face.pixel(2, 260)));             // border
    EXPECT_TRUE(near(face.pixel(183, 150), artColour)); // art
    const TRun plain =
        run({"render", "Brinewood Stalker", "--proxy", "366x525", "--no-art", "--out", png});
    EXPECT_EQ(plain.Code, 0) << plain.Err;
    const QImage bare(QString::fromStdString(png));
    EXPECT_TRUE(white(bare.pixel(183, 150)));
    EXPECT_TRUE(white(bare.pixel(4, 260)));
}

} // namespace
