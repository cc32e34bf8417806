/*
 * Turns base lines into proxy pages: each distinct line is resolved once into a card entry, the
 * entries are placed by the grid arithmetic, and DrawProxyPages paints them page by page with
 * bleed and cut marks. PrintProxyPages, DrawProxyPreview and WriteProxyPdf only supply a device's
 * resolution, printable size and way of starting a page. Faces come from TFaceSource, whose
 * workers share a mutex-guarded slot vector with the page loop; the loop takes faces strictly in
 * order, which bounds how far the workers draw ahead. WriteProxyPdf streams the PDF through
 * TStreamDevice into a file stream and commits it only when the job completed.
 */
#include "render/UProxyJob.h"

#include "core/UCodePage.h"
#include "core/UTextFile.h"
#include "deck/UBaseList.h"
#include "render/UProxyFace.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

namespace zandor {

namespace {

std::string lowered(std::string text) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string displayLine(std::string_view baseLine) {
    return Cp1252ToUtf8(baseLine);
}

// Short lines outside the grid of a page's cards, continuing every card edge: above and
// below the grid for the left and right edges, left and right of it for the top and bottom
// edges. They begin a millimetre away from the outermost bleed and run 4 mm.
void drawCutMarks(QPainter& painter, const std::vector<QRect>& cards, const TProxyMetrics& m,
                  int dpiX, int dpiY) {
    // An empty page draws no marks; without this the union below would stay a null rectangle.
    if (cards.empty())
        return;
    // Sets merge shared edges: at 300 dpi without gap or bleed, cards at x 0 and 744 give the
    // edges {0, 744, 1488}, three marks rather than four.
    std::set<int> xs;
    std::set<int> ys;
    QRect grid;
    for (const QRect& card : cards) {
        xs.insert(card.left());
        xs.insert(card.left() + card.width());
        ys.insert(card.top());
        ys.insert(card.top() + card.height());
        // Uniting with the initially null rectangle yields the first card's bleed box, so the grid
        // grows from there.
        grid |= card.adjusted(-m.BleedX, -m.BleedY, m.BleedX, m.BleedY);
    }
    // At 300 dpi these come to 11, 47 and 2 pixels; the floors keep marks visible at low
    // resolutions, e.g. 0.2 mm at 72 dpi is 0 and becomes 1.
    const int awayX = std::max(1, MmToPixels(1, dpiX));
    const int awayY = std::max(1, MmToPixels(1, dpiY));
    const int lengthX = std::max(2, MmToPixels(4, dpiX));
    const int lengthY = std::max(2, MmToPixels(4, dpiY));
    const int thickX = std::max(1, MmToPixels(0.2, dpiX));
    const int thickY = std::max(1, MmToPixels(0.2, dpiY));
    // left plus width is the exclusive edge; QRect::right() would be one pixel short.
    const int gridRight = grid.left() + grid.width();
    const int gridBottom = grid.top() + grid.height();
    // save and restore leave the caller's pen and brush as they were.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const int x : xs) {
        // The line straddles the cut, a pixel of it on each side where it is thick.
        const int left = x - thickX / 2;
        painter.drawRect(QRect(left, grid.top() - awayY - lengthY, thickX, lengthY));
        painter.drawRect(QRect(left, gridBottom + awayY, thickX, lengthY));
    }
    for (const int y : ys) {
        const int top = y - thickY / 2;
        painter.drawRect(QRect(grid.left() - awayX - lengthX, top, lengthX, thickY));
        painter.drawRect(QRect(gridRight + awayX, top, lengthX, thickY));
    }
    painter.restore();
}

// A face with what it went without.
struct TDrawnFace {
    QImage Face;
    std::vector<std::string> Problems;
};

// Gives the faces of a job in order. On one thread each face is drawn when it is asked
// for; with more, workers draw ahead of the pages, a few faces at most, so that memory
// stays that of a handful of faces however long the list.
class TFaceSource {
public:
    // Each entry gets one slot. The window is twice the thread count, at least 2: with 4 threads
    // up to 8 faces past the last one taken may be drawn.
    TFaceSource(std::vector<const TProxyEntry*> entries,
                std::function<TDrawnFace(const TProxyEntry&)> draw, int threads)
        : m_entries(std::move(entries)), m_draw(std::move(draw)), m_slots(m_entries.size()),
          m_ahead(static_cast<std::size_t>(std::max(2, 2 * threads))) {
        // With one thread or one entry no worker starts, and Take draws on the calling thread.
        if (threads <= 1 || m_entries.size() < 2)
            return;
        // Never more workers than entries.
        const int workers = std::min<int>(threads, static_cast<int>(m_entries.size()));
        for (int i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    // Stopping under the lock wakes every waiting worker; a worker already drawing finishes that
    // face and then exits. An early return from the page loop relies on this so that the joins
    // end.
    ~TFaceSource() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_workers)
            t.join();
    }
    TFaceSource(const TFaceSource&) = delete;
    TFaceSource& operator=(const TFaceSource&) = delete;

