/*
 * Fetches the price list with one blocking HTTP or HTTPS GET by running a local QEventLoop. The
 * loop ends when the reply finishes, the timer fires, Cancel aborts the reply or the body passes a
 * limit. m_loop marks a running download and m_reply the reply in flight, so Cancel and the
 * destructor can abort it. While the loop runs, the reply's signals become StatusText and
 * Received, and each chunk goes through take, which counts bytes and lines. After the loop, one
 * ordered chain of checks picks the single error reported or accepts the body.
 */
#include "maint/UPriceDownload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

namespace zandor {

// The manager is a child of this object and is deleted with it.
TPriceDownload::TPriceDownload(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

// m_reply is a QPointer, so it is null once the reply is deleted, and an already deleted reply is
// never aborted here.
TPriceDownload::~TPriceDownload() {
    Cancel();
}

// The flag is set before the abort, so when Get's loop ends on the aborted reply, it reports a
// cancel rather than a network error. Without a running download only the flag changes, and the
// next Get resets it.
void TPriceDownload::Cancel() {
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

TDownloadResult TPriceDownload::Get(const QUrl& url) {
    TDownloadResult result;
    // A second Get reached while this one's event loop runs finds m_loop set and returns this
    // error without touching the running request.
    if (m_loop) {
        result.Error = QStringLiteral("A download is already running.");
        return result;
    }
    // Only absolute http or https addresses with a host pass: an ftp address, or a bare host/path
    // with no scheme, is refused before any request.
    const bool secure = url.scheme() == QLatin1String("https");
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && !secure) ||
        url.host().isEmpty()) {
        result.Error = QStringLiteral("Not an HTTP address: %1").arg(url.toString());
        return result;
    }
    // Checking TLS support up front gives a message that names the http alternative instead of a
    // generic network error.
    if (secure && !QSslSocket::supportsSsl()) {
        result.Error = QStringLiteral("%1 needs TLS, which this system's Qt cannot offer: "
                                      "give the http address instead.")
                           .arg(url.toString());
        return result;
    }
    // Clears a cancel left from an earlier call, so it cannot end this download.
    m_cancelled = false;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", PriceAccept);
    request.setRawHeader("User-Agent", PriceUserAgent);
    // One request on its own connection, closed after the answer, as HTTP/1.0 has it.
    request.setRawHeader("Connection", "close");
    // Redirects are not followed, so a 3xx answer reaches the status check after the loop and is
    // reported as an error.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    emit StatusText(QStringLiteral("Connecting to %1").arg(url.authority()));

    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    // This bounds how much unread body Qt buffers, so the limits in take are checked while data
    // arrives instead of after it all sits in memory.
    reply->setReadBufferSize(1024);
    QByteArray body;
    bool timedOut = false;
    // The body's lines, counted as it arrives: a line end is LF, or CR not before LF.
    std::size_t lineEnds = 0;
    // lastWasCr carries over between chunks, so a CR ending one chunk and an LF starting the next
    // count once. For example, "a\r\nb\nc\r" counts 3.
    bool lastWasCr = false;
    QString tooLarge;
    QEventLoop loop;
    m_loop = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    // The timer is started once and never restarted, so it bounds the whole transfer: a slow but
    // steady body that runs past TimeoutMs is aborted too.
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // Between the request sent and the first answer a slow server shows nothing else.
    connect(reply, &QNetworkReply::requestSent, this,
            [this] { emit StatusText(QStringLiteral("Waiting for the answer...")); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        emit StatusText(QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed());
    });
    // The size is checked before appending, so body never holds more than MaxBytes. With MaxBytes
    // 10, a body of 8 bytes and a chunk of 4 give 12, and the download stops. Once a limit is
    // passed the body is dropped and later chunks are ignored.
    const auto take = [&](const QByteArray& part) {
        if (!tooLarge.isEmpty())
            return;
        for (const char c : part) {
            if (c == '\n' && !lastWasCr)
                ++lineEnds;
            else if (c == '\r')
                ++lineEnds;
            lastWasCr = c == '\r';
        }
        const qint64 size = body.size() + part.size();
        if (size > Limits.MaxBytes || lineEnds > Limits.MaxLines) {
            tooLarge = size > Limits.MaxBytes
                           ? QStringLiteral("more than %1 bytes").arg(Limits.MaxBytes)
                           : QStringLiteral("more than %1 lines").arg(Limits.MaxLines);
            body.clear();
            reply->abort();
            return;
        }
        body += part;
    };
    // Received reports the kept body's size, which is 0 after a limit was passed.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, &body, &take] {
        take(reply->readAll());
        emit Received(body.size());
    });
    // finished also comes after an abort, which is how the timer, Cancel and take end the loop.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(TimeoutMs);
    // When the reply has already finished, exec is skipped, since no finished signal would come to
    // end it.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    m_loop = nullptr;
    // Data still buffered when the loop ends goes through take as well, so the limits cover it. A
    // reply closed by an abort is skipped.
    if (reply->isOpen())
        take(reply->readAll());
    // Whether a Content-Length came decides below whether a body without a final line end counts
    // as cut off.
    const bool sized = reply->header(QNetworkRequest::ContentLengthHeader).isValid();

    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // The causes this object creates itself (limit, timeout, cancel) are tested first, since each
    // of them also shows as a network error from the abort. An error with status 0 means no answer
    // came, and a non-200 status is reported with its reason phrase before a broken 200 body.
    if (!tooLarge.isEmpty()) {
        result.Error = QStringLiteral("The price list from %1 holds %2, more than a price list "
                                      "may; the download was stopped and nothing was changed.")
                           .arg(url.toString(), tooLarge);
    } else if (timedOut) {
        result.Error = QStringLiteral("The price list server did not answer within %1 s.")
                           .arg(TimeoutMs / 1000.0);
    } else if (m_cancelled) {
        result.Cancelled = true;
        result.Error = QStringLiteral("The download was cancelled.");
    } else if (reply->error() != QNetworkReply::NoError && result.Status == 0) {
        result.Error = QStringLiteral("The price list could not be downloaded from %1: %2")
                           .arg(url.toString(), reply->errorString());
    } else if (result.Status != 200) {
        result.Error = QStringLiteral("The price list server answered %1 %2 for %3")
                           .arg(result.Status)
                           .arg(reason, url.toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        // The answer began but broke off: what came is not the whole list.
        result.Error =
            QStringLiteral("The price list download broke off: %1").arg(reply->errorString());
    } else if (body.isEmpty()) {
        result.Error = QStringLiteral("The price list server sent an empty price list.");
    } else if (!sized && !body.endsWith('\n') && !body.endsWith('\r')) {
        // Without a length only the last line can tell that the body came whole.
        result.Error = QStringLiteral("The price list download is incomplete: its last line "
                                      "is cut off; nothing was changed.");
    } else {
        // The body is kept as raw bytes, with no change of encoding.
        result.Ok = true;
        result.Body.assign(body.constData(), static_cast<std::size_t>(body.size()));
    }
    // The reply is deleted now rather than left to the manager, and m_reply is cleared first so a
    // later Cancel finds no reply.
    m_reply = nullptr;
    delete reply;
    return result;
}

} // namespace zandor
