/*
 * Checks the launcher window and the shell that makes, routes and destroys the program's windows,
 * using synthesized mouse and key events. The Launcher fixture loads a card database from an empty
 * temporary folder and builds a shell over it. It then creates the windows, shows the launcher and
 * installs a message answerer that records each message instead of showing it. Tests then check
 * layout, title dragging, closing, routing between launcher, deck editor and play table, the F1
 * help key and how missing files are reported. The LauncherStart and HelpFile tests build their
 * own shells or call the help viewer directly, and WholeShell tests reuse a shared shell fixture.
 */
#include "core/UApplication.h"
#include "core/UMain.h"
#include "deck/UDeckED.h"
#include "deck/UFilters.h"
#include "deck/UFindCard.h"
#include "deck/UResult.h"
#include "deck/UViewBIGComment.h"
#include "play/UNewTest.h"
#include "play/UfmTest.h"
#include "render/UImageLists.h"
#include "render/UOptions.h"
#include "render/UPrintProxy.h"
#include "stats/UDeckStat.h"
#include "tests/testkit/ShellFixture.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UHelpViewer.h"
#include "widgets/UMessages.h"
#include "widgets/UPictureButton.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// Members are destroyed in reverse order of declaration, so the shell goes before the database it
// was built over, and the temporary folder outlives both.
struct Launcher : ::testing::Test {
    TTempDir dir;
    TCardDatabase db;
    std::unique_ptr<TZandorShell> shell;
    // Every message raised while a test runs, in order; tests count these to prove a problem is
    // said once or not at all.
    std::vector<TMessage> messages;

    void SetUp() override {
        // Both folder arguments point at the same empty temporary folder, so there is no card
        // list, pile picture or frame picture; the missing-file tests below rely on that.
        LoadCardDatabase(db, dir.Path(), dir.Path()); // an empty data folder
        shell = std::make_unique<TZandorShell>(db);
        shell->CreateWindows();
        // CreateWindows without its flag leaves the launcher hidden, as the LauncherStart test
        // shows, so it is shown here for the click and drag tests.
        shell->fmMain->show();
        // The answerer returns true for each message and keeps a copy, so tests can read its
        // caption, kind and text.
        SetMessageAnswerer([this](const TMessage& m) {
            messages.push_back(m);
            return true;
        });
    }
    void TearDown() override {
        // The answerer is cleared before the shell goes, so no message raised while the windows
        // are torn down reaches a lambda that captures this fixture.
        SetMessageAnswerer({});
        shell.reset();
    }
    TfmMain& main() { return *shell->fmMain; }

    // Builds a mouse event at a point local to target, with its matching global point, and
    // delivers it at once with sendEvent, so the window's reaction is done when this returns.
    // Moves carry no triggering button, while press and release name the left one; buttons is the
    // set still held, so a release passes NoButton.
    void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        const QPoint global = target->mapToGlobal(local);
        QMouseEvent event(type, QPointF(local), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
};

} // namespace

