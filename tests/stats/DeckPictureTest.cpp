// The deck as a picture and as faces: the deck image's layout, first face and count badge;
// the sample hand's dealing; and, in the real deck editor, the visual deck view, "Sample
// Hand" (Ctrl+H) and "Export Deck Image...".
#include "core/UApplication.h"
#include "core/URandom.h"
#include "deck/UDeckED.h"
#include "render/UImageLists.h"
#include "stats/UDeckImage.h"
#include "stats/UDeckVisualView.h"
#include "stats/USampleHand.h"
#include "stats/USampleHandWindow.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UMessages.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

const std::vector<std::string> smallDeck = {
    "// two cards and a land",   "    4 [4E] - Gull Herald", "    2 [SV] - Mend/Rend",
    "SB: 3 [SV] - Kelp Tangle",  "    1 [4E] - Gull Herald", "    7 [4E] - Orren Plateau",
    "    2 [XX] - Nothing Such",
};

bool samePixels(const QImage& a, const QImage& b, const QRect& skip) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!skip.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

} // namespace

TEST(DeckImage, FacesSideBySideWithTheirCountsInABadge) {
    TCardDatabase db;
    LoadCardDatabase(db, ProgramFolder(), ZANDOR_SOURCE_DIR "/data");
    const std::vector<TDeckImageCard> cards = DeckImageCards(db, smallDeck);
    // The same card on two lines is one face; the sideboard and a card the base lacks are not
    // drawn.
    ASSERT_EQ(cards.size(), 3u);
    const struct {
        const char* name;
        std::int64_t count;
    } expected[] = {{"Gull Herald", 5}, {"Mend/Rend (Mend)", 2}, {"Orren Plateau", 7}};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].Card.Name, expected[i].name);
        EXPECT_EQ(cards[i].Count, expected[i].count);
    }

    const TListImageZandorCard frames(db.DataDir);
    const TCardFaceSources sources{&frames, db.PicDir, db.DataDir};
    std::vector<std::string> problems;
    const struct {
        int columns;
        QSize size;
    } layouts[] = {{10, {630, 300}}, {2, {420, 600}}, {1, {210, 900}}, {3, {630, 300}}};
    for (const auto& layout : layouts) {
        const QImage picture = DrawDeckImage(cards, layout.columns, sources, StretchBox, problems);
        EXPECT_EQ(picture.size(), layout.size) << layout.columns;
    }
    const QImage picture = DrawDeckImage(cards, 2, sources, StretchBox, problems);
    // The first face is the card's face, except where its badge is.
    QImage face(CardWidth, CardHeight, QImage::Format_RGB888);
    face.fill(Qt::white);
    DrawCardFace(cards[0].Card, face, StretchBox, sources);
    const QRect badge = CountBadgeRect(5);
    EXPECT_TRUE(samePixels(picture.copy(0, 0, CardWidth, CardHeight), face, badge));
    EXPECT_FALSE(samePixels(picture.copy(0, 0, CardWidth, CardHeight), face, {}));
    // The badge sits over the lower left of the art window, dark with white figures.
    EXPECT_TRUE(QRect(FaceArtLeft, FaceArtTop, FaceArtWidth, FaceArtHeight).contains(badge));
    EXPECT_LT(badge.left() - FaceArtLeft, 10);
    EXPECT_LT(FaceArtTop + FaceArtHeight - badge.bottom(), 10);
    int dark = 0, white = 0;
    for (int y = badge.top() + 3; y < badge.bottom() - 2; ++y)
        for (int x = badge.left() + 3; x < badge.right() - 2; ++x) {
            const QColor c = picture.pixelColor(x, y);
            dark += c.lightness() < 40;
            white += c.lightness() > 220;
        }
    EXPECT_GT(dark, white);
    EXPECT_GT(white, 20);
    // The third face starts the second row.
    QImage third(CardWidth, CardHeight, QImage::Format_RGB888);
    third.fill(Qt::white);
    DrawCardFace(cards[2].Card, third, StretchBox, sources);
    EXPECT_TRUE(
        samePixels(picture.copy(0, CardHeight, CardWidth, CardHeight), third, CountBadgeRect(7)));
    EXPECT_TRUE(DrawDeckImage({}, 10, sources, StretchBox, problems).isNull());
}

TEST(SampleHand, DealsSevenAndMulligansAsThePlayTest) {
    TCardDatabase db;
    LoadCardDatabase(db, ProgramFolder(), ZANDOR_SOURCE_DIR "/data");
    const std::vector<TSampleCard> cards = SampleDeckCards(db, smallDeck);
    ASSERT_EQ(cards.size(), 14u); // 5 + 2 + 7; the sideboard and the unknown card are left out
    EXPECT_EQ(cards.front(), (TSampleCard{"Gull Herald", "4E"}));
    EXPECT_EQ(cards[5], (TSampleCard{"Mend/Rend", "SV"}));

    TLinearRandom random(7);
    TRandomGenerator* before = SetRandomGenerator(&random);
    TSampleHand hand;
    hand.SetDeck(cards);
    const std::vector<TSampleCard> first = hand.Hand();
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(hand.Library().size(), 7u);
    EXPECT_TRUE(hand.Draw());
    EXPECT_EQ(hand.Hand().size(), 8u);
    EXPECT_TRUE(hand.Mulligan());
    EXPECT_EQ(hand.Hand().size(), 7u);
    EXPECT_EQ(hand.Library().size(), 7u);
    EXPECT_EQ(hand.Mulligans(), 1);
    for (int n = 0; n < 6; ++n)
        EXPECT_TRUE(hand.Mulligan());
    EXPECT_EQ(hand.Hand().size(), 1u);
    EXPECT_TRUE(hand.Mulligan());
    EXPECT_FALSE(hand.Mulligan()); // no hand left to send back
    EXPECT_EQ(hand.Library().size(), 14u);
    // The same seed deals the same hand.
    random.Seed(7);
    TSampleHand again;
    again.SetDeck(cards);
    EXPECT_EQ(again.Hand(), first);
    // Every card is still there, whatever was dealt.
    std::size_t herald = 0;
    for (const auto* zone : {&again.Hand(), &again.Library()})
        for (const TSampleCard& card : *zone)
            herald += card.Name == "Gull Herald";
    EXPECT_EQ(herald, 5u);
    SetRandomGenerator(before);
}

