// The price window, offscreen, on a copy of the sample data: its buttons pressed, its file
// dialog answered, its download served by a web server on the loopback interface.
#include "core/UApplication.h"
#include "core/USettings.h"
#include "maint/UAddPrice.h"
#include "maint/UPriceDownload.h"
#include "tests/maint/MaintTestKit.h"
#include "tests/maint/TestHttpServer.h"
#include "widgets/UMessages.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;
using TMode = TTestHttpServer::TMode;

namespace {

// Each test gets its own copy of the sample data and a window whose file dialog and current date
// are replaced. Every message is recorded and answered yes.
struct AddPrice : ::testing::Test {
    TTempDir dir;
    std::string dataDir;
    TCardDatabase db;
    std::unique_ptr<TfmAddPrice> window;
    std::vector<TMessage> messages;
    QString choice;
    // How many times ChooseFile was called, to tell a cancelled dialog from one that was never
    // asked.
    int dialogs = 0;

    void SetUp() override {
        dataDir = dir.File("data");
        std::filesystem::create_directories(dataDir);
        CopySampleData(dataDir);
        LoadCardDatabase(db, dir.Path(), dataDir);
        SetMessageAnswerer([this](const TMessage& m) {
            messages.push_back(m);
            return true;
        });
        window = std::make_unique<TfmAddPrice>(db);
        window->ChooseFile = [this](QWidget*) {
            ++dialogs;
            return choice;
        };
        // The fixed date makes the saved update date predictable. It appears in lbData and the
        // settings as two-digit day, month and year, day first.
        window->Today = [] { return TDate{2026, 12, 11}; };
        window->show();
    }
    void TearDown() override {
        // The window is destroyed before the answerer is cleared, so any box raised while it
        // closes is still recorded.
        window.reset();
        SetMessageAnswerer({});
    }
    QString sampleList() const { return QString::fromStdString(dataDir + "/import/prices.txt"); }
    QStringList notFound() const {
        const QString text = window->mmNotF->toPlainText();
        // QString::split on empty text yields one empty string, so an empty memo is mapped to an
        // empty list explicitly.
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    std::string value(const std::string& name, const std::string& edition) {
        // The price stored on the card with that name and edition, as text with a decimal comma.
        return FindCard(db, name, edition).Value;
    }
    // Raw file bytes, compared before and after a run to show the file was left untouched.
    std::string cardListBytes() { return ReadBytes(dataDir + "/cardlist.dat"); }
    std::string settingsBytes() { return ReadBytes(dataDir + "/Zandor.ini"); }
    // Writes the server's address into the window's field, as the user types it.
    void typeHost(const QString& host) {
        window->edPriceHost->clear();
        // Key events carry Latin letters only; other letters come as typed text.
        bool latin = true;
        for (const QChar c : host)
            latin = latin && c.unicode() < 0x80;
        if (latin)
            QTest::keyClicks(window->edPriceHost, host);
        else
            window->edPriceHost->insert(host);
    }
};

} // namespace

TEST_F(AddPrice, ShowsItsControlsAsDrawn) {
    EXPECT_EQ(window->windowTitle(), "Обновление прайс листа");
    EXPECT_EQ(window->size(), QSize(438, 227));
    EXPECT_EQ(window->lbHost->text(), "Сервер прайс листа:");
    EXPECT_TRUE(window->edPriceHost->text().isEmpty()); // the sample settings name none
    EXPECT_EQ(window->plNum->text(), "Обновлено: 0 карт");
    EXPECT_EQ(window->plNoNum->text(), "Не найдено в базе: 0 карт");
    EXPECT_EQ(window->lbDataCaption->text(), "Последнее обновление от:");
    EXPECT_EQ(window->lbData->text(), "02.07.01"); // the version record's date
    EXPECT_EQ(window->BitBtn3->text(), "Добавить");
    EXPECT_EQ(window->BitBtn4->text(), "Обновить через интернет");
    EXPECT_TRUE(window->mmNotF->isReadOnly());
    // Cancel stays disabled while no download is running.
    EXPECT_FALSE(window->bbCancel->isEnabled());
}

TEST_F(AddPrice, UpdatesFromAFileAndListsTheNamesItCouldNotPlace) {
    choice = sampleList();
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    // The dialog was asked exactly once for the press.
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(messages.empty());
    // Of the sample list's entries, 21 matched a card and 2 did not. Both unmatched names are
    // listed with their editions.
    EXPECT_EQ(window->plNum->text(), "Обновлено: 21 карт");
    EXPECT_EQ(window->plNoNum->text(), "Не найдено в базе: 2 карт");
    EXPECT_EQ(notFound(), QStringList({"Glassfire Drake (GL)", "Facet Weaver (GL)"}));
    EXPECT_EQ(window->stNameCard->text(), "Completed");
    EXPECT_EQ(window->lbData->text(), "11.12.26");
    // PriceLines keeps the 24 lines read from the file.
    EXPECT_EQ(window->PriceLines.size(), 24u);
    EXPECT_EQ(value("Crag Wyrm", "SV"), "7,50");
    EXPECT_EQ(value("Crag Wyrm", "4E"), "3,25");
    // Split-card names with a bracketed half and names containing a comma both match.
    EXPECT_EQ(value("Hush/Howl (Howl)", "EM"), "0,90");
    EXPECT_EQ(value("Vessa, Ember Oracle", "EM"), "11,50");
    // The "Version" record under edition "@@" carries the update date in its Flavor field, the
    // same text lbData shows.
    EXPECT_EQ(FindCard(db, "Version", "@@").Flavor, "11.12.26");
    TCardDatabase reread;
    // Reading the data again from disk gives the same card lines and the price date under Update,
    // so the update was saved and not only held in memory.
    LoadCardDatabase(reread, dir.Path(), dataDir);
    EXPECT_EQ(reread.CardLines, db.CardLines);
    EXPECT_EQ(reread.Settings.ReadString(ini::Update, ini::Price, ""), "11.12.26");

    // A second run shows only its own counts and names.
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    // The counts are 21 and 2 again rather than summed, so each run starts from zero.
    EXPECT_EQ(window->plNum->text(), "Обновлено: 21 карт");
    EXPECT_EQ(window->plNoNum->text(), "Не найдено в базе: 2 карт");
    EXPECT_EQ(notFound(), QStringList({"Glassfire Drake (GL)", "Facet Weaver (GL)"}));
    // A run that fails shows no counts of an earlier one.
    {
        TFailOneFile fail("cardlist.dat");
        QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    }
    // The failed save gives exactly one message, and the counts and names of the earlier runs are
    // cleared.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(window->plNum->text(), "Обновлено: 0 карт");
    EXPECT_EQ(window->plNoNum->text(), "Не найдено в базе: 0 карт");
    EXPECT_TRUE(notFound().isEmpty());
}

TEST_F(AddPrice, ACancelledFileDialogChangesNothing) {
    const std::string cards = cardListBytes();
    const std::string settings = settingsBytes();
    choice.clear();
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    // The dialog was asked, so the unchanged state comes from its empty answer.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(window->plNum->text(), "Обновлено: 0 карт");
    EXPECT_EQ(window->lbData->text(), "02.07.01");
    EXPECT_TRUE(window->stNameCard->text().isEmpty());
    EXPECT_EQ(cardListBytes(), cards);
    EXPECT_EQ(settingsBytes(), settings);
    EXPECT_TRUE(messages.empty());

    // A file that cannot be read is an error and changes nothing either.
    choice = QString::fromStdString(dir.File("missing.txt"));
    // A path that does not exist gets past the dialog but fails when read.
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "Ошибка");
    EXPECT_EQ(cardListBytes(), cards);
    EXPECT_TRUE(window->PriceLines.empty());
}

