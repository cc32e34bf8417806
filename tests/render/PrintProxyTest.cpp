// The proxy list window and the options dialog, made by the shell over a copy of the
// sample data and driven with mouse and key events offscreen: the list commands, the
// preview, the print and PDF jobs with their progress, cancel and picture failures, the
// options written on OK and left alone on Cancel, and the wiring from the deck editor and
// the launcher.
#include "core/UApplication.h"
#include "core/UMain.h"
#include "deck/UBaseListView.h"
#include "deck/UCardView.h"
#include "deck/UDeckED.h"
#include "render/UCardFace.h"
#include "render/UImageLists.h"
#include "render/UJpeg.h"
#include "render/UOptions.h"
#include "render/UPrintProxy.h"
#include "render/UProxyFace.h"
#include "tests/testkit/ShellFixture.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UHelpViewer.h"
#include "widgets/UMessages.h"
#include "widgets/UPictureButton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace zandor;
using namespace zandor::test;

namespace {

// A user's click on a check box's indicator (a click right of its text misses it).
void tick(QCheckBox* box) {
    // Clicks six pixels in from the left edge at half the height, where a left-aligned check box
    // draws its indicator, so the box toggles as under a user's mouse and its signals fire.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Runs what a modal window's user would do once the window is up.
void whenShown(std::function<void()> user) {
    // A zero-time single shot runs on the next pass of the event loop; a modal window opened right
    // after enters its own loop, so the callback runs while that window is up and can close it,
    // which lets the opening call return.
    QTimer::singleShot(0, std::move(user));
}

// Counts page objects in a PDF's bytes; the pattern needs a character other than "s" after
// "/Page", so the page tree's "/Type /Pages" is not counted. Example: one "/Type /Pages" and two
// "/Type /Page" each followed by a newline give 2.
int pdfPages(const std::string& bytes) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    // Latin-1 maps each byte to exactly one character, so binary streams in the file convert
    // without loss and the pattern sees the raw bytes.
    return static_cast<int>(
        QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).count(page));
}

// A picture of fine detail, so that the stretch methods give different art windows.
QImage noise(int w, int h) {
    // Three bytes a pixel, the format the preview and face comparisons convert to.
    QImage image(w, h, QImage::Format_RGB888);
    // A fixed seed gives the same picture on every call and every run, so the saved art and the
    // faces drawn from it stay comparable.
    std::uint32_t state = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One linear congruential step; unsigned arithmetic wraps modulo 2^32. The state's top
            // three bytes become red, green and blue, so neighbouring pixels differ sharply and
            // each stretch method samples them differently.
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y,
                           qRgb(static_cast<int>(state >> 24), static_cast<int>(state >> 16) & 255,
                                static_cast<int>(state >> 8) & 255));
        }
    return image;
}

