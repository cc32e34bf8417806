// The pile viewer of the play table: one library or graveyard as a grid of names, top
// card first, from which cards are read, dragged anywhere they may go, and shuffled.
#include "play/UPileViewer.h"

#include "core/UApplication.h"
#include "core/UCardDatabase.h"
#include "core/UCodePage.h"
#include "play/USplit.h"
#include "play/UTest.h"
#include "play/UfmTest.h"
#include "render/UTableTile.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace zandor {

namespace {

// Outer width of the viewer panel; the title label and both buttons are laid out from it.
constexpr int ViewerWidth = 345;
constexpr int ViewerTitleHeight = 17;
constexpr int GridLeft = 4;
// The grid starts five pixels below the title strip.
constexpr int GridTop = ViewerTitleHeight + 5;
constexpr int ScrollBarWidth = 6;
const QColor EmptyCell(68, 72, 78);
const QColor SelectedCell(128, 128, 128);
// A dropped card's corner lies this far up and left of the drop point.
constexpr int DropGrab = 31;

// Maps a card's colour code to its name colour; any code other than W, U, B, R, G and Gld falls
// back to the last colour.
QColor nameColor(const std::string& color) {
    if (color == "W")
        return {255, 246, 210};
    if (color == "U")
        return {151, 217, 239};
    if (color == "B")
        return {201, 201, 203};
    if (color == "R")
        return {239, 150, 132};
    if (color == "G")
        return {131, 171, 135};
    if (color == "Gld")
        return {224, 216, 128};
    return {184, 182, 170};
}

} // namespace

// ---- the grid -------------------------------------------------------------------------

TPileGrid::TPileGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("sgRLG"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A thin scroll bar of ScrollBarWidth pixels with no arrow buttons; the viewer adds its width
    // to the grid's width.
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: %1px; background: black; margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgb(128, 128, 128);"
                       " min-height: 16px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                       " { height: 0; }")
            .arg(ScrollBarWidth));
    // One wheel or arrow step scrolls exactly one row.
    verticalScrollBar()->setSingleStep(RowHeight);
    viewport()->setAutoFillBackground(false);
}

void TPileGrid::SetRowCount(int rows) {
    // At least one row, so the clamp in SetCurrent never gets an upper bound below zero.
    m_rows = std::max(rows, 1);
    updateScrollBar();
    viewport()->update();
}

// Clamps the cell into the grid, scrolls just far enough to show it, and signals the selection
// even when it did not change. Example: a cell whose top is 5 pixels above the viewport scrolls
// the bar up by 5.
void TPileGrid::SetCurrent(int row, int column) {
    m_row = std::clamp(row, 0, m_rows - 1);
    m_col = std::clamp(column, 0, ColumnCount - 1);
    const QRect cell = CellRect(m_row, m_col);
    QScrollBar* bar = verticalScrollBar();
    if (cell.top() < 0)
        bar->setValue(bar->value() + cell.top());
    else if (cell.bottom() >= viewport()->height())
        bar->setValue(bar->value() + cell.bottom() - viewport()->height() + 1);
    viewport()->update();
    emit CellSelected(m_row, m_col);
}

QRect TPileGrid::CellRect(int row, int column) const {
    // Rows are placed in content coordinates and shifted up by the scroll value.
    return QRect(column * ColumnWidth, row * RowHeight - verticalScrollBar()->value(), ColumnWidth,
                 RowHeight);
}

bool TPileGrid::CellAt(const QPoint& pos, int& row, int& column) const {
    // Converts a viewport point to content coordinates; points left of, above or right of the
    // columns miss, and so does a row past the last one.
    const int y = pos.y() + verticalScrollBar()->value();
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= ColumnCount * ColumnWidth || y < 0)
        return false;
    row = y / RowHeight;
    column = pos.x() / ColumnWidth;
    return row < m_rows;
}

void TPileGrid::updateScrollBar() {
    // From the grid's own height: a hidden grid's viewport learns its size only when shown.
    const int visible = std::max(0, height() - 2 * frameWidth());
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(visible, RowHeight));
    // The range lets the last row reach the bottom of the grid; a grid tall enough for all its
    // rows cannot scroll.
    bar->setRange(0, std::max(0, m_rows * RowHeight - visible));
}

void TPileGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void TPileGrid::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), Qt::black);
    if (!DrawCell)
        return;
    // Only the rows in view are painted: the first one the scroll value touches, through one extra
    // row for a row cut by the bottom edge.
    const int first = verticalScrollBar()->value() / RowHeight;
    const int last = std::min(m_rows - 1, first + viewport()->height() / RowHeight + 1);
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < ColumnCount; ++column) {
            const QRect cell = CellRect(row, column);
            if (!cell.intersects(event->rect()))
                continue;
            p.save();
            // Each cell's painting is clipped to its rectangle, and save/restore keep one cell's
            // pen and font from leaking into the next.
            p.setClipRect(cell);
            DrawCell(p, cell, row, column, row == m_row && column == m_col);
            p.restore();
        }
}

