// The price list download against a real web server on the loopback interface.
#include "maint/UPriceDownload.h"
#include "tests/maint/TestHttpServer.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;
using TMode = TTestHttpServer::TMode;

// The server answers with Body, and the test then reads everything from the result, the server and
// the signals. It checks the request line, the Accept, User-Agent and Connection headers, and that
// exactly one request arrived.
TEST(PriceDownload, FetchesTheListWithTheExpectedRequest) {
    TTestHttpServer server;
    server.Body = "card name  |  price\r\nCrag Wyrm (SV)    |   7.50 ,\r\n";
    TPriceDownload download;
    QStringList status;
    // StatusText is connected before Get, so every message sent while the download runs is
    // collected and can be searched for "HTTP 200 OK" afterwards.
    QObject::connect(&download, &TPriceDownload::StatusText,
                     [&](const QString& text) { status << text; });
    QSignalSpy received(&download, &TPriceDownload::Received);
    // Get hands back a finished TDownloadResult, so the server's counters and the signal spies are
    // complete as soon as it returns.
    const TDownloadResult result = download.Get(QUrl(server.Url()));
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Status, 200);
    EXPECT_EQ(result.Body, server.Body.toStdString());
    EXPECT_EQ(server.Requests, 1);
    EXPECT_TRUE(server.Request.startsWith("GET /pricelists/current-zandor HTTP/1."))
        << server.Request.toStdString();
    EXPECT_TRUE(server.Request.contains("\r\nAccept: text/html, */*\r\n"));
    EXPECT_TRUE(
        server.Request.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
    EXPECT_TRUE(server.Request.contains("\r\nConnection: close\r\n"));
    ASSERT_FALSE(received.isEmpty());
    // The first argument of Received is the number of bytes held so far, so the last signal must
    // equal the whole body length.
    EXPECT_EQ(received.last().at(0).toLongLong(), server.Body.size());
    EXPECT_TRUE(status.contains("HTTP 200 OK")) << status.join('|').toStdString();
    EXPECT_FALSE(download.Running());
}

TEST(PriceDownload, ABodyInPiecesArrivesWhole) {
    TTestHttpServer server;
    // In Pieces mode the body comes in several parts. The 200 entry lines make it long enough to
    // give at least three Received signals.
    server.Mode = TMode::Pieces;
    for (int i = 0; i < 200; ++i)
        server.Body += "Entry number " + QByteArray::number(i) + " |   1.00 , 0.50 , 2.00\r\n";
    TPriceDownload download;
    QSignalSpy received(&download, &TPriceDownload::Received);
    const TDownloadResult result = download.Get(QUrl(server.Url()));
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Body, server.Body.toStdString());
    // The count grows as the pieces come.
    ASSERT_GE(received.size(), 3);
    qint64 last = 0;
    // Each count must be strictly larger than the one before and end at the body size, so no
    // signal repeats or goes back.
    for (const QList<QVariant>& signal : received) {
        EXPECT_GT(signal.at(0).toLongLong(), last);
        last = signal.at(0).toLongLong();
    }
    EXPECT_EQ(last, server.Body.size());
}

TEST(PriceDownload, FailuresAreMessagesAndNoBody) {
    struct Case {
        const char* What;
        TMode Mode;
        int Status;
        QByteArray Body;
        int ExpectedStatus;
        const char* InError;
    };
    // Each case gives the server mode, status and body, the status the result must report, and a
    // fragment of the error. A 200 with an empty body is still a failure, and a connection closed
    // before any answer reports status 0.
    const std::vector<Case> cases{
        {"not found", TMode::Answer, 404, "no such list", 404, "404"},
        {"a server error", TMode::Answer, 500, "", 500, "500"},
        {"an empty list", TMode::Answer, 200, "", 200, "empty"},
        {"a connection closed early", TMode::CloseEarly, 200, "Crag Wyrm |  7.50 ,", 200,
         "broke off"},
        {"a connection closed before the answer", TMode::CloseAtOnce, 200, "", 0,
         "could not be downloaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TTestHttpServer server;
        server.Mode = c.Mode;
        server.Status = c.Status;
        // The reason phrase follows the status, so the server's status line reads "404 Not Found",
        // "500 Server Error" or "200 OK".
        server.Reason = c.Status == 404 ? "Not Found" : c.Status == 500 ? "Server Error" : "OK";
        server.Body = c.Body;
        TPriceDownload download;
        const TDownloadResult result = download.Get(QUrl(server.Url()));
        EXPECT_FALSE(result.Ok);
        EXPECT_FALSE(result.Cancelled);
        // Even when part of the body arrived before the connection closed, a failed result holds
        // no body.
        EXPECT_TRUE(result.Body.empty());
        EXPECT_EQ(result.Status, c.ExpectedStatus);
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.InError))) << result.Error.toStdString();
    }
}

