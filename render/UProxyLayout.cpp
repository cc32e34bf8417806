#include "render/UProxyLayout.h"

#include <algorithm>

namespace zandor {

namespace {

// How many cards of step fit across length by the row rule: the first always; another
// while the pen after it, with one more step, stays short of the edge.
int fitting(long long step, long long length) {
    if (step <= 0)
        return 1;
    int n = 1;
    long long pen = step;
    while (pen + step < length) {
        ++n;
        pen += step;
    }
    return n;
}

} // namespace

int MmToPixels(double mm, int dpi) {
    // A hair above the exact product, so that a whole number of pixels is not lost to the
    // rounding of the millimetre value.
    return static_cast<int>(mm * static_cast<double>(dpi) / 25.4 + 1e-9);
}

TProxyMetrics ProxyMetrics(int dpiX, int dpiY, bool gap, double bleedMm) {
    TProxyMetrics m;
    m.CardWidth = MmToPixels(ProxyCardWidthMm, dpiX);
    m.CardHeight = MmToPixels(ProxyCardHeightMm, dpiY);
    if (gap) {
        m.GapX = MmToPixels(ProxyGapMm, dpiX);
        m.GapY = MmToPixels(ProxyGapMm, dpiY);
    }
    const double bleed = std::clamp(bleedMm, 0.0, ProxyMaxBleedMm);
    m.BleedX = MmToPixels(bleed, dpiX);
    m.BleedY = MmToPixels(bleed, dpiY);
    return m;
}

TProxyGrid ProxyGrid(const TProxyMetrics& m, int pageWidth, int pageHeight) {
    TProxyGrid grid;
    grid.Columns = fitting(m.StepX(), pageWidth);
    grid.Rows = fitting(m.StepY(), pageHeight);
    grid.Width = grid.Columns * m.StepX() - m.GapX;
    grid.Height = grid.Rows * m.StepY() - m.GapY;
    // A grid wider than the page starts at its edge rather than before it.
    grid.Left = std::max(0, (pageWidth - grid.Width) / 2);
    grid.Top = std::max(0, (pageHeight - grid.Height) / 2);
    return grid;
}

std::vector<TProxyPlacement> LayoutProxies(int count, const TProxyMetrics& metrics, int pageWidth,
                                           int pageHeight) {
    std::vector<TProxyPlacement> placements;
    if (count <= 0)
        return placements;
    placements.reserve(static_cast<std::size_t>(count));
    const TProxyGrid grid = ProxyGrid(metrics, pageWidth, pageHeight);
    const int perPage = grid.Columns * grid.Rows;
    for (int i = 0; i < count; ++i) {
        const int onPage = i % perPage;
        const int column = onPage % grid.Columns;
        const int row = onPage / grid.Columns;
        placements.push_back({i / perPage, grid.Left + column * metrics.StepX() + metrics.BleedX,
                              grid.Top + row * metrics.StepY() + metrics.BleedY});
    }
    return placements;
}

int ProxyPageCount(const std::vector<TProxyPlacement>& placements) {
    return placements.empty() ? 0 : placements.back().Page + 1;
}

int CardsPerPage(int dpiX, int dpiY, bool gap, int pageWidth, int pageHeight, double bleedMm) {
    if (dpiX <= 0 || dpiY <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return 0;
    const TProxyGrid grid =
        ProxyGrid(ProxyMetrics(dpiX, dpiY, gap, bleedMm), pageWidth, pageHeight);
    return grid.Columns * grid.Rows;
}

} // namespace zandor
