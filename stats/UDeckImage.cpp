/*
 * Turns a deck into a grid picture of its card faces, each with a badge of its copy count.
 * DeckImageCards builds statistics rows from the deck lines and merges rows of the same card and
 * edition into one entry found in the database. DrawDeckImage lays the entries out row by row in a
 * given number of columns and collects distinct problem messages. TFaceCache draws each face once
 * per name and edition and scales it on each request. RunDeckImageCommand reads the options, loads
 * the deck and writes a PNG, returning 0 on success, 2 on a bad option and 1 on any other failure.
 */
#include "stats/UDeckImage.h"

#include "core/UTextFile.h"
#include "render/UImageLists.h"
#include "render/URenderCommand.h"
#include "stats/UOddsCommand.h"
#include "stats/UStat.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>

namespace zandor {

namespace {

// The largest picture drawn, in pixels: about 600 faces.
constexpr std::int64_t mostPixels = std::int64_t{210} * 300 * 600;

// Badge height and margin at full card size; CountBadgeRect scales both.
constexpr int badgeHeight = 26;
constexpr int badgeMargin = 4;

// A split card A/B is kept as the records "A/B (A)" and "A/B (B)"; the face shows the first.
std::string lookupName(const std::string& name) {
    // "X/Y" becomes "X/Y (X)"; a name without a slash is looked up as it stands.
    const std::size_t slash = name.find('/');
    return slash == std::string::npos ? name : name + " (" + name.substr(0, slash) + ")";
}

} // namespace

// Gives an empty list when the deck lines fail to build; rows counting below 1 and cards the
// database does not find are left out.
std::vector<TDeckImageCard> DeckImageCards(const TCardDatabase& db,
                                           const std::vector<std::string>& deckLines) {
    TStatCards stats;
    std::vector<TDeckImageCard> cards;
    if (!stats.Build(deckLines, db.NameIndex, db.CardLines).Ok)
        return cards;
    for (const TZandorStatCard& row : stats.Cards) {
        if (row.Count < 1)
            continue;
        // The stored card's name can be the lookup form of the row's name, so both are compared; a
        // match adds its count to the existing entry.
        auto same = std::find_if(cards.begin(), cards.end(), [&row](const TDeckImageCard& c) {
            return c.Card.Edition == row.Edition.str() &&
                   (c.Card.Name == row.Name || c.Card.Name == lookupName(row.Name));
        });
        if (same != cards.end()) {
            same->Count += row.Count;
            continue;
        }
        TZandorCard card =
            FindCard(db.NameIndex, db.CardLines, lookupName(row.Name), row.Edition.str());
        if (!IsNotFound(card))
            cards.push_back({std::move(card), row.Count});
    }
    return cards;
}

// Sizes the badge for the count's digits and puts it at the lower left of the art area, a margin
// inside. At scale 1 with count 12: height 26, width max(26, 13 + 2 × 11) = 35, margin 4.
QRect CountBadgeRect(std::int64_t count, double scale) {
    const int digits = static_cast<int>(std::to_string(count).size());
    // Never below 14 pixels high or 2 pixels of margin: at scale 0.5 the height is 14, not 13, and
    // count 12 gets width 7 + 2 × 5 = 17.
    const int height = std::max(14, static_cast<int>(badgeHeight * scale + 0.5));
    const int width = std::max(height, height / 2 + digits * (height * 11 / badgeHeight));
    const int margin = std::max(2, static_cast<int>(badgeMargin * scale + 0.5));
    const int left = static_cast<int>(FaceArtLeft * scale + 0.5) + margin;
    const int bottom = static_cast<int>((FaceArtTop + FaceArtHeight) * scale + 0.5) - margin;
    return QRect(left, bottom - height, width, height);
}

// A dark rounded box inset one pixel, a white outline 2 pixels wide from a height of 20 up, and
// bold digits two thirds of the height.
void DrawCountBadge(QImage& face, std::int64_t count, double scale) {
    const QRect box = CountBadgeRect(count, scale);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double corner = box.height() / 4.0;
    path.addRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), corner, corner);
    painter.fillPath(path, QColor(20, 20, 20));
    painter.setPen(QPen(Qt::white, box.height() >= 20 ? 2 : 1));
    painter.drawPath(path);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(box.height() * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, QString::number(count));
}

TFaceCache::TFaceCache(const TCardDatabase& db) : m_db(db) {}

TFaceCache::~TFaceCache() = default;

