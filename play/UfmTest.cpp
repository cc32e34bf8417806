/*
 * Builds and runs the play table window: a tool bar, a left column with each player's three pile
 * pictures, two life counters and a large card view, and the table surface with the two hand
 * panels lying over it. The window keeps a TPlayerTest engine and asks it for every piece of game
 * state. It draws the table into m_board, which holds the cards alone, and copies rectangles of
 * that into m_display, which pbPlay paints; a dragged picture or an XOR frame is laid over
 * m_display and is removed by copying from m_board again. Mouse input comes through one event
 * filter installed on the child widgets. A press arms a drag, a move past the start distance
 * starts it, and the release drops the card through moveCard, which asks the engine to move it and
 * then redraws only what the returned TMoveResult marks as changed. Picture errors are collected
 * and shown once for each key kept in m_reported.
 */
#include "play/UfmTest.h"

#include "play/UGameArt.h"
#include "play/UTest.h"
#include "render/UTableTile.h"

#include "core/UApplication.h"
#include "core/UCardDatabase.h"
#include "core/UCodePage.h"
#include "core/URandom.h"
#include "core/UTextFile.h"
#include "play/UNewTest.h"
#include "play/UPileViewer.h"
#include "play/USplit.h"
#include "play/Ukube.h"
#include "play/Umessage.h"
#include "play/uPT.h"
#include "render/UCardFace.h"
#include "render/UCombine.h"
#include "render/UResample.h"
#include "render/URulesText.h"
#include "widgets/UAnimatedMenu.h"
#include "widgets/UMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <cstring>

namespace zandor {

namespace {

// Pixel sizes of the fixed layout; layoutControls stacks the left column from these: tool bar,
// player 2's piles, player 2's life, the middle, player 1's piles, player 1's life.
constexpr int ToolBarHeight = 34;
constexpr int ColumnWidth = 210;
constexpr int PileWidth = 70;
constexpr int PileHeight = 90;
constexpr int LifeHeight = 34;
constexpr int SplitPanelHeight = 19;
// resizeHandPanel grows a hand list by HandItemHeight for each row past what HandListHeight holds,
// and the panel by the same amount over HandPanelHeight.
constexpr int HandItemHeight = 12;
constexpr int HandListHeight = 100;
constexpr int HandPanelHeight = 120;
// Where a hand card is held while it is dragged: its corner 30 pixels up and left.
constexpr int HandGrab = 30;
// A card dropped from the pile viewer lies one pixel further up and left.
constexpr int ViewerGrab = 31;

// Gives a widget a filled background of one colour, black unless another is given; without
// autoFillBackground a plain QWidget or QFrame would not paint its Window role.
void paintBlack(QWidget* widget, const QColor& color = Qt::black) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// Makes an auto-raised tool button with the given object name, tool tip and text; the caller
// places it, as layoutControls or the hand lambda does.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint,
                        const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

// The start of a pile picture's file name; drawPile appends a size step and ".bmp". Removed breaks
// out of the switch to the final return, which also covers any value outside the three kinds.
const char* pileBase(TPileKind kind) {
    switch (kind) {
    case TPileKind::Library:
        return "lib";
    case TPileKind::Graveyard:
        return "grave";
    case TPileKind::Removed:
        break;
    }
    return "remov";
}

// The enum's value as the index into the second dimension of m_piles and m_pileFiles, so the order
// of TPileKind's members fixes the slots.
int kindIndex(TPileKind kind) {
    return static_cast<int>(kind);
}

// Maps a pile picture to the engine's zone; anything that is neither Library nor Graveyard is
// taken as the removed pile.
TZone zoneOfPile(TPileKind kind) {
    return kind == TPileKind::Library     ? TZone::Library
           : kind == TPileKind::Graveyard ? TZone::Graveyard
                                          : TZone::Removed;
}

// A hand list: its current row is the card the player picked, never one that the list
// chose itself on getting the focus.
class THandList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // none records that no row was current before the base handler ran; only then is a row it set
    // undone, so a row the player chose earlier keeps its place when focus comes back.
    void focusInEvent(QFocusEvent* event) override {
        const bool none = !currentIndex().isValid();
        QListWidget::focusInEvent(event);
        if (none && currentIndex().isValid())
            setCurrentRow(-1);
    }
};

} // namespace

// ---- pictures -------------------------------------------------------------------------

TPictureBox::TPictureBox(QImage* picture, QWidget* parent) : QWidget(parent), m_picture(picture) {
    // The image covers every pixel the box paints, so Qt need not clear the background first; the
    // picture belongs to the window (m_piles or m_display), not to the box.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Copies only the exposed rectangle, at the same coordinates, from the image; the box is sized to
// its image (setFixedSize for piles, m_display made at pbPlay's size), so both coordinate systems
// agree.
void TPictureBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), *m_picture, event->rect());
}

// Adds a picture to the cache and keeps any error text in Errors, which sbNewGameClick reports
// after the deal; the index is returned whether or not an error was set.
int TGameArtCache::AddArt(const std::string& path) {
    std::string error;
    const int index = Pictures.AddArt(path, &error);
    if (!error.empty())
        Errors.push_back(error);
    return index;
}

// A record with only name and edition filled is enough for ArtFileName to form the picture's path
// under picDir.
int TGameArtCache::AddCardArt(const std::string& picDir, const std::string& edition,
                              const std::string& name) {
    TZandorCard card;
    card.Name = name;
    card.Edition = edition;
    return AddArt(ArtFileName(card, picDir));
}

// ---- the window -----------------------------------------------------------------------