// Gives the shell a picture folder holding the art of one card, points the printer at a PDF file
// in the test folder, and offers helpers that read and fill the proxy list and open the two
// windows modally from the deck editor.
struct ProxyWindows : TShellFixture {
    // The art of one card in a picture folder of the test's own.
    void PrepareBase() override {
        std::filesystem::create_directories(dir.File("pics/EM"));
        // A 300 by 240 noise picture saved as JPEG at quality 95, under the set code and card
        // name; the broken-picture test overwrites this same path and expects its message to name
        // the file.
        ASSERT_TRUE(SaveJpegFile(dir.File("pics/EM/Ashfall Priest.jpg"), noise(300, 240), 95));
        // From here on the database takes card art from the test's own folder.
        db.PicDir = dir.File("pics");
    }
    void SetUp() override {
        // The base set-up comes first, since proxy() reaches the window through shell.
        TShellFixture::SetUp();
        // The printer writes a PDF file at a low resolution, so the jobs stay quick.
        QPrinter& printer = proxy().Printer();
        // PDF output lets print jobs finish without a printer and lets tests read the pages back
        // from printed.pdf.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.File("printed.pdf")));
        // At 100 pixels per inch a 63 mm card is 63 / 25.4 * 100 = 248.03, so 248 pixels wide, the
        // width the print test looks for.
        printer.setResolution(100);
        // Portrait A4 is the paper for which the tests expect nine cards a page.
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    // Both windows are the shell's own, so tests act on the same window the deck editor and
    // launcher open.
    TfmPrintProxy& proxy() { return *shell->fmPrintProxy; }
    TfmOptions& options() { return *shell->fmOptions; }
    // The whole settings file, compared before and after to show that a window wrote nothing.
    std::string settingsText() { return ReadBytes(dataDir + "/Zandor.ini"); }

    // The list as the job takes it: each card as many times as its count.
    QStringList items() {
        QStringList list;
        // ProxyList holds each copy as its own line, so a row counted 3 gives three equal entries
        // here.
        for (const std::string& line : proxy().ProxyList())
            list << ToDisplay(line);
        return list;
    }
    // Each card once with its count, as the list shows them.
    QStringList shown() {
        QStringList list;
        // The rows as drawn, each a padded count and then the card, e.g. "  2 [EM] - Ashfall
        // Priest".
        for (int i = 0; i < proxy().lbProxy->count(); ++i)
            list << proxy().lbProxy->item(i)->text();
        return list;
    }
    void fill(const QStringList& lines) {
        for (const QString& line : lines)
            proxy().AddToProxyList(line.toStdString());
    }
    void clickItem(int row) {
        QListWidget* list = proxy().lbProxy;
        // Clicks the middle of the row's rectangle on the viewport, so the current row and the
        // selection change as under a mouse.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Shows the proxy window modally as the deck editor does, lets user act, and returns
    // once the window has closed (and its job, if any, has run).
    void openProxyWindow(std::function<void()> user) {
        // ran proves that the callback went off while the window was up, not just that the window
        // closed.
        bool ran = false;
        whenShown([&] {
            EXPECT_TRUE(proxy().isVisible());
            user();
            ran = true;
        });
        // This click returns only after the modal window has closed, so the checks below see what
        // the window left behind.
        QTest::mouseClick(ed().sbProxyPrint, Qt::LeftButton);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(proxy().isVisible());
    }
    void openOptions(std::function<void()> user) {
        bool ran = false;
        whenShown([&] {
            EXPECT_TRUE(options().isVisible());
            user();
            ran = true;
        });
        // The deck editor's Options action opens the dialog modally, which is what makes the
        // queued callback run inside it.
        ed().Options1->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(options().isVisible());
    }
};

// Three distinct cards from two sets, the fixed input of most list tests.
const QStringList threeCards{"[EM] - Ashfall Priest", "[4E] - Anchor Chain",
                             "[EM] - Ashen Crossing"};

TEST_F(ProxyWindows, DuplicateCountsTheSelectedCardOnceMore) {
    const struct {
        int row;
        QStringList expected;
    } cases[] = {
        {1, {threeCards[0], threeCards[1], threeCards[1], threeCards[2]}},
        {2, {threeCards[0], threeCards[1], threeCards[2], threeCards[2]}},
        {0, {threeCards[0], threeCards[0], threeCards[1], threeCards[2]}},
    };
    // Shown, the list lays out its rows, so clickItem has real rectangles to hit.
    proxy().show();
    for (const auto& c : cases) {
        // Each case starts again from the same three rows with nothing selected.
        proxy().lbProxy->clear();
        fill(threeCards);
        clickItem(c.row);
        // SpeedButton3 duplicates the selected card.
        QTest::mouseClick(proxy().SpeedButton3, Qt::LeftButton);
        EXPECT_EQ(items(), c.expected) << c.row;
        // Duplicating adds a copy, not a row: three rows remain, the clicked row stays current and
        // selected, and the count box shows the new count 2.
        EXPECT_EQ(proxy().lbProxy->count(), 3);
        EXPECT_EQ(proxy().lbProxy->currentRow(), c.row);
        EXPECT_TRUE(proxy().lbProxy->currentItem()->isSelected());
        EXPECT_EQ(proxy().seCount->value(), 2);
    }
    // With nothing selected nothing happens, and nothing is reported.
    proxy().lbProxy->clear();
    fill(threeCards);
    QTest::mouseClick(proxy().SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(items(), threeCards);
    EXPECT_TRUE(messages.empty());
}

// Delete on an empty list and with no selection must both leave the list alone; only the clicked
// row 1, Anchor Chain, goes.
TEST_F(ProxyWindows, DeleteRemovesTheSelectedItemOnly) {
    proxy().show();
    QTest::mouseClick(proxy().sbDelete, Qt::LeftButton); // empty list
    fill(threeCards);
    QTest::mouseClick(proxy().sbDelete, Qt::LeftButton); // nothing selected
    EXPECT_EQ(items(), threeCards);
    clickItem(1);
    QTest::mouseClick(proxy().sbDelete, Qt::LeftButton);
    EXPECT_EQ(items(), (QStringList{threeCards[0], threeCards[2]}));
}

TEST_F(ProxyWindows, PreviewShowsThePagesAsTheyPrintWithUnsavedBoxes) {
    // Both boxes start off, so ticking them later must change the picture.
    db.ProgramOptions.UseOsn = false;
    db.ProgramOptions.UseTempPic = false;
    // Settings as they stand, to show later that neither ticking nor Escape saved anything.
    const std::string before = settingsText();
    proxy().show();
    EXPECT_EQ(proxy().gbProxy->title(), QStringLiteral(" Proxies to Print "));
    EXPECT_EQ(proxy().windowTitle(), QStringLiteral("Print Proxy Card"));
    EXPECT_FALSE(proxy().plPreview->isVisible());
    const int narrow = proxy().width();
    // Eight and four copies: twelve cards.
    proxy().AddToProxyList("[EM] - Ashfall Priest", 8);
    proxy().AddToProxyList("[4E] - Anchor Chain", 4);
    // SpeedButton2 shows the preview, and the window widens to make room for it.
    QTest::mouseClick(proxy().SpeedButton2, Qt::LeftButton);
    EXPECT_GT(proxy().width(), narrow);
    EXPECT_TRUE(proxy().imViewPrintPic->isVisible());
    // Twelve cards, nine a page: page 1 of 2.
    EXPECT_EQ(proxy().lbPage->text(), QStringLiteral("Page 1 of 2"));
    // On the first page there is no earlier one to turn to.
    EXPECT_FALSE(proxy().sbPrevPage->isEnabled());
    // The expected page is drawn anew from the boxes' current state on every call, so it follows
    // each tick the test makes.
    const auto expected = [&](int page) {
        TProxyJobOptions options;
        options.Base = proxy().UOsn->isChecked();
        options.Art = proxy().UTempPic->isChecked();
        options.Border = proxy().UBord->isChecked();
        options.Gap = proxy().U5mm->isChecked();
        options.CutMarks = proxy().UCutMarks->isChecked();
        options.BleedMm = proxy().seBleed->value();
        return DrawProxyPreview(db, proxy().ProxyList(), proxy().Printer().pageLayout(),
                                proxy().PreviewDpi(), page, options);
    };
    const auto showing = [&] {
        // Converted so the shown pixmap compares pixel for pixel with the drawn page.
        return proxy().imViewPrintPic->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    };
    EXPECT_EQ(showing(), expected(0));
    // The page is scaled to fit within the preview area's fixed size.
    EXPECT_LE(showing().width(), TfmPrintProxy::PreviewWidth);
    EXPECT_LE(showing().height(), TfmPrintProxy::PreviewHeight);
    QTest::mouseClick(proxy().sbNextPage, Qt::LeftButton);
    EXPECT_EQ(proxy().lbPage->text(), QStringLiteral("Page 2 of 2"));
    // On the last page there is no later one to turn to.
    EXPECT_FALSE(proxy().sbNextPage->isEnabled());
    EXPECT_EQ(showing(), expected(1));
    // Page 2 holds the last 12 - 9 = 3 cards, so it cannot equal the full first page.
    EXPECT_NE(showing(), expected(0));

    // Ticking the boxes redraws at once, before anything is saved.
    const QImage plain = showing();
    tick(proxy().UOsn);
    tick(proxy().UTempPic);
    tick(proxy().UCutMarks);
    // Base, art and cut marks change what the page looks like, and the preview redraws without any
    // other click.
    EXPECT_NE(showing(), plain);
    EXPECT_EQ(showing(), expected(1));
    // A bleed and gaps that leave six a page: three pages.
    proxy().seBleed->setValue(3);
    tick(proxy().U5mm);
    // The cards-a-page label follows the bleed and gap boxes at once.
    EXPECT_EQ(proxy().lbNumCard->text(), QStringLiteral("6"));
    EXPECT_EQ(proxy().lbPage->text(), QStringLiteral("Page 2 of 2"));
    EXPECT_EQ(showing(), expected(1));
    // Clicking a card turns to its page.
    clickItem(0);
    // Row 0 is a card of the first page, index 0, so the preview turns back to it.
    EXPECT_EQ(proxy().PreviewPage(), 0);
    EXPECT_EQ(showing(), expected(0));
    // Ticking changed the preview only: the option is still off and the file is unchanged.
    EXPECT_FALSE(db.ProgramOptions.UseOsn);
    EXPECT_EQ(settingsText(), before);

    // A second click hides the preview and restores the width.
    QTest::mouseClick(proxy().SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(proxy().width(), narrow);
    // Closing any other way saves nothing.
    QTest::keyClick(&proxy(), Qt::Key_Escape);
    EXPECT_FALSE(proxy().isVisible());
    EXPECT_FALSE(db.ProgramOptions.UseOsn);
    EXPECT_EQ(settingsText(), before);
}

TEST_F(ProxyWindows, TheListShowsEachCardOnceWithACountThatCanChange) {
    proxy().show();
    // The repeated card raises its count to 2; rows keep the order in which cards first came.
    fill({threeCards[0], threeCards[1], threeCards[0]});
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("  2 ") + threeCards[0],
                                    QStringLiteral("  1 ") + threeCards[1]}));
    clickItem(1);
    EXPECT_EQ(proxy().seCount->value(), 1);
    // The user types a count into the box.
    proxy().seCount->setFocus();
    // Ctrl+A selects the text in the box, so the typed 4 replaces the 1 instead of being appended.
    QTest::keyClick(proxy().seCount, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(proxy().seCount, QStringLiteral("4"));
    // The row's count of 4 becomes four entries of Anchor Chain after the two of Ashfall Priest.
    EXPECT_EQ(items(), (QStringList{threeCards[0], threeCards[0], threeCards[1], threeCards[1],
                                    threeCards[1], threeCards[1]}));
    // "Add copies..." asks how many and adds them to the selected card.
    bool asked = false;
    whenShown([&] {
        // While the input dialog is open it is the active modal widget; asked stays false if
        // another window came up instead.
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        asked = dialog != nullptr;
        if (!dialog)
            return;
        // The question names the selected card, so the user knows which row gets the copies.
        EXPECT_TRUE(dialog->labelText().contains(threeCards[1]));
        dialog->setIntValue(3);
        dialog->accept();
    });
    QTest::mouseClick(proxy().sbAddCopies, Qt::LeftButton);
    EXPECT_TRUE(asked);
    // Four copies plus the three asked for: 7.
    EXPECT_EQ(shown()[1], QStringLiteral("  7 ") + threeCards[1]);
    EXPECT_EQ(proxy().seCount->value(), 7);
    // Cancelled, nothing is added.
    whenShown([&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QTest::mouseClick(proxy().sbAddCopies, Qt::LeftButton);
    EXPECT_EQ(proxy().seCount->value(), 7);
    // Two Ashfall Priest and seven Anchor Chain: 9 entries.
    EXPECT_EQ(proxy().ProxyList().size(), 9u);
}

namespace {

// Clicks a button of the deck-part question once it is up; false when it never came.
void answerDeckPart(const char* button, bool& asked) {
    // The question is recognised by its object name; any other box leaves asked false.
    whenShown([button, &asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        asked = box && box->objectName() == QStringLiteral("mbDeckPart");
        if (!box)
            return;
        // Buttons are found by object name; when no button has the name, rejecting the box keeps
        // the test from hanging on it.
        if (auto* b = box->findChild<QPushButton*>(QString::fromLatin1(button)))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            box->reject();
    });
}

} // namespace

TEST_F(ProxyWindows, AWholeDeckIsAddedWithItsCounts) {
    // A comment line, main deck lines with their counts, and "SB:" lines for the sideboard, where
    // Ashfall Priest appears again.
    const std::vector<std::string> deck{"// Embers", "    4 [EM] - Ashfall Priest",
                                        "    2 [4E] - Anchor Chain", "SB: 3 [EM] - Ashen Crossing",
                                        "SB: 1 [EM] - Ashfall Priest"};
    const struct {
        const char* button;
        QStringList expected;
    } cases[] = {
        {"bbMain", {"  4 [EM] - Ashfall Priest", "  2 [4E] - Anchor Chain"}},
        {"bbSideboard", {"  3 [EM] - Ashen Crossing", "  1 [EM] - Ashfall Priest"}},
        {"bbBoth",
         {"  5 [EM] - Ashfall Priest", "  2 [4E] - Anchor Chain", "  3 [EM] - Ashen Crossing"}},
        {"bbCancel", {}},
    };
    // From the deck editor: "Add deck to proxy list" asks which part.
    ed().show();
    ed().SetDeckLines(deck);
    for (const auto& c : cases) {
        // Each answer starts from an empty list.
        proxy().lbProxy->clear();
        bool asked = false;
        answerDeckPart(c.button, asked);
        ed().AddDeckToProxy1->trigger();
        EXPECT_TRUE(asked) << c.button;
        EXPECT_EQ(shown(), c.expected) << c.button;
    }
    // From a file in the proxy window: "Add deck..."; the cards add to those listed.
    WriteBytes(dir.File("embers.dec"), JoinLines(deck));
    // The file dialog is replaced by a function returning a path, so no platform dialog opens.
    proxy().DeckFileDialog = [&](QWidget*) {
        return QString::fromStdString(dir.File("embers.dec"));
    };
    proxy().show();
    proxy().lbProxy->clear();
    fill({"[4E] - Anchor Chain"});
    bool asked = false;
    answerDeckPart("bbMain", asked);
    QTest::mouseClick(proxy().sbAddDeck, Qt::LeftButton);
    EXPECT_TRUE(asked);
    // The row already listed keeps its place and grows, 1 + 2 = 3, and the deck's other card
    // follows.
    EXPECT_EQ(shown(), (QStringList{"  3 [4E] - Anchor Chain", "  4 [EM] - Ashfall Priest"}));
    // A deck without a sideboard is added without a question.
    WriteBytes(dir.File("main.dec"), "    2 [EM] - Ashen Crossing\r\n");
    proxy().DeckFileDialog = [&](QWidget*) { return QString::fromStdString(dir.File("main.dec")); };
    QTest::mouseClick(proxy().sbAddDeck, Qt::LeftButton);
    EXPECT_EQ(shown().back(), QStringLiteral("  2 [EM] - Ashen Crossing"));
    // A file that cannot be read is told.
    proxy().DeckFileDialog = [&](QWidget*) { return QString::fromStdString(dir.File("no.dec")); };
    messages.clear();
    QTest::mouseClick(proxy().sbAddDeck, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Error);
}

TEST_F(ProxyWindows, CardsPerPageIsCountedByTheGapBoxAndThePrinterSetup) {
    proxy().show();
    // Off first, so that the tick below turns the gap on.
    proxy().U5mm->setChecked(false);
    tick(proxy().U5mm); // on: A4 with gaps still 9
    EXPECT_EQ(proxy().lbNumCard->text(), QStringLiteral("9"));
    // The user turns the paper in the platform's print setup dialog.
    bool setupShown = false;
    // The paper is turned before the setup dialog opens, and the dialog is rejected, so the
    // recount after SpeedButton4 reads the printer's landscape size.
    proxy().Printer().setPageOrientation(QPageLayout::Landscape);
    whenShown([&] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        setupShown = dialog != nullptr;
        if (dialog)
            dialog->reject();
    });
    QTest::mouseClick(proxy().SpeedButton4, Qt::LeftButton);
    EXPECT_TRUE(setupShown);
    const QPrinter& printer = proxy().Printer();
    EXPECT_EQ(proxy().lbNumCard->text(),
              QString::number(CardsPerPage(100, 100, true, printer.width(), printer.height())));
    EXPECT_EQ(proxy().lbNumCard->text(), QStringLiteral("8"));
}

TEST_F(ProxyWindows, ContinueSavesTheBoxesAndKeepsTheList) {
    fill(threeCards);
    openProxyWindow([&] {
        tick(proxy().UBord);
        tick(proxy().U5mm);
        // SpeedButton1 closes the window with the boxes saved, without a print job.
        QTest::mouseClick(proxy().SpeedButton1, Qt::LeftButton);
    });
    EXPECT_TRUE(db.ProgramOptions.UseBord);
    EXPECT_TRUE(db.ProgramOptions.Use5MM);
    // The saved file loads back to the same options as the ones in memory.
    EXPECT_EQ(LoadOptions(TIniFile(dataDir + "/Zandor.ini")), db.ProgramOptions);
    EXPECT_EQ(items(), threeCards);
    // No job ran, so no PDF was written.
    EXPECT_FALSE(FileExists(dir.File("printed.pdf")));
}

TEST_F(ProxyWindows, PrintRunsTheJobTellsWhereAndEmptiesTheList) {
    // Ten copies at nine a page: two pages.
    for (int i = 0; i < 10; ++i)
        proxy().AddToProxyList("[4E] - Anchor Chain");
    bool progressShown = false;
    openProxyWindow([&] {
        tick(proxy().UOsn);
        QTest::mouseClick(proxy().SpeedButton2, Qt::LeftButton); // the preview
        // Queued before the print click, so it runs on the first pass of the event loop while the
        // job is running, when the progress dialog exists.
        QTimer::singleShot(0, [&] { progressShown = proxy().Progress() != nullptr; });
        QTest::mouseClick(proxy().sbPrintProxy, Qt::LeftButton);
    });
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(proxy().LastJob().Completed());
    EXPECT_TRUE(db.ProgramOptions.UseOsn);
    // A finished job empties the list unless Keep list is ticked.
    EXPECT_EQ(proxy().lbProxy->count(), 0);
    // The preview is cleared with the list.
    EXPECT_TRUE(proxy().imViewPrintPic->pixmap().isNull());
    EXPECT_EQ(proxy().lbPage->text(), QStringLiteral("No cards"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Information);
    EXPECT_EQ(messages[0].Text, QStringLiteral("10 cards on 2 pages went to the file \"") +
                                    QString::fromStdString(dir.File("printed.pdf")) +
                                    QStringLiteral("\"."));
    const std::string printed = ReadBytes(dir.File("printed.pdf"));
    EXPECT_EQ(pdfPages(printed), 2);
    // The job's title, as PDF writes a text: UTF-16 after a byte order mark.
    std::string title = "\xfe\xff";
    for (const char c : std::string("Zandor Library - Proxy"))
        title += {'\0', c};
    EXPECT_NE(printed.find(title), std::string::npos);
    // Each card at the printer's resolution: 63 mm at 100 pixels per inch.
    EXPECT_NE(printed.find("/Width 248"), std::string::npos);
    EXPECT_EQ(proxy().LastJob().Pages, 2);
}

TEST_F(ProxyWindows, TheListIsKeptAfterPrintingWhenThePlayerSaysSo) {
    fill(threeCards);
    openProxyWindow([&] {
        // With Keep list ticked a finished job leaves the list as it was.
        tick(proxy().cbKeepList);
        QTest::mouseClick(proxy().sbPrintProxy, Qt::LeftButton);
    });
    EXPECT_TRUE(proxy().LastJob().Completed());
    EXPECT_EQ(items(), threeCards);
    ASSERT_EQ(messages.size(), 1u);
    // Three cards fit on one page, and the message uses the singular.
    EXPECT_TRUE(messages[0].Text.startsWith(QStringLiteral("3 cards on 1 page went to")));
}

TEST_F(ProxyWindows, CancellingTheProgressKeepsTheList) {
    for (int i = 0; i < 10; ++i)
        proxy().AddToProxyList("[4E] - Anchor Chain");
    openProxyWindow([&] {
        // The cancel button is clicked on the first pass of the event loop during the job, before
        // all ten cards are drawn.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(proxy().Progress(), nullptr);
            QPushButton* cancel = proxy().Progress()->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        QTest::mouseClick(proxy().sbPrintProxy, Qt::LeftButton);
    });
    EXPECT_EQ(proxy().LastJob().Outcome, TProxyJobOutcome::Cancelled);
    // Fewer than the ten cards were drawn, and the list still holds all ten.
    EXPECT_LT(proxy().LastJob().Cards, 10);
    EXPECT_EQ(proxy().ProxyList().size(), 10u);
    // The progress dialog is gone once the job is over.
    EXPECT_EQ(proxy().Progress(), nullptr);
}

TEST_F(ProxyWindows, ABrokenPictureIsToldAndTheUserChoosesToGoOnOrStop) {
    // Bytes that are no JPEG, at the path of the one card with art.
    WriteBytes(dir.File("pics/EM/Ashfall Priest.jpg"), "not a picture");
    for (const bool goOn : {false, true}) {
        messages.clear();
        // answer is the fixture's reply to Question messages: stopping leaves only the question,
        // going on adds the final report.
        answer = goOn;
        proxy().lbProxy->clear();
        fill(threeCards);
        openProxyWindow([&] { QTest::mouseClick(proxy().sbPrintProxy, Qt::LeftButton); });
        ASSERT_EQ(messages.size(), goOn ? 2u : 1u) << goOn;
        EXPECT_EQ(messages[0].Kind, TMessageKind::Question);
        EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("[EM] - Ashfall Priest")));
        EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("Ashfall Priest.jpg")));
        if (goOn) {
            EXPECT_TRUE(proxy().LastJob().Completed());
            EXPECT_EQ(proxy().lbProxy->count(), 0);
        } else {
            EXPECT_EQ(proxy().LastJob().Outcome, TProxyJobOutcome::Cancelled);
            EXPECT_EQ(items(), threeCards);
        }
    }
}

