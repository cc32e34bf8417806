// The edition window with its add dialog, the card edit dialog and the about box, opened
// from the real deck editor on a copy of the sample data and driven with mouse and key
// events under the offscreen platform.
#include "core/UApplication.h"
#include "deck/UBaseListView.h"
#include "deck/UCardView.h"
#include "deck/UDeckED.h"
#include "deck/UFilters.h"
#include "maint/UAboutBox.h"
#include "maint/UAddEdition.h"
#include "maint/UEditCard.h"
#include "maint/UEditionED.h"
#include "render/UCardFace.h"
#include "render/UProxyFace.h"
#include "tests/testkit/ShellFixture.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UKeywordMemo.h"
#include "widgets/UMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// Runs what a modal dialog's user would do once the dialog is up.
void whenShown(std::function<void()> user) {
    // A zero-delay single shot is queued now but runs only once an event loop turns, which is
    // inside the modal dialog that the caller opens right after, so user acts on a dialog that is
    // already up.
    QTimer::singleShot(0, std::move(user));
}

template <class T> T* modal() {
    // Gives nullptr when no modal widget is up or when the active one is not a T, so callers
    // assert on the result before using it.
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

void click(QWidget* widget) {
    // ASSERT in a void helper returns from the helper only; the caller goes on after the failure
    // is recorded.
    ASSERT_NE(widget, nullptr);
    // Clicks the middle of the widget's own rectangle, so the press lands on the widget and not on
    // a child at a corner.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Replaces the text of an edit box the way a user does: select all, type.
void retype(QLineEdit* box, const QString& text) {
    // Focus first, so the key events below reach this box; selecting all and deleting empties it
    // whatever it held, and the typing then goes in key by key.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

struct MaintWindows : TShellFixture {
    void SetUp() override {
        TShellFixture::SetUp();
        // The editor is shown so that its list views have geometry; clickBase and selectEdition
        // aim at item rectangles inside their viewports.
        ed().show();
    }
    std::string file(const std::string& name) { return ReadBytes(dataDir + "/" + name); }

    QStringList baseLines() {
        QStringList lines;
        // Each raw base line is passed through ToDisplay, so the strings compared in the tests are
        // the displayed ones, like "[SV] - Crag Wyrm".
        for (const std::string& line : ed().BaseList().Lines())
            lines << ToDisplay(line);
        return lines;
    }
    void clickBase(const QString& text) {
        // The row is the line's position in baseLines, which is the same order as the rows of
        // BaseModel.
        const int row = baseLines().indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString();
        const QModelIndex index = ed().BaseModel().index(row);
        // Scrolling first keeps the item's rectangle inside the viewport, so the click below hits
        // the item even when the list is long.
        ed().lbBase->scrollTo(index);
        QTest::mouseClick(ed().lbBase->viewport(), Qt::LeftButton, {},
                          ed().lbBase->visualRect(index).center());
    }
    static QStringList listLines(QListWidget* list) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    // Opens "Add/Delete Edition..." and lets user act in the window; the window is closed
    // with its OK button afterwards.
    void inEditionWindow(std::function<void(TfmEditionED&)> user) {
        // Set only after user returns, so the check after trigger shows that the queued callback
        // really ran inside the window.
        bool ran = false;
        whenShown([&] {
            // Runs from the window's own event loop, so the locals captured by reference are still
            // alive when it runs.
            TfmEditionED* window = modal<TfmEditionED>();
            ASSERT_NE(window, nullptr);
            user(*window);
            ran = true;
            // The OK button closes the modal window, which lets trigger below return.
            click(window->bbOkEdition);
        });
        // Triggering the menu action opens the window modally; the callback queued above runs
        // while it is up.
        ed().AddDeleteEdition1->trigger();
        EXPECT_TRUE(ran);
    }
    // Presses "Add Edition..." and fills the add dialog.
    void addEdition(TfmEditionED& window, std::function<void(TfmAddEdition&)> user) {
        whenShown([&] {
            // Queued from inside the edition window's loop, this runs in the nested loop of the
            // add dialog that the click below opens.
            TfmAddEdition* dialog = modal<TfmAddEdition>();
            ASSERT_NE(dialog, nullptr);
            user(*dialog);
        });
        click(window.bbAddEdition);
    }
    // Imports a spoiler through the add dialog under the given key and name.
    void importSpoiler(TfmEditionED& window, const std::string& spoiler, const QString& key,
                       const QString& name) {
        addEdition(window, [&](TfmAddEdition& dialog) {
            // The file chooser is replaced so that pressing bbPath yields this path at once
            // instead of opening a file dialog.
            dialog.ChooseSpoiler = [&](QWidget*) { return QString::fromStdString(spoiler); };
            QTest::keyClicks(dialog.edName, name);
            QTest::keyClicks(dialog.edKey, key);
            // The path button is pressed after name and key are typed, so all fields are filled
            // before OK.
            click(dialog.bbPath);
            click(dialog.bbOk);
        });
    }
    void selectEdition(TfmEditionED& window, const QString& line) {
        // Exact matching on the whole "KEY - Name" text; a second row with the same text would
        // fail the size check.
        const QList<QListWidgetItem*> found = window.lbEditionED->findItems(line, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << line.toStdString();
        QTest::mouseClick(window.lbEditionED->viewport(), Qt::LeftButton, {},
                          window.lbEditionED->visualItemRect(found[0]).center());
    }
};

} // namespace

TEST_F(MaintWindows, TheSampleSpoilerImportsAndItsCardsShowAtOnce) {
    const std::string spoiler = dataDir + "/import/glasswater.txt";
    inEditionWindow([&](TfmEditionED& window) {
        // The window lists each edition as "KEY - Name"; the sample data holds three.
        EXPECT_EQ(window.windowTitle(), "Edit Edition");
        EXPECT_EQ(listLines(window.lbEditionED),
                  QStringList({"4E - Fourth Codex", "EM - Emberhold", "SV - Saltveil"}));
        addEdition(window, [&](TfmAddEdition& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Добавление редакции");
            EXPECT_EQ(dialog.edTit->text(), "Card Title:");
            EXPECT_EQ(dialog.edNum->text(), "Card #:");
            // QDir comparison tolerates different spellings of the same folder, such as a trailing
            // slash.
            EXPECT_EQ(QDir(dialog.StartFolder), QDir(QString::fromStdString(dataDir + "/import")));
            dialog.ChooseSpoiler = [&](QWidget*) { return QString::fromStdString(spoiler); };
            QTest::keyClicks(dialog.edName, "Glasswater");
            QTest::keyClicks(dialog.edKey, "GL");
            click(dialog.bbPath);
            // The status label shows the path that ChooseSpoiler returned, unchanged.
            EXPECT_EQ(dialog.stPath->text().toStdString(), spoiler);
            click(dialog.bbOk);
        });
        // The spoiler gives a card of the base another program: asked first, then named in
        // the result with the counts.
        ASSERT_EQ(messages.size(), 2u);
        // The question comes before the import's result; the fixture's answer value decides it.
        EXPECT_EQ(messages[0].Kind, TMessageKind::Question);
        EXPECT_TRUE(messages[0].Text.contains("crag wyrm")) << messages[0].Text.toStdString();
        EXPECT_EQ(messages[1].Caption, ResultCaption);
        EXPECT_EQ(messages[1].Kind, TMessageKind::Information);
        EXPECT_EQ(messages[1].Text, "Добавлено: 20 карт\n"
                                    "Программ добавлено: 9, изменено: 1\n"
                                    "Изменены программы карт из базы: crag wyrm");
        // The new edition heads the list, ahead of the three it held before.
        EXPECT_EQ(window.lbEditionED->item(0)->text(), "GL - Glasswater");
    });
    // The catalogue on disk gained the new key with its name, so the addition was saved before the
    // window closed.
    EXPECT_NE(file("Zandor.ini").find("GL=Glasswater"), std::string::npos);
    // Crag Wyrm's program now reads as the spoiler gave it.
    EXPECT_EQ(CardProgram(db.ProgramLines, "Crag Wyrm"), "KEYWORLD[_FL_ _FS_]");
    // The base list was filtered anew with the new edition ticked: its cards are listed at
    // once, beside the others.
    EXPECT_TRUE(baseLines().contains("[GL] - Facet Weaver"));
    EXPECT_TRUE(baseLines().contains("[EM] - Ashfall Priest"));
    // Queued before the filter button is clicked, so it runs inside the filter dialog's loop.
    whenShown([this] {
        TfmFilters& filters = *shell->fmFilters;
        // The new edition is the filter dialog's first entry and is ticked, which is why its cards
        // stayed in the base list.
        ASSERT_EQ(filters.clbEdition->item(0)->text(), "Glasswater");
        EXPECT_EQ(filters.clbEdition->item(0)->checkState(), Qt::Checked);
        click(filters.bbOk);
    });
    click(ed().sbFilter);
    // Still listed after the filter dialog's OK; a click shows the card's face.
    ASSERT_TRUE(baseLines().contains("[GL] - Facet Weaver"));
    clickBase("[GL] - Facet Weaver");
    EXPECT_TRUE(ed().CardView->toolTip().startsWith("Facet Weaver's power is equal to"))
        << ed().CardView->toolTip().toStdString();
    // The card's colour as stored in the database.
    EXPECT_EQ(FindCard(db, "Facet Weaver", "GL").Color, "Gld");
}

TEST_F(MaintWindows, ImportedFlavourIsDrawnOnTheFaceAndTheProxy) {
    inEditionWindow([&](TfmEditionED& window) {
        importSpoiler(window, dataDir + "/import/glasswater.txt", "GL", "Glasswater");
    });
    // The click draws the heron's face into the card view.
    clickBase("[GL] - Glassmere Heron");
    const TZandorCard heron = FindCard(db, "Glassmere Heron", "GL");
    EXPECT_EQ(heron.Text, "Flying ^");
    EXPECT_EQ(heron.Flavor, "It fishes for its own reflection.");
    // A detached copy, so the later redraws of the view cannot alter this snapshot.
    const QImage face = ed().CardView->CardBitmap().copy();
    // The same card without its flavour: the rules box differs.
    TZandorCard plain = heron;
    plain.Flavor.clear();
    // Redrawing the same card without flavour must give different pixels, so the flavour text is
    // drawn on the face.
    ed().CardView->ShowCardFace(plain, false);
    EXPECT_NE(ed().CardView->CardBitmap(), face);
    // Redrawing the real heron gives the first pixels back, so the face depends only on the card
    // shown.
    ed().CardView->ShowCardFace(heron, false);
    EXPECT_EQ(ed().CardView->CardBitmap(), face);

    // The proxy is drawn with the database's picture and data folders.
    const TProxySources sources{db.PicDir, db.DataDir};
    QImage proxy, plainProxy;
    DrawProxyFace(heron, proxy, true, true, false, sources);
    // Same flags for both drawings, so only the missing flavour can make the images differ.
    DrawProxyFace(plain, plainProxy, true, true, false, sources);
    ASSERT_FALSE(proxy.isNull());
    EXPECT_NE(proxy, plainProxy);
}

TEST_F(MaintWindows, ChangedProgramsAreAskedAboutAndDuplicatesNamed) {
    // One card listed twice, a program of its own and another for a card of the base.
    WriteBytes(dataDir + "/tides.txt", "Card Title:   Saltmarsh Wisp\r\n"
                                       "Card Color:   Blue\r\n"
                                       "Type & Class: Creature - Spirit\r\n"
                                       "Casting Cost: 1U\r\n"
                                       "Pow/Tgh:      1/1\r\n"
                                       "Card Text:    Flying\r\n"
                                       "Rarity:       Common\r\n"
                                       "\r\n"
                                       "Card Title:   Saltmarsh Wisp\r\n"
                                       "Card Color:   Blue\r\n"
                                       "Rarity:       Common\r\n"
                                       "\r\n"
                                       "///PROG CARD CODE\\\\\\\r\n"
                                       "Saltmarsh Wisp=KEYWORLD[_FL_]\r\n"
                                       "Crag Wyrm=KEYWORLD[_FL_ _TR_]\r\n");
    // Each case imports the same spoiler under its own key and checks the answer to the question
    // and its effects.
    struct Case {
        const char* Key;
        bool Answer;
        std::string Program; // Crag Wyrm's afterwards
        QString Result;
    };
    // The cases share one database in this order: the second sees the wisp's program that the
    // first added.
    const std::vector<Case> cases{
        {"TA", false, "KEYWORLD[_FL_]",
         "Добавлено: 1 карт\nПрограмм добавлено: 1, изменено: 0\n"
         "Оставлены прежние программы карт: Crag Wyrm\n"
         "Повторены в спойлере, добавлены один раз: Saltmarsh Wisp"},
        // Now the wisp's program is in the base already, as the spoiler has it.
        {"TB", true, "KEYWORLD[_FL_ _TR_]",
         "Добавлено: 1 карт\nПрограмм добавлено: 0, изменено: 1\n"
         "Изменены программы карт из базы: Crag Wyrm\n"
         "Повторены в спойлере, добавлены один раз: Saltmarsh Wisp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        // The recorded messages are cleared per case, so the indexes below count from this import.
        messages.clear();
        // The fixture answers the import's question with this value: false keeps Crag Wyrm's old
        // program, true takes the spoiler's.
        answer = c.Answer;
        inEditionWindow([&](TfmEditionED& window) {
            importSpoiler(window, dataDir + "/tides.txt", c.Key, "Tides");
        });
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].Kind, TMessageKind::Question);
        // The question defaults to No, so a plain Enter keeps the programs of the base.
        EXPECT_FALSE(messages[0].DefaultYes);
        EXPECT_TRUE(messages[0].Text.contains("already in the base (1):\nCrag Wyrm"))
            << messages[0].Text.toStdString();
        EXPECT_EQ(messages[1].Text, c.Result);
        EXPECT_EQ(CardProgram(db.ProgramLines, "Crag Wyrm"), c.Program);
        // The wisp's own program is added either way; it is not part of the question, which names
        // only Crag Wyrm.
        EXPECT_EQ(CardProgram(db.ProgramLines, "Saltmarsh Wisp"), "KEYWORLD[_FL_]");
        // Only the first of the two listings has a type line, and the kept card carries that type.
        EXPECT_EQ(FindCard(db, "Saltmarsh Wisp", c.Key).CardType, "Creature - Spirit");
        EXPECT_TRUE(baseLines().contains(QStringLiteral("[%1] - Saltmarsh Wisp").arg(c.Key)));
    }
    // The card list on disk is the one in memory: one line per card.
    EXPECT_EQ(file("cardlist.dat"), JoinLines(db.CardLines));
}

TEST_F(MaintWindows, RefusedAndCancelledAdditionsChangeNothing) {
    // Both files are read before any attempt, to show afterwards that none of the three wrote
    // anything.
    const std::string ini = file("Zandor.ini");
    const std::string cards = file("cardlist.dat");
    inEditionWindow([&](TfmEditionED& window) {
        // A name without a spoiler, and the catalogue box unticked.
        addEdition(window, [&](TfmAddEdition& dialog) {
            // An empty result stands for a file dialog closed without a choice, so the path stays
            // empty.
            dialog.ChooseSpoiler = [](QWidget*) { return QString(); };
            QTest::keyClicks(dialog.edName, "Nowhere");
            QTest::keyClicks(dialog.edKey, "NW");
            click(dialog.bbPath);
            EXPECT_EQ(dialog.stPath->text(), "");
            // With no spoiler and catalogue-only unticked, OK is refused with an error message.
            click(dialog.bbOk);
        });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Caption, ErrorCaption);
        EXPECT_EQ(messages[0].Text, "Не все поля заполнены");
        // A key of another letter case than one in the catalogue.
        addEdition(window, [&](TfmAddEdition& dialog) {
            // The dialog is shown again with empty fields even though the last showing was
            // refused.
            EXPECT_EQ(dialog.edName->text(), ""); // cleared on every showing
            QTest::keyClicks(dialog.edName, "Emberhold Again");
            QTest::keyClicks(dialog.edKey, "em");
            // Ticking catalogue-only means no spoiler is needed, so the only refusal left is the
            // key.
            click(dialog.cbText);
            click(dialog.bbOk);
        });
        ASSERT_EQ(messages.size(), 2u);
        // "em" is refused as existing, so keys are compared without regard to letter case.
        EXPECT_EQ(messages[1].Text, "Редакция уже существует");
        // Cancel.
        addEdition(window, [&](TfmAddEdition& dialog) {
            QTest::keyClicks(dialog.edName, "Thornmere");
            QTest::keyClicks(dialog.edKey, "TM");
            click(dialog.bbCancel);
        });
        // Cancel adds no message and no edition.
        EXPECT_EQ(messages.size(), 2u);
        EXPECT_EQ(window.lbEditionED->count(), 3);
    });
    EXPECT_EQ(file("Zandor.ini"), ini);
    EXPECT_EQ(file("cardlist.dat"), cards);
}

TEST_F(MaintWindows, CatalogueOnlyAndFieldKeysThatStay) {
    WriteBytes(dataDir + "/kestrels.txt", "Name: Gale Kestrel\r\nIllus: Tam Orrin\r\n");
    inEditionWindow([&](TfmEditionED& window) {
        addEdition(window, [&](TfmAddEdition& dialog) {
            QTest::keyClicks(dialog.edName, "Nowhere");
            QTest::keyClicks(dialog.edKey, "NW");
            // Catalogue-only: no spoiler is chosen, so the edition is only added to the catalogue.
            click(dialog.cbText);
            // The field keys tell the importer which label starts each field; these two match the
            // kestrel file written above.
            retype(dialog.edTit, "Name:");
            retype(dialog.edArtist, "Illus:");
            click(dialog.bbOk);
        });
        // A catalogue-only addition reports nothing.
        EXPECT_TRUE(messages.empty()); // the catalogue-only addition reports nothing
        EXPECT_EQ(window.lbEditionED->item(0)->text(), "NW - Nowhere");
        addEdition(window, [&](TfmAddEdition& dialog) {
            // The retyped field key and the tick survive to the next showing, while name and key
            // were cleared.
            EXPECT_EQ(dialog.edTit->text(), "Name:");
            EXPECT_TRUE(dialog.cbText->isChecked());
            // Unticked again, so this addition imports the chosen spoiler.
            click(dialog.cbText);
            dialog.ChooseSpoiler = [&](QWidget*) {
                return QString::fromStdString(dataDir + "/kestrels.txt");
            };
            click(dialog.bbPath);
            QTest::keyClicks(dialog.edName, "Kestrels");
            QTest::keyClicks(dialog.edKey, "KS");
            click(dialog.bbOk);
        });
        ASSERT_EQ(messages.size(), 1u);
        // One card, no programs: the kestrel file has no program section.
        EXPECT_EQ(messages[0].Text, "Добавлено: 1 карт\nПрограмм добавлено: 0, изменено: 0");
    });
    // The value is what follows "Illus:" on its line, untrimmed: "Illus: Tam Orrin" leaves " Tam
    // Orrin".
    EXPECT_EQ(FindCard(db, "Gale Kestrel", "KS").Artist, " Tam Orrin");
}

TEST_F(MaintWindows, DeletionAsksAndRefiltersTheBaseList) {
    ASSERT_TRUE(baseLines().contains("[EM] - Ashfall Priest"));
    // A card of the edition to be deleted is shown first, so the end can check that its face,
    // price and rulings are cleared.
    clickBase("[EM] - Ashfall Priest");
    QImage blank;
    LoadBlankCard(blank);
    ASSERT_NE(ed().CardView->CardBitmap(), blank);
    ASSERT_FALSE(ed().lbPrice->text().isEmpty());
    const std::string cards = file("cardlist.dat");
    inEditionWindow([&](TfmEditionED& window) {
        click(window.bbDeleteEdition); // nothing selected: nothing happens
        EXPECT_TRUE(messages.empty());
        selectEdition(window, "EM - Emberhold");
        // Declining the question leaves the catalogue and the card list as they were.
        answer = false;
        click(window.bbDeleteEdition);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Caption, AttentionCaption);
        EXPECT_EQ(messages[0].Text, "Удалить редакцию: EM");
        EXPECT_EQ(file("cardlist.dat"), cards);
        EXPECT_EQ(window.lbEditionED->count(), 3);

        answer = true;
        click(window.bbDeleteEdition);
        // The earlier question, the new question and the result: three messages.
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(messages[2].Caption, ResultCaption);
        EXPECT_TRUE(messages[2].Text.startsWith("Удалено: "));
        EXPECT_TRUE(messages[2].Text.endsWith(" карт"));
        EXPECT_EQ(listLines(window.lbEditionED),
                  QStringList({"4E - Fourth Codex", "SV - Saltveil"}));
    });
    for (const QString& line : baseLines())
        EXPECT_FALSE(line.startsWith("[EM]")) << line.toStdString();
    // The card the deletion removed is no longer shown, nor its rulings or price.
    EXPECT_EQ(ed().CardView->CardBitmap(), blank);
    EXPECT_TRUE(ed().lbPrice->text().isEmpty());
    EXPECT_TRUE(ed().mmErrata->toPlainText().isEmpty());
    EXPECT_TRUE(ed().CardView->toolTip().isEmpty());
    // No line of the card list has EM as a tab-delimited field.
    EXPECT_EQ(file("cardlist.dat").find("\tEM\t"), std::string::npos);
}