TEST_F(AddPrice, ACardListThatCannotBeSavedLeavesEverythingAsItWas) {
    const TCardLines before = db.CardLines;
    const std::string cards = cardListBytes();
    choice = sampleList();
    {
        TFailOneFile fail("cardlist.dat");
        QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    }
    ASSERT_EQ(messages.size(), 1u);
    // The message passes the failed write's error text on to the user.
    EXPECT_TRUE(messages[0].Text.contains("no space left")) << messages[0].Text.toStdString();
    // The card lines in memory are restored as well as the file, so the window and the disk agree.
    EXPECT_EQ(db.CardLines, before);
    EXPECT_EQ(cardListBytes(), cards);
    EXPECT_EQ(window->plNum->text(), "Обновлено: 0 карт");
    EXPECT_EQ(window->plNoNum->text(), "Не найдено в базе: 0 карт");
    EXPECT_TRUE(notFound().isEmpty());
    EXPECT_EQ(window->lbData->text(), "02.07.01");
}

TEST_F(AddPrice, DownloadsFromTheServerAndSavesTheList) {
    TTestHttpServer server;
    server.Mode = TMode::Pieces;
    // The server sends the sample list, so the counts below match those of the file test.
    server.Body = QByteArray::fromStdString(ReadBytes(sampleList().toStdString()));
    typeHost(server.Host());
    QStringList progress;
    // Each Received signal records the status text at that moment. The last one must show the
    // whole body's size in bytes.
    QObject::connect(&window->Download(), &TPriceDownload::Received,
                     [&] { progress << window->stNameCard->text(); });
    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
    // The streamed text is built only when the assertion fails, so messages[0] is read only when a
    // message exists.
    ASSERT_TRUE(messages.empty()) << messages[0].Text.toStdString();
    // The list came in one request.
    EXPECT_EQ(server.Requests, 1);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), QStringLiteral("Receiving: %1").arg(server.Body.size()));
    EXPECT_EQ(window->plNum->text(), "Обновлено: 21 карт");
    EXPECT_EQ(window->plNoNum->text(), "Не найдено в базе: 2 карт");
    EXPECT_EQ(window->stNameCard->text(), "Completed");
    EXPECT_EQ(value("Cindermaw", "EM"), "8,00");
    // Beside the program, whose folder is writable here.
    EXPECT_EQ(ReadBytes(dir.File("price.txt")), server.Body.toStdString());
    // When finished, the download button is enabled again and Cancel is disabled.
    EXPECT_TRUE(window->BitBtn4->isEnabled());
    EXPECT_FALSE(window->bbCancel->isEnabled());
    // The address typed is kept for the next time, beside the other settings.
    TCardDatabase reread;
    LoadCardDatabase(reread, dir.Path(), dataDir);
    // The typed host is saved under PriceHostKey in the Update section, next to the price date
    // under ini::Price.
    EXPECT_EQ(reread.Settings.ReadString(ini::Update, PriceHostKey, ""),
              server.Host().toStdString());
    EXPECT_EQ(reread.Settings.ReadString(ini::Update, ini::Price, ""), "11.12.26");
    TfmAddPrice again(reread);
    // A new window on the reread data fills the field with the saved host.
    EXPECT_EQ(again.edPriceHost->text(), server.Host());
}