namespace {

struct EditorAnalysis : ::testing::Test {
    TTempDir dir;
    TCardDatabase db;
    std::unique_ptr<TZandorShell> shell;
    std::vector<TMessage> messages;

    void SetUp() override {
        const std::string dataDir = dir.File("data");
        std::filesystem::create_directories(dataDir);
        CopySampleData(dataDir);
        SetMessageAnswerer([this](const TMessage& m) {
            messages.push_back(m);
            return true;
        });
        LoadCardDatabase(db, dir.Path(), dataDir);
        db.DeckDir = dir.Path();
        shell = std::make_unique<TZandorShell>(db);
        shell->CreateWindows();
        ed().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed()));
        const auto deck = ReadTextLines(ZANDOR_SOURCE_DIR "/data/decks/tidewall.dec");
        ASSERT_TRUE(deck);
        ed().SetDeckLines(*deck);
    }
    void TearDown() override {
        shell.reset();
        SetMessageAnswerer({});
    }
    TfmDeckED& ed() { return *static_cast<TfmDeckED*>(shell->fmDeckED.data()); }
};

} // namespace

TEST_F(EditorAnalysis, TheVisualDeckViewStandsForTheListAndFollowsIt) {
    ASSERT_EQ(QString(ed().VisualDeck1->text()).remove('&'), QStringLiteral("Visual Deck View"));
    QTest::keyClick(&ed(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(ed().VisualDeck, nullptr);
    TDeckVisualView* view = ed().VisualDeck;
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(ed().lbDeck->isVisible());
    EXPECT_EQ(view->geometry(), ed().lbDeck->geometry());
    // One face a card line: 16 of the main deck and 6 of the sideboard, no comments.
    ASSERT_EQ(view->count(), 22);
    EXPECT_EQ(TDeckVisualView::LineOf(view->item(0)), 2);
    EXPECT_EQ(view->item(0)->toolTip(), QStringLiteral("    10 [4E] - Orren Plateau"));

    // A click on a face selects its line in the list.
    view->scrollToItem(view->item(4));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualItemRect(view->item(4)).center());
    EXPECT_EQ(ed().lbDeck->currentRow(), TDeckVisualView::LineOf(view->item(4)));
    EXPECT_EQ(ed().DeckList().Selected(), ed().lbDeck->currentRow());
    // The arrow keys move through the faces and the list follows.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(ed().lbDeck->currentRow(), TDeckVisualView::LineOf(view->item(5)));

    // A changed deck shows at once.
    ed().SetDeckLines({"    4 [4E] - Gull Herald", "// note", "SB: 2 [SV] - Kelp Tangle"});
    QApplication::processEvents();
    ASSERT_EQ(view->count(), 2);
    EXPECT_EQ(TDeckVisualView::LineOf(view->item(1)), 2);

    QTest::keyClick(&ed(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(ed().lbDeck->isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditorAnalysis, SampleHandOpensWithCtrlH) {
    TLinearRandom random(3);
    TRandomGenerator* before = SetRandomGenerator(&random);
    int faces = -1;
    QTimer::singleShot(0, [&faces] {
        auto* window = qobject_cast<TfmSampleHand*>(QApplication::activeModalWidget());
        if (!window)
            return;
        faces = window->lvHand->count();
        window->reject();
    });
    QTest::keyClick(&ed(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(faces, 7);
    SetRandomGenerator(before);
}

TEST_F(EditorAnalysis, ExportDeckImageWritesThePicture) {
    QString proposed;
    const std::string file = dir.File("tidewall picture.png");
    DeckImageSaveDialog = [&](QWidget*, const QString& name) {
        proposed = name;
        return QString::fromStdString(file);
    };
    ed().edDName->setText(QStringLiteral("Tidewall"));
    ed().ExportDeckImage1->trigger();
    // The picture is proposed among the decks, named after the deck.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/decks/Tidewall.png"))) << proposed.toStdString();
    const QImage picture(QString::fromStdString(file));
    EXPECT_EQ(picture.size(), QSize(10 * 210, 2 * 300));
    EXPECT_TRUE(messages.empty());
    // Cancelled: nothing written.
    std::filesystem::remove(file);
    DeckImageSaveDialog = [](QWidget*, const QString&) { return QString(); };
    ed().ExportDeckImage1->trigger();
    EXPECT_FALSE(std::filesystem::exists(file));
}