TEST_F(MaintWindows, EditCardRenamesTheBaseLineAndSavesAtOnce) {
    clickBase("[SV] - Crag Wyrm");
    // Card editing stays disabled until LookBase1 is triggered.
    EXPECT_FALSE(ed().pmEditCard->isEnabled());
    EXPECT_FALSE(ed().EditCard1->isEnabled());
    ed().LookBase1->trigger();
    ASSERT_TRUE(ed().EditCard1->isEnabled());
    ASSERT_TRUE(ed().pmEditCard->isEnabled());

    // Cancel keeps everything.
    const std::string cards = file("cardlist.dat");
    // The first edit is cancelled after a new value is typed; the file on disk must stay the same.
    whenShown([] {
        TfmEditCard* dialog = modal<TfmEditCard>();
        ASSERT_NE(dialog, nullptr);
        retype(dialog->edValue, "99,00");
        click(dialog->bbCancel);
    });
    ed().EditCard1->trigger();
    EXPECT_EQ(file("cardlist.dat"), cards);

    whenShown([] {
        TfmEditCard* dialog = modal<TfmEditCard>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Edit Card");
        EXPECT_EQ(dialog->edName->text(), "Crag Wyrm");
        EXPECT_EQ(dialog->edEdition->text(), "SV");
        EXPECT_EQ(dialog->edPrAbill->text(), "KEYWORLD[_FL_]");
        // Prices use a comma as the decimal sign.
        EXPECT_EQ(dialog->edValue->text(), "6,00");
        retype(dialog->edName, "Crag Wyvern");
        // Spaces around the value are dropped on saving, as the later check for "7,50" shows.
        retype(dialog->edValue, " 7,50 ");
        dialog->mmFlavor->setFocus();
        // Selecting all first, so the typing replaces any flavour the card had.
        dialog->mmFlavor->selectAll();
        QTest::keyClicks(dialog->mmFlavor, "Smoke over");
        // A line break typed between the two parts; the stored flavour holds a single space there.
        QTest::keyClick(dialog->mmFlavor, Qt::Key_Return);
        QTest::keyClicks(dialog->mmFlavor, "the peaks.");
        click(dialog->bbOk);
    });
    ed().pmEditCard->trigger();
    // The renamed card stays the selected row of the base list.
    const int row = ed().SelectedBase();
    ASSERT_GE(row, 0);
    EXPECT_EQ(baseLines()[row], "[SV] - Crag Wyvern");
    EXPECT_EQ(ed().lbPrice->text(), "Price: 7,50 $");
    // A successful edit shows no message.
    EXPECT_TRUE(messages.empty());
    // One line of the file changed, in place.
    std::vector<std::string> before, after;
    SplitLines(cards, before);
    SplitLines(file("cardlist.dat"), after);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i];
    EXPECT_EQ(changed, 1);
    const TZandorCard card = FindCard(db, "Crag Wyvern", "SV");
    EXPECT_EQ(card.Flavor, "Smoke over the peaks.");
    EXPECT_EQ(card.Value, "7,50");
    // The card's program line follows the rename in programm.dat.
    EXPECT_NE(file("programm.dat").find("Crag Wyvern=KEYWORLD[_FL_]"), std::string::npos);
}