TEST_F(ProxyWindows, ACardTheBaseLacksIsNamedOnceAndLeftOut) {
    // Three copies of a card the base lacks, and one card it has.
    proxy().AddToProxyList("[EM] - Nowhere Hound", 3);
    fill({threeCards[0]});
    openProxyWindow([&] { QTest::mouseClick(proxy().sbPrintProxy, Qt::LeftButton); });
    EXPECT_TRUE(proxy().LastJob().Completed());
    // The missing card's three copies are skipped, and the message names it once, not once per
    // copy.
    EXPECT_EQ(proxy().LastJob().Cards, 1);
    const std::string printed = ReadBytes(dir.File("printed.pdf"));
    EXPECT_EQ(pdfPages(printed), 1);
    EXPECT_EQ(printed.find("XNOCARD"), std::string::npos);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.startsWith(QStringLiteral("1 card on 1 page went to")));
    EXPECT_EQ(messages[0].Text.count(QStringLiteral("[EM] - Nowhere Hound")), 1);
}

TEST_F(ProxyWindows, SaveAsPdfWritesTheChosenFile) {
    // A name without extension; the file is written as this name plus ".pdf".
    const std::string pdf = dir.File("deck proxies");
    int asked = 0;
    proxy().PdfFileDialog = [&](QWidget*) {
        ++asked;
        return QString::fromStdString(pdf);
    };
    proxy().show();
    // With an empty list no file is asked for.
    QTest::mouseClick(proxy().sbSavePdf, Qt::LeftButton); // empty list: nothing asked
    EXPECT_EQ(asked, 0);
    fill(threeCards);
    QTest::mouseClick(proxy().sbSavePdf, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    const std::string bytes = ReadBytes(pdf + ".pdf");
    EXPECT_EQ(pdfPages(bytes), 1);
    // Saved PDF pictures are at 300 pixels per inch: 63 / 25.4 * 300 = 744.09, so 744.
    EXPECT_NE(bytes.find("/Width 744"), std::string::npos); // 300 pixels per inch
    EXPECT_EQ(proxy().lbProxy->count(), 0);
    // The paper of the printer setup, turned across.
    proxy().Printer().setPageSize(QPageSize(QPageSize::Letter));
    // Letter is 612 by 792 points; landscape swaps them in the media box.
    proxy().Printer().setPageOrientation(QPageLayout::Landscape);
    fill(threeCards);
    QTest::mouseClick(proxy().sbSavePdf, Qt::LeftButton);
    EXPECT_NE(ReadBytes(pdf + ".pdf").find("/MediaBox [0 0 792.000000 612.000000]"),
              std::string::npos);
    // A cancelled file dialog writes nothing and keeps the list.
    proxy().PdfFileDialog = [](QWidget*) { return QString(); };
    fill(threeCards);
    QTest::mouseClick(proxy().sbSavePdf, Qt::LeftButton);
    EXPECT_EQ(items(), threeCards);
}

TEST_F(ProxyWindows, AFailedPdfWriteIsToldAndKeepsTheList) {
    const std::string pdf = dir.File("out.pdf");
    proxy().PdfFileDialog = [&](QWidget*) { return QString::fromStdString(pdf); };
    proxy().show();
    fill(threeCards);
    {
        // The options are saved first; the PDF write then fails as well.
        TFailingWriter failing;
        QTest::mouseClick(proxy().sbSavePdf, Qt::LeftButton);
    }
    ASSERT_FALSE(messages.empty());
    // The PDF's failure is the last message, whatever the options save reported before it.
    EXPECT_EQ(messages.back().Kind, TMessageKind::Error);
    EXPECT_EQ(messages.back().Text, QStringLiteral("disk full (test)"));
    EXPECT_EQ(items(), threeCards);
    // No partial file is left behind.
    EXPECT_FALSE(FileExists(pdf));
}

TEST_F(ProxyWindows, AddToProxyPrintOfTheDeckEditorFillsTheList) {
    ed().show();
    // The first card of the base list.
    const QModelIndex index = ed().BaseModel().index(0);
    ed().lbBase->setCurrentIndex(index);
    ed().pmAddToProxy->trigger();
    // Added twice: one row counted 2, two entries in the job's list.
    ed().pmAddToProxy->trigger();
    ASSERT_EQ(proxy().lbProxy->count(), 1);
    EXPECT_EQ(items(), (QStringList{index.data().toString(), index.data().toString()}));
    // "Print Proxy..." shows the same window with the same list.
    bool shown = false;
    whenShown([&] {
        shown = proxy().isVisible();
        EXPECT_EQ(proxy().ProxyList().size(), 2u);
        // Closes with Continue, which keeps the list.
        QTest::mouseClick(proxy().SpeedButton1, Qt::LeftButton);
    });
    ed().PrintProxy1->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(proxy().ProxyList().size(), 2u);
}

TEST_F(ProxyWindows, APrinterThatCannotBeginIsToldAndKeepsTheList) {
    // A folder that does not exist, so the printer cannot begin its output.
    proxy().Printer().setOutputFileName(QString::fromStdString(dir.File("no such folder/p.pdf")));
    fill(threeCards);
    openProxyWindow([&] { QTest::mouseClick(proxy().sbPrintProxy, Qt::LeftButton); });
    EXPECT_EQ(proxy().LastJob().Outcome, TProxyJobOutcome::Failed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Error);
    EXPECT_EQ(items(), threeCards);
}

TEST_F(ProxyWindows, PrintWithAnEmptyListPrintsNothing) {
    // An empty list runs no job: no file, no card, no message.
    openProxyWindow([&] { QTest::mouseClick(proxy().sbPrintProxy, Qt::LeftButton); });
    EXPECT_FALSE(FileExists(dir.File("printed.pdf")));
    EXPECT_EQ(proxy().LastJob().Cards, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProxyWindows, TheSelectedItemIsMarkedWithFocusOrWhenAlone) {
    proxy().show();
    // The window is made active so the list paints with the Active palette used in the comparison.
    QApplication::setActiveWindow(&proxy());
    const auto markedRow = [&](int row) {
        const QImage shot = proxy().lbProxy->viewport()->grab().toImage();
        const QRect rect = proxy().lbProxy->visualItemRect(proxy().lbProxy->item(row));
        // Samples a pixel three in from the row's right edge, past its text, and compares it with
        // the active highlight colour.
        return shot.pixelColor(rect.right() - 3, rect.center().y()) ==
               proxy().lbProxy->palette().color(QPalette::Active, QPalette::Highlight);
    };
    fill({threeCards[0]});
    proxy().lbProxy->setCurrentRow(0);
    proxy().UOsn->setFocus();
    // A lone item stays marked while the focus is elsewhere.
    EXPECT_TRUE(markedRow(0)) << "a single item is marked without the focus";
    fill({threeCards[1]});
    proxy().lbProxy->setCurrentRow(1);
    proxy().UOsn->setFocus();
    EXPECT_FALSE(markedRow(1)) << "two items, no focus";
    proxy().lbProxy->setFocus();
    EXPECT_TRUE(markedRow(1)) << "two items, the focus";
    EXPECT_FALSE(markedRow(0));
    // The list uses the Courier New font family.
    EXPECT_EQ(proxy().lbProxy->font().family(), QStringLiteral("Courier New"));
}

TEST_F(ProxyWindows, F1OpensTheHelpContentsFromBothWindows) {
    // The fixture puts the help file beside the program.
    for (QWidget* window : {static_cast<QWidget*>(&proxy()), static_cast<QWidget*>(&options())}) {
        // Hidden first, so each window's F1 must show the viewer anew.
        HelpViewer().hide();
        window->show();
        QTest::keyClick(window, Qt::Key_F1);
        EXPECT_TRUE(HelpViewer().isVisible()) << window->objectName().toStdString();
        window->hide();
    }
    // The help file was found from both windows, so nothing was reported.
    EXPECT_TRUE(messages.empty());
}

// ---- options -----------------------------------------------------------------------------

TEST_F(ProxyWindows, OptionsShowTheCurrentValues) {
    // The seventh value, 1, is the stretch shown as "Box" below.
    db.ProgramOptions = {false, true, true, false, true, false, 1};
    // Shown in the dialog by the frame box cbRamka.
    db.TableDragFrame = true;
    db.PicDir = "/somewhere/art";
    openOptions([&] {
        TfmOptions& o = options();
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(o.pcOpt->tabText(0), QStringLiteral("General"));
        EXPECT_EQ(o.pcOpt->tabText(1), QStringLiteral("Print"));
        EXPECT_EQ(o.dePic->text(), QStringLiteral("/somewhere/art"));
        EXPECT_EQ(o.cbPicRes->currentText(), QStringLiteral("Box"));
        EXPECT_TRUE(o.cbRamka->isChecked());
        EXPECT_TRUE(o.cbAnim->isChecked());
        EXPECT_FALSE(o.cbBufCard->isChecked());
        EXPECT_FALSE(o.cbUseTempPic->isChecked());
        EXPECT_TRUE(o.cbUseOsn->isChecked());
        EXPECT_TRUE(o.cbUseBord->isChecked());
        EXPECT_FALSE(o.cb5mm->isChecked());
        // BitBtn2 is Cancel, so this look changes nothing.
        QTest::mouseClick(o.BitBtn2, Qt::LeftButton);
    });
}

TEST_F(ProxyWindows, OptionsOkWritesEverythingAndTrimsTheFolder) {
    const std::string pics = dir.File("pics");
    openOptions([&] {
        TfmOptions& o = options();
        o.pcOpt->setCurrentWidget(o.tsGeneral);
        o.dePic->clear();
        // The spaces around the path are typed on purpose; OK must store it trimmed.
        QTest::keyClicks(o.dePic, QStringLiteral("   ") + QString::fromStdString(pics) +
                                      QStringLiteral("  "));
        // Index 2 stores stretch 2, the seventh value of the expected options.
        o.cbPicRes->setCurrentIndex(2);
        tick(o.cbRamka);
        tick(o.cbAnim);
        tick(o.cbBufCard);
        o.pcOpt->setCurrentWidget(o.tsPrint);
        tick(o.cbUseTempPic); // on -> off
        tick(o.cbUseOsn);
        tick(o.cbUseBord);
        tick(o.cb5mm);
        tick(o.cbCutMarks);
        o.seBleed->setFocus();
        // Two Up presses give the bleed of 2 that the expected options end with.
        QTest::keyClick(o.seBleed, Qt::Key_Up);
        QTest::keyClick(o.seBleed, Qt::Key_Up);
        // BitBtn1 is OK.
        QTest::mouseClick(o.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(db.PicDir, pics);
    // Ticking cbRamka turned the frame on.
    EXPECT_TRUE(db.TableDragFrame);
    const TProgramOptions expected{false, true, true, true, true, true, 2, true, 2};
    EXPECT_EQ(db.ProgramOptions, expected);
    const TIniFile written(dataDir + "/Zandor.ini");
    // The folder, the frame and the stretch are read back from the file itself, not only from
    // memory.
    EXPECT_EQ(written.ReadString(ini::Location, ini::Pic, ""), pics);
    EXPECT_TRUE(written.ReadBool(ini::Ramka, ini::Key, false));
    EXPECT_EQ(written.ReadInteger(ini::Stretch, ini::Key, 0), 2);
    EXPECT_EQ(LoadOptions(written), expected);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProxyWindows, OptionsCancelChangesNothing) {
    const TProgramOptions before = db.ProgramOptions;
    const std::string picDir = db.PicDir;
    const std::string file = settingsText();
    openOptions([&] {
        TfmOptions& o = options();
        // Changes made across both tabs, all to be thrown away by Cancel.
        o.dePic->setText(QStringLiteral("/elsewhere"));
        o.cbPicRes->setCurrentIndex(1);
        tick(o.cbRamka);
        tick(o.cbUseOsn);
        QTest::mouseClick(o.BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(db.ProgramOptions, before);
    EXPECT_EQ(db.PicDir, picDir);
    // The frame was off before, and Cancel leaves it off.
    EXPECT_FALSE(db.TableDragFrame);
    EXPECT_EQ(settingsText(), file);
    // Shown again, the dialog shows the old values; closing it by Escape changes nothing too.
    openOptions([&] {
        EXPECT_EQ(options().dePic->text(), QString::fromStdString(picDir));
        EXPECT_FALSE(options().cbRamka->isChecked());
        EXPECT_EQ(options().cbUseOsn->isChecked(), before.UseOsn);
        // A change made and then dropped by Escape.
        options().cbUseOsn->setChecked(!before.UseOsn);
        QTest::keyClick(&options(), Qt::Key_Escape);
    });
    EXPECT_EQ(db.ProgramOptions, before);
    EXPECT_EQ(settingsText(), file);
}

TEST_F(ProxyWindows, TheLanczos3ChoiceReachesTheNextFace) {
    // Standard stretch before, so OK must carry the change to the card view.
    db.ProgramOptions.Stretch = 0;
    db.ProgramOptions.UseAnim = true; // no cross-fade: the face is drawn at once
    openOptions([&] {
        options().cbPicRes->setCurrentIndex(2);
        QTest::mouseClick(options().BitBtn1, Qt::LeftButton);
    });
    ed().show();
    const QString line = QStringLiteral("[EM] - Ashfall Priest");
    int row = -1;
    for (int i = 0; i < ed().BaseModel().rowCount(); ++i)
        if (ed().BaseModel().index(i).data().toString() == line)
            row = i;
    ASSERT_GE(row, 0);
    const QModelIndex index = ed().BaseModel().index(row);
    // Scrolled into view so the row has a visible rectangle to click.
    ed().lbBase->scrollTo(index);
    QTest::mouseClick(ed().lbBase->viewport(), Qt::LeftButton, {},
                      ed().lbBase->visualRect(index).center());
    const TZandorCard card = FindCard(db, "Ashfall Priest", "EM");
    const TCardFaceSources sources{shell->FrameImages.get(), db.PicDir, db.DataDir};
    // Two white faces of the same size, drawn with the two stretch methods.
    QImage lanczos(210, 300, QImage::Format_RGB888), standart(210, 300, QImage::Format_RGB888);
    lanczos.fill(Qt::white);
    standart.fill(Qt::white);
    ASSERT_TRUE(DrawCardFace(card, lanczos, StretchLanczos3, sources).ArtDrawn);
    DrawCardFace(card, standart, StretchStandart, sources);
    // The noise art makes the two methods give different faces; if they matched, the last check
    // could not tell which one the view used.
    ASSERT_NE(lanczos, standart);
    // The card view drew the clicked card with Lanczos3, the method OK just stored.
    EXPECT_EQ(ed().CardView->CardBitmap().convertToFormat(QImage::Format_RGB888), lanczos);
}

TEST_F(ProxyWindows, ThePrintBoxesAreSharedBetweenTheTwoWindows) {
    db.ProgramOptions.UseOsn = false;
    db.ProgramOptions.Use5MM = false;
    openOptions([&] {
        options().pcOpt->setCurrentWidget(options().tsPrint);
        // The base box set in Options must show in the proxy window.
        tick(options().cbUseOsn);
        QTest::mouseClick(options().BitBtn1, Qt::LeftButton);
    });
    openProxyWindow([&] {
        EXPECT_TRUE(proxy().UOsn->isChecked());
        tick(proxy().U5mm);
        tick(proxy().UCutMarks);
        // Gap, cut marks and bleed set in the proxy window and saved by Continue must show in
        // Options.
        proxy().seBleed->setValue(1);
        QTest::mouseClick(proxy().SpeedButton1, Qt::LeftButton);
    });
    openOptions([&] {
        EXPECT_TRUE(options().cbUseOsn->isChecked());
        EXPECT_TRUE(options().cb5mm->isChecked());
        EXPECT_TRUE(options().cbCutMarks->isChecked());
        EXPECT_EQ(options().seBleed->value(), 1);
        QTest::mouseClick(options().BitBtn2, Qt::LeftButton);
    });
}

TEST_F(ProxyWindows, TheLauncherOptionsButtonShowsTheOptionsModally) {
    shell->fmMain->show();
    bool modal = false;
    whenShown([&] {
        // The dialog must be both visible and the active modal widget, not merely shown.
        modal = options().isVisible() && QApplication::activeModalWidget() == &options();
        QTest::mouseClick(options().BitBtn2, Qt::LeftButton);
    });
    // The launcher's options button opens the dialog.
    QTest::mouseClick(shell->fmMain->iabOptions, Qt::LeftButton);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(options().isVisible());
}

TEST_F(ProxyWindows, AStretchKeyOutsideTheListShowsNoItemAndStaysOnOk) {
    db.ProgramOptions.Stretch = 7;
    openOptions([&] {
        // A stretch outside the combo's items selects no item.
        EXPECT_EQ(options().cbPicRes->currentIndex(), -1);
        QTest::mouseClick(options().BitBtn1, Qt::LeftButton);
    });
    // OK with no item chosen leaves the stored stretch at 7 in memory and in the file.
    EXPECT_EQ(db.ProgramOptions.Stretch, 7);
    EXPECT_EQ(TIniFile(dataDir + "/Zandor.ini").ReadInteger(ini::Stretch, ini::Key, 0), 7);
}

TEST_F(ProxyWindows, AFailedSettingsWriteIsToldOnOk) {
    {
        TFailingWriter failing;
        openOptions([&] { QTest::mouseClick(options().BitBtn1, Qt::LeftButton); });
        // The writer was called at least once, so OK did try to save.
        EXPECT_GT(failing.Attempts, 0);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Error);
    // One error whose text is the writer's failure.
    EXPECT_EQ(messages[0].Text, QStringLiteral("disk full (test)"));
}

TEST_F(ProxyWindows, AFolderFromTheBrowserGoesIntoTheFolderEdit) {
    options().FolderDialog = [](QWidget*, const QString& start) {
        // The edit's text reaches the dialog trimmed of its spaces.
        EXPECT_EQ(start, QStringLiteral("/from/here"));
        return QStringLiteral("/chosen/folder");
    };
    options().show();
    options().dePic->setText(QStringLiteral(" /from/here "));
    QTest::mouseClick(options().dePicBrowse, Qt::LeftButton);
    EXPECT_EQ(options().dePic->text(), QStringLiteral("/chosen/folder"));
    // An empty answer, as from a cancelled dialog, leaves the edit as it was.
    options().FolderDialog = [](QWidget*, const QString&) { return QString(); };
    QTest::mouseClick(options().dePicBrowse, Qt::LeftButton);
    EXPECT_EQ(options().dePic->text(), QStringLiteral("/chosen/folder"));
    // Closed by reject, so nothing is saved.
    options().reject();
}

} // namespace