TEST_F(AddPrice, TheFieldsAddressIsTheOneAsked) {
    // Two servers: the settings name the one, the field the other; the field wins.
    TTestHttpServer named, typed;
    // Both servers send the sample list, so either one would succeed; only their Requests counts
    // tell them apart.
    named.Body = typed.Body = QByteArray::fromStdString(ReadBytes(sampleList().toStdString()));
    db.Settings.WriteString(ini::Update, PriceHostKey, named.Host().toStdString());
    TfmAddPrice fresh(db);
    // The field starts with the host stored in the settings.
    EXPECT_EQ(fresh.edPriceHost->text(), named.Host());
    fresh.edPriceHost->clear();
    // The spaces around the typed host are trimmed before use, since the request still reaches
    // typed.
    QTest::keyClicks(fresh.edPriceHost, "  " + typed.Host() + " ");
    QTest::mouseClick(fresh.BitBtn4, Qt::LeftButton);
    ASSERT_TRUE(messages.empty()) << messages[0].Text.toStdString();
    EXPECT_EQ(named.Requests, 0);
    EXPECT_EQ(typed.Requests, 1);
    // The path asked of the server, checked on the raw request line.
    EXPECT_TRUE(typed.Request.startsWith("GET /pricelists/current-zandor "))
        << typed.Request.data();
    EXPECT_EQ(fresh.plNum->text(), "Обновлено: 21 карт");
    // The typed host replaces the named one in db's settings.
    EXPECT_EQ(db.Settings.ReadString(ini::Update, PriceHostKey, ""), typed.Host().toStdString());
}

