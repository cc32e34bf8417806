// The small bar chart of the statistics window that shows the chance of each number of lands
// in the opening hand.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace zandor {

// Draws one bar per number of lands (0, 1, 2, ...) over the whole picture, the tallest bar
// nearly the picture's height, each bar's number below it and its percentage above it.
void DrawLandChart(QImage& picture, const std::vector<std::int64_t>& hundredths);
// The colour of the bars, for a test to find them.
inline constexpr unsigned LandChartBar = 0xff2e7d32;

} // namespace zandor
