// The proxy print job: every card of a list drawn at the device's resolution and placed
// in a grid centred on the printable page, on a printer, into a PDF file written as its
// pages are made, or onto one page of a preview. The job asks its caller before each card
// whether to go on, and what to do when a card's picture cannot be read.
#pragma once

#include "core/UCardDatabase.h"
#include "render/UProxyLayout.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace zandor {

struct TProxyJobOptions {
    bool Base = false;     // UseOsn
    bool Art = true;       // UseTempPic
    bool Border = false;   // UseBord
    bool Gap = false;      // Use5MM
    bool CutMarks = false; // short lines outside the grid, along every card edge
    double BleedMm = 0;    // the border colour extended outwards, 0 to 3 mm
    // Faces are drawn on this many threads while the pages are written (1: all on the
    // calling thread). The pages are the same whatever the number.
    int Threads = 1;
};

// The threads a job draws its faces on: the machine's cores, at least 1 and at most 4.
int ProxyJobThreads();

// The options of the proxy window and the options dialog as the job takes them.
TProxyJobOptions ProxyJobOptions(const TProgramOptions& options);

struct TProxyJobHooks {
    // Called before each card with the number of cards done; false cancels the job.
    std::function<bool(int done, int total)> Progress;
    // A card's frame or art could not be read (problem names the card and the file): true
    // goes on with the card drawn without that picture, false cancels the job. Without a
    // hook the job goes on.
    std::function<bool(const std::string& problem)> PictureFailed;
};

enum class TProxyJobOutcome { Completed, Cancelled, Failed };

struct TProxyJobResult {
    TProxyJobOutcome Outcome = TProxyJobOutcome::Completed;
    int Pages = 0;
    int Cards = 0;
    std::string Error;                 // why the job failed
    std::vector<std::string> Problems; // the pictures the cards went without
    std::vector<std::string> Missing;  // lines naming no card of the base, each once
    bool Completed() const { return Outcome == TProxyJobOutcome::Completed; }
};

// The paper of a PDF job by its name ("A4", "Letter", "Legal", any case).
bool ProxyPaperByName(const std::string& name, QPageSize::PageSizeId& paper);

// The card of a base line ("[E] - Name"); a split card's whole name ("Left/Right") gives
// its first half. A line naming no card gives the record the lookup returns for a miss.
TZandorCard ProxyCard(const TCardDatabase& db, std::string_view baseLine);

// One proxy of the list: its line and card, and for a split card the second half.
struct TProxyEntry {
    std::string Line;
    TZandorCard Card;
    std::optional<TZandorCard> Second;
};
struct TProxyList {
    std::vector<TProxyEntry> Entries;
    std::vector<std::string> Missing; // lines naming no card of the base, each once
};
// The proxies of base lines in order. A split card, named whole or by either half, is one
// proxy holding both halves; a line naming no card is left out and noted once.
TProxyList ResolveProxyList(const TCardDatabase& db, const std::vector<std::string>& baseLines);

// Draws one proxy at the metrics' card size: a card's face, or a split card's two halves
// each turned a quarter to the left and scaled into half of the card, the first half below.
QImage DrawProxyEntry(const TProxyEntry& entry, const TProxyMetrics& metrics,
                      const TProxyJobOptions& options, const TCardDatabase& db,
                      std::vector<std::string>* problems = nullptr);

// Draws the cards of baseLines on the painter's device, whose printable page is pageWidth
// x pageHeight pixels at dpiX x dpiY with the painter's origin at its top-left corner;
// newPage begins the next page and returns false when the device failed. Nothing is drawn
// past a cancel. With onlyPage at 0 or more, only that page is drawn and newPage is never
// called (the preview).
TProxyJobResult DrawProxyPages(const TCardDatabase& db, const std::vector<std::string>& baseLines,
                               QPainter& painter, int dpiX, int dpiY, int pageWidth, int pageHeight,
                               const TProxyJobOptions& options,
                               const std::function<bool()>& newPage, const TProxyJobHooks& hooks,
                               int onlyPage = -1);

// The same on a printer or PDF writer that the painter is already active on: its resolution
// and printable page, "Zandor Library - Proxy" being the job's title set by the caller.
TProxyJobResult PrintProxyPages(const TCardDatabase& db, const std::vector<std::string>& baseLines,
                                QPagedPaintDevice& device, QPainter& painter,
                                const TProxyJobOptions& options, const TProxyJobHooks& hooks);

// One page of the job as the paper of layout shows it at dpi: white paper, the cards in
// the printable area. pages, when given, receives the number of pages of the whole job.
QImage DrawProxyPreview(const TCardDatabase& db, const std::vector<std::string>& baseLines,
                        const QPageLayout& layout, int dpi, int page,
                        const TProxyJobOptions& options, int* pages = nullptr);

// The job title printers and PDF files carry.
inline constexpr const char* ProxyJobTitle = "Zandor Library - Proxy";

// Writes the cards as a PDF of whole pages of paper (upright or across) at dpi pixels per
// inch, margins 0, the grid in the middle of the paper. Each page goes to the file's
// temporary file as it is made, so the job's memory does not grow with its pages. The file
// appears only when the job completed: a failed or cancelled job leaves whatever was at
// path before untouched.
TProxyJobResult WriteProxyPdf(const TCardDatabase& db, const std::vector<std::string>& baseLines,
                              const std::string& path, int dpi, QPageSize::PageSizeId paper,
                              const TProxyJobOptions& options, const TProxyJobHooks& hooks = {},
                              QPageLayout::Orientation orientation = QPageLayout::Portrait);

} // namespace zandor