TEST_F(AddPrice, AFailedDownloadChangesNothing) {
    const std::string cards = cardListBytes();
    struct Case {
        TMode Mode;
        int Status;
        QByteArray Body;
    };
    // A 404 with a body, a 200 with an empty body, and a connection closed partway through a price
    // line.
    for (const Case& c : {Case{TMode::Answer, 404, "gone"}, Case{TMode::Answer, 200, ""},
                          Case{TMode::CloseEarly, 200, "Crag Wyrm (SV) |  1.00 ,"}}) {
        TTestHttpServer server;
        server.Mode = c.Mode;
        server.Status = c.Status;
        server.Body = c.Body;
        // Kept in the settings already, so only the failed run could change them.
        db.Settings.WriteString(ini::Update, PriceHostKey, server.Host().toStdString());
        typeHost(server.Host());
        const std::string settings = settingsBytes();
        messages.clear();
        QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
        // Each case gives exactly one error and leaves everything as it was: the card list, the
        // settings file, no price.txt, an empty PriceLines, zero counts and the old date.
        ASSERT_EQ(messages.size(), 1u) << c.Status;
        EXPECT_EQ(messages[0].Caption, "Ошибка");
        EXPECT_EQ(cardListBytes(), cards);
        EXPECT_EQ(settingsBytes(), settings);
        EXPECT_FALSE(FileExists(dir.File("price.txt")));
        EXPECT_TRUE(window->PriceLines.empty());
        EXPECT_EQ(window->plNum->text(), "Обновлено: 0 карт");
        EXPECT_EQ(window->lbData->text(), "02.07.01");
    }
}

TEST_F(AddPrice, WithoutAServerTheCommandSaysSo) {
    const std::string settings = settingsBytes();
    // No host, only spaces, and a host with non-Latin letters all count as no usable server.
    for (const QString& host : {QString(), QStringLiteral("   "), QStringLiteral("цены.пример")}) {
        SCOPED_TRACE(host.toStdString());
        messages.clear();
        typeHost(host);
        QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Caption, "Ошибка");
        // The message says what to do: where to write the address.
        EXPECT_TRUE(messages[0].Text.contains("http://prices.example.org:8080"))
            << messages[0].Text.toStdString();
        // The button is enabled again for another try.
        EXPECT_TRUE(window->BitBtn4->isEnabled());
    }
    // Messages are cleared each pass, so this is the last host's message, the non-Latin one, and
    // it must mention Latin letters.
    EXPECT_TRUE(messages[0].Text.contains("Latin")) << messages[0].Text.toStdString();
    // None of the rejected hosts reached the settings file.
    EXPECT_EQ(settingsBytes(), settings);
}