// The black window is 184 by 151 with the panel placed at (3, 3), so the black shows as a thin
// border around the panel.
TEST_F(Launcher, HasTheLayoutOfTheLauncher) {
    EXPECT_EQ(main().windowTitle(), "Zandor Library");
    EXPECT_TRUE(main().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main().size(), QSize(184, 151));
    EXPECT_EQ(main().palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(main().Panel->geometry(), QRect(3, 3, 177, 145));
    EXPECT_EQ(main().Panel->palette().color(QPalette::Window), QColor(56, 84, 119));
    struct Case {
        QWidget* control;
        QRect geometry;
    };
    // Positions are inside the panel: the title image spans the panel's full 177 width, and the
    // large buttons stack at y 32 and 64, with the options button at 104.
    const Case cases[] = {
        {main().Image1, {0, 0, 177, 17}},        {main().sbMinimize, {134, 0, 20, 16}},
        {main().sbClose, {156, 0, 20, 16}},      {main().iabDeckED, {16, 32, 153, 32}},
        {main().iabTestPlay, {16, 64, 153, 32}}, {main().iabOptions, {16, 104, 153, 32}}};
    for (const Case& c : cases)
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->objectName().toStdString();
    EXPECT_EQ(main().sbClose->shape(), TPictureButton::Shape::Ellipse);
    EXPECT_EQ(main().iabOptions->shape(), TPictureButton::Shape::Rectangle);
    EXPECT_EQ(shell->HelpFile, shell->ProgramDir() + "/help/mRuleE.hlp");
    EXPECT_EQ(db.PlayOrigin, "Main");
}

TEST_F(Launcher, DraggingTheTitleMovesTheWindowByThePointerMove) {
    main().move(200, 150);
    const QPoint start = main().pos();
    sendMouse(main().Image1, QEvent::MouseButtonPress, {40, 8}, Qt::LeftButton);
    EXPECT_TRUE(main().Dragging());
    // The pointer moves by (37, -21); at this moment local and global moves agree, since the
    // window has not moved yet.
    sendMouse(main().Image1, QEvent::MouseMove, {40 + 37, 8 - 21}, Qt::LeftButton);
    EXPECT_EQ(main().pos(), start + QPoint(37, -21));
    // The offset was taken at the press, so a second move is measured from the start too.
    sendMouse(main().Image1, QEvent::MouseMove, {40 + 50 - 37, 8 + 5 + 21}, Qt::LeftButton);
    // The local point (53, 34) is measured after the window has moved by (37, -21), so the
    // pointer's global move from the press at (40, 8) is (37 + 13, -21 + 26) = (50, 5), and the
    // window must sit that far from start.
    EXPECT_EQ(main().pos(), start + QPoint(50, 5));
    sendMouse(main().Image1, QEvent::MouseButtonRelease, {0, 0}, Qt::NoButton);
    EXPECT_FALSE(main().Dragging());
    const QPoint after = main().pos();
    sendMouse(main().Image1, QEvent::MouseMove, {100, 10}, Qt::NoButton);
    EXPECT_EQ(main().pos(), after);
}

TEST_F(Launcher, CloseButtonEndsTheProgram) {
    QSignalSpy ending(shell.get(), &TZandorShell::ProgramEnding);
    // The click lands at (10, 8), the centre of the 20 by 16 button, so it falls inside its
    // elliptical shape.
    QTest::mouseClick(main().sbClose, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(ending.count(), 1);
    EXPECT_FALSE(main().isVisible());
}

TEST_F(Launcher, TestPlayOpensTheTableWhichNamesItsMissingPilePicturesOnce) {
    QTest::mouseClick(main().iabTestPlay, Qt::LeftButton);
    // ASSERT stops the test if the play table was never made, since the lines below dereference
    // it.
    ASSERT_TRUE(shell->fmPlay);
    EXPECT_TRUE(shell->fmPlay->isVisible());
    EXPECT_FALSE(main().isVisible());
    // An empty data folder: one message names the three empty-pile pictures.
    ASSERT_EQ(messages.size(), 1u);
    for (const char* file : {"lib.bmp", "grave.bmp", "remov.bmp"})
        EXPECT_TRUE(messages[0].Text.contains(QString::fromLatin1(file))) << file;
    shell->fmPlay->hide();
    // The test hides the table itself and then calls the shell's close handler directly, which
    // brings the launcher back for the second click.
    shell->PlayTableClosed();
    QTest::mouseClick(main().iabTestPlay, Qt::LeftButton);
    // Reopening the table raises no second message, so the missing pictures are not reported
    // again.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Launcher, RoutesBetweenTheLauncherTheEditorAndThePlayTable) {
    // The real editor and table, over the empty base; the routing is the shell's.
    QWidget* editor = shell->fmDeckED.data();
    QWidget* table = shell->fmPlay.data();

    QTest::mouseClick(main().iabDeckED, Qt::LeftButton);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(main().isVisible());

    // A test from the editor returns to the editor, closing that returns to the launcher.
    shell->DeckEditorTestPlay();
    editor->hide();
    EXPECT_TRUE(table->isVisible());
    // PlayOrigin records where the table was opened from; "DeckED" makes closing the table go back
    // to the editor.
    EXPECT_EQ(db.PlayOrigin, "DeckED");
    table->hide();
    shell->PlayTableClosed();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(main().isVisible());
    editor->hide();
    // Closing the editor returns to the launcher and resets the origin to "Main", which is why the
    // later test from the launcher goes back to the launcher.
    shell->DeckEditorClosed();
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(db.PlayOrigin, "Main");

    // A test from the launcher afterwards returns to the launcher.
    QTest::mouseClick(main().iabTestPlay, Qt::LeftButton);
    EXPECT_TRUE(table->isVisible());
    EXPECT_FALSE(main().isVisible());
    table->hide();
    shell->PlayTableClosed();
    EXPECT_TRUE(main().isVisible());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(Launcher, F1OpensTheHelpContentsOrSaysWhyNot) {
    // A help file path that does not exist must give one error message naming the file.
    shell->HelpFile = QString::fromStdString(dir.File("missing.hlp"));
    QTest::keyClick(&main(), Qt::Key_F1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, ErrorCaption);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(messages[0].Text.contains("missing.hlp"));

    // A small HTML help file with named anchors; "contents" is what F1 opens, and "Mulligan" is
    // used as a topic below.
    WriteBytes(dir.File("mRuleE.hlp"),
               "<html><body><a name=\"contents\"></a><h1>Contents</h1>"
               "<a name=\"Mulligan\"></a><p>Shuffle and draw.</p></body></html>");
    shell->HelpFile = QString::fromStdString(dir.File("mRuleE.hlp"));
    QTest::keyClick(&main(), Qt::Key_F1);
    // The successful F1 adds no message, so the count stays at the one from the missing file.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(HelpViewer().isVisible());
    EXPECT_TRUE(HelpViewer().Browser()->toPlainText().contains("Contents"));
    // ShowTopic finds a topic by its anchor name and CurrentTopic reports it; an unknown name
    // fails and puts the name into error.
    EXPECT_TRUE(HelpViewer().ShowTopic(shell->HelpFile, "Mulligan"));
    EXPECT_EQ(HelpViewer().CurrentTopic(), "Mulligan");
    QString error;
    EXPECT_FALSE(HelpViewer().ShowTopic(shell->HelpFile, "No such rule", &error));
    EXPECT_TRUE(error.contains("No such rule"));
    // The same viewer is reached through HelpViewer() in every test, so it is hidden again; the
    // HelpFile test expects it hidden.
    HelpViewer().hide();
}

TEST_F(Launcher, MakesTheFramesAndSaysOnceWhichFileIsMissing) {
    // The empty data folder has no frame pictures.
    ASSERT_NE(shell->FrameImages, nullptr);
    EXPECT_FALSE(shell->FrameImages->Usable());
    // StartProblems holds the text of what went wrong while the windows were made, here naming the
    // missing frame picture.
    EXPECT_TRUE(shell->StartProblems().contains("w.jpg"));

    // A second shell over a copy of the sample data shows the opposite case: frames usable and no
    // problems.
    TTempDir sample;
    CopySampleData(sample.Path());
    TCardDatabase sampleDb;
    LoadCardDatabase(sampleDb, sample.Path(), sample.Path());
    TZandorShell sampleShell(sampleDb);
    sampleShell.CreateWindows();
    EXPECT_TRUE(sampleShell.FrameImages->Usable());
    EXPECT_TRUE(sampleShell.StartProblems().isEmpty());
    // This shell lives on the stack, so its windows are destroyed explicitly, and that frees the
    // frame images too.
    sampleShell.DestroyWindows();
    EXPECT_EQ(sampleShell.FrameImages, nullptr); // freed with the launcher
}

namespace {

// Notes, in order, the first paint of the launcher and the first event of the deck editor.
class TStartOrder : public QObject {
public:
    // Names in the order first seen; each name is added at most once.
    QStringList Seen;

protected:
    // The launcher counts only at its first Paint event, so being shown is not enough, while any
    // event of the editor counts, marking the first moment it exists and receives events.
    // Returning false lets every event go on to its object.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QString name = watched->objectName();
        if (name == "fmMain" && event->type() == QEvent::Paint && !Seen.contains("launcher"))
            Seen << "launcher";
        if (name == "fmDeckED" && !Seen.contains("editor"))
            Seen << "editor";
        return false;
    }
};

} // namespace

TEST(LauncherStart, TheProgramPaintsTheLauncherBeforeTheOtherWindowsAreMade) {
    TTempDir sample;
    CopySampleData(sample.Path());
    TCardDatabase db;
    LoadCardDatabase(db, sample.Path(), sample.Path());
    TStartOrder order;
    // Installed on the application object, the filter sees the events of every object in the
    // program.
    qApp->installEventFilter(&order);
    {
        TZandorShell shell(db);
        // With true, the launcher must be shown and painted before the editor receives any event,
        // and the editor stays hidden.
        shell.CreateWindows(true);
        EXPECT_TRUE(shell.fmMain->isVisible());
        ASSERT_FALSE(shell.fmDeckED.isNull());
        EXPECT_FALSE(shell.fmDeckED->isVisible());
        EXPECT_EQ(order.Seen, QStringList({"launcher", "editor"}));
        shell.DestroyWindows();
    }
    // Without the flag (as the tests make them) the windows are only made.
    order.Seen.clear();
    {
        TZandorShell shell(db);
        shell.CreateWindows();
        EXPECT_FALSE(shell.fmMain->isVisible());
        // Without the flag the launcher is never painted, so only the editor is noted.
        EXPECT_EQ(order.Seen, QStringList({"editor"}));
        shell.DestroyWindows();
    }
    // The filter is removed before order, a local, goes out of scope, so the application never
    // calls into a destroyed object.
    qApp->removeEventFilter(&order);
}

TEST(LauncherStart, ABrokenBaseIsSaidOnceNamingEachFileAndTheProgramGoesOn) {
    TTempDir dir;
    CopySampleData(dir.Path());
    // Removing cardlist.dat and putting a folder where Zandor.ini should be gives two different
    // problems, each to be named with its reason.
    std::filesystem::remove(dir.File("cardlist.dat"));
    std::filesystem::remove(dir.File("Zandor.ini"));
    std::filesystem::create_directory(dir.File("Zandor.ini"));
    TCardDatabase broken;
    LoadCardDatabase(broken, dir.Path(), dir.Path());
    EXPECT_TRUE(broken.CardLines.empty());
    std::vector<TMessage> messages;
    SetMessageAnswerer([&](const TMessage& m) {
        messages.push_back(m);
        return true;
    });
    {
        TZandorShell shell(broken);
        shell.CreateWindows();
        shell.fmMain->show();
        // Everything must come in one error message: each file, its reason, and that the base is
        // empty.
        shell.SayStartProblems();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Caption, ErrorCaption);
        EXPECT_EQ(messages[0].Kind, TMessageKind::Error);
        for (const char* part : {"cardlist.dat", "No such file or directory", "Zandor.ini",
                                 "is a folder", "empty base"})
            EXPECT_TRUE(messages[0].Text.contains(QString::fromUtf8(part)))
                << part << ": " << messages[0].Text.toStdString();
        // The program goes on: the deck editor opens on the empty base.
        QTest::mouseClick(shell.fmMain->iabDeckED, Qt::LeftButton);
        EXPECT_TRUE(shell.fmDeckED->isVisible());
        shell.DestroyWindows();
    }

    // A sound folder says nothing.
    TTempDir sound;
    CopySampleData(sound.Path());
    TCardDatabase db;
    LoadCardDatabase(db, sound.Path(), sound.Path());
    EXPECT_TRUE(db.BaseProblems.empty()) << BaseProblemText(db);
    TZandorShell shell(db);
    shell.CreateWindows();
    shell.SayStartProblems();
    // The count stays at the one message from the broken shell above, so a sound start says
    // nothing.
    EXPECT_EQ(messages.size(), 1u);
    shell.DestroyWindows();
    // The answerer captures the local messages by reference, so it is cleared before that vector
    // goes.
    SetMessageAnswerer({});
}

TEST(HelpFile, AHelpFileThatIsNoRegularFileIsRefusedWithTheReason) {
    TTempDir dir;
    // mkfifo returns 0 when the named pipe is made; the test cannot go on without it.
    ASSERT_EQ(::mkfifo(dir.File("fifo.hlp").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder.hlp"));
    const std::pair<const char*, const char*> cases[] = {{"fifo.hlp", "not a regular file"},
                                                         {"folder.hlp", "is a folder"},
                                                         {"missing.hlp", "No such file"}};
    // Each path must be refused with an error naming both the file and the reason, and the viewer
    // must stay hidden.
    for (const auto& [file, reason] : cases) {
        QString error;
        // A FIFO opened for reading would wait here for a writer that never comes.
        EXPECT_FALSE(HelpViewer().ShowContents(QString::fromStdString(dir.File(file)), &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(file))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(reason))) << error.toStdString();
        EXPECT_FALSE(HelpViewer().isVisible());
    }
}

namespace {

// Adds nothing to TShellFixture; it gives the tests below their own suite name along with the
// shell and messages members they use.
struct WholeShell : TShellFixture {};

} // namespace

// F1 is answered once, by the shell, for every window: those it owns, and any other window
// of the program (a dialog made on the spot stands for them), wherever the focus is.
TEST_F(WholeShell, F1OpensTheHelpFromEveryWindow) {
    QDialog other;
    // The line edit is a child of the dialog, so the dialog deletes it; it takes the key presses
    // when the dialog is tested.
    auto* field = new QLineEdit(&other);
    const std::pair<const char*, QWidget*> windows[] = {
        {"fmMain", shell->fmMain.data()},
        {"fmDeckED", shell->fmDeckED.data()},
        {"fmFilters", shell->fmFilters.data()},
        {"fmResult", shell->fmResult.data()},
        {"fmFindCard", shell->fmFindCard.data()},
        {"fmOptions", shell->fmOptions.data()},
        {"fmPrintProxy", shell->fmPrintProxy.data()},
        {"fmLoadDeck", shell->fmLoadDeck.data()},
        {"fmPlay", shell->fmPlay.data()},
        {"fmStat", shell->fmStat.data()},
        {"fmRFComent", shell->fmRFComent.data()},
        {"a dialog of its own", &other},
    };
    for (const auto& [name, window] : windows) {
        ASSERT_NE(window, nullptr) << name;
        // The viewer is hidden before each window, so its being visible afterwards comes from that
        // window's F1.
        HelpViewer().hide();
        window->show();
        QWidget* focus = window == &other ? field : window;
        QTest::keyClick(focus, Qt::Key_F1);
        EXPECT_TRUE(HelpViewer().isVisible()) << name;
        // An F1 that works raises no message, so messages stays empty through every window.
        EXPECT_TRUE(messages.empty()) << name;
        window->hide();
    }
    // Other keys pass, and F1 with a modifier is not the help key.
    HelpViewer().hide();
    other.show();
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_F1, Qt::ShiftModifier);
    // Key_A with no modifier types "a", which shows that plain keys reach the field; Shift+F1
    // neither opens help nor adds text.
    EXPECT_EQ(field->text(), "a");
    EXPECT_FALSE(HelpViewer().isVisible());
}

// The shell owns its windows: it makes each once and deletes them all, the launcher last.
TEST_F(WholeShell, DestroyingTheWindowsDeletesEveryOneTheShellMade) {
    // A QPointer turns null when its widget is deleted, so the check below sees every deletion
    // without touching freed memory.
    std::vector<QPointer<QWidget>> windows{
        shell->fmMain.data(),       shell->fmDeckED.data(),   shell->fmFilters.data(),
        shell->fmResult.data(),     shell->fmFindCard.data(), shell->fmOptions.data(),
        shell->fmPrintProxy.data(), shell->fmLoadDeck.data(), shell->fmPlay.data(),
        shell->fmStat.data(),       shell->fmRFComent.data()};
    // Each window notes its place in the creation order as it goes.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ASSERT_FALSE(windows[i].isNull()) << i;
        // Each lambda keeps its own index i and appends it when that window's destroyed signal
        // fires.
        QObject::connect(windows[i], &QObject::destroyed, [&order, i] { order.push_back(i); });
    }
    shell->DestroyWindows();
    for (const QPointer<QWidget>& window : windows)
        EXPECT_TRUE(window.isNull());
    // Index 0, the launcher, must be deleted last, after every other window in reverse of the
    // listed order.
    const std::vector<std::size_t> lastMadeFirst{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(order, lastMadeFirst);
    EXPECT_EQ(shell->FrameImages, nullptr);
}