// The table is not kept on top of other windows: the deck editor, opened modally from the
// load deck dialog, would disappear behind it.
TfmPlay::TfmPlay(TCardDatabase& db, TfmLoadDeck* loadDeck, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_db(db), m_loadDeck(loadDeck),
      m_artCache(std::make_unique<TGameArtCache>()) {
    setObjectName(QStringLiteral("fmPlay"));
    setWindowTitle(QStringLiteral("Test Play"));
    // Children inherit this font unless they set their own, as the X button, the life labels,
    // sbSplit and the hand lists do.
    QFont interfaceFont(QStringLiteral("MS Sans Serif"));
    interfaceFont.setPointSize(8);
    setFont(interfaceFont);
    paintBlack(this);

    // Tool bar.
    ToolBar = new QFrame(this);
    paintBlack(ToolBar);
    sbNewGame =
        toolButton(ToolBar, "sbNewGame", QStringLiteral("New Game"), QStringLiteral("New Game"));
    Panel7 = new QFrame(ToolBar);
    paintBlack(Panel7);
    sbShowModall =
        toolButton(Panel7, "sbShowModall", QStringLiteral("Roll the die"), QStringLiteral("Die"));
    // Button1 and Button2 stay hidden; their clicks, connected below, turn the window frame on or
    // off.
    Button1 = new QPushButton(QStringLiteral("Sizeable"), Panel7);
    Button2 = new QPushButton(QStringLiteral("None"), Panel7);
    Button1->hide();
    Button2->hide();
    // SpeedButton1 sits at the tool bar's right end; its click hides the window and emits Closed.
    SpeedButton1 = toolButton(ToolBar, "SpeedButton1", QString(), QStringLiteral("X"));
    QFont xFont(QStringLiteral("Times New Roman"));
    xFont.setPixelSize(32);
    xFont.setBold(true);
    SpeedButton1->setFont(xFont);
    QPalette silver = SpeedButton1->palette();
    silver.setColor(QPalette::ButtonText, QColor(192, 192, 192));
    SpeedButton1->setPalette(silver);
    for (QToolButton* b : {sbNewGame, sbShowModall}) {
        QPalette light = b->palette();
        light.setColor(QPalette::ButtonText, QColor(230, 226, 214));
        b->setPalette(light);
    }

    // Left column.
    const auto pile = [this](int player, TPileKind kind, const char* name) {
        // Each pile box paints its own slot of m_piles, which drawPile fills; the event filter
        // sees its double clicks, and targetAt finds it as a drop place.
        auto* box = new TPictureBox(&m_piles[player - 1][kindIndex(kind)], this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedSize(PileWidth, PileHeight);
        box->installEventFilter(this);
        return box;
    };
    pbRemoveP2 = pile(2, TPileKind::Removed, "pbRemoveP2");
    pbLibP2 = pile(2, TPileKind::Library, "pbLibP2");
    pbGreivP2 = pile(2, TPileKind::Graveyard, "pbGreivP2");
    pbRemoveP1 = pile(1, TPileKind::Removed, "pbRemoveP1");
    pbLibP1 = pile(1, TPileKind::Library, "pbLibP1");
    pbGreivP1 = pile(1, TPileKind::Graveyard, "pbGreivP1");
    // The life labels get their mouse presses through the event filter: a left click adds one
    // life, a right click takes one off (changeLife).
    const auto life = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        paintBlack(label);
        QFont font(QStringLiteral("Times New Roman"));
        font.setPixelSize(32);
        font.setBold(true);
        label->setFont(font);
        QPalette yellow = label->palette();
        yellow.setColor(QPalette::WindowText, Qt::yellow);
        label->setPalette(yellow);
        label->setAlignment(Qt::AlignCenter);
        label->installEventFilter(this);
        return label;
    };
    plLifeP2 = life("plLifeP2");
    plLifeP1 = life("plLifeP1");
    // plMiddle holds the card view and the split bar under it; layoutControls centres both in
    // whatever height is left between the two players' rows.
    plMiddle = new QFrame(this);
    paintBlack(plMiddle);
    pbCardViewPlay = new QLabel(plMiddle);
    pbCardViewPlay->setObjectName(QStringLiteral("pbCardViewPlay"));
    pbCardViewPlay->installEventFilter(this);
    plSplit = new QFrame(plMiddle);
    paintBlack(plSplit);
    // sbSplit names the other half of a split card shown in the view and swaps the view to that
    // half when clicked; it stays hidden until showCardInView sees a '/' in a name.
    sbSplit = new QPushButton(plSplit);
    sbSplit->setObjectName(QStringLiteral("sbSplit"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    sbSplit->setFont(arial);
    sbSplit->setFlat(true);
    QPalette white = sbSplit->palette();
    white.setColor(QPalette::ButtonText, Qt::white);
    sbSplit->setPalette(white);
    sbSplit->hide();

    // The table.
    Panel2 = new QFrame(this);
    paintBlack(Panel2, TableColor);
    // pbPlay paints m_display; mouse tracking delivers moves with no button held, which the filter
    // uses to show the card under the pointer.
    pbPlay = new TPictureBox(&m_display, Panel2);
    pbPlay->setObjectName(QStringLiteral("pbPlay"));
    pbPlay->setMouseTracking(true);
    pbPlay->installEventFilter(this);
    // Builds one player's hand panel with its list and three buttons: player 1's starts at y 408,
    // player 2's at y 32. The filter watches the panel, to move it, and the list's viewport, for
    // menus and drags.
    const auto hand = [this](int player, QFrame*& panel, QListWidget*& list, QToolButton*& untap,
                             QToolButton*& draw, QToolButton*& discard) {
        const QString n = QString::number(player);
        panel = new QFrame(Panel2);
        panel->setObjectName(QStringLiteral("plPlayer") + n);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        paintBlack(panel, QColor(128, 128, 128));
        panel->setGeometry(424, player == 1 ? 408 : 32, 120, HandPanelHeight);
        panel->installEventFilter(this);
        list = new THandList(panel);
        list->setObjectName(QStringLiteral("lbHandP") + n);
        list->setGeometry(5, player == 1 ? 15 : 16, 87, HandListHeight);
        list->setFrameShape(QFrame::NoFrame);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(7);
        list->setFont(font);
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, QColor(192, 192, 192));
        list->setPalette(palette);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A list's mouse events arrive at its viewport, not at the list itself, so that is where
        // the filter goes.
        list->viewport()->installEventFilter(this);
        untap = toolButton(panel, ("sbUntapP" + n.toStdString()).c_str(), QStringLiteral("Untap"),
                           QStringLiteral("U"));
        draw = toolButton(panel, ("sbDrawP" + n.toStdString()).c_str(), QStringLiteral("Draw"),
                          QStringLiteral("D"));
        discard = toolButton(panel, ("sbDiscardP" + n.toStdString()).c_str(),
                             QStringLiteral("Discard"), QStringLiteral("X"));
        untap->setGeometry(96, 16, 17, 17);
        draw->setGeometry(96, 40, 17, 17);
        discard->setGeometry(96, 72, 17, 17);
        // Each lambda captures the player number, so both panels share one set of click handlers.
        connect(untap, &QToolButton::clicked, this, [this, player] { sbUntapClick(player); });
        connect(draw, &QToolButton::clicked, this, [this, player] { sbDrawClick(player); });
        connect(discard, &QToolButton::clicked, this, [this, player] { sbDiscardClick(player); });
        connect(list, &QListWidget::itemClicked, this, [this, player] { lbHandClick(player); });
    };
    // Made after pbPlay inside Panel2, both panels stack above the table picture.
    hand(2, plPlayer2, lbHandP2, sbUntapP2, sbDrawP2, sbDiscardP2);
    hand(1, plPlayer1, lbHandP1, sbUntapP1, sbDrawP1, sbDiscardP1);

    // fmSplit is asked by chooseSplitHalf for the half of a split card; fmKube rolls the die for
    // sbShowModallClick.
    fmSplit = new TfmSplit(this);
    fmKube = new TfmKube(this);
    fmPT = new TfmPT(this);
    // sgRLG and plRLG must exist before any event reaches eventFilter and targetAt, which compare
    // against them.
    createMenus();
    createViewer();

    connect(sbNewGame, &QToolButton::clicked, this, [this] { sbNewGameClick(); });
    connect(sbShowModall, &QToolButton::clicked, this, [this] { sbShowModallClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(sbSplit, &QPushButton::clicked, this, [this] { sbSplitClick(); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { setWindowFlag(Qt::FramelessWindowHint, false); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { setWindowFlag(Qt::FramelessWindowHint, true); });

    // Form created: the card view starts as the blank card, the piles black.
    LoadBlankCard(m_cardView);
    pbCardViewPlay->setPixmap(QPixmap::fromImage(m_cardView));
    // Each pile picture gets its fixed size and a black fill here; drawPile later paints onto that
    // image and never resizes it.
    for (auto& row : m_piles)
        for (QImage& picture : row) {
            picture = QImage(PileWidth, PileHeight, QImage::Format_RGB32);
            picture.fill(Qt::black);
        }
    // m_tile is the scratch picture one table card is drawn into before drawCardOnBoard copies it
    // onto m_board.
    m_tile = NewWorkPicture(TileSize, TileSize);
    // A first size for the case where maximising does not take; showEvent then fills the screen's
    // available area.
    resize(1024, 768);
    setWindowState(Qt::WindowMaximized);
}

TfmPlay::~TfmPlay() = default;

// Any player number other than 1 reads player 2's pile.
const QImage& TfmPlay::PilePicture(int player, TPileKind kind) const {
    return m_piles[player == 1 ? 0 : 1][kindIndex(kind)];
}

// The file name drawPile last chose for this pile, e.g. "grave15.bmp"; empty before the first
// drawPile for it.
const std::string& TfmPlay::PileFile(int player, TPileKind kind) const {
    return m_pileFiles[player == 1 ? 0 : 1][kindIndex(kind)];
}

// Places every fixed control from the window size. Hand panels are left alone, so where the player
// dragged them survives a resize. At 1024 x 768 the middle is 768 - (34 + 90 + 34) - (90 + 34) =
// 486 pixels high.
void TfmPlay::layoutControls() {
    const int w = width();
    const int h = height();
    ToolBar->setGeometry(0, 0, w, ToolBarHeight);
    sbNewGame->setGeometry(2, 1, 80, 32);
    SpeedButton1->setGeometry(w - 34, 1, 32, 32);
    // Panel7 spans from after New Game to before the X button; max keeps its width from going
    // negative in a narrow window.
    Panel7->setGeometry(84, 0, std::max(0, w - 84 - 36), ToolBarHeight);
    sbShowModall->setGeometry(0, 1, 48, 32);
    int y = ToolBarHeight;
    pbRemoveP2->move(0, y);
    pbLibP2->move(PileWidth, y);
    pbGreivP2->move(2 * PileWidth, y);
    y += PileHeight;
    plLifeP2->setGeometry(0, y, ColumnWidth, LifeHeight);
    y += LifeHeight;
    const int bottomRows = PileHeight + LifeHeight;
    const int middle = std::max(0, h - y - bottomRows);
    plMiddle->setGeometry(0, y, ColumnWidth, middle);
    // The card and the split bar below it are centred together; when the middle is too short, max
    // pins them to its top.
    const int viewTop = std::max(0, (middle - SplitPanelHeight - CardHeight) / 2);
    pbCardViewPlay->setGeometry(0, viewTop, CardWidth, CardHeight);
    plSplit->setGeometry(0, viewTop + CardHeight, ColumnWidth, SplitPanelHeight);
    sbSplit->setGeometry(0, 0, ColumnWidth, SplitPanelHeight);
    y += middle;
    pbRemoveP1->move(0, y);
    pbLibP1->move(PileWidth, y);
    pbGreivP1->move(2 * PileWidth, y);
    plLifeP1->setGeometry(0, y + PileHeight, ColumnWidth, LifeHeight);
    Panel2->setGeometry(ColumnWidth, ToolBarHeight, std::max(1, w - ColumnWidth),
                        std::max(1, h - ToolBarHeight));
    pbPlay->setGeometry(0, 0, Panel2->width(), Panel2->height());
}

void TfmPlay::resizeEvent(QResizeEvent* event) {
    // Both table pictures must match pbPlay's new size, so they are made again; before the first
    // game only the table colour shows.
    QWidget::resizeEvent(event);
    layoutControls();
    // The cards come back at the next full redraw.
    m_display = QImage(pbPlay->size(), QImage::Format_RGB32);
    m_display.fill(TableColor);
    // m_board and m_display start equal, and m_floatShown is cleared because any floating picture
    // was on the old m_display.
    m_board = m_display.copy();
    m_floatShown = false;
    if (m_game)
        FullRedraw();
}

// Empties both pictures without touching the engine; m_menuCard is dropped because the card a menu
// was opened for may no longer be drawn.
void TfmPlay::clearTable() {
    m_menuCard = nullptr;
    m_board.fill(TableColor);
    m_display = m_board.copy();
    m_floatShown = false;
    pbPlay->update();
}

void TfmPlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a window manager a maximised window keeps its size: fill the screen here.
    if (isMaximized() && screen() && geometry() != screen()->availableGeometry())
        setGeometry(screen()->availableGeometry());
    // Only a show with no engine makes one; later shows keep the game that the hide left.
    if (m_game)
        return;
    // A fresh engine holds no cards yet: the table is cleared, the drag state reset and the piles
    // drawn from the empty zones.
    m_game = std::make_unique<TPlayerTest>();
    m_game->Player1Name = Player1;
    m_game->Player2Name = Player2;
    clearTable();
    m_dragActive = false;
    m_pending = TDragSource::None;
    m_movingPanel = nullptr;
    RedrawAllPiles();
    ShowLives();
}

void TfmPlay::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return; // minimised, not closed
    // Hiding is how the player reaches the options: the game stays as it is until New Game
    // or the end of the program; only what was half done with the mouse ends.
    for (TAnimatedPopupMenu* menu : {IAPMPlayCard, IAPMHandP1, IAPMHandP2})
        menu->Close();
    m_menuCard = nullptr;
    // dragging is read before endDrag clears m_dragActive; it decides whether the lifted card must
    // be drawn again.
    const bool dragging = m_dragActive;
    if (m_dragActive || m_pending != TDragSource::None)
        endDrag();
    m_movingPanel = nullptr;
    // A card lifted off the table is shown again where it lay.
    if (dragging && m_game)
        FullRedraw();
}

// Closing only hides the window, so hideEvent runs and the game stays; Closed tells any receiver.
void TfmPlay::SpeedButton1Click() {
    hide();
    emit Closed();
}

// ---- drawing --------------------------------------------------------------------------

void TfmPlay::reportOnce(const std::string& file, const QString& text) {
    // file is the key into m_reported: a message whose key is already there is dropped, so each
    // key is reported once while it stays in the set.
    if (!m_reported.insert(file).second)
        return;
    ShowError(this, text);
}

// Draws one card's tile, or the part of it given by source, into picture using the database
// folders and the small-art cache; an error is shown once per error text. Returns false when
// nothing was drawn, and callers then leave their picture alone.
bool TfmPlay::drawTile(const TMCardPlay& play, QImage& picture, const QRect& source) {
    const TTileResult result = DrawTableTile(
        play, picture, source, TTileSources{m_db.PicDir, m_db.DataDir, &m_artCache->Pictures});
    if (!result.Error.empty())
        reportOnce(
            result.Error,
            QStringLiteral("The table cannot show a picture: %1").arg(ToDisplay(result.Error)));
    return result.Drawn;
}

// Paints table card index at its corner on m_board only; showBoardRect must follow for it to
// appear. An unknown index or a failed tile paints nothing.
void TfmPlay::drawCardOnBoard(int index) {
    const auto play = m_game ? m_game->TableCard(index) : std::nullopt;
    if (!play || !drawTile(*play, m_tile, QRect(0, 0, TileSize, TileSize)))
        return;
    QPainter p(&m_board);
    p.drawImage(play->X, play->Y, m_tile);
}

// Removes a card from m_board by filling its square with the table colour and painting back the
// parts of every other card inside it, skipping this one; paintSquare keeps the table order, so
// overlaps keep their stacking.
void TfmPlay::eraseFromBoard(int index) {
    const auto play = m_game ? m_game->TableCard(index) : std::nullopt;
    if (!play)
        return;
    QPainter(&m_board).fillRect(QRect(play->X, play->Y, TileSize, TileSize), TableColor);
    paintSquare(QRect(play->X, play->Y, TileSize, TileSize), index);
}

// Like eraseFromBoard for any square, and it also shows the result on m_display; skip names a
// table card to leave out.
void TfmPlay::repaintSquare(const QRect& square, int skip) {
    QPainter(&m_board).fillRect(square, TableColor);
    paintSquare(square, skip);
    showBoardRect(square);
}

// Redraws, bottom card first, the part of each card other than skip that overlaps square. Example
// with 100-pixel tiles: a card at (50, 50) and a square from (100, 100) meet in a 50 x 50
// rectangle at (100, 100), drawn from the tile's own (50, 50).
void TfmPlay::paintSquare(const QRect& square, int skip) {
    if (!m_game)
        return;
    QPainter p(&m_board);
    for (int j = 0; j <= m_game->TableLast(); ++j) {
        if (j == skip)
            continue;
        // j runs only up to TableLast, so the engine has a card at each index.
        const auto other = m_game->TableCard(j);
        const QRect rect(other->X, other->Y, TileSize, TileSize);
        const QRect common = rect.intersected(square);
        if (common.isEmpty())
            continue;
        // Only the part of the other tile that falls inside the square.
        QImage part(common.size(), QImage::Format_RGB32);
        if (drawTile(*other, part, common.translated(-other->X, -other->Y)))
            p.drawImage(common.topLeft(), part);
    }
}

// Copies a rectangle of m_board onto m_display, clipped to the picture, and repaints just that
// part of pbPlay; Source mode replaces pixels outright, which also wipes an XOR frame or floating
// picture lying there.
void TfmPlay::showBoardRect(const QRect& rect) {
    const QRect r = rect.intersected(m_board.rect());
    if (r.isEmpty())
        return;
    QPainter p(&m_display);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(r.topLeft(), m_board, r);
    p.end();
    pbPlay->update(r);
}

void TfmPlay::FullRedraw() {
    // Rebuilds m_board from the engine, bottom card first, then copies all of it to m_display.
    m_board.fill(TableColor);
    if (m_game)
        for (int i = 0; i <= m_game->TableLast(); ++i)
            drawCardOnBoard(i);
    // Into Display's own memory: a new picture of the table's size is slow to touch.
    if (m_display.size() == m_board.size() && m_display.format() == m_board.format() &&
        m_display.bytesPerLine() == m_board.bytesPerLine())
        std::memcpy(m_display.bits(), m_board.constBits(),
                    static_cast<std::size_t>(m_board.sizeInBytes()));
    else
        m_display = m_board.copy();
    // The copy overwrote any floating picture, so it no longer counts as shown.
    m_floatShown = false;
    pbPlay->update();
}

// Repaints one pile picture: a background whose file grows with the pile and, for the graveyard
// and removed pile, a small picture of the top card at an offset fitting that background. A
// graveyard of 20 cards has last 19, so it uses "grave35.bmp" with the card at (8, 10); an empty
// one uses "grave.bmp" and shows no card.
void TfmPlay::drawPile(int player, TPileKind kind) {
    const std::string name = playerName(player);
    int last = -1;
    if (m_game) {
        last = kind == TPileKind::Library     ? m_game->LibraryLast(name)
               : kind == TPileKind::Graveyard ? m_game->GraveyardLast(name)
                                              : m_game->RemovedLast(name);
        // last is kept at -1 or above, so the count last + 1 in the tool tip is never negative.
        last = std::max(last, -1);
    }
    std::string file = pileBase(kind);
    QPoint offset(-1, -1);
    if (last >= 45) {
        file += "60";
        offset = {4, 4};
    } else if (last >= 15) {
        file += "35";
        offset = {8, 10};
    } else if (last >= 5) {
        file += "15";
        offset = {13, 16};
    } else if (last >= 0) {
        file += "5";
        offset = {15, 19};
    }
    file += ".bmp";
    QImage& picture = m_piles[player - 1][kindIndex(kind)];
    m_pileFiles[player - 1][kindIndex(kind)] = file;
    // The path is DataDir joined directly to the file name, so DataDir must end with its
    // separator.
    const std::string path = m_db.DataDir + file;
    QImage loaded;
    // A missing file is not loaded, leaving loaded null, which is handled like an unreadable one.
    if (FileExists(path))
        loaded.load(QString::fromStdString(path));
    picture.fill(Qt::black);
    QPainter p(&picture);
    // A background that could not be read leaves the pile black and is listed once per file name,
    // sharing m_reported with reportOnce, until reportMissingPiles shows the list.
    if (loaded.isNull()) {
        if (m_reported.insert(file).second)
            m_missingPiles << QString::fromStdString(path);
    } else
        p.drawImage(0, 0, loaded);
    // The library never shows its top card; the other piles do when they hold at least one.
    if (kind != TPileKind::Library && last >= 0 && m_game) {
        const auto top = kind == TPileKind::Graveyard ? m_game->PrepareGraveyardCard(name, last)
                                                      : m_game->PrepareRemovedCard(name, last);
        if (top) {
            // A split card shows its first half, whose face has the art; the whole card's
            // record names no picture.
            const TZandorCard shown =
                top->Card.Name.find('/') != std::string::npos &&
                        top->Card.Name.find('(') == std::string::npos
                    ? FindCard(m_db.NameIndex, m_db.CardLines,
                               SplitHalfName(SplitBaseName(top->Card.Name), 1),
                               top->Card.Edition.str())
                    : top->Card;
            // The face is drawn at full card size and then box-filtered down to 52 x 67 for the
            // pile.
            QImage face(CardWidth, CardHeight, QImage::Format_RGB888);
            face.fill(Qt::white);
            DrawCardFace(shown, face, StretchStandart, {m_frames, m_db.PicDir, m_db.DataDir});
            QImage thumb;
            ResampleImage(52, 67, BoxFilter, thumb, face, 1.0f);
            p.drawImage(offset, thumb);
        }
    }
    p.end();
    const char* hint = kind == TPileKind::Library     ? "Library: %1 cards"
                       : kind == TPileKind::Graveyard ? "Graveyard: %1 cards"
                                                      : "Remove from game: %1 cards";
    QWidget* box = player == 1 ? (kind == TPileKind::Library     ? pbLibP1
                                  : kind == TPileKind::Graveyard ? pbGreivP1
                                                                 : pbRemoveP1)
                               : (kind == TPileKind::Library     ? pbLibP2
                                  : kind == TPileKind::Graveyard ? pbGreivP2
                                                                 : pbRemoveP2);
    // A library whose last is 39 gets the tip "Library: 40 cards".
    box->setToolTip(QString::fromLatin1(hint).arg(last + 1));
    box->update();
}

// Both players' piles of one kind, then one message for any background that failed.
void TfmPlay::RedrawPiles(TPileKind kind) {
    drawPile(1, kind);
    drawPile(2, kind);
    reportMissingPiles();
}

void TfmPlay::RedrawAllPiles() {
    for (TPileKind kind : {TPileKind::Library, TPileKind::Graveyard, TPileKind::Removed}) {
        drawPile(1, kind);
        drawPile(2, kind);
    }
    reportMissingPiles();
}

// The pile pictures that could not be read, named in one message, each file once a run.
void TfmPlay::reportMissingPiles() {
    // The list is emptied once shown; m_reported keeps the same files from being listed again.
    if (m_missingPiles.isEmpty())
        return;
    const QString files = m_missingPiles.join(QStringLiteral("\n"));
    m_missingPiles.clear();
    ShowError(this, QStringLiteral("These pile pictures cannot be read; the piles are shown "
                                   "without them:\n%1")
                        .arg(files));
}

// The labels are blank while no engine exists; Player1 and Player2 are the names the engine was
// given, so GetLife finds each player.
void TfmPlay::ShowLives() {
    plLifeP1->setText(m_game ? QString::number(m_game->GetLife(Player1)) : QString());
    plLifeP2->setText(m_game ? QString::number(m_game->GetLife(Player2)) : QString());
}

// Sets the list tall enough for every row plus one, never below the fixed heights; from 15 rows on
// the size stays as it was and the list scrolls. 10 rows need 12 * 11 = 132 pixels, 32 more, so
// the list is 132 and the panel 152; 7 rows need 96, so the heights stay 100 and 120.
void TfmPlay::resizeHandPanel(int player) {
    QListWidget* list = handList(player);
    QFrame* panel = player == 1 ? plPlayer1 : plPlayer2;
    const int c = list->count();
    if (c >= 15)
        return;
    const int extra = std::max(0, HandItemHeight * (c + 1) - HandListHeight);
    panel->resize(panel->width(), HandPanelHeight + extra);
    list->resize(list->width(), HandListHeight + extra);
}

// Rebuilds the whole list from the engine and sets its height; the current row is lost, so after a
// discard no card is picked.
void TfmPlay::RefillHand(int player) {
    QListWidget* list = handList(player);
    list->clear();
    if (m_game) {
        std::vector<std::string> names;
        m_game->HandNames(playerName(player), names);
        for (const std::string& name : names) {
            auto* item = new QListWidgetItem(ToDisplay(name));
            item->setSizeHint(QSize(0, HandItemHeight));
            list->addItem(item);
        }
    }
    resizeHandPanel(player);
}

// ---- card view ------------------------------------------------------------------------

void TfmPlay::renderCardView(const TZandorCard& card) {
    // Draws the big card view with the user's stretch option; an art error is shown once per error
    // text, a cut rules text once per card name. The leading tab keeps that key apart from the
    // file names and error texts also kept in m_reported.
    m_cardView = QImage(CardWidth, CardHeight, QImage::Format_RGB888);
    m_cardView.fill(Qt::white);
    const TCardFaceResult result = DrawCardFace(card, m_cardView, m_db.ProgramOptions.Stretch,
                                                {m_frames, m_db.PicDir, m_db.DataDir});
    if (!result.ArtError.empty())
        reportOnce(result.ArtError, ToDisplay(result.ArtError));
    if (result.RulesCut)
        reportOnce('\t' + card.Name, ToDisplay(RulesCutMessage(card.Name)));
    pbCardViewPlay->setPixmap(QPixmap::fromImage(m_cardView));
    pbCardViewPlay->setToolTip(ToDisplay(PlainCardText(card.Text)));
}

// Skips the redraw when the same name and edition are shown already, which matters because every
// mouse move over a table card calls this. A split card, named with '/', shows its first half from
// the hand and offers the second; from the table it shows the half it is played as and offers the
// other.
void TfmPlay::showCardInView(const TZandorCard& card, bool fromHand) {
    const std::string key = card.Name + '\t' + card.Edition.str();
    if (key == m_lastShownCard)
        return;
    m_lastShownCard = key;
    TZandorCard shown = card;
    if (card.Name.find('/') == std::string::npos) {
        sbSplit->setText(QString());
        sbSplit->hide();
    } else {
        const std::string base = SplitBaseName(card.Name);
        std::string other;
        if (fromHand) {
            shown = FindCard(m_db.NameIndex, m_db.CardLines, SplitHalfName(base, 1),
                             card.Edition.str());
            other = SplitHalfName(base, 2);
        } else {
            other = SplitHalfName(base, SplitHalfNumber(card.Name) == 1 ? 2 : 1);
        }
        sbSplit->setText(ToDisplay(other));
        // Kept for sbSplitClick, which looks the other half up in the same edition.
        m_splitEdition = card.Edition.str();
        sbSplit->show();
    }
    renderCardView(shown);
}

// Clearing m_lastShownCard makes the next card draw even if it is the one shown before the clear.
void TfmPlay::clearCardView() {
    m_lastShownCard.clear();
    m_shownCard = nullptr;
    LoadBlankCard(m_cardView);
    pbCardViewPlay->setPixmap(QPixmap::fromImage(m_cardView));
    pbCardViewPlay->setToolTip(QString());
    sbSplit->setText(QString());
    sbSplit->hide();
}

void TfmPlay::ShowHandCard(int player, int row) {
    if (!m_game)
        return;
    if (const auto card = m_game->HandCard(playerName(player), row)) {
        // m_shownCard is set only for table cards; a hand card clears it, so showChange never
        // blanks the view for it.
        m_shownCard = nullptr;
        showCardInView(*card, true);
    }
}

void TfmPlay::ShowTableCard(int index) {
    if (!m_game || index < 0)
        return;
    // The card as play left it, for a split card's current half; the printed record else.
    const auto play = m_game->TableCard(index);
    const auto printed = m_game->TablePrinted(index);
    if (!play || !printed)
        return;
    // The engine's object identifies the shown card; showChange compares it to clear the view when
    // that card leaves the game.
    m_shownCard = m_game->Table().Card(index);
    showCardInView(play->Card.Name.find('/') != std::string::npos ? play->Card : *printed, false);
}

// The button's text is the half to show; afterwards the button names the half just left, so clicks
// swap between the two. Text that cannot be converted, or is empty, does nothing.
void TfmPlay::sbSplitClick() {
    std::string name;
    if (!FromDisplay(sbSplit->text(), name) || name.empty())
        return;
    const TZandorCard card = FindCard(m_db.NameIndex, m_db.CardLines, name, m_splitEdition);
    const std::string base = SplitBaseName(name);
    sbSplit->setText(ToDisplay(SplitHalfName(base, SplitHalfNumber(name) == 1 ? 2 : 1)));
    // With the half's own key, showCardInView skips a later request for that same half.
    m_lastShownCard = card.Name + '\t' + card.Edition.str();
    renderCardView(card);
}

void TfmPlay::lbHandClick(int player) {
    ShowHandCard(player, handList(player)->currentRow());
}

// ---- commands -------------------------------------------------------------------------

void TfmPlay::sbShowModallClick() {
    fmKube->Roll();
}

// Draws for one player and appends only the new name instead of rebuilding the list, so the
// current row stays.
void TfmPlay::sbDrawClick(int player) {
    if (!m_game)
        return;
    const std::string name = playerName(player);
    // Read before Draw, so that a row is added only when the library held a card to draw.
    const bool hadCard = m_game->LibraryLast(name) >= 0;
    m_game->Draw(name);
    // The height follows the list as it was before the drawn card is added.
    resizeHandPanel(player);
    if (hadCard) {
        std::vector<std::string> names;
        m_game->HandNames(name, names);
        // The drawn card is taken to be the last name of the hand.
        auto* item = new QListWidgetItem(ToDisplay(names.back()));
        item->setSizeHint(QSize(0, HandItemHeight));
        handList(player)->addItem(item);
    }
    RedrawPiles(TPileKind::Library);
    RefreshViewer();
}

void TfmPlay::sbDiscardClick(int player) {
    QListWidget* list = handList(player);
    // Nothing without a game, with an empty hand or with no picked row.
    if (!m_game || list->count() == 0 || list->currentRow() < 0)
        return;
    m_game->HandToGraveyard(playerName(player), list->currentRow());
    RefillHand(player);
    RedrawPiles(TPileKind::Graveyard);
    RefreshViewer();
}

void TfmPlay::sbUntapClick(int player) {
    if (!m_game)
        return;
    const std::string name = playerName(player);
    // Toggles only this player's tapped cards (Untapped false), then redraws the whole table,
    // since several cards may have changed.
    for (int i = 0; i <= m_game->TableLast(); ++i) {
        const auto play = m_game->TableCard(i);
        if (play->Controller == name && !play->Untapped)
            m_game->ToggleTapped(i);
    }
    FullRedraw();
}

// Taps or untaps the card under the last press, brings it to the front and draws only that card; a
// face-down card is left as it is. After BringToFront the card is the table's last, which is why
// TableLast finds it and drawing it alone on top is enough.
void TfmPlay::pbPlayDblClick() {
    if (!m_game)
        return;
    const TTableHit hit = m_game->TableHit(m_clickPoint.x(), m_clickPoint.y(), false);
    if (hit.Index < 0)
        return;
    if (m_game->TableCard(hit.Index)->FaceDown)
        return;
    m_game->ToggleTapped(hit.Index);
    m_game->BringToFront(hit.Index);
    const int last = m_game->TableLast();
    drawCardOnBoard(last);
    const auto play = m_game->TableCard(last);
    showBoardRect(QRect(play->X, play->Y, TileSize, TileSize));
}

void TfmPlay::sbNewGameClick() {
    HidePileViewer();
    // The load deck dialog runs modally; a cancel, or two empty decks, leaves the current game as
    // it was.
    if (!m_loadDeck || m_loadDeck->exec() != QDialog::Accepted)
        return;
    const std::vector<std::string> deck1 = m_loadDeck->Player1Lines();
    const std::vector<std::string> deck2 = m_loadDeck->Player2Lines();
    if (deck1.empty() && deck2.empty())
        return;
    if (!m_game) {
        m_game = std::make_unique<TPlayerTest>();
        m_game->Player1Name = Player1;
        m_game->Player2Name = Player2;
    }
    // The message window is shown while the deal runs and is gone before any error box appears.
    auto message = std::make_unique<TfmMessage>(this);
    message->ShowNow();
    lbHandP1->clear();
    lbHandP2->clear();
    // Both lists and panels return to their starting heights before the new hands are filled.
    for (int player : {1, 2}) {
        handList(player)->resize(handList(player)->width(), HandListHeight);
        QFrame* panel = player == 1 ? plPlayer1 : plPlayer2;
        panel->resize(panel->width(), HandPanelHeight);
    }
    clearTable();
    // Errors is cleared so that only pictures this deal failed to load are listed; m_reported also
    // drops any already shown.
    m_artCache->Errors.clear();
    m_game->SetSmallArtCache(m_artCache.get(), m_db.ProgramOptions.UseCopy);
    const TNewGameResult result = m_game->NewGame(Player1, Player2, m_db.PicDir, m_db.ProgramLines,
                                                  m_db.CardLines, m_db.NameIndex, deck1, deck2);
    // The hands, piles and lives are read from the engine only after both NewGame and StartGame.
    m_game->StartGame();
    RefillHand(1);
    RefillHand(2);
    RedrawAllPiles();
    ShowLives();
    clearCardView();
    message->hide();
    message.reset();
    // What the engine could not read is told once, not dropped silently.
    QStringList problems;
    // Each deck gets one line: the count of skipped lines and the first of them quoted.
    for (const auto& [player, skipped] :
         {std::pair{1, &result.Player1Skipped}, std::pair{2, &result.Player2Skipped}})
        if (!skipped->empty())
            problems << QStringLiteral("Player %1: %2 deck line(s) could not be read and were "
                                       "left out, the first being line %3: \"%4\"")
                            .arg(player)
                            .arg(skipped->size())
                            .arg(skipped->front().LineNumber)
                            .arg(ToDisplay(skipped->front().Text));
    // A deck that would deal more cards than a game can hold is not dealt at all.
    for (const auto& [player, refused] :
         {std::pair{1, result.Player1Refused}, std::pair{2, result.Player2Refused}})
        if (refused > 0)
            problems << ToDisplay(DeckTooLargeMessage(playerName(player), refused));
    // m_reported filters these too, so an art error already shown is not repeated.
    for (const std::string& error : m_artCache->Errors)
        if (m_reported.insert(error).second)
            problems << ToDisplay(error);
    if (!problems.isEmpty())
        ShowError(this, problems.join(QLatin1Char('\n')));
}

// ---- mouse ----------------------------------------------------------------------------

void TfmPlay::changeLife(int player, QMouseEvent* event) {
    // Only a click with no modifier key and no other button held changes life: left adds 1, right
    // takes 1. The labels are rewritten either way.
    if (!m_game || event->modifiers() != Qt::NoModifier)
        return;
    const std::string name = playerName(player);
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton)
        m_game->SetLife(name, m_game->GetLife(name) + 1);
    else if (event->button() == Qt::RightButton && event->buttons() == Qt::RightButton)
        m_game->SetLife(name, m_game->GetLife(name) - 1);
    ShowLives();
}

// Moves a hand panel dragged by its border or background: a press records the grab point inside
// the panel, each move shifts the panel by the pointer's distance from it, a release ends it.
// Presses and releases are always eaten; a move only for the panel being moved.
bool TfmPlay::handPanelEvent(QFrame* panel, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_movingPanel = panel;
        m_panelGrab = mouse->position().toPoint();
        return true;
    case QEvent::MouseMove: {
        if (m_movingPanel != panel)
            return false;
        // The panel follows the mouse, kept inside the table's left edge and its player's
        // half: player 1's below the middle, player 2's above it. The limits hold for the
        // new place, so that a quick move cannot carry a panel past them.
        const QPoint at = mouse->position().toPoint();
        const int h = Panel2->height() / 2;
        int left = std::max(0, panel->x() + at.x() - m_panelGrab.x());
        int top = panel->y() + at.y() - m_panelGrab.y();
        // With Panel2 700 high, h is 350: player 1's panel can go no higher than y 350, and a
        // 120-high panel of player 2 stays between y 0 and 230.
        if (panel == plPlayer1)
            top = std::max(top, h);
        else
            top = std::clamp(top, 0, std::max(0, h - panel->height()));
        panel->move(left, top);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_movingPanel = nullptr;
        return true;
    default:
        return false;
    }
}

// Sorts the mouse events of all watched children: first the drag that may be armed or running,
// since it must follow the mouse over any widget, then by the widget the event came to. Other
// events pass to QWidget's default.
bool TfmPlay::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                            type == QEvent::MouseButtonRelease ||
                            type == QEvent::MouseButtonDblClick;
    if (!mouseEvent)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Screen positions are used because a drag crosses from one widget to another.
    const QPoint global = mouse->globalPosition().toPoint();

    // A drag in progress follows the mouse wherever the press was.
    if (type == QEvent::MouseMove && m_pending != TDragSource::None && !m_dragActive &&
        (global - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance())
        startDrag();
    // Once a drag runs, every move goes to dragMove and is eaten, so the lists and the table do
    // not react to it.
    if (type == QEvent::MouseMove && m_dragActive) {
        dragMove(global);
        return true;
    }
    // A release ends an armed or running drag; only a running one drops the card, and only then is
    // the release eaten, so a plain click still reaches the list.
    if (type == QEvent::MouseButtonRelease && (m_dragActive || m_pending != TDragSource::None)) {
        const bool wasActive = m_dragActive;
        if (m_dragActive)
            drop(global);
        endDrag();
        if (wasActive)
            return true;
    }

    if (watched == plLifeP1 || watched == plLifeP2) {
        // A quick second click arrives as a double click: it counts like any other.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            changeLife(watched == plLifeP1 ? 1 : 2, mouse);
        // The life labels eat every mouse event.
        return true;
    }
    if (watched == plPlayer1 || watched == plPlayer2)
        return handPanelEvent(static_cast<QFrame*>(watched), event);
    // A right press on a row picks that row and shows its card before the menu opens; on empty
    // space the pick is cleared. Any other press arms a hand drag and is passed on, so the list
    // still selects the row that startDrag reads.
    for (int player : {1, 2}) {
        QListWidget* list = handList(player);
        if (watched != list->viewport() || type != QEvent::MouseButtonPress)
            continue;
        if (mouse->button() == Qt::RightButton && mouse->buttons() == Qt::RightButton) {
            if (list->count() > 0) {
                QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
                if (item) {
                    list->setCurrentItem(item);
                    ShowHandCard(player, list->row(item));
                } else {
                    list->setCurrentRow(-1);
                }
            }
            PopupHandMenu(player, global);
            return true;
        }
        // While a drag runs, a press does not arm another.
        if (!m_dragActive) {
            m_pending = player == 1 ? TDragSource::Hand1 : TDragSource::Hand2;
            m_pressGlobal = global;
        }
        return false;
    }
    // A left press in the viewer arms a drag from it; the grid still gets the press and sets the
    // current cell that startDrag reads.
    if (watched == sgRLG->viewport()) {
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
            !m_dragActive) {
            m_pending = TDragSource::Viewer;
            m_pressGlobal = global;
        }
        return false;
    }
    if (watched == pbPlay) {
        const QPoint at = mouse->position().toPoint();
        if (type == QEvent::MouseButtonPress && !m_dragActive && m_game) {
            m_clickPoint = at;
            // The press point is kept for pbPlayDblClick and startDrag, which find the card there
            // again.
            const TTableHit hit = m_game->TableHit(at.x(), at.y(), true);
            if (mouse->button() == Qt::LeftButton && hit.Index >= 0) {
                m_pending = TDragSource::Table;
                m_pressGlobal = global;
            } else if (mouse->button() == Qt::RightButton && hit.Index >= 0) {
                PopupTableCardMenu(hit.Index, global);
            }
            // Presses on the table are eaten, even on empty space.
            return true;
        }
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            pbPlayDblClick();
            return true;
        }
        // Hovering with no button held shows the card under the pointer in the view.
        if (type == QEvent::MouseMove && !m_dragActive && m_game &&
            mouse->buttons() == Qt::NoButton) {
            const TTableHit hit = m_game->TableHit(at.x(), at.y(), true);
            if (hit.Index >= 0)
                ShowTableCard(hit.Index);
            return true;
        }
        return false;
    }
    // A double click on a pile box opens it through PileDoubleClick; the box is found from the
    // pointer's position, as a drop finds it.
    if (type == QEvent::MouseButtonDblClick) {
        for (int player : {1, 2})
            for (TPileKind kind : {TPileKind::Library, TPileKind::Graveyard, TPileKind::Removed}) {
                const TDropTarget target = targetAt(global);
                if (target.Kind == TDropTarget::OnPile && target.Player == player &&
                    target.Pile == kind) {
                    PileDoubleClick(player, kind);
                    return true;
                }
            }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- drag and drop --------------------------------------------------------------------

TfmPlay::TDropTarget TfmPlay::targetAt(const QPoint& globalPos) const {
    // Walks from the deepest child under the point up through its parents until one is a known
    // drop place, so a child of a hand list, such as its viewport, counts as the list. The
    // viewer's title, a hand panel's background, or no known widget at all leaves the target as it
    // was made.
    TDropTarget target;
    const QWidget* w = childAt(mapFromGlobal(globalPos));
    for (; w && w != this; w = w->parentWidget()) {
        if (w == pbPlay) {
            target.Kind = TDropTarget::OnTable;
            target.TablePos = pbPlay->mapFromGlobal(globalPos);
            return target;
        }
        if (w == sgRLG) {
            target.Kind = TDropTarget::OnViewer;
            return target;
        }
        if (w == plRLG)
            return target; // the viewer's title takes nothing
        if (w == lbHandP1 || w == lbHandP2) {
            target.Kind = TDropTarget::OnHand;
            target.Player = w == lbHandP1 ? 1 : 2;
            return target;
        }
        // The six pile boxes, checked against each widget on the way up.
        const struct {
            const QWidget* Box;
            int Player;
            TPileKind Kind;
        } piles[] = {{pbLibP1, 1, TPileKind::Library},     {pbGreivP1, 1, TPileKind::Graveyard},
                     {pbRemoveP1, 1, TPileKind::Removed},  {pbLibP2, 2, TPileKind::Library},
                     {pbGreivP2, 2, TPileKind::Graveyard}, {pbRemoveP2, 2, TPileKind::Removed}};
        for (const auto& pile : piles)
            if (w == pile.Box) {
                target.Kind = TDropTarget::OnPile;
                target.Player = pile.Player;
                target.Pile = pile.Kind;
                return target;
            }
        if (w == plPlayer1 || w == plPlayer2)
            return target; // a hand panel's background takes nothing
    }
    return target;
}

// Turns the armed press into a running drag. m_pending is cleared first, so a start that fails
// leaves nothing armed and the release then moves nothing. Returns false when the press no longer
// points to a card.
bool TfmPlay::startDrag() {
    const TDragSource source = m_pending;
    m_pending = TDragSource::None;
    if (!m_game)
        return false;
    // With TableDragFrame the drag shows an XOR frame, and no picture of the card is prepared
    // here.
    const bool frame = m_db.TableDragFrame;
    if (source == TDragSource::Table) {
        const TTableHit hit = m_game->TableHit(m_clickPoint.x(), m_clickPoint.y(), false);
        if (hit.Index < 0)
            return false;
        // The card goes to the front first, so it is the table's last card from now on and
        // m_dragIndex names it.
        m_game->BringToFront(hit.Index);
        m_dragIndex = m_game->TableLast();
        const auto play = m_game->TableCard(m_dragIndex);
        // The card's corner relative to the press: a card at (200, 150) pressed at (230, 170)
        // gives (-30, -20).
        m_grabOffset = QPoint(play->X - m_clickPoint.x(), play->Y - m_clickPoint.y());
        if (!frame) {
            drawTile(*play, m_dragImage, QRect(0, 0, TileSize, TileSize));
            eraseFromBoard(m_dragIndex);
            showBoardRect(QRect(play->X, play->Y, TileSize, TileSize));
        }
    } else if (source == TDragSource::Viewer) {
        const int h = viewerLast();
        // p counts cells row by row from the grid's start, and the viewer lists the pile from its
        // top, so the card's index is h - p; a cell past the last card holds none.
        const int p = TPileGrid::ColumnCount * sgRLG->Row() + sgRLG->Col();
        if (p > h)
            return false;
        const auto play = viewerCard(h - p);
        if (!play)
            return false;
        // Kept so that dragPlace can find the card again at the drop.
        m_viewerDragPos = p;
        if (!frame)
            zoneDragImage(*play);
    } else {
        const int player = source == TDragSource::Hand1 ? 1 : 2;
        QListWidget* list = handList(player);
        const int row = list->currentRow();
        if (list->count() == 0 || row < 0)
            return false;
        if (!frame) {
            const auto play = m_game->PrepareHandCard(playerName(player), row);
            if (!play)
                return false;
            zoneDragImage(*play);
        }
    }
    // m_source keeps the kind of drag for floatRectAt, drop and dragPlace.
    m_source = source;
    m_dragActive = true;
    m_displayRestored = false;
    // endDrag restores this cursor only when the drag was active, matching the one set here.
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    return true;
}

void TfmPlay::zoneDragImage(const TMCardPlay& play) {
    // A split card from a zone is dragged as one picture of both halves; the second half is looked
    // up in the card's edition.
    if (play.Card.Name.find('/') != std::string::npos) {
        TMCardPlay second = play;
        second.Card = FindCard(m_db.NameIndex, m_db.CardLines, SplitHalfName(play.Card.Name, 2),
                               play.Card.Edition.str());
        m_dragImage = QImage();
        DrawSplitTile(play, second, m_dragImage,
                      TTileSources{m_db.PicDir, m_db.DataDir, &m_artCache->Pictures});
    } else {
        drawTile(play, m_dragImage, QRect(0, 0, TileSize, TileSize));
    }
}

// A table card keeps the point it was grabbed by, drawn one pixel up and left of it; a zone card
// hangs with its corner HandGrab pixels up and left of the pointer. Pointer (300, 200) and grab
// offset (-30, -20) put a table card at (269, 179).
QRect TfmPlay::floatRectAt(const QPoint& tablePos) const {
    if (m_source == TDragSource::Table)
        return QRect(tablePos + m_grabOffset - QPoint(1, 1), QSize(TileSize, TileSize));
    return QRect(tablePos - QPoint(HandGrab, HandGrab), QSize(TileSize, TileSize));
}

// Draws a dotted double frame by XOR, so drawing the same rectangle again removes it; that is how
// moveFloat and hideFloat erase it without m_board.
void TfmPlay::xorFrame(const QRect& rect) {
    QPainter p(&m_display);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.drawRect(rect.adjusted(1, 1, -2, -2));
}

// The old float is erased first, by XOR again or by copying m_board back, then the new one is
// drawn; only the union of both rectangles is repainted.
void TfmPlay::moveFloat(const QRect& rect) {
    const QRect old = m_floatShown ? m_floatRect : QRect();
    if (m_db.TableDragFrame) {
        if (m_floatShown)
            xorFrame(old);
        xorFrame(rect);
    } else {
        QPainter p(&m_display);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (m_floatShown)
            p.drawImage(old.topLeft(), m_board, old);
        p.drawImage(rect.topLeft(), m_dragImage);
    }
    m_floatRect = rect;
    m_floatShown = true;
    pbPlay->update(QRegion(old) + rect);
}

// With the picture, m_board is copied back over the float; with the frame, a second XOR removes
// it.
void TfmPlay::hideFloat() {
    if (!m_floatShown)
        return;
    m_floatShown = false;
    if (m_db.TableDragFrame) {
        xorFrame(m_floatRect);
        pbPlay->update(m_floatRect);
    } else {
        showBoardRect(m_floatRect);
    }
}

void TfmPlay::dragMove(const QPoint& globalPos) {
    const TDropTarget target = targetAt(globalPos);
    // Over the table the float follows the pointer, and m_displayRestored is cleared so that
    // leaving the table hides it again.
    if (target.Kind == TDropTarget::OnTable) {
        moveFloat(floatRectAt(target.TablePos));
        m_displayRestored = false;
        return;
    }
    // Off the table the floating picture goes, once: the table then shows Board until the
    // mouse comes back.
    if (!m_displayRestored) {
        hideFloat();
        m_displayRestored = true;
    }
}

// Moves the dragged card to whatever lies under the release point. The float is hidden first, so
// any redraw from the move starts from a clean m_display; dragPlace checks the card is still at
// its place.
void TfmPlay::drop(const QPoint& globalPos) {
    const TDropTarget target = targetAt(globalPos);
    hideFloat();
    const std::optional<TCardPlace> from = dragPlace();
    if (!from) {
        // The card is no longer there: nothing moves, the viewer shows the pile as it is.
        if (target.Kind == TDropTarget::OnPile)
            HidePileViewer();
        else
            RefreshViewer();
        return;
    }
    // Nowhere to go (or the viewer, which takes only its own cards): the card stays and a
    // table card is shown again where it lies.
    if (target.Kind == TDropTarget::Nothing ||
        (target.Kind == TDropTarget::OnViewer && m_source != TDragSource::Viewer)) {
        if (const auto card = m_game->CardAt(*from); card && from->Zone == TZone::Table)
            repaintSquare(QRect(card->X, card->Y, TileSize, TileSize));
        return;
    }
    TMoveTarget to;
    to.Player = target.Player;
    switch (target.Kind) {
    case TDropTarget::Nothing:
        break;
    case TDropTarget::OnTable: {
        to.Zone = TZone::Table;
        // Zone cards land with their corner HandGrab, or ViewerGrab from the viewer, up and left
        // of the pointer; a table card lands where its float was. A hand card dropped at (300,
        // 200) lies at (270, 170).
        const int grab = m_source == TDragSource::Viewer ? ViewerGrab : HandGrab;
        const QPoint corner = m_source == TDragSource::Table
                                  ? floatRectAt(target.TablePos).topLeft()
                                  : target.TablePos - QPoint(grab, grab);
        to.X = corner.x();
        to.Y = corner.y();
        break;
    }
    case TDropTarget::OnPile:
        // The pile's owner becomes to.Player; the engine decides whether the card may enter it.
        to.Zone = zoneOfPile(target.Pile);
        break;
    case TDropTarget::OnHand:
        to.Zone = TZone::Hand;
        break;
    case TDropTarget::OnViewer: {
        // Only the viewer's own cards are dropped on it, to the cell under the mouse.
        to.Zone = from->Zone;
        to.Player = from->Player;
        to.Position = from->Index;
        int row = 0;
        int column = 0;
        if (sgRLG->CellAt(sgRLG->viewport()->mapFromGlobal(globalPos), row, column)) {
            const int h = viewerLast();
            // The cell counts from the pile's top, so the index is h minus it; a cell past the
            // last card means index 0, the bottom. With h 9, cell 3 gives index 6.
            to.Position = h - std::min(TPileGrid::ColumnCount * row + column, h);
        }
        break;
    }
    }
    const bool moved = moveCard(*from, to);
    // A drop on a pile closes the viewer.
    if (target.Kind == TDropTarget::OnPile)
        HidePileViewer();
    if (moved && target.Kind == TDropTarget::OnViewer) {
        // After a move within the viewer, the current cell follows the card: position q from the
        // top is row q / ColumnCount, column q % ColumnCount.
        const int q = viewerLast() - to.Position;
        sgRLG->SetCurrent(q / TPileGrid::ColumnCount, q % TPileGrid::ColumnCount);
    }
}

// Finds where the dragged card is now from the drag's source: the table index kept at startDrag,
// the hand list's current row, or the viewer cell counted from the pile's top. Returns nothing
// when that place holds no card.
std::optional<TCardPlace> TfmPlay::dragPlace() const {
    if (!m_game)
        return std::nullopt;
    TCardPlace place;
    switch (m_source) {
    case TDragSource::None:
        return std::nullopt;
    case TDragSource::Table:
        place.Zone = TZone::Table;
        place.Index = m_dragIndex;
        break;
    case TDragSource::Hand1:
    case TDragSource::Hand2:
        place.Player = m_source == TDragSource::Hand1 ? 1 : 2;
        place.Index = handList(place.Player)->currentRow();
        break;
    case TDragSource::Viewer: {
        const int h = viewerLast();
        // The pile may have shrunk since the drag began; a position past its last card is refused.
        if (ViewerPile.empty() || m_viewerDragPos < 0 || m_viewerDragPos > h)
            return std::nullopt;
        place.Zone = viewerZone();
        place.Player = viewerPlayer();
        place.Index = h - m_viewerDragPos;
        break;
    }
    }
    if (!m_game->CardAt(place))
        return std::nullopt;
    return place;
}

// Asks the engine to move one card and redraws what changed. A split card going from a zone onto
// the table first needs its half chosen; cancelling leaves everything as it was.
bool TfmPlay::moveCard(const TCardPlace& from, const TMoveTarget& to) {
    if (!m_game)
        return false;
    const auto card = m_game->CardAt(from);
    if (!card)
        return false;
    std::optional<TZandorCard> half;
    if (from.Zone != TZone::Table && to.Zone == TZone::Table && m_game->IsSplitCard(from)) {
        half = chooseSplitHalf(card->Card);
        if (!half)
            return false; // cancelled: the card stays where it was
    }
    QRect oldSquare;
    const TZandorCardObj* moved = nullptr;
    // For a table card, its square and its object are taken before the move, since afterwards the
    // index may name another card.
    if (from.Zone == TZone::Table) {
        oldSquare = QRect(card->X, card->Y, TileSize, TileSize);
        moved = m_game->Table().Card(from.Index);
    }
    // half is passed only when one was chosen; otherwise the engine gets no record to play the
    // card as.
    const TMoveResult change = m_game->MoveCard(from, to, half ? &*half : nullptr);
    showChange(change, from, oldSquare, moved);
    return change.Moved;
}

// Updates the screen for one TMoveResult: the whole table when other cards changed, else the old
// square and the card now on top; then the card view, each player's hand list and changed piles,
// and last the viewer.
void TfmPlay::showChange(const TMoveResult& change, const TCardPlace& from, const QRect& oldSquare,
                         const TZandorCardObj* moved) {
    if (change.OthersChanged) {
        FullRedraw();
    } else {
        // A table card is drawn again wherever it now is, or erased where it was.
        if (from.Zone == TZone::Table)
            repaintSquare(oldSquare);
        if (change.OnTable) {
            const int last = m_game->TableLast();
            drawCardOnBoard(last);
            const auto play = m_game->TableCard(last);
            showBoardRect(QRect(play->X, play->Y, TileSize, TileSize));
        }
    }
    // The card view never shows a card that is no longer in the game.
    if (moved && moved == m_shownCard && change.LeftGame)
        clearCardView();
    for (int player : {1, 2}) {
        if (change.HandChanged(player)) {
            QListWidget* list = handList(player);
            const int count = m_game->ZoneLast(TZone::Hand, player) + 1;
            // A single extra card coming from a pile is appended like a draw, which keeps the
            // list's current row; any other change to a hand rebuilds the list.
            if (from.Zone != TZone::Table && from.Zone != TZone::Hand &&
                count == list->count() + 1) {
                // One card more, as a draw: the height follows the list before it.
                resizeHandPanel(player);
                std::vector<std::string> names;
                m_game->HandNames(playerName(player), names);
                auto* item = new QListWidgetItem(ToDisplay(names.back()));
                item->setSizeHint(QSize(0, HandItemHeight));
                list->addItem(item);
            } else {
                RefillHand(player);
            }
        }
        for (TPileKind kind : {TPileKind::Library, TPileKind::Graveyard, TPileKind::Removed})
            if (change.PileChanged(player, zoneOfPile(kind)))
                drawPile(player, kind);
    }
    reportMissingPiles();
    RefreshViewer();
}

// Ends any drag, armed or running, and clears all drag state; with no drag at all it changes
// nothing visible, as hideFloat then returns at once.
void TfmPlay::endDrag() {
    if (m_dragActive)
        QApplication::restoreOverrideCursor();
    hideFloat();
    m_dragActive = false;
    m_pending = TDragSource::None;
    m_source = TDragSource::None;
    m_dragIndex = -1;
    m_viewerDragPos = -1;
}

// Draws both halves of a split card, found by its base name and edition, scales them to 140 x 200
// and lets fmSplit ask which to play. ChooseHalf returns 0 for a cancel and 1 or 2 for the half.
std::optional<TZandorCard> TfmPlay::chooseSplitHalf(const TZandorCard& card) {
    const std::string base = SplitBaseName(card.Name);
    const std::string edition = card.Edition.str();
    TZandorCard halves[2];
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        halves[i] = FindCard(m_db.NameIndex, m_db.CardLines, SplitHalfName(base, i + 1), edition);
        QImage face(CardWidth, CardHeight, QImage::Format_RGB888);
        face.fill(Qt::white);
        DrawCardFace(halves[i], face, StretchStandart, {m_frames, m_db.PicDir, m_db.DataDir});
        ResampleImage(140, 200, Lanczos3Filter, pictures[i], face, 3.0f);
    }
    fmSplit->SetHalves(pictures[0], pictures[1]);
    const int half = fmSplit->ChooseHalf();
    if (half == 0)
        return std::nullopt;
    return halves[half - 1];
}

} // namespace zandor
