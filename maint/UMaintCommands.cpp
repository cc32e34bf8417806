/*
 * Runs the command-line price and rulings maintenance. Each entry point returns 0 on success, or 1
 * after writing a "zandor:" message to err. The file-based commands read their file through
 * readFile and pass the lines to the price or rulings logic. The download command first works out
 * the server from its argument or the settings. It then fetches the list through TPriceDownload,
 * checks the closing total, saves a copy and applies it as a file would be. Output to out is only
 * a run's summary or the rulings check.
 */
#include "maint/UMaintCommands.h"

#include "core/UCodePage.h"
#include "core/USettings.h"
#include "maint/UPriceDownload.h"
#include "maint/UPriceList.h"
#include "maint/URulingsUpdate.h"

#include <QCoreApplication>
#include <memory>

namespace zandor {

namespace {

// Prints the count of changed card lines, then the count and names of unmatched entries, each name
// passed through Cp1252ToUtf8 before it is written.
void printRun(const TPriceRun& run, std::ostream& out) {
    out << "Обновлено: " << run.Updated << " карт\n";
    out << "Не найдено в базе: " << run.NotFound.size() << " карт\n";
    for (const std::string& name : run.NotFound)
        out << Cp1252ToUtf8(name) << "\n";
}

// The last step shared by both price commands: the run is stamped with today's date. A failed run
// prints nothing to out and returns 1, so the exit code shows whether the card list was written.
int applyAndPrint(TCardDatabase& db, const std::vector<std::string>& lines, std::ostream& out,
                  std::ostream& err) {
    const TPriceRun run = ApplyPrices(db, lines, CurrentDate());
    if (!run.Ok) {
        err << "zandor: the card list was not changed: " << run.Error << "\n";
        return 1;
    }
    printRun(run, out);
    return 0;
}

// Returns the file's lines, or an empty optional once the reason for the failure is on err, so
// callers just return 1.
std::optional<std::vector<std::string>> readFile(const std::string& file, std::ostream& err) {
    std::string reason;
    auto lines = ReadTextLines(file, &reason);
    if (!lines)
        err << "zandor: " << CannotReadMessage(file, reason) << "\n";
    return lines;
}

// Any value outside Green and Yellow, None included, falls through to "none".
const char* indicatorText(TRulingsIndicator indicator) {
    switch (indicator) {
    case TRulingsIndicator::Green:
        return "green";
    case TRulingsIndicator::Yellow:
        return "yellow";
    case TRulingsIndicator::None:
        break;
    }
    return "none";
}

} // namespace

int RunPricesUpdateCommand(TCardDatabase& db, const std::string& file, std::ostream& out,
                           std::ostream& err) {
    const auto lines = readFile(file, err);
    if (!lines)
        return 1;
    return applyAndPrint(db, *lines, out, err);
}

int RunPricesDownloadCommand(TCardDatabase& db, const std::string& url, std::ostream& out,
                             std::ostream& err) {
    // An empty --url falls back to the host stored in the settings. PriceListUrl leaves an empty
    // host empty, which is the case reported just below.
    const std::string host =
        url.empty() ? db.Settings.ReadString(ini::Update, PriceHostKey, "") : url;
    const std::string address = PriceListUrl(host);
    if (address.empty()) {
        err << "zandor: no price list server is set: give --url or set " << PriceHostKey
            << " in section [" << ini::Update << "] of " << db.Settings.FileName() << "\n";
        return 1;
    }
    // The download runs Qt's event loop, which needs the application object.
    std::unique_ptr<QCoreApplication> app;
    // An application object is made only when none exists, and the local one is destroyed when app
    // leaves scope. argc and argv are static because QCoreApplication needs them valid for its
    // whole lifetime.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "zandor";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    TDownloadResult result;
    {
        // The inner block destroys the downloader, and its network manager, while app still
        // exists.
        TPriceDownload download;
        result = download.Get(QUrl(QString::fromStdString(address)));
    }
    if (!result.Ok) {
        err << "zandor: " << result.Error.toStdString() << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    // The body is split like a file read. A list whose closing total does not match its entries is
    // neither saved nor applied.
    SplitLines(result.Body, lines);
    if (const std::string incomplete = IncompletePriceList(lines); !incomplete.empty()) {
        err << "zandor: " << incomplete << "\n";
        return 1;
    }
    // The copy is saved before the prices are applied, and a failed save ends the command with the
    // card list untouched.
    if (const TWriteResult saved = SaveDownloadedPrices(db, lines); !saved.Ok) {
        err << "zandor: the price list could not be saved: " << saved.Error << "\n";
        return 1;
    }
    return applyAndPrint(db, lines, out, err);
}

int RunRulingsCheckCommand(TCardDatabase& db, const std::string& file, std::ostream& out,
                           std::ostream& err) {
    const auto lines = readFile(file, err);
    if (!lines)
        return 1;
    // Compares the file's dates with the date taken from the current rulings text. It changes
    // nothing and returns 0 whenever the file could be read.
    const TRulingsCheck check = CheckRulingsChanges(*lines, RulingsSummaryDate(db.RuleLines));
    out << "Current updated: " << Cp1252ToUtf8(check.LastUpdated) << "\n";
    out << "Add updated: " << Cp1252ToUtf8(check.AddUpdated) << "\n";
    out << "Indicator: " << indicatorText(check.Indicator) << "\n";
    return 0;
}

// The out stream is unnamed because a successful update prints nothing.
int RunRulingsUpdateCommand(TCardDatabase& db, const std::string& file, std::ostream&,
                            std::ostream& err) {
    const auto lines = readFile(file, err);
    if (!lines)
        return 1;
    const TRulingsCheck check = CheckRulingsChanges(*lines, RulingsSummaryDate(db.RuleLines));
    // A write failure comes back through Error and a file that is not accepted through Done being
    // false; both give exit code 1.
    const TRulingsUpdateResult result = UpdateRulings(db, *lines, check);
    if (!result.Error.empty()) {
        err << "zandor: the rulings were not changed: " << result.Error << "\n";
        return 1;
    }
    if (!result.Done) {
        err << "zandor: \"" << file
            << "\" is no changes-only rulings summary (its \"Card Rulings Summary (CHANGES "
               "ONLY)\" or \"since the\" line is missing, or it is empty); nothing was "
               "changed. Give the changes-only file as published, with its header\n";
        return 1;
    }
    return 0;
}

} // namespace zandor
