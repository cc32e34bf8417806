/*
 * Composes the renderer's layers into a 24-bit target by per-byte multiply and inverse multiply,
 * and supplies white 32-bit work pictures and text helpers. The four public combine functions all
 * go through one template. It clips the source against the target, converts formats once per call
 * and applies a byte operation to each channel. Work pictures are made at 96 pixels per inch, and
 * CardMetrics measures text on such a picture, so measured and drawn sizes agree.
 */
#include "render/UCombine.h"

#include "render/UFonts.h"

#include <QPainter>

#include <algorithm>

namespace zandor {

namespace {

// Clips in source coordinates to the columns [sx0, sx1) and rows [sy0, sy1) that land inside
// target. With x = -5, a 20-wide source and a 210-wide target, sx0 = 5 and sx1 = 20, so target
// columns 0 to 14 are written. firstRow and lastRow are inclusive, and lastRow + 1 becomes the
// exclusive end.
template <typename TOperation>
void combine(QImage& target, int x, int y, const QImage& source, int firstRow, int lastRow,
             TOperation operation) {
    if (target.isNull() || source.isNull())
        return;
    // A target in any other format is replaced by a converted copy before clipping, so the
    // caller's image comes back as RGB888 even when nothing overlaps.
    if (target.format() != QImage::Format_RGB888)
        target = target.convertToFormat(QImage::Format_RGB888);
    // The 32-bit formats are read in place as QRgb words with alpha ignored; every other source
    // format is converted to an RGB888 copy for this call.
    const bool wide = source.format() == QImage::Format_RGB32 ||
                      source.format() == QImage::Format_ARGB32 ||
                      source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage input = wide || source.format() == QImage::Format_RGB888
                             ? source
                             : source.convertToFormat(QImage::Format_RGB888);
    const int sx0 = std::max(0, -x);
    const int sx1 = std::min(input.width(), target.width() - x);
    const int sy0 = std::max({0, -y, firstRow});
    const int sy1 = std::min({input.height(), target.height() - y, lastRow + 1});
    if (sx0 >= sx1 || sy0 >= sy1)
        return;
    for (int sy = sy0; sy < sy1; ++sy) {
        unsigned char* out = target.scanLine(sy + y) + (x + sx0) * 3;
        const int count = sx1 - sx0;
        if (wide) {
            // QRgb keeps red in bits 16-23 and blue in the low byte, which matches the R, G, B
            // byte order of an RGB888 target pixel.
            const auto* in = reinterpret_cast<const QRgb*>(input.constScanLine(sy)) + sx0;
            for (int k = 0; k < count; ++k) {
                const QRgb p = in[k];
                out[k * 3 + 0] = operation(out[k * 3 + 0], static_cast<unsigned char>(p >> 16));
                out[k * 3 + 1] = operation(out[k * 3 + 1], static_cast<unsigned char>(p >> 8));
                out[k * 3 + 2] = operation(out[k * 3 + 2], static_cast<unsigned char>(p));
            }
        } else {
            // Both sides are RGB888 here, so each row is combined as one run of count * 3 bytes.
            const unsigned char* in = input.constScanLine(sy) + sx0 * 3;
            for (int k = 0; k < count * 3; ++k)
                out[k] = operation(out[k], in[k]);
        }
    }
}

// Function objects rather than pointers, so that the loops above inline them.
//
// The layers are combined by multiplication rather than by bitwise AND: for black and white
// the two agree, but an antialiased letter edge of grey g over a background channel c must
// give c * g / 255 in every channel alike. Bitwise AND turns the same edge into colour noise
// wherever the background's channels differ by a few units (192 & 191 is 128, 190 & 191 is
// 190). OR with the inverted source becomes the inverse: 255 - (255 - a) * b / 255.
//
// a * b / 255, rounded to nearest, exact for every pair of bytes.
inline unsigned char multiplyBytes(unsigned a, unsigned b) {
    // Adding 128 rounds, and adding t >> 8 before the final shift turns the division by 256 into
    // one by 255. For a = b = 128: t = 16512, t >> 8 = 64, and (16512 + 64) >> 8 = 64, which is
    // 16384 / 255 = 64.25 rounded.
    const unsigned t = a * b + 128;
    return static_cast<unsigned char>((t + (t >> 8)) >> 8);
}

struct TAndByte {
    // A black source byte turns the target byte to 0; a white one leaves it as it was.
    unsigned char operator()(unsigned char a, unsigned char b) const { return multiplyBytes(a, b); }
};

struct TOrNotByte {
    unsigned char operator()(unsigned char a, unsigned char b) const {
        // A black source byte (b = 0) gives 255; a white one (b = 255) gives back a unchanged.
        return static_cast<unsigned char>(255 - multiplyBytes(255u - a, b));
    }
};

constexpr TAndByte andByte;
constexpr TOrNotByte orNotByte;

} // namespace

QImage NewWorkPicture(int width, int height) {
    // Sizes below 1 become 1, so a zero or negative request still yields a 1 x 1 picture.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.setDotsPerMeterX(DotsPerMeter96);
    picture.setDotsPerMeterY(DotsPerMeter96);
    picture.fill(Qt::white);
    return picture;
}

void ResetWorkPicture(QImage& picture, int width, int height) {
    // Memory is reused only for the same size and format; anything else, a null picture included,
    // is replaced.
    if (picture.width() != width || picture.height() != height ||
        picture.format() != QImage::Format_RGB32) {
        picture = NewWorkPicture(width, height);
        return;
    }
    picture.fill(Qt::white);
}

void SetRendererResolution(QImage& picture) {
    picture.setDotsPerMeterX(DotsPerMeter96);
    picture.setDotsPerMeterY(DotsPerMeter96);
}

void CombineAnd(QImage& target, int x, int y, const QImage& source) {
    combine(target, x, y, source, 0, source.height() - 1, andByte);
}

void CombineOrNot(QImage& target, int x, int y, const QImage& source) {
    combine(target, x, y, source, 0, source.height() - 1, orNotByte);
}

void CombineAndRows(QImage& target, int x, int y, const QImage& source, int firstRow, int lastRow) {
    combine(target, x, y, source, firstRow, lastRow, andByte);
}

void CombineOrNotRows(QImage& target, int x, int y, const QImage& source, int firstRow,
                      int lastRow) {
    combine(target, x, y, source, firstRow, lastRow, orNotByte);
}

void DrawOpaqueText(QPainter& painter, const QFontMetrics& metrics, int x, int top,
                    const QString& text) {
    DrawOpaqueText(painter, metrics, x, top, text, metrics.horizontalAdvance(text));
}

void DrawOpaqueText(QPainter& painter, const QFontMetrics& metrics, int x, int top,
                    const QString& text, int width) {
    // A width of zero or less skips the fill and only draws the text.
    if (width > 0)
        painter.fillRect(QRect(x, top, width, metrics.height()), Qt::white);
    // drawText places the baseline, so top plus the ascent puts the cell's top-left at (x, top).
    painter.drawText(QPoint(x, top + metrics.ascent()), text);
}

void DrawCellText(QPainter& painter, const QFontMetrics& metrics, int x, int top,
                  const QString& text) {
    painter.drawText(QPoint(x, top + metrics.ascent()), text);
}

QImage TextPicture(const QFont& font, const QString& text) {
    const QFontMetrics metrics = CardMetrics(font);
    const int width = metrics.horizontalAdvance(text);
    // Empty text, or text with no advance, gives a null image, which the combine functions ignore.
    if (width <= 0)
        return {};
    QImage picture = NewWorkPicture(width, metrics.height());
    QPainter p(&picture);
    p.setFont(font);
    p.setPen(Qt::black);
    DrawCellText(p, metrics, 0, 0, text);
    return picture;
}

} // namespace zandor