    // Indices must be taken once each and in increasing order: waiting on a slot beyond the window
    // would never end. Resetting the slot frees the face, and advancing m_taken opens room for the
    // workers.
    TDrawnFace Take(std::size_t i) {
        if (m_workers.empty())
            return m_draw(*m_entries[i]);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_slots[i].has_value(); });
        TDrawnFace face = std::move(*m_slots[i]);
        m_slots[i].reset();
        m_taken = i + 1;
        lock.unlock();
        m_changed.notify_all();
        return face;
    }

private:
    // An index is claimed under the lock, but drawing happens outside it so workers draw in
    // parallel; m_draw is therefore called from several threads at once.
    void work() {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] {
                    // Example: with a window of 8 and 3 faces taken, indices up to 10 may be
                    // claimed.
                    return m_stop || m_next >= m_entries.size() || m_next < m_taken + m_ahead;
                });
                if (m_stop || m_next >= m_entries.size())
                    return;
                i = m_next++;
            }
            TDrawnFace face = m_draw(*m_entries[i]);
            {
                std::lock_guard lock(m_mutex);
                m_slots[i] = std::move(face);
            }
            m_changed.notify_all();
        }
    }

    std::vector<const TProxyEntry*> m_entries;
    std::function<TDrawnFace(const TProxyEntry&)> m_draw;
    std::vector<std::optional<TDrawnFace>> m_slots;
    std::size_t m_ahead;
    std::size_t m_next = 0;
    std::size_t m_taken = 0;
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_workers;
};

// A QIODevice over a file stream, for the PDF writer to write its pages through.
class TStreamDevice final : public QIODevice {
public:
    explicit TStreamDevice(TFileStream& stream) : m_stream(stream) {}
    // The device cannot seek, only append.
    bool isSequential() const override { return true; }
    bool Failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Once a write has failed, every later write fails too, so a partly written file is never
    // passed off as whole.
    qint64 writeData(const char* data, qint64 size) override {
        if (m_failed || !m_stream.Write(std::string_view(data, static_cast<std::size_t>(size)))) {
            m_failed = true;
            return -1;
        }
        return size;
    }

private:
    TFileStream& m_stream;
    bool m_failed = false;
};

} // namespace

int ProxyJobThreads() {
    // hardware_concurrency may report 0 when unknown; the clamp makes that 1, and 16 cores give 4.
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u));
}

TProxyJobOptions ProxyJobOptions(const TProgramOptions& options) {
    // Threads keeps its default of 1.
    TProxyJobOptions o;
    o.Base = options.UseOsn;
    o.Art = options.UseTempPic;
    o.Border = options.UseBord;
    o.Gap = options.Use5MM;
    o.CutMarks = options.UseCutMarks;
    o.BleedMm = options.Bleed;
    return o;
}