TEST(PriceDownload, ARefusedConnection) {
    // The server in this scope is destroyed at the closing brace. The port that was just listening
    // is then closed, so the later connection is refused and reports status 0.
    quint16 port = 0;
    {
        TTestHttpServer closed;
        port = closed.Port();
    }
    TPriceDownload download;
    const TDownloadResult result = download.Get(
        QUrl(QStringLiteral("http://127.0.0.1:%1/pricelists/current-zandor").arg(port)));
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Status, 0);
    EXPECT_TRUE(result.Error.contains(QLatin1String("could not be downloaded")))
        << result.Error.toStdString();
}

TEST(PriceDownload, ATimeLimitAndACancelEndASilentServer) {
    TTestHttpServer server;
    server.Mode = TMode::Silent;
    TPriceDownload download;
    // A limit of 300 ms appears in the message in seconds, as "0.3 s".
    download.TimeoutMs = 300;
    TDownloadResult result = download.Get(QUrl(server.Url()));
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_TRUE(result.Error.contains(QLatin1String("did not answer within 0.3 s")))
        << result.Error.toStdString();
    EXPECT_EQ(server.Requests, 1);

    // A 30 s limit makes sure that the Cancel fired 100 ms in is what ends the second Get, not the
    // time limit.
    download.TimeoutMs = 30000;
    QTimer::singleShot(100, &download, &TPriceDownload::Cancel);
    result = download.Get(QUrl(server.Url()));
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_FALSE(download.Running());
}

TEST(PriceDownload, ABodyIsHeldToThePriceListLimitsAndMustArriveWhole) {
    struct TCase {
        const char* what;
        TMode mode;
        QByteArray body;
        const char* error; // a part of the message, or nullptr for a success
    };
    // An entry line with no CR LF is used for the NoLength cases. Without a content length, a body
    // whose last line lacks its end is reported as incomplete, while the same body ending in CR LF
    // is accepted.
    const QByteArray entry = "Crag Wyrm (SV)                |   7.50 ,   6.00 ,   9.38";
    const TCase cases[] = {
        {"a flood of line ends", TMode::Pieces, QByteArray(400, '\n'), "more than 100 lines"},
        {"a flood of CR LF", TMode::Answer, QByteArray("\r\n").repeated(101),
         "more than 100 lines"},
        {"a flood of bytes", TMode::Pieces, QByteArray(5000, 'x') + "\r\n", "more than 2000 bytes"},
        {"a body without a length whose last line is cut", TMode::NoLength, entry + "\r\n" + entry,
         "incomplete"},
        {"a whole body without a length", TMode::NoLength, entry + "\r\n" + entry + "\r\n",
         nullptr},
        {"exactly at the line limit", TMode::Answer, QByteArray("\r\n").repeated(100), nullptr},
    };
    for (const TCase& c : cases) {
        TTestHttpServer server;
        server.Mode = c.mode;
        server.Body = c.body;
        TPriceDownload download;
        // The limits are 2000 bytes and 100 lines. So 101 CR LF pairs or 400 bare line ends pass
        // the line limit, 100 pairs exactly are still accepted, and 5002 bytes pass the byte
        // limit.
        download.Limits = {2000, 100};
        // mostHeld keeps the largest Received count seen, so a failing case can show the download
        // never held more than 2000 bytes of a flood.
        qint64 mostHeld = 0;
        QObject::connect(&download, &TPriceDownload::Received,
                         [&](qint64 bytes) { mostHeld = std::max(mostHeld, bytes); });
        const TDownloadResult result = download.Get(QUrl(server.Url()));
        if (!c.error) {
            EXPECT_TRUE(result.Ok) << c.what << ": " << result.Error.toStdString();
            EXPECT_EQ(result.Body, c.body.toStdString()) << c.what;
            continue;
        }
        EXPECT_FALSE(result.Ok) << c.what;
        EXPECT_TRUE(result.Body.empty()) << c.what;
        EXPECT_TRUE(result.Error.contains(QString::fromLatin1(c.error)))
            << c.what << ": " << result.Error.toStdString();
        // Never more held than the limit allows.
        EXPECT_LE(mostHeld, 2000) << c.what;
    }
}

// A non-http scheme, a string that is no URL and an http URL without a host each fail with a
// message before any server is involved.
TEST(PriceDownload, OnlyHttpAddresses) {
    TPriceDownload download;
    for (const char* address : {"ftp://127.0.0.1/list", "not an address", "http://"}) {
        const TDownloadResult result = download.Get(QUrl(QString::fromLatin1(address)));
        EXPECT_FALSE(result.Ok) << address;
        EXPECT_FALSE(result.Error.isEmpty()) << address;
    }
}
