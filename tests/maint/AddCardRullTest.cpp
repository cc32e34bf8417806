// The rulings window, offscreen, on a copy of the sample data.
#include "deck/UCardInfo.h"
#include "maint/UAddCardRull.h"
#include "tests/maint/MaintTestKit.h"
#include "widgets/UMessages.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// Each test works on its own temporary copy of the sample data, loads it into db and shows a
// rulings window on it. Every box the window raises goes into messages instead of onto the screen.
struct AddCardRull : ::testing::Test {
    TTempDir dir;
    std::string dataDir;
    TCardDatabase db;
    std::unique_ptr<TfmAddCardRull> window;
    std::vector<TMessage> messages;
    QString choice;
    bool answer = true; // to every question the window asks

    void SetUp() override {
        dataDir = dir.File("data");
        std::filesystem::create_directories(dataDir);
        CopySampleData(dataDir);
        LoadCardDatabase(db, dir.Path(), dataDir);
        // The answerer stands in for every message box. It records the message and returns answer
        // as the user's reply to any question.
        SetMessageAnswerer([this](const TMessage& m) {
            messages.push_back(m);
            return answer;
        });
        window = std::make_unique<TfmAddCardRull>(db);
        // ChooseFile replaces the file dialog; an empty choice acts as a cancel.
        window->ChooseFile = [this](QWidget*) { return choice; };
        window->show();
    }
    void TearDown() override {
        window.reset();
        // Clearing the answerer once the window is gone leaves no callback that points into this
        // fixture after it is destroyed.
        SetMessageAnswerer({});
    }
    QString changesFile() const {
        return QString::fromStdString(dataDir + "/import/rulings_changes.txt");
    }
    // A copy of the sample changes file that says it follows another release, and is
    // dated as given.
    QString changesSince(const std::string& since, const std::string& updated = "02/06/14") {
        std::vector<std::string> lines = *ReadTextLines(changesFile().toStdString());
        // Only two lines are rewritten: the one naming the release the changes follow, and the
        // header carrying their own Updated date. Every other line stays the sample's.
        for (std::string& line : lines) {
            if (line.find("since the") != std::string::npos)
                line = "A '+' is used to mark changes since the " + since + " release.";
            if (line.find("(CHANGES ONLY)") != std::string::npos)
                line = "Card Rulings Summary (CHANGES ONLY)      Updated " + updated;
        }
        // Each call writes a new file, numbered by copies (since-1.txt, then since-2.txt). A later
        // copy therefore never overwrites one a test still uses.
        const std::string file = dir.File("since-" + std::to_string(++copies) + ".txt");
        WriteTextLines(file, lines);
        return QString::fromStdString(file);
    }
    int copies = 0;
    // The backups in the data folder, by name.
    std::vector<std::string> backups() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
            if (entry.path().extension() == ".bak")
                names.push_back(entry.path().filename().string());
        // Sorting makes the comparison with an expected list independent of directory order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The tests read a window colour equal to the button face as the neutral state, with no colour
    // set.
    QColor indicator() const { return window->plInd->palette().color(QPalette::Window); }
    QColor buttonFace() const { return window->palette().color(QPalette::Button); }
    // Clicking the path button makes the window call ChooseFile and act on its answer, just as
    // after a real dialog.
    void choose(const QString& file) {
        choice = file;
        QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    }
    // The summary file's raw bytes, compared before and after a press to show whether it was
    // rewritten.
    std::string rulings() { return ReadBytes(dataDir + "/rulecards.dat"); }
};

} // namespace

TEST_F(AddCardRull, ShowsTheInstalledSummary) {
    EXPECT_EQ(window->windowTitle(), "Add Card Rulings Summary");
    EXPECT_EQ(window->size(), QSize(260, 169));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->lbLastU->text(), "Current updated:");
    EXPECT_EQ(window->lbAddU->text(), "Add updated:");
    // The installed summary's date, read from the sample rulecards.dat.
    EXPECT_EQ(window->rxlLastU->text(), "02/05/17");
    EXPECT_TRUE(window->rxlAddU->text().isEmpty());
    EXPECT_TRUE(window->stPath->text().isEmpty());
    // No file has been chosen yet, so the indicator is neutral.
    EXPECT_EQ(indicator(), buttonFace());
    // The hint speaks of the dialog's own dates, not of a month's difference.
    EXPECT_EQ(window->plInd->toolTip(), TfmAddCardRull::IndicatorHint);
    EXPECT_TRUE(window->plInd->toolTip().contains("Green: the changes follow the summary of "
                                                  "\"Current updated\""));
    EXPECT_TRUE(window->plInd->toolTip().contains("Yellow: the changes follow another release"));
    EXPECT_EQ(window->SpeedButton1->text(), "Путь к рулингам...");
    EXPECT_EQ(window->SpeedButton2->text(), "Обновить");
    EXPECT_EQ(window->SpeedButton2->toolTip(), "Внести изменения");
    EXPECT_EQ(window->BitBtn1->text(), "OK");
    // The dialog starts in the data folder's import subfolder.
    EXPECT_EQ(QDir(window->FileFolder()), QDir(QString::fromStdString(dataDir + "/import")));
}

