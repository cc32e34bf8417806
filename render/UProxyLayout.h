// Where proxies go on paper: the card size, gaps and bleed at a resolution, the row rule
// that places cards across pages with the grid centred on the printable page, and the
// cards-per-page count the proxy window shows. Plain arithmetic, so the print job, the
// PDF job, the preview and the window agree.
#pragma once

#include <vector>

namespace zandor {

// A proxy is cut at the size of a real card.
inline constexpr double ProxyCardWidthMm = 63.0;
inline constexpr double ProxyCardHeightMm = 88.0;
// The space between proxies when a gap is wanted.
inline constexpr double ProxyGapMm = 3.0;
// The bleed the border colour may be extended by, outside the cut.
inline constexpr double ProxyMaxBleedMm = 3.0;

// Card size, gaps and bleed in device pixels. The bleed lies on every side of a card,
// outside its cut; the gap lies between the bleeds of neighbouring cards.
struct TProxyMetrics {
    int CardWidth = 0;
    int CardHeight = 0;
    int GapX = 0;
    int GapY = 0;
    int BleedX = 0;
    int BleedY = 0;
    int StepX() const { return CardWidth + 2 * BleedX + GapX; }
    int StepY() const { return CardHeight + 2 * BleedY + GapY; }
};

// The integer part of mm millimetres at dpi pixels per inch.
int MmToPixels(double mm, int dpi);

// A card is 63 x 88 mm; the gap is 3 mm each way when wanted; the bleed (0 to 3 mm, larger
// values are taken as 3) on every side.
TProxyMetrics ProxyMetrics(int dpiX, int dpiY, bool gap, double bleedMm = 0);

// The grid on a page: how many cards a row and rows a page, and the top-left corner of
// the first card's bleed, chosen so that the grid lies in the middle of the page. A row
// holds as many cards as the row rule lets in: after each card the pen moves right by a
// step, and the row ends when the next card and its gap would reach the right edge (a
// card ending exactly at the edge does not fit); the rows of a page likewise. The first
// card of a row and the first row of a page always count.
struct TProxyGrid {
    int Columns = 0;
    int Rows = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0; // from the first card's bleed to the last one's, gaps between
    int Height = 0;
};
TProxyGrid ProxyGrid(const TProxyMetrics& metrics, int pageWidth, int pageHeight);

// One card's place: the page (from 0) and the top-left corner of its cut there.
struct TProxyPlacement {
    int Page = 0;
    int X = 0;
    int Y = 0;
    friend bool operator==(const TProxyPlacement&, const TProxyPlacement&) = default;
};

// Places count cards in the grid, row by row and page by page. No page is begun after the
// last card.
std::vector<TProxyPlacement> LayoutProxies(int count, const TProxyMetrics& metrics, int pageWidth,
                                           int pageHeight);
// The number of pages the layout uses (0 for no cards).
int ProxyPageCount(const std::vector<TProxyPlacement>& placements);

// The count shown beside "Количество карт на странице:": the cards of one page's grid. A
// page or resolution that is not positive counts 0.
int CardsPerPage(int dpiX, int dpiY, bool gap, int pageWidth, int pageHeight, double bleedMm = 0);

} // namespace zandor
