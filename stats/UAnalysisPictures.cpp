/*
 * Fills the picture with the chart background, then for each land count draws a bar scaled against
 * the largest value, with the count under it and the rounded percentage over it.
 */
#include "stats/UAnalysisPictures.h"

#include "stats/UStatPictures.h"

#include <QPainter>

#include <algorithm>

namespace zandor {

void DrawLandChart(QImage& picture, const std::vector<std::int64_t>& hundredths) {
    picture.fill(ChartBackground);
    if (hundredths.empty())
        return;
    QPainter painter(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    painter.setFont(font);
    const int count = static_cast<int>(hundredths.size());
    // Each value gets an equal slot of the width; the remainder of width / count stays empty at
    // the right.
    const int slot = picture.width() / count;
    const int labelHeight = 11;
    const int top = labelHeight;                       // the value above the bar
    const int bottom = picture.height() - labelHeight; // the land count below
    // At least 1, so an all-zero spread gives bars of zero height instead of a division by zero.
    const std::int64_t tallest =
        std::max<std::int64_t>(1, *std::max_element(hundredths.begin(), hundredths.end()));
    for (int i = 0; i < count; ++i) {
        const std::int64_t value = hundredths[static_cast<std::size_t>(i)];
        // The largest value spans bottom − top: a 74-pixel picture gives 52 pixels, and a value
        // half the largest gets 26.
        const int height = static_cast<int>((bottom - top) * value / tallest);
        const QRect bar(i * slot + 3, bottom - height, slot - 6, height);
        painter.fillRect(bar, QColor::fromRgb(LandChartBar));
        painter.setPen(Qt::white);
        // The land count is the index, so hundredths[0] is the chance of no lands; the percentage
        // above rounds half up, 3850 showing 39%.
        painter.drawText(QRect(i * slot, bottom, slot, labelHeight), Qt::AlignCenter,
                         QString::number(i));
        // Whole percentages above the bars; the window's tooltip has the hundredths.
        painter.drawText(QRect(i * slot, bottom - height - labelHeight, slot, labelHeight),
                         Qt::AlignCenter,
                         QString::number((value + 50) / 100) + QStringLiteral("%"));
    }
}

} // namespace zandor