// A press outside the cells leaves the selection as it was.
void TPileGrid::mousePressEvent(QMouseEvent* event) {
    int row = 0;
    int column = 0;
    if (CellAt(event->position().toPoint(), row, column))
        SetCurrent(row, column);
}

// ---- the viewer of the play table ---------------------------------------------------------

void TfmPlay::createViewer() {
    // The viewer panel is created hidden on the play area and shown by PileDoubleClick.
    plRLG = new QFrame(Panel2);
    plRLG->setObjectName(QStringLiteral("plRLG"));
    plRLG->setAutoFillBackground(true);
    QPalette black = plRLG->palette();
    black.setColor(QPalette::Window, Qt::black);
    plRLG->setPalette(black);
    plRLG->setGeometry(0, 0, ViewerWidth, 353);
    plRLG->hide();
    plRLGTop = new QLabel(QStringLiteral(" Player 1 - Library: 0 cards"), plRLG);
    plRLGTop->setObjectName(QStringLiteral("plRLGTop"));
    plRLGTop->setGeometry(0, 0, ViewerWidth, ViewerTitleHeight);
    QFont title(QStringLiteral("Times New Roman"));
    title.setBold(true);
    title.setItalic(true);
    plRLGTop->setFont(title);
    QPalette white = plRLGTop->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    white.setColor(QPalette::ButtonText, Qt::white);
    plRLGTop->setPalette(white);
    // Makes a flat tool button in the title strip at x; both buttons share the title font.
    const auto button = [this, &title](const char* name, const char* text, int x) {
        auto* b = new QToolButton(plRLGTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        b->setAutoRaise(true);
        b->setFont(title);
        b->setGeometry(x, 0, 56, ViewerTitleHeight);
        return b;
    };
    sbShuffle = button("sbShuffle", "Shuffle", ViewerWidth - 118);
    sbEXIT = button("sbEXIT", "Done", ViewerWidth - 60);
    sgRLG = new TPileGrid(plRLG);
    // The grid only lays out cells; the form paints them, since it knows the pile and the game.
    sgRLG->DrawCell = [this](QPainter& p, const QRect& rect, int row, int column, bool selected) {
        sgRLGDrawCell(p, rect, row, column, selected);
    };
    // Installing this form as the filter of the grid's viewport lets its eventFilter see the
    // grid's mouse events before the grid does.
    sgRLG->viewport()->installEventFilter(this);
    connect(sgRLG, &TPileGrid::CellSelected, this,
            [this](int row, int column) { sgRLGSelectCell(row, column); });
    connect(sbShuffle, &QToolButton::clicked, this, [this] { sbShuffleClick(); });
    connect(sbEXIT, &QToolButton::clicked, this, [this] { sbEXITClick(); });
}

int TfmPlay::viewerPlayer() const {
    // ViewerPile ends in the player's digit; any other ending, including an empty key, counts as
    // player 2.
    return !ViewerPile.empty() && ViewerPile.back() == '1' ? 1 : 2;
}

bool TfmPlay::viewerIsLibrary() const {
    return ViewerPile.rfind("Lib", 0) == 0;
}

TZone TfmPlay::viewerZone() const {
    if (viewerIsLibrary())
        return TZone::Library;
    // Keys starting with "Remove" are the removed cards; every other non-library key, such as
    // "GreivP1", is a graveyard.
    return ViewerPile.rfind("Remove", 0) == 0 ? TZone::Removed : TZone::Graveyard;
}

int TfmPlay::viewerLast() const {
    // The last index of the pile, so the pile holds viewerLast() + 1 cards; -1 with no game or no
    // open pile.
    if (!m_game || ViewerPile.empty())
        return -1;
    return m_game->ZoneLast(viewerZone(), viewerPlayer());
}

std::optional<TMCardPlay> TfmPlay::viewerCard(int index) {
    if (!m_game || ViewerPile.empty())
        return std::nullopt;
    auto play = m_game->CardAt({viewerZone(), viewerPlayer(), index});
    // Returned cards are prepared before the caller shows them.
    if (play)
        TPlayerObj::PrepareCard(*play);
    return play;
}

void TfmPlay::layoutViewer(bool place) {
    const int h = viewerLast();
    // One row per three cards, and an empty row after a full last row.
    const int rows = std::max(h, 0) / 3 + 1 + (h >= 0 && h % 3 == 2 ? 1 : 0);
    // Both heights leave room for one row more than the grid's rows.
    int gridHeight = (rows + 1) * TPileGrid::RowHeight + 2;
    int panelHeight = (rows + 1) * TPileGrid::RowHeight + ViewerTitleHeight + 12;
    // A viewer is placed when it opens; later it grows or shrinks where it is, so that the
    // rows under the mouse stay put while cards come and go.
    int top = !place ? plRLG->y() : ViewerPile == "LibP2" ? 100 : 430 - panelHeight;
    // A pile taller than the play area scrolls inside it.
    const int area = std::max(Panel2->height(), ViewerTitleHeight + 12 + TPileGrid::RowHeight);
    if (panelHeight > area) {
        gridHeight -= panelHeight - area;
        panelHeight = area;
    }
    // After the clip above, panelHeight never exceeds area, so the upper bound is never negative.
    top = std::clamp(top, 0, area - panelHeight);
    plRLG->setGeometry(0, top, ViewerWidth, panelHeight);
    sgRLG->setGeometry(GridLeft, GridTop,
                       TPileGrid::ColumnCount * TPileGrid::ColumnWidth + ScrollBarWidth + 1,
                       gridHeight);
    // SetRowCount also recomputes the scroll range from the grid height set just before.
    sgRLG->SetRowCount(rows);
    const char* pile = viewerZone() == TZone::Library     ? "Library: "
                       : viewerZone() == TZone::Graveyard ? "Graveyard: "
                                                          : "Remove from game: ";
    // The count shown is h + 1, the pile's card count.
    plRLGTop->setText(QStringLiteral("Player%1 - ").arg(viewerPlayer()) +
                      QString::fromLatin1(pile) + QString::number(h + 1) +
                      QStringLiteral(" cards"));
    // The removed cards are not shuffled.
    sbShuffle->setVisible(viewerZone() != TZone::Removed);
}

void TfmPlay::PileDoubleClick(int player, TPileKind kind) {
    // Read before anything changes, for the toggle below.
    const bool wasOpen = plRLG->isVisible();
    ViewerPile.clear();
    const char* base = kind == TPileKind::Library     ? "LibP"
                       : kind == TPileKind::Graveyard ? "GreivP"
                                                      : "RemoveP";
    const std::string key = std::string(base) + (player == 1 ? "1" : "2");
    const TZone zone = kind == TPileKind::Library     ? TZone::Library
                       : kind == TPileKind::Graveyard ? TZone::Graveyard
                                                      : TZone::Removed;
    const int h = m_game ? m_game->ZoneLast(zone, player) : -1;
    // An empty pile shows nothing; a double click on any pile closes an open viewer.
    if (h < 0 || wasOpen) {
        plRLG->hide();
        return;
    }
    ViewerPile = key;
    layoutViewer(true);
    // A newly opened viewer starts at the top card.
    sgRLG->verticalScrollBar()->setValue(0);
    plRLG->show();
    // Raised above the other widgets that share Panel2.
    plRLG->raise();
}

void TfmPlay::HidePileViewer() {
    plRLG->hide();
    ViewerPile.clear();
}

void TfmPlay::sbEXITClick() {
    HidePileViewer();
}

void TfmPlay::sbShuffleClick() {
    if (ViewerPile.empty() || !m_game)
        return;
    const bool library = viewerIsLibrary();
    const std::string name = playerName(viewerPlayer());
    if (viewerZone() == TZone::Removed)
        return;
    // The viewer is closed first, so it never shows the order from before the shuffle.
    HidePileViewer();
    if (library) {
        m_game->ShuffleLibrary(name);
    } else {
        m_game->ShuffleGraveyard(name);
        // Only the graveyard pile images are redrawn here.
        RedrawPiles(TPileKind::Graveyard);
    }
}

void TfmPlay::RefreshViewer() {
    if (ViewerPile.empty() || !plRLG->isVisible())
        return;
    // Keeps the panel where it is while the card count changes.
    layoutViewer(false);
    sgRLG->viewport()->update();
}

void TfmPlay::sgRLGDrawCell(QPainter& painter, const QRect& rect, int row, int column,
                            bool selected) {
    // Cells count row by row and the card index runs down from h, so cell 0 shows the top card.
    // Example: with seven cards (h 6), cell 0 shows card 6, cell 6 shows card 0, and cell 7 is
    // drawn empty.
    const int p = TPileGrid::ColumnCount * row + column;
    const int h = viewerLast();
    if (p > h) {
        painter.fillRect(rect, EmptyCell);
        return;
    }
    const auto card = m_game->CardAt({viewerZone(), viewerPlayer(), h - p});
    if (!card) {
        painter.fillRect(rect, EmptyCell);
        return;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setItalic(true);
    // The selected cell uses a larger font on a lighter background.
    font.setPointSize(selected ? 10 : 9);
    painter.fillRect(rect, selected ? SelectedCell : EmptyCell);
    painter.setFont(font);
    painter.setPen(nameColor(card->Card.Color.str()));
    // A name wider than its cell ends in an ellipsis rather than being cut off.
    const QString name =
        painter.fontMetrics().elidedText(ToDisplay(card->Card.Name), Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
}

void TfmPlay::sgRLGSelectCell(int row, int column) {
    const int p = TPileGrid::ColumnCount * row + column;
    const int h = viewerLast();
    // Clicks on the empty cells after the pile show nothing.
    if (p > h)
        return;
    if (const auto card = viewerCard(h - p))
        showCardInView(card->Card, true);
}

} // namespace zandor