// Faces are kept unscaled under the key "edition|name" and drawn on first request, blank when the
// lookup fails. The badge goes only on the returned copy, so the stored face stays without one; a
// count of 0 or less draws none.
QImage TFaceCache::Face(const std::string& name, const std::string& edition, const QSize& size,
                        std::int64_t count) {
    const std::string key = edition + "|" + name;
    auto found = std::find_if(m_faces.begin(), m_faces.end(),
                              [&key](const auto& face) { return face.first == key; });
    if (found == m_faces.end()) {
        // The frame images are loaded once, when the first face is drawn.
        if (!m_frames)
            m_frames = std::make_unique<TListImageZandorCard>(m_db.DataDir);
        QImage face(CardWidth, CardHeight, QImage::Format_RGB888);
        face.fill(Qt::white);
        const TZandorCard card =
            FindCard(m_db.NameIndex, m_db.CardLines, lookupName(name), edition);
        if (IsNotFound(card))
            LoadBlankCard(face);
        else
            DrawCardFace(card, face, m_db.ProgramOptions.Stretch,
                         {m_frames.get(), m_db.PicDir, m_db.DataDir});
        m_faces.emplace_back(key, face);
        found = m_faces.end() - 1;
    }
    QImage shown =
        size == QSize(CardWidth, CardHeight)
            ? found->second
            : found->second.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The badge scales with the width ratio to the full card width.
    if (count > 0)
        DrawCountBadge(shown, count, static_cast<double>(size.width()) / CardWidth);
    return shown;
}

// Gives a null picture for no cards, fewer than 1 column, a size over mostPixels or a failed
// allocation. With 61 cards in 10 columns: 10 across, 7 rows.
QImage DrawDeckImage(const std::vector<TDeckImageCard>& cards, int columns,
                     const TCardFaceSources& sources, int stretch,
                     std::vector<std::string>& problems) {
    if (cards.empty() || columns < 1)
        return {};
    const std::int64_t across = std::min<std::int64_t>(columns, cards.size());
    const std::int64_t rows = (static_cast<std::int64_t>(cards.size()) + across - 1) / across;
    // Checked in 64 bits before the picture is made; the int casts below rely on this limit.
    if (across * CardWidth * rows * CardHeight > mostPixels)
        return {};
    QImage picture(static_cast<int>(across * CardWidth), static_cast<int>(rows * CardHeight),
                   QImage::Format_RGB888);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    QImage face(CardWidth, CardHeight, QImage::Format_RGB888);
    // Each non-empty message is appended once, in the order first seen, after whatever problems
    // already held.
    const auto tell = [&problems](const std::string& problem) {
        if (!problem.empty() &&
            std::find(problems.begin(), problems.end(), problem) == problems.end())
            problems.push_back(problem);
    };
    if (sources.FrameImages && !sources.FrameImages->Usable())
        tell(sources.FrameImages->Error() + "; the faces are drawn without a frame");
    QPainter painter(&picture);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // The one face buffer is reused, so it is cleared before each card.
        face.fill(Qt::white);
        const TCardFaceResult drawn = DrawCardFace(cards[i].Card, face, stretch, sources);
        tell(drawn.ArtError);
        DrawCountBadge(face, cards[i].Count);
        // Card i goes to row i / across, column i % across: with 10 across, card 23 lands in row
        // 2, column 3.
        const int column = static_cast<int>(static_cast<std::int64_t>(i) % across);
        const int row = static_cast<int>(static_cast<std::int64_t>(i) / across);
        painter.drawImage(column * CardWidth, row * CardHeight, face);
    }
    return picture;
}

int RunDeckImageCommand(TCommandRun& run) {
    std::ostream& out = run.Out;
    std::ostream& err = run.Err;
    const std::string outFile = run.Value("--out");
    if (outFile.empty()) {
        err << "zandor: deck image needs one deck file and --out FILE.png\n";
        return 2;
    }
    // --columns is optional; a given value must read as a 32-bit whole number of 1 or more.
    int columns = DeckImageColumns;
    if (const auto given = run.OptionalValue("--columns")) {
        std::int32_t value = 0;
        if (!TryReadInt32(*given, value) || value < 1) {
            err << "zandor: --columns needs a whole number of 1 or more\n";
            return 2;
        }
        columns = value;
    }
    const TCardDatabase& db = run.Db;
    TStatCards stats;
    std::vector<std::string> lines;
    if (!LoadDeckStats(db, run.Arguments[0], stats, err, &lines))
        return 1;
    const std::vector<TDeckImageCard> cards = DeckImageCards(db, lines);
    if (cards.empty()) {
        err << "zandor: the main deck has no cards to draw\n";
        return 1;
    }
    EnsureRenderingApplication();
    const TListImageZandorCard frames(db.DataDir);
    std::vector<std::string> problems;
    const QImage picture = DrawDeckImage(cards, columns, {&frames, db.PicDir, db.DataDir},
                                         db.ProgramOptions.Stretch, problems);
    // Problems are printed even when no picture follows.
    for (const std::string& problem : problems)
        err << "zandor: " << problem << "\n";
    // With cards present and columns at least 1, a null picture means the size limit or a failed
    // allocation.
    if (picture.isNull()) {
        err << "zandor: the deck is too large to draw as one picture\n";
        return 1;
    }
    if (!WritePngFile(picture, outFile, err))
        return 1;
    out << outFile << "\n";
    return 0;
}

} // namespace zandor