TEST_F(MaintWindows, AboutBoxShowsTheDatesAndOpensTheAddresses) {
    std::vector<QUrl> opened;
    whenShown([&] {
        TAboutBox* box = modal<TAboutBox>();
        ASSERT_NE(box, nullptr);
        // Replaced so that clicking the address labels records the address instead of opening it;
        // returning true reports it as opened.
        box->OpenUrl = [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        EXPECT_EQ(box->windowTitle(), "About Zandor Library");
        EXPECT_EQ(box->RxLabel1->text(), "Zandor Library");
        EXPECT_TRUE(box->RxLabel1->font().bold());
        EXPECT_EQ(box->RxLabel2->text(), "Version 0.60 beta");
        EXPECT_EQ(box->RxLabel6->text(), "Обновления можно взять на:");
        EXPECT_EQ(box->Label2->text(), "Price last update:");
        EXPECT_EQ(box->lbPrice->text(), "02.07.2001");
        EXPECT_EQ(box->Label3->text(), "Card Rulings Summary last update:");
        EXPECT_EQ(box->lbRule->text(), "17.05.2002");
        EXPECT_EQ(box->lbBasev->text(), "Base 0.8 version");
        // The two address labels in this order: a web address, then a mail address.
        click(box->RxLabel7);
        click(box->RxLabel10);
        click(box->OKButton);
    });
    // The box is modal, so trigger returns only after OK closed it.
    ed().About1->trigger();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].scheme(), "https");
    EXPECT_EQ(opened[1].scheme(), "mailto");
    // The box is made for each showing and destroyed after it.
    EXPECT_EQ(ed().findChild<TAboutBox*>(), nullptr);
}