TEST_F(AddPrice, TheFileDialogOpensInTheImportFolderThenInTheLastOneUsed) {
    const QString import = QString::fromStdString(dataDir + "/import");
    // With no folder used yet, the dialog starts in the import folder.
    EXPECT_EQ(QDir(window->FileFolder()), QDir(import));
    const std::string elsewhere = dir.File("lists");
    std::filesystem::create_directories(elsewhere);
    std::filesystem::copy_file(sampleList().toStdString(), elsewhere + "/week.txt");
    choice = QString::fromStdString(elsewhere + "/week.txt");
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(window->plNum->text(), "Обновлено: 21 карт");
    // After a choice, the dialog starts in the folder of the chosen file.
    EXPECT_EQ(QDir(window->FileFolder()), QDir(QString::fromStdString(elsewhere)));
    // Kept for the next window too; a folder gone since falls back to the import folder.
    TCardDatabase reread;
    LoadCardDatabase(reread, dir.Path(), dataDir);
    // The folder is saved, so a new window on the reread data starts there too.
    EXPECT_EQ(QDir(TfmAddPrice(reread).FileFolder()), QDir(QString::fromStdString(elsewhere)));
    std::filesystem::remove_all(elsewhere);
    // Once that folder is removed, a new window falls back to the import folder.
    EXPECT_EQ(QDir(TfmAddPrice(reread).FileFolder()), QDir(import));
}

TEST_F(AddPrice, CancelEndsTheDownload) {
    TTestHttpServer server;
    // The server does not answer, so the download is still waiting when the timer fires.
    server.Mode = TMode::Silent;
    typeHost(server.Host());
    const std::string cards = cardListBytes();
    bool busyWhileRunning = false;
    QString status;
    // The click on BitBtn4 returns only once the download has ended. This lambda therefore runs
    // 150 ms into that click, while the download is still going.
    QTimer::singleShot(150, window.get(), [&] {
        // While busy, the file button and BitBtn2 are disabled and Cancel is enabled.
        busyWhileRunning = !window->BitBtn3->isEnabled() && !window->BitBtn2->isEnabled() &&
                           window->bbCancel->isEnabled();
        status = window->stNameCard->text();
        QTest::mouseClick(window->bbCancel, Qt::LeftButton);
    });
    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
    EXPECT_TRUE(busyWhileRunning);
    // Connected, the request sent, nothing come back yet.
    EXPECT_EQ(status, "Waiting for the answer...");
    EXPECT_TRUE(messages.empty());
    // Cancelling ends with the status "Cancelled", no error message and an untouched card list.
    EXPECT_EQ(window->stNameCard->text(), "Cancelled");
    EXPECT_EQ(cardListBytes(), cards);
    EXPECT_TRUE(window->BitBtn4->isEnabled());
}

namespace {

// Counts the paints of a widget.
struct TPaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The bool converts to 0 or 1, so only Paint events add to the count.
        Paints += event->type() == QEvent::Paint;
        // Returning false passes every event on, so the label still paints as usual.
        return false;
    }
};

} // namespace

TEST_F(AddPrice, ALongListRepaintsTheWindowNowAndThenNotForEveryEntry) {
    std::vector<std::string> lines = PriceHeader;
    // Odd i gives Crag Wyrm (SV), a known card, and even i gives an unlisted name. The 20000
    // entries therefore split into 10000 updated and 10000 not found.
    for (int i = 0; i < 20000; ++i)
        lines.push_back(PriceEntryLine(
            i % 2 ? "Crag Wyrm (SV)" : "Unlisted Card " + std::to_string(i), "1.00"));
    WriteTextLines(dir.File("long.txt"), lines);
    choice = QString::fromStdString(dir.File("long.txt"));
    // Until the window is exposed no paints happen, and the count would show nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    TPaintCounter counter;
    // Only the status label's paints are counted; the run sets its text.
    window->stNameCard->installEventFilter(&counter);
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(window->plNum->text(), "Обновлено: 10000 карт");
    EXPECT_EQ(window->plNoNum->text(), "Не найдено в базе: 10000 карт");
    // A paint per 30 ms at most: far fewer than the entries, however slow the machine.
    EXPECT_LT(counter.Paints, 2000);
}