bool ProxyPaperByName(const std::string& name, QPageSize::PageSizeId& paper) {
    // An unknown name returns false and leaves paper unchanged.
    const std::string lower = lowered(name);
    if (lower == "a4")
        paper = QPageSize::A4;
    else if (lower == "letter")
        paper = QPageSize::Letter;
    else if (lower == "legal")
        paper = QPageSize::Legal;
    else
        return false;
    return true;
}

TZandorCard ProxyCard(const TCardDatabase& db, std::string_view baseLine) {
    const TBaseLineParts parts = SplitBaseLine(baseLine);
    // The fallback below runs only on a miss for a name with '/' and no '(': "Left/Right" is
    // retried as SplitHalfName(..., 1).
    TZandorCard card = FindCard(db, parts.Name, parts.Edition);
    // A deck names a split card by its whole name; its proxy shows the first half, which
    // carries the card's cost and text first.
    if (IsNotFound(card) && parts.Name.find('/') != std::string::npos &&
        parts.Name.find('(') == std::string::npos)
        card = FindCard(db, SplitHalfName(parts.Name, 1), parts.Edition);
    return card;
}

TProxyList ResolveProxyList(const TCardDatabase& db, const std::vector<std::string>& baseLines) {
    TProxyList list;
    list.Entries.reserve(baseLines.size());
    // A list repeats its cards: each line is looked up once.
    std::unordered_map<std::string, std::optional<TProxyEntry>> seen;
    for (const std::string& line : baseLines) {
        auto found = seen.find(line);
        if (found == seen.end()) {
            std::optional<TProxyEntry> entry;
            TZandorCard card = ProxyCard(db, line);
            if (IsNotFound(card)) {
                list.Missing.push_back(line);
            } else {
                entry = TProxyEntry{line, card, std::nullopt};
                const std::string& name = card.Name;
                // When the card found has both '/' and '(' in its name, both halves are looked up
                // in its edition; if either half is missing the entry stays a single card.
                if (name.find('/') != std::string::npos && name.find('(') != std::string::npos) {
                    // Either half names the card: the proxy holds both, the first half first.
                    const TZandorCard first =
                        FindCard(db, SplitHalfName(name, 1), card.Edition.str());
                    const TZandorCard second =
                        FindCard(db, SplitHalfName(name, 2), card.Edition.str());
                    if (!IsNotFound(first) && !IsNotFound(second)) {
                        entry->Card = first;
                        entry->Second = second;
                    }
                }
            }
            found = seen.emplace(line, std::move(entry)).first;
        }
        if (found->second)
            list.Entries.push_back(*found->second);
    }
    return list;
}

QImage DrawProxyEntry(const TProxyEntry& entry, const TProxyMetrics& metrics,
                      const TProxyJobOptions& options, const TCardDatabase& db,
                      std::vector<std::string>* problems) {
    const TProxySources sources{db.PicDir, db.DataDir};
    // The face starts white at card size, so a face drawn without its pictures still fills its
    // place.
    QImage face(metrics.CardWidth, metrics.CardHeight, QImage::Format_RGB888);
    face.fill(Qt::white);
    // note prefixes each frame or art error with the line; without a problems vector errors are
    // dropped.
    const auto note = [&](const TProxyFaceResult& drawn) {
        if (!problems)
            return;
        for (const std::string* problem : {&drawn.FrameError, &drawn.ArtError})
            if (!problem->empty())
                problems->push_back(displayLine(entry.Line) + ": " + *problem);
    };
    if (!entry.Second) {
        note(DrawProxyFace(entry.Card, face, options.Base, options.Art, options.Border, sources));
        return face;
    }
    // Each half is drawn upright at half the card's height by its width, then turned a
    // quarter to the left: reading it, the player turns the card a quarter to the right and
    // finds the first half on the left.
    const int halfHeight = metrics.CardHeight / 2;
    QPainter painter(&face);
    // The second half is drawn first, into the top half; the first half goes to the bottom.
    const TZandorCard* halves[] = {&*entry.Second, &entry.Card};
    for (int i = 0; i < 2; ++i) {
        QImage half(halfHeight, metrics.CardWidth, QImage::Format_RGB888);
        half.fill(Qt::white);
        note(DrawProxyFace(*halves[i], half, options.Base, options.Art, options.Border, sources));
        // A quarter turn is exact: every pixel lands on one pixel.
        const int top = i == 0 ? 0 : metrics.CardHeight - halfHeight;
        painter.save();
        // With the origin moved to the bottom of the band and turned, the half's width runs
        // upwards. At 300 dpi the card is 1039 px high: halves of 519 start at 0 and 520, leaving
        // row 519 white.
        painter.translate(0, top + halfHeight);
        painter.rotate(-90);
        painter.drawImage(0, 0, half);
        painter.restore();
    }
    return face;
}

