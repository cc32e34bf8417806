/*
 * Draws the small tile a card shows on the table, and the joined tile of a split card.
 * DrawTableTile starts from a frame picture chosen by the card's colour, or from the face-down
 * picture. On that it adds the art from a small-art list or a JPEG file, the shadowed name, the
 * mana and ability icons picked by tokens in the play's keywords, the power/toughness and the
 * counter marks. It then turns a tapped tile a quarter and copies it into the caller's target.
 * Problems that still leave a tile are joined into one error text, while a missing colour frame
 * stops the drawing with Drawn false.
 */
#include "render/UTableTile.h"

#include "core/UCodePage.h"
#include "core/UTextFile.h"
#include "render/UCombine.h"
#include "render/UFonts.h"
#include "render/UImageLists.h"
#include "render/UJpeg.h"
#include "render/UPictureFiles.h"
#include "render/UResample.h"

#include <QHash>
#include <QPainter>

#include <charconv>

namespace zandor {

// Each entry holds the token looked for in the play's keywords, the tile picture drawn, and the x
// position of the icon in the mana row.
const TTileIcon TileManaIcons[6] = {
    {"_MU_", "UMANA", 44}, {"_MB_", "BMANA", 35}, {"_MR_", "RMANA", 62},
    {"_MG_", "GMANA", 53}, {"_MW_", "WMANA", 71}, {"_MART_", "ARTMANA", 26},
};

// Here the third field is not read: ability icons are placed left to right, 17 pixels apart, in
// this table's order, for each token found.
const TTileIcon TileAbilityIcons[14] = {
    {"_FS_", "FIS", 0},    {"_WB_", "BWALK", 0}, {"_WU_", "UWALK", 0}, {"_WG_", "GWALK", 0},
    {"_WW_", "WWALK", 0},  {"_WR_", "MWALK", 0}, {"_FL_", "FLY", 0},   {"_TR_", "TRAMPLE", 0},
    {"_REG_", "REGEN", 0}, {"_PW_", "PROTW", 0}, {"_PU_", "PROTU", 0}, {"_PB_", "PROTB", 0},
    {"_PR_", "PROTR", 0},  {"_PG_", "PROTG", 0},
};

namespace {

// The name is tried from this point size down to TileNameMinPoints, one point at a time.
constexpr int NameStartPoints = 8;
// Pixels the tile name may take before it is shrunk and then elided.
constexpr int NameWidth = 93;
const QColor ptColor(255, 239, 176);

// Card strings are held in CP1252, and Qt text needs them as UTF-8 first.
QString display(std::string_view bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

// The counter mark, read once per file and keyed on white; a null picture when the file
// is missing or unreadable.
const QImage& counterMark(const std::string& dataDir) {
    // Cached per full path for the life of the program, a null picture included, so a missing file
    // is looked for only once.
    static QHash<QString, QImage> marks;
    const QString path = QString::fromStdString(dataDir + std::string(CounterMarkFile));
    auto found = marks.find(path);
    if (found == marks.end()) {
        QImage mark;
        if (FileExists(path.toStdString()) && mark.load(path) && !mark.isNull()) {
            // Any pixel whose colour is pure white, whatever its alpha, becomes fully transparent,
            // so the tile shows through around the mark.
            mark = mark.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < mark.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(mark.scanLine(y));
                for (int x = 0; x < mark.width(); ++x)
                    if ((line[x] & 0xffffff) == 0xffffff)
                        line[x] = 0;
            }
        }
        found = marks.insert(path, mark);
    }
    return *found;
}

// True only when the whole text is a number that fits an int: "3" gives 3, while "3x", " 3" and an
// overflowing number are rejected.
bool readCount(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Draws the art file stretched into the picture window; false with error set when a file
// that exists cannot be decoded.
bool drawArtFile(QImage& tile, const std::string& asked, std::string& error) {
    // No file found is not an error: the frame's art window stays as drawn.
    const std::string path = FindPictureFile(asked);
    if (path.empty())
        return true;
    // One decode buffer per thread, reused between tiles.
    thread_local QImage decoded;
    const TJpegResult result = LoadJpegFile(path, decoded);
    if (!result.Ok) {
        error = "Cannot decode the picture \"" + path + "\": " + result.Error;
        return false;
    }
    StretchImage(
        tile,
        QRect(TileArtLeft, TileArtTop, TileArtRight - TileArtLeft, TileArtBottom - TileArtTop),
        decoded);
    return true;
}

// The black copy is drawn first, offset by dx and dy, so the coloured text lies on top of its
// shadow.
void drawShadowText(QPainter& p, const QFont& font, int x, int y, int dx, int dy,
                    const QColor& color, const QString& text) {
    const QFontMetrics metrics = CardMetrics(font);
    p.setFont(font);
    p.setPen(Qt::black);
    DrawCellText(p, metrics, x + dx, y + dy, text);
    p.setPen(color);
    DrawCellText(p, metrics, x, y, text);
}

// A null target becomes a picture of the source's size; otherwise the source rectangle is scaled
// to whatever size the target already has.
void copyOut(const QImage& tile, QImage& target, const QRect& source) {
    if (target.isNull()) {
        target = NewWorkPicture(source.width(), source.height());
    }
    QPainter p(&target);
    if (target.size() == source.size())
        p.drawImage(QPoint(0, 0), tile, source);
    else
        p.drawImage(QRect(QPoint(0, 0), target.size()), tile, source);
}

// Empty errors are skipped and the rest are joined with "; ".
void appendError(std::string& errors, const std::string& error) {
    if (error.empty())
        return;
    if (!errors.empty())
        errors += "; ";
    errors += error;
}

} // namespace

// Marks sit 18 pixels apart, centred on x = 50. When that row would pass 70 pixels, the pitch
// shrinks to 70 / count and the row ends one 17-pixel mark past its last step. Three marks: width
// 54, lefts 23, 41, 59. Five marks: 90 > 70, pitch 14, width 73, lefts 14, 28, 42, 56, 70. From 71
// marks on, the pitch is 0 and all of them stack at 42. The 64-bit width keeps 18 * count from
// overflowing.
std::vector<int> CounterMarkLefts(int count) {
    std::vector<int> lefts;
    if (count <= 0)
        return lefts;
    int pitch = 18;
    long long width = 18LL * count;
    if (width > 70) {
        pitch = 70 / count;
        width = static_cast<long long>(pitch) * (count - 1) + 17;
    }
    // More marks than pixels would only draw over each other.
    const int drawn = std::min(count, 100);
    for (int k = 0; k < drawn; ++k)
        lefts.push_back(static_cast<int>(50 - width / 2 + static_cast<long long>(pitch) * k));
    return lefts;
}

// Stops at TileNameMinPoints even if the name is still wider than width; the caller elides what
// does not fit.
int TileNamePoints(const QString& name, int width) {
    int points = NameStartPoints;
    while (points > TileNameMinPoints &&
           CardMetrics(CardFont(RulesFontFamily, points)).horizontalAdvance(name) > width)
        --points;
    return points;
}

// Only the first '/' of the name is dropped, but every ':' is: picDir "pics", edition "E" and name
// "A/B: C" give "pics/E/AB C.jpg".
std::string TileArtPath(const std::string& picDir, std::string_view edition,
                        std::string_view name) {
    std::string file(name);
    if (const std::size_t slash = file.find('/'); slash != std::string::npos)
        file.erase(slash, 1);
    std::erase(file, ':');
    std::string path = picDir;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + Cp1252ToUtf8(edition) + "/" + Cp1252ToUtf8(file) + ".jpg";
}

TTileResult DrawTableTile(const TMCardPlay& play, QImage& target, const QRect& source,
                          const TTileSources& sources) {
    TTileResult result;
    QImage tile;
    // A face-down tile gets no art, name, icons or counters; only the tapping below applies to it.
    if (play.FaceDown) {
        tile = TilePicture("FDOWN");
    } else {
        const TZandorCard& card = play.Card;
        tile = TilePicture(card.Color.str() + "_SMALL");
        // Without a frame nothing is drawn, and target is left as it was.
        if (tile.isNull()) {
            result.Error = "No tile frame for the colour \"" + card.Color.str() + "\"";
            return result;
        }
        // Gives the tile its own copy of the pixels before it is painted on.
        tile.detach();
        // Picture.
        bool artDrawn = false;
        // Art comes from the small-art list when the play has an image index, and from a file only
        // when it has none. An index whose copy fails leaves the frame's art window as it is.
        if (play.ImageIndex >= 0 && sources.SmallArt) {
            thread_local QImage small;
            if (sources.SmallArt->Copy(play.ImageIndex, small)) {
                QPainter p(&tile);
                p.drawImage(TileArtLeft, TileArtTop, small);
                artDrawn = true;
            }
        }
        if (!artDrawn && play.ImageIndex < 0) {
            std::string error;
            drawArtFile(tile, TileArtPath(sources.PicDir, card.Edition.str(), card.Name), error);
            appendError(result.Error, error);
        }
        QPainter p(&tile);
        // Name: a split card's half by its own name; a name too wide even in the smallest
        // size ends in an ellipsis.
        QString shown = display(card.Name);
        // A split card's half shows only the text between the first "(" and the last ")", so "A/B
        // (A)" shows "A". With no "(" the name is empty, and with no ")" after it the text runs to
        // the end.
        if (card.Name.find('/') != std::string::npos) {
            const qsizetype open = shown.indexOf(QLatin1Char('('));
            const qsizetype close = shown.lastIndexOf(QLatin1Char(')'));
            shown =
                open < 0 ? QString() : shown.mid(open + 1, close > open ? close - open - 1 : -1);
        }
        const QFont nameFont = CardFont(RulesFontFamily, TileNamePoints(shown, NameWidth));
        const QFontMetrics nameMetrics = CardMetrics(nameFont);
        shown = nameMetrics.elidedText(shown, Qt::ElideRight, NameWidth);
        drawShadowText(p, nameFont, 4, 0, 1, 1, Qt::white, shown);
        // Mana icons: in the top row, or below the name so that they never cover it.
        const int manaTop = shown.isEmpty() ? 0 : nameMetrics.height();
        for (const TTileIcon& icon : TileManaIcons)
            if (play.Keywords.find(icon.Token) != std::string::npos)
                p.drawImage(icon.Left, manaTop, TilePicture(icon.Picture));
        // Power/toughness and the ability row.
        if (!card.PT.empty()) {
            // The value is right-aligned to end at x = 98, in 22-point bold with a 2-pixel shadow.
            const QFont font = CardFont(TitleFontFamily, 22, true);
            const QString pt = display(card.PT);
            const int x = 98 - CardMetrics(font).horizontalAdvance(pt);
            drawShadowText(p, font, x, 71, 2, 2, ptColor, pt);
            // Ability icons are drawn only for cards with a power/toughness.
            int left = 1;
            for (const TTileIcon& icon : TileAbilityIcons)
                if (play.Keywords.find(icon.Token) != std::string::npos) {
                    p.drawImage(left, 83, TilePicture(icon.Picture));
                    left += 17;
                }
        }
        // Counter marks.
        int count = 0;
        // A counter text that is not a whole positive number draws no marks and reports nothing.
        if (!play.Counters.empty() && readCount(play.Counters, count) && count > 0) {
            const QImage& mark = counterMark(sources.DataDir);
            // A mark that cannot be loaded is reported, but the tile is still drawn and returned.
            if (mark.isNull())
                appendError(result.Error, "Cannot load the counter mark \"" + sources.DataDir +
                                              std::string(CounterMarkFile) + "\"");
            else
                for (const int left : CounterMarkLefts(count))
                    p.drawImage(left, 30, mark);
        }
        // The painter is ended before the tile is detached, rotated or copied out.
        p.end();
    }
    // A tapped card lies turned, face up or face down.
    if (!play.Untapped) {
        // The face-down picture was never detached above, so this gives the rotation its own
        // pixels.
        tile.detach();
        RotateQuarter(tile);
    }
    copyOut(tile, target, source);
    result.Drawn = true;
    return result;
}

// Both halves take their titles from the first card's base name. The text before its "/" is
// centred on the left quarter line and the text after it on the three-quarter line, each over its
// own frame colour and art. Without a "/", only the first half gets the whole name. No icons,
// power/toughness, counters or tapping apply here.
TTileResult DrawSplitTile(const TMCardPlay& first, const TMCardPlay& second, QImage& target,
                          const TTileSources& sources) {
    TTileResult result;
    const std::string base = SplitBaseName(first.Card.Name);
    const QString baseText = display(base);
    const qsizetype slash = baseText.indexOf(QLatin1Char('/'));
    const int points = TileNamePoints(baseText, NameWidth);
    const QFont font = CardFont(RulesFontFamily, points);
    const QFontMetrics metrics = CardMetrics(font);
    QImage halves[2];
    for (int i = 0; i < 2; ++i) {
        const TZandorCard& card = i == 0 ? first.Card : second.Card;
        QImage tile = TilePicture(card.Color.str() + "_SMALL");
        if (tile.isNull()) {
            result.Error = "No tile frame for the colour \"" + card.Color.str() + "\"";
            return result;
        }
        tile.detach();
        std::string file = SplitHalfName(base, i + 1);
        // Every '/' and ':' is dropped here, unlike TileArtPath, which drops only the first '/'.
        std::erase(file, '/');
        std::erase(file, ':');
        std::string path = sources.PicDir;
        if (path.empty() || path.back() != '/')
            path += '/';
        path += Cp1252ToUtf8(card.Edition.str()) + "/" + Cp1252ToUtf8(file) + ".jpg";
        std::string error;
        drawArtFile(tile, path, error);
        appendError(result.Error, error);
        const QString title = slash < 0 ? (i == 0 ? baseText : QString())
                                        : (i == 0 ? baseText.left(slash) : baseText.mid(slash + 1));
        const int t = metrics.horizontalAdvance(title);
        const int x = i == 0 ? TileSize / 4 - t / 2 : TileSize / 4 + TileSize / 2 - t / 2;
        QPainter p(&tile);
        p.setFont(font);
        p.setPen(Qt::black);
        // The shadow here falls one pixel left and one down.
        DrawCellText(p, metrics, x - 1, 1, title);
        p.setPen(Qt::white);
        DrawCellText(p, metrics, x, 0, title);
        halves[i] = tile;
    }
    // Columns 0..47 from the first half, the rest from the second.
    QImage joined = halves[1];
    {
        QPainter p(&joined);
        // Columns 0 to firstColumns - 1 come from the first half, and the rest keep the second
        // half's pixels.
        const int firstColumns = (TileSize - 1) / 2 - 1;
        p.drawImage(QPoint(0, 0), halves[0], QRect(0, 0, firstColumns, TileSize));
    }
    // A null target becomes a TileSize square, and the joined tile is drawn unscaled at its
    // corner.
    if (target.isNull())
        target = NewWorkPicture(TileSize, TileSize);
    QPainter p(&target);
    p.drawImage(QPoint(0, 0), joined);
    result.Drawn = true;
    return result;
}

// Turns the top-left square of side min(width, height) a quarter turn clockwise, in place. Pixels
// outside that square are left as they are, and an empty picture is untouched.
void RotateQuarter(QImage& picture) {
    const int s = std::min(picture.width(), picture.height());
    if (s <= 0)
        return;
    // The copy serves as the source, since writing in place would overwrite pixels not yet moved.
    const QImage copy = picture.copy();
    // Row r, column c of the copy becomes row c, column s - 1 - r.
    if (picture.depth() == 32) {
        for (int r = 0; r < s; ++r) {
            const auto* in = reinterpret_cast<const QRgb*>(copy.constScanLine(r));
            for (int c = 0; c < s; ++c)
                reinterpret_cast<QRgb*>(picture.scanLine(c))[s - 1 - r] = in[c];
        }
        return;
    }
    for (int r = 0; r < s; ++r)
        for (int c = 0; c < s; ++c)
            picture.setPixel(s - 1 - r, c, copy.pixel(c, r));
}

} // namespace zandor