TEST_F(MaintWindows, SavesThatFailAreReportedAndChangeNothing) {
    const QStringList base = baseLines();
    const std::string cards = file("cardlist.dat");
    // Lives for the rest of the test, so every save below fails with its "disk full (test)" error.
    TFailingWriter failing;
    inEditionWindow([&](TfmEditionED& window) {
        // With the fixture's answer the deletion goes ahead to the save, which fails.
        selectEdition(window, "SV - Saltveil");
        click(window.bbDeleteEdition);
        // The question and the error of the failed save.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].Caption, ErrorCaption);
        EXPECT_TRUE(messages[1].Text.contains("disk full (test)"))
            << messages[1].Text.toStdString();
        // The failed save leaves the edition in the list.
        EXPECT_EQ(window.lbEditionED->count(), 3);
    });
    EXPECT_EQ(baseLines(), base);
    // The setting in memory still holds the edition.
    EXPECT_FALSE(db.Settings.ReadString(ini::Edition, "SV", "").empty());

    ed().LookBase1->trigger();
    clickBase("[SV] - Crag Wyrm");
    whenShown([] {
        TfmEditCard* dialog = modal<TfmEditCard>();
        ASSERT_NE(dialog, nullptr);
        retype(dialog->edName, "Crag Wyvern");
        click(dialog->bbOk);
    });
    // The rename's save fails too: a third message, the error, and the old name both in memory and
    // on disk.
    ed().EditCard1->trigger();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].Caption, ErrorCaption);
    EXPECT_EQ(baseLines(), base);
    EXPECT_EQ(FindCard(db, "Crag Wyrm", "SV").Name, "Crag Wyrm");
    EXPECT_EQ(file("cardlist.dat"), cards);
}