TProxyJobResult DrawProxyPages(const TCardDatabase& db, const std::vector<std::string>& baseLines,
                               QPainter& painter, int dpiX, int dpiY, int pageWidth, int pageHeight,
                               const TProxyJobOptions& options,
                               const std::function<bool()>& newPage, const TProxyJobHooks& hooks,
                               int onlyPage) {
    TProxyJobResult result;
    const TProxyMetrics metrics = ProxyMetrics(dpiX, dpiY, options.Gap, options.BleedMm);
    // Cards under 2 px or an empty page leave nothing to lay out.
    if (metrics.CardWidth < 2 || metrics.CardHeight < 2 || pageWidth <= 0 || pageHeight <= 0) {
        result.Outcome = TProxyJobOutcome::Failed;
        result.Error = "The printer reports no usable page or resolution";
        return result;
    }
    const TProxyList list = ResolveProxyList(db, baseLines);
    result.Missing = list.Missing;
    const int total = static_cast<int>(list.Entries.size());
    // All entries are placed even for a single page, so the page count and positions match the
    // whole job.
    const auto placements = LayoutProxies(total, metrics, pageWidth, pageHeight);
    result.Pages = ProxyPageCount(placements);
    // The faces to draw, in the order the pages take them.
    std::vector<const TProxyEntry*> wanted;
    std::vector<int> wantedIndex;
    for (int i = 0; i < total; ++i)
        if (onlyPage < 0 || placements[static_cast<std::size_t>(i)].Page == onlyPage) {
            wanted.push_back(&list.Entries[static_cast<std::size_t>(i)]);
            wantedIndex.push_back(i);
        }
    // Declared after the list and wanted, faces is destroyed first on every return, so its workers
    // are joined before the entries they point to go away.
    TFaceSource faces(
        wanted,
        [&](const TProxyEntry& entry) {
            TDrawnFace drawn;
            drawn.Face = DrawProxyEntry(entry, metrics, options, db, &drawn.Problems);
            return drawn;
        },
        options.Threads);
    // The bleed takes the colour of the card's border: black with a border, else white.
    const QColor bleed = options.Border ? QColor(Qt::black) : QColor(Qt::white);
    std::vector<QRect> pageCards;
    // The device already holds the first page, so newPage runs only when the page changes; with
    // onlyPage every wanted card lies on that page and newPage is never called.
    int page = onlyPage < 0 ? 0 : onlyPage;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const int i = wantedIndex[k];
        // Progress gets the card's index in the whole list, not its position among the wanted
        // cards.
        if (hooks.Progress && !hooks.Progress(i, total)) {
            result.Outcome = TProxyJobOutcome::Cancelled;
            return result;
        }
        const TProxyPlacement& place = placements[static_cast<std::size_t>(i)];
        if (place.Page != page) {
            // The finished page's marks are drawn before the next page begins, as the painter then
            // moves on.
            if (options.CutMarks)
                drawCutMarks(painter, pageCards, metrics, dpiX, dpiY);
            pageCards.clear();
            if (!newPage()) {
                result.Outcome = TProxyJobOutcome::Failed;
                result.Error = "The printer could not begin a new page";
                return result;
            }
            page = place.Page;
        }
        const TDrawnFace drawn = faces.Take(k);
        for (const std::string& problem : drawn.Problems) {
            // A cancel here leaves this card undrawn and uncounted.
            if (hooks.PictureFailed && !hooks.PictureFailed(problem)) {
                result.Outcome = TProxyJobOutcome::Cancelled;
                return result;
            }
            result.Problems.push_back(problem);
        }
        const QRect at(place.X, place.Y, metrics.CardWidth, metrics.CardHeight);
        // The bleed is filled first and the face drawn over it, so only the margin around the cut
        // keeps the bleed colour.
        if (metrics.BleedX > 0 || metrics.BleedY > 0)
            painter.fillRect(
                at.adjusted(-metrics.BleedX, -metrics.BleedY, metrics.BleedX, metrics.BleedY),
                bleed);
        painter.drawImage(at, drawn.Face);
        pageCards.push_back(at);
        ++result.Cards;
    }
    if (options.CutMarks)
        drawCutMarks(painter, pageCards, metrics, dpiX, dpiY);
    // A final call reports the job done; its return value is ignored.
    if (hooks.Progress)
        hooks.Progress(total, total);
    return result;
}

