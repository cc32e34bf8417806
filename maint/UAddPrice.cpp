/*
 * Updates card prices from a price-list file or from a list downloaded from a configured server.
 * Both buttons end in applyPrices, which runs ApplyPrices on the shared database and shows the
 * counts, the names that could not be placed and the new date. A download is first checked for
 * completeness and saved before it is applied. setBusy locks the other buttons while the
 * download's Get runs, and reject turns a close during that time into a cancel. After a successful
 * file run, the folder the list came from is kept in the settings; after a download, a changed
 * server address is kept.
 */
#include "maint/UAddPrice.h"

#include "maint/UReloadOffer.h"

#include "core/UApplication.h"
#include "core/USettings.h"
#include "maint/UPriceDownload.h"
#include "widgets/UMessages.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

namespace zandor {

namespace {

// Shared by the constructor's zero counts and each run's counts, so both read the same.
QString updatedText(std::size_t n) {
    return QStringLiteral("Обновлено: %1 карт").arg(n);
}
QString notFoundText(std::size_t n) {
    return QStringLiteral("Не найдено в базе: %1 карт").arg(n);
}

// The folder a price list was last read from, kept beside the server address.
constexpr std::string_view PriceFolderKey = "PriceFolder";

// The window repaints at most this often while a price list runs.
constexpr qint64 RepaintPauseMs = 30;

// A centred, bold, sunken panel used as a header for the two counts.
QLabel* titleBar(const QString& text, QWidget* parent, const char* name) {
    auto* bar = new QLabel(text, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->setAlignment(Qt::AlignCenter);
    QFont bold = bar->font();
    bold.setBold(true);
    bar->setFont(bold);
    return bar;
}

} // namespace

// The download is parented to the dialog, so it is destroyed with it.
TfmAddPrice::TfmAddPrice(TCardDatabase& db, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_db(db), m_download(new TPriceDownload(this)) {
    setObjectName(QStringLiteral("fmAddPrice"));
    setWindowTitle(QStringLiteral("Обновление прайс листа"));
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPixelSize(11);
    setFont(smallFont);
    // One row taller than the window once was: the server address has a field of its own.
    constexpr int row = 26;
    // All widgets below the server field are shifted down by row, which gives a window of 438 by
    // 227.
    setFixedSize(438, 201 + row);

    plNum = titleBar(updatedText(0), this, "plNum");
    plNum->setGeometry(0, 0, 438, 22);
    stNameCard = new QLabel(this);
    stNameCard->setObjectName(QStringLiteral("stNameCard"));
    stNameCard->setGeometry(8, 26, 422, 18);
    lbDataCaption = new QLabel(QStringLiteral("Последнее обновление от:"), this);
    lbDataCaption->setGeometry(8, 48, 160, 18);
    // Shows the date of the last price update, taken from the base when the window is built;
    // applyPrices replaces it after each successful run.
    lbData = new QLabel(ToDisplay(LastPriceDate(db)), this);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->setGeometry(170, 48, 120, 18);
    lbHost = new QLabel(QStringLiteral("Сервер прайс листа:"), this);
    lbHost->setGeometry(8, 72, 160, 20);
    edPriceHost =
        new QLineEdit(ToDisplay(db.Settings.ReadString(ini::Update, PriceHostKey, "")), this);
    edPriceHost->setObjectName(QStringLiteral("edPriceHost"));
    edPriceHost->setPlaceholderText(QStringLiteral("http://prices.example.org:8080"));
    edPriceHost->setToolTip(
        QStringLiteral("The address of the price-list server that \"Обновить через "
                       "интернет\" asks"));
    edPriceHost->setGeometry(170, 71, 260, 22);
    lbHost->setBuddy(edPriceHost);
    BitBtn3 = new QPushButton(QStringLiteral("Добавить"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(8, 72 + row, 110, 25);
    BitBtn4 = new QPushButton(QStringLiteral("Обновить через интернет"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setGeometry(124, 72 + row, 200, 25);
    bbCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbCancel->setGeometry(330, 72 + row, 100, 25);
    // Enabled only while a download runs; see setBusy.
    bbCancel->setEnabled(false);
    plNoNum = titleBar(notFoundText(0), this, "plNoNum");
    plNoNum->setGeometry(0, 104 + row, 438, 22);
    mmNotF = new QPlainTextEdit(this);
    mmNotF->setObjectName(QStringLiteral("mmNotF"));
    mmNotF->setReadOnly(true);
    mmNotF->setGeometry(8, 130 + row, 340, 64);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(356, 169 + row, 75, 25);

    // The default chooser asks FileFolder at each call, so it follows the folder kept by the last
    // successful file run.
    ChooseFile = [this](QWidget* parentWidget) {
        return QFileDialog::getOpenFileName(parentWidget, QStringLiteral("Price"), FileFolder(),
                                            QStringLiteral("Price (*.txt)"));
    };

    connect(BitBtn3, &QPushButton::clicked, this, &TfmAddPrice::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfmAddPrice::BitBtn4Click);
    // Cancel goes straight to the download object, not through the dialog.
    connect(bbCancel, &QPushButton::clicked, m_download, &TPriceDownload::Cancel);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_download, &TPriceDownload::StatusText, this, &TfmAddPrice::HTTPPriceStatus);
    connect(m_download, &TPriceDownload::Received, this, &TfmAddPrice::HTTPPriceWork);
}

TfmAddPrice::~TfmAddPrice() = default;

// Escape and the close button both arrive here. While Get runs, they cancel the download, and Get
// then returns to BitBtn4Click, which clears the busy state.
void TfmAddPrice::reject() {
    // Closing while the list downloads ends the download first.
    if (m_busy) {
        m_download->Cancel();
        return;
    }
    QDialog::reject();
}

// Keeps any other run from starting while a download is in progress.
void TfmAddPrice::setBusy(bool busy) {
    m_busy = busy;
    BitBtn3->setEnabled(!busy);
    BitBtn4->setEnabled(!busy);
    BitBtn2->setEnabled(!busy);
    bbCancel->setEnabled(busy);
}

void TfmAddPrice::HTTPPriceStatus(const QString& text) {
    stNameCard->setText(text);
}

void TfmAddPrice::HTTPPriceWork(qint64 bytes) {
    stNameCard->setText(QStringLiteral("Receiving: %1").arg(bytes));
}

QString TfmAddPrice::FileFolder() const {
    const std::string last = m_db.Settings.ReadString(ini::Update, PriceFolderKey, "");
    std::error_code error;
    // A kept folder that no longer exists falls back to the import folder. The error_code overload
    // keeps a bad path from throwing.
    if (!last.empty() && std::filesystem::is_directory(last, error))
        return QString::fromStdString(last);
    // DataDir is joined to "import" directly, with no separator added here.
    return QString::fromStdString(m_db.DataDir + "import");
}

void TfmAddPrice::BitBtn3Click() {
    const QString file = ChooseFile ? ChooseFile(this) : QString();
    if (file.isEmpty())
        return;
    const std::string path = file.toStdString();
    std::string reason;
    auto lines = ReadTextLines(path, &reason);
    if (!lines) {
        ShowError(this,
                  QStringLiteral("Cannot read the price list \"%1\": %2. Choose another file, or "
                                 "check that this one can be read.")
                      .arg(file, QString::fromStdString(reason)));
        return;
    }
    // The new list replaces PriceLines before it is applied, so it stays there even when the run
    // fails.
    PriceLines = std::move(*lines);
    // The folder is remembered only after a successful run, and is written only when it differs
    // from the stored one.
    if (!applyPrices())
        return;
    // The next dialog opens where this list was found; a settings file that cannot be
    // written only costs that comfort.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && folder != m_db.Settings.ReadString(ini::Update, PriceFolderKey, ""))
        m_db.Settings.WriteString(ini::Update, PriceFolderKey, folder);
}

void TfmAddPrice::BitBtn4Click() {
    std::string host;
    // Spaces around the address are dropped. Text FromDisplay cannot convert is refused before any
    // request is made.
    if (!FromDisplay(edPriceHost->text().trimmed(), host)) {
        ShowError(this, QStringLiteral("The server address holds letters an address cannot "
                                       "have. Write it in Latin letters, for example "
                                       "http://prices.example.org:8080."));
        edPriceHost->setFocus();
        return;
    }
    // An empty result means there is no usable address to ask.
    const std::string url = PriceListUrl(host);
    if (url.empty()) {
        ShowError(this, QStringLiteral("No price list server is set. Write its address, for "
                                       "example http://prices.example.org:8080, in the field "
                                       "\"%1\" and press \"%2\" again.")
                            .arg(lbHost->text().chopped(1), BitBtn4->text()));
        edPriceHost->setFocus();
        return;
    }
    // The address is written only when it changed. A failed write is reported, but the download
    // still uses the address.
    if (host != m_db.Settings.ReadString(ini::Update, PriceHostKey, "")) {
        if (const TWriteResult kept = m_db.Settings.WriteString(ini::Update, PriceHostKey, host);
            !kept.Ok)
            ShowError(this, QStringLiteral("The server address is used now but could not be "
                                           "kept for the next time: %1. Check that the settings "
                                           "file can be written.")
                                .arg(QString::fromStdString(kept.Error)));
    }
    // Clears the previous run's counts and names before the download begins.
    clearRun();
    setBusy(true);
    // Get returns only when the download ends, fails or is cancelled, and the buttons stay locked
    // until then.
    const TDownloadResult result = m_download->Get(QUrl(QString::fromStdString(url)));
    setBusy(false);
    if (!result.Ok) {
        // A cancel was asked for by the user, so it is shown in the status line and not as an
        // error.
        if (result.Cancelled) {
            stNameCard->setText(QStringLiteral("Cancelled"));
            return;
        }
        stNameCard->clear();
        QString failed = result.Error;
        // Makes sure the error ends with a period, so the advice can follow as its own sentence:
        // "Timed out" becomes "Timed out. Check the address…".
        if (!failed.endsWith(QLatin1Char('.')))
            failed += QLatin1Char('.');
        ShowError(this,
                  failed + QStringLiteral(" Check the address in the field \"%1\" and try again, "
                                          "or add a price list from a file with \"%2\".")
                               .arg(lbHost->text().chopped(1), BitBtn3->text()));
        return;
    }
    std::vector<std::string> lines;
    SplitLines(result.Body, lines);
    // A list that IncompletePriceList rejects is neither saved nor applied, and the message it
    // returns is shown as it is.
    if (const std::string incomplete = IncompletePriceList(lines); !incomplete.empty()) {
        stNameCard->clear();
        ShowError(this, QString::fromStdString(incomplete));
        return;
    }
    // The download is saved before any price changes; if saving fails, the base stays as it was.
    if (const TWriteResult saved = SaveDownloadedPrices(m_db, lines); !saved.Ok) {
        ShowError(this, QStringLiteral("The downloaded price list could not be saved, so the "
                                       "prices were not changed: %1. Check that the program's "
                                       "folder or the data folder can be written.")
                            .arg(QString::fromStdString(saved.Error)));
        return;
    }
    PriceLines = std::move(lines);
    // applyPrices reports its own failure, so its result is not needed here.
    applyPrices();
}

void TfmAddPrice::showCounts(std::size_t updated, std::size_t notFound) {
    plNum->setText(updatedText(updated));
    plNoNum->setText(notFoundText(notFound));
}

void TfmAddPrice::clearRun() {
    // What the window shows belongs to one run: the counts and names of an earlier run
    // would read as this one's.
    showCounts(0, 0);
    mmNotF->clear();
    stNameCard->clear();
}

// Each run starts from empty counts. If the run fails, the window is cleared again, so
// half-finished progress is never left on screen.
bool TfmAddPrice::applyPrices() {
    clearRun();
    m_sinceRepaint.start();
    TPriceProgress progress;
    // Progress is shown at most once every 30 ms. Entries at 5 and 20 ms are skipped, an entry at
    // 35 ms is shown, and the timer then restarts from that point. repaint paints at once, which
    // is needed because ApplyPrices holds the thread until it ends.
    progress.Entry = [&](const std::string& name, std::size_t updated, std::size_t notFound) {
        if (m_sinceRepaint.elapsed() < RepaintPauseMs)
            return;
        stNameCard->setText(ToDisplay(name));
        showCounts(updated, notFound);
        repaint();
        m_sinceRepaint.restart();
    };
    TPriceRun run = ApplyPrices(m_db, PriceLines, Today(), progress);
    // When the failure came from the base changing on disk and OfferReload returns true, the same
    // list is applied once more.
    if (!run.Ok && run.ChangedOnDisk && OfferReload(this, m_db, run.Error))
        run = ApplyPrices(m_db, PriceLines, Today(), progress);
    if (!run.Ok) {
        clearRun();
        ShowError(this, QStringLiteral("The card list was not changed: %1")
                            .arg(QString::fromStdString(run.Error)));
        return false;
    }
    for (const std::string& name : run.NotFound)
        mmNotF->appendPlainText(ToDisplay(name));
    showCounts(run.Updated, run.NotFound.size());
    lbData->setText(ToDisplay(run.Date));
    stNameCard->setText(QStringLiteral("Completed"));
    // Stays true for the life of the window once any run succeeds.
    m_changed = true;
    return true;
}

} // namespace zandor