TEST_F(AddCardRull, TheIndicatorTellsWhetherTheChangesFollow) {
    struct Case {
        const char* What;
        QString File;
        QString AddUpdated;
        QColor Colour;
    };
    // The result is green when the file's "since" release equals the installed summary's date, as
    // the sample changes file's does. It is yellow when the file names another release, here an
    // earlier one.
    const std::vector<Case> cases{
        {"follows", changesFile(), "02/06/14", QColor(0, 128, 0)},
        {"skips a release", changesSince("02/04/12"), "02/06/14", QColor(255, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        choose(c.File);
        // The path label shows the chosen file, and rxlAddU shows the file's own Updated date.
        EXPECT_EQ(window->stPath->text(), c.File);
        EXPECT_EQ(window->rxlAddU->text(), c.AddUpdated);
        EXPECT_EQ(indicator(), c.Colour);
    }
}

TEST_F(AddCardRull, AFileWithoutTheSinceLineCannotBeTakenOver) {
    std::vector<std::string> lines = *ReadTextLines(changesFile().toStdString());
    // Every line naming the release the changes follow is dropped.
    std::erase_if(lines,
                  [](const std::string& l) { return l.find("since the") != std::string::npos; });
    WriteTextLines(dir.File("nosince.txt"), lines);
    const std::string before = rulings();
    choose(QString::fromStdString(dir.File("nosince.txt")));
    // Without that line no Add updated date is shown and the indicator stays neutral.
    EXPECT_TRUE(window->rxlAddU->text().isEmpty());
    EXPECT_EQ(indicator(), buttonFace());
    // Update then leaves the summary bytes, the backups and Changed() as they were, with one
    // message.
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(rulings(), before);
    EXPECT_TRUE(backups().empty());
    EXPECT_FALSE(window->Changed());
    // The press is not silent: it says what to do first.
    ASSERT_EQ(messages.size(), 1u);
    // The check looks for the path button's caption, so renaming that button means changing the
    // message too.
    EXPECT_TRUE(messages[0].Text.contains("Путь к рулингам...")) << messages[0].Text.toStdString();
}

TEST_F(AddCardRull, ACancelledDialogClearsThePathAndTheUpdateDoesNothing) {
    choose(changesFile());
    // The second, cancelled dialog drops the first file, so Update has nothing to take.
    choose(QString());
    EXPECT_TRUE(window->stPath->text().isEmpty());
    const std::string before = rulings();
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(rulings(), before);
    EXPECT_FALSE(window->Changed());
}

TEST_F(AddCardRull, TheUpdateTakesTheChangesOverAndKeepsABackup) {
    // These copies are taken before the press: before is what the backup must hold, and change
    // gives the per-card entries the summary must hold afterwards.
    const std::vector<std::string> before = db.RuleLines;
    const std::vector<std::string> change = *ReadTextLines(changesFile().toStdString());
    choose(changesFile());
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    // Told what was done and where the old summary went.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Information);
    // The message carries the new Updated date and the backup's name. The name is built from the
    // replaced summary's date with its slashes turned into dashes.
    EXPECT_TRUE(messages[0].Text.contains("02/06/14")) << messages[0].Text.toStdString();
    EXPECT_TRUE(messages[0].Text.contains("\"rulecards-02-05-17.bak\""))
        << messages[0].Text.toStdString();
    EXPECT_TRUE(window->Changed());
    // The backup holds the old lines. The file on disk equals the lines now in memory, so both
    // were updated together.
    EXPECT_EQ(*ReadTextLines(dataDir + "/rulecards-02-05-17.bak"), before);
    EXPECT_EQ(*ReadTextLines(dataDir + "/rulecards.dat"), db.RuleLines);
    EXPECT_EQ(RulingsSummaryDate(db.RuleLines), "02/06/14");
    // For each listed card, the installed entries now equal the changes file's entries.
    for (const char* card : {"Blasting Gale", "Crag Wyrm", "Stormbrew Elemental"})
        EXPECT_EQ(CollectRulingEntries(db.RuleLines, card), CollectRulingEntries(change, card))
            << card;
    // Marks of cards that did not change are gone.
    const std::vector<std::string> denial = CollectRulingEntries(db.RuleLines, "Undertow Denial");
    ASSERT_FALSE(denial.empty());
    // No entry of an unchanged card keeps a '+' at its start.
    for (const std::string& entry : denial)
        EXPECT_NE(entry[0], '+') << entry;
    // The window shows the summary as it now is; pressing again does nothing.
    EXPECT_EQ(window->rxlLastU->text(), "02/06/14");
    // The path is cleared after an update. A second press therefore has nothing to take and writes
    // neither the summary nor another backup.
    EXPECT_TRUE(window->stPath->text().isEmpty());
    const std::string after = rulings();
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(rulings(), after);
    EXPECT_EQ(backups(), std::vector<std::string>{"rulecards-02-05-17.bak"});
}

TEST_F(AddCardRull, TheUpdateAsksOrRefusesWhenTheDatesDoNotFollow) {
    struct Case {
        const char* What;
        std::string Since;
        std::string Updated;
        bool Answer;
        int Questions; // Yes/No boxes shown
        bool Refused;  // an error box instead of the update
        bool Changed;
    };
    // Since decides green or yellow. In the last case Updated equals the installed date, so the
    // file counts as already applied: the update is refused with an error and no question, even
    // though answer is yes.
    const std::vector<Case> cases{
        {"green", "02/05/17", "02/06/14", false, 0, false, true},
        {"yellow, confirmed", "02/04/12", "02/06/14", true, 1, false, true},
        {"yellow, declined", "02/04/12", "02/06/14", false, 1, false, false},
        {"already applied", "02/04/12", "02/05/17", true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case on the sample summary as shipped.
        window.reset();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        CopySampleData(dataDir);
        db = TCardDatabase();
        LoadCardDatabase(db, dir.Path(), dataDir);
        window = std::make_unique<TfmAddCardRull>(db);
        window->ChooseFile = [this](QWidget*) { return choice; };
        window->show();
        const std::string before = rulings();
        messages.clear();
        // answer is the reply to the yellow cases' Yes/No question.
        answer = c.Answer;

        choose(changesSince(c.Since, c.Updated));
        QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
        // Counts the messages of one kind. Questions come as Warning and refusals as Error; a
        // successful update's Information report is in neither count.
        const auto count = [this](TMessageKind kind) {
            return std::count_if(messages.begin(), messages.end(),
                                 [kind](const TMessage& m) { return m.Kind == kind; });
        };
        EXPECT_EQ(count(TMessageKind::Warning), c.Questions);
        EXPECT_EQ(count(TMessageKind::Error), c.Refused ? 1 : 0);
        if (c.Questions > 0) {
            // The question names both dates that disagree, and defaults to No.
            const QString& text = messages[0].Text;
            EXPECT_TRUE(text.contains("02/04/12") && text.contains("02/05/17"))
                << text.toStdString();
            EXPECT_FALSE(messages[0].DefaultYes);
        }
        if (c.Refused) {
            // The refusal is the last message that came.
            const QString& text = messages.back().Text;
            EXPECT_TRUE(text.contains("already")) << text.toStdString();
            EXPECT_TRUE(text.contains("later release")) << text.toStdString();
        }
        EXPECT_EQ(window->Changed(), c.Changed);
        // The file's bytes differ exactly when the update went through.
        EXPECT_EQ(rulings() != before, c.Changed);
        // The summary date becomes the file's Updated date only when the update went through.
        EXPECT_EQ(RulingsSummaryDate(db.RuleLines), c.Changed ? c.Updated : "02/05/17");
        EXPECT_EQ(backups(), c.Changed ? std::vector<std::string>{"rulecards-02-05-17.bak"}
                                       : std::vector<std::string>{});
    }
}

TEST_F(AddCardRull, TwoUpdatesKeepTwoBackupsAndTheSameChangesAreNotTakenTwice) {
    const std::vector<std::string> shipped = db.RuleLines;
    choose(changesFile());
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    // After the first update the installed date is the sample file's Updated date. A copy saying
    // it follows that release is therefore Green.
    const std::vector<std::string> afterFirst = db.RuleLines;
    const QString next = changesSince("02/06/14", "02/07/20");
    choose(next);
    EXPECT_EQ(window->Indicator(), TRulingsIndicator::Green);
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    // Each update leaves a backup named after the summary date it replaced. Two updates give two
    // distinct files, listed in sorted order.
    EXPECT_EQ(backups(),
              (std::vector<std::string>{"rulecards-02-05-17.bak", "rulecards-02-06-14.bak"}));
    EXPECT_EQ(*ReadTextLines(dataDir + "/rulecards-02-05-17.bak"), shipped);
    // The second backup holds the summary exactly as the first update left it.
    EXPECT_EQ(*ReadTextLines(dataDir + "/rulecards-02-06-14.bak"), afterFirst);

    // The later file again: its date is now the installed summary's own.
    const std::string bytes = rulings();
    messages.clear();
    choose(next);
    // The file's Updated date now equals the installed one, so it is refused like the
    // already-applied case: one Error, the bytes unchanged, still two backups.
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Error);
    EXPECT_EQ(rulings(), bytes);
    EXPECT_EQ(backups().size(), 2u);
    // The window still shows the date from the second update.
    EXPECT_EQ(window->rxlLastU->text(), "02/07/20");
}

TEST_F(AddCardRull, AFailedBackupStopsTheUpdate) {
    const std::vector<std::string> before = db.RuleLines;
    const std::string bytes = rulings();
    choose(changesFile());
    {
        // The failure lasts only for this block, so the reads after it see the real files.
        TFailOneFile fail(".bak");
        QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    }
    ASSERT_EQ(messages.size(), 1u);
    // One error box, and the rulings stay as they were both in memory and on disk: no update goes
    // ahead without its backup.
    EXPECT_EQ(messages[0].Caption, "Ошибка");
    EXPECT_EQ(db.RuleLines, before);
    EXPECT_EQ(rulings(), bytes);
    EXPECT_FALSE(window->Changed());
}