TProxyJobResult PrintProxyPages(const TCardDatabase& db, const std::vector<std::string>& baseLines,
                                QPagedPaintDevice& device, QPainter& painter,
                                const TProxyJobOptions& options, const TProxyJobHooks& hooks) {
    // The device's logical resolution and size serve as the printable page, and its newPage starts
    // each following page.
    return DrawProxyPages(
        db, baseLines, painter, device.logicalDpiX(), device.logicalDpiY(), device.width(),
        device.height(), options, [&device] { return device.newPage(); }, hooks);
}

QImage DrawProxyPreview(const TCardDatabase& db, const std::vector<std::string>& baseLines,
                        const QPageLayout& layout, int dpi, int page,
                        const TProxyJobOptions& options, int* pages) {
    // Paper and printable rectangles are taken in pixels at dpi; the painter is moved to the
    // printable corner and clipped to its size, so cards beyond it are cut off.
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    QImage picture(std::max(1, paper.width()), std::max(1, paper.height()), QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.translate(printable.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), printable.size()));
    const TProxyJobResult result = DrawProxyPages(
        db, baseLines, painter, dpi, dpi, printable.width(), printable.height(), options,
        [] { return true; }, {}, std::max(0, page));
    if (pages)
        *pages = result.Pages;
    return picture;
}

TProxyJobResult WriteProxyPdf(const TCardDatabase& db, const std::vector<std::string>& baseLines,
                              const std::string& path, int dpi, QPageSize::PageSizeId paper,
                              const TProxyJobOptions& options, const TProxyJobHooks& hooks,
                              QPageLayout::Orientation orientation) {
    TProxyJobResult result;
    const std::unique_ptr<TFileStream> stream = CurrentFileWriter().OpenStream(path);
    TStreamDevice device(*stream);
    // The device is opened before the writer is given it.
    device.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&device);
        writer.setTitle(QString::fromLatin1(ProxyJobTitle));
        writer.setCreator(QStringLiteral("Zandor Library"));
        writer.setResolution(dpi);
        // Zero margins make the printable page the whole paper, so the grid is centred on the
        // paper.
        writer.setPageLayout(QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            result.Outcome = TProxyJobOutcome::Failed;
            result.Error = "Cannot begin the PDF file";
            // Returning without Commit leaves whatever was at path before.
            return result;
        }
        result = PrintProxyPages(db, baseLines, writer, painter, options, hooks);
        painter.end();
    }
    // A cancelled or failed job is not committed either.
    if (!result.Completed())
        return result;
    const TWriteResult written = stream->Commit();
    if (!written.Ok) {
        result.Outcome = TProxyJobOutcome::Failed;
        result.Error = written.Error;
    }
    return result;
}

} // namespace zandor
