/*
 * Builds and runs the deck editor window: a fixed-size form with a drawn tool bar, the filtered
 * base card list, the deck list with its buttons, the card view, counters and rulings memo, and
 * the menus. Every deck change goes through the TDeckDocument m_doc, and each successful change
 * ends in deckChanged, which refreshes the name box, the deck list, the counters and the title and
 * undo texts. The base list m_base is shown through m_baseModel, and filters and searches
 * (m_search) replace its lines inside m_baseModel->Change. Choosing a line in either list shows
 * its card through lbBaseClick or lbDeckClick. Saving, loading and the recent files use the free
 * functions of UDeckDocument, and MayDiscardDeck asks about unsaved changes before anything
 * replaces or closes the deck.
 */
#include "deck/UDeckED.h"

#include "core/UApplication.h"
#include "core/UInstallPaths.h"
#include "core/UMain.h"
#include "deck/UBaseListView.h"
#include "deck/UCardFilter.h"
#include "deck/UCardView.h"
#include "deck/UCollectionED.h"
#include "deck/UDeckEDLogic.h"
#include "deck/UDeckFile.h"
#include "deck/UFilters.h"
#include "deck/UFindCard.h"
#include "deck/UResult.h"
#include "deck/UVersionRecord.h"
#include "deck/UViewBIGComment.h"
#include "maint/UAboutBox.h"
#include "maint/UAddCardRull.h"
#include "maint/UAddPrice.h"
#include "maint/UEditCard.h"
#include "maint/UEditionED.h"
#include "play/UNewTest.h"
#include "render/URulesText.h"
#include "stats/UDeckVisualView.h"
#include "stats/USampleHandWindow.h"
#include "widgets/UHelpViewer.h"
#include "widgets/UKeywordMemo.h"
#include "widgets/UMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace zandor {

namespace {

// The tool-bar colours. The constructor's style sheet repeats the ink colour as a literal rgb
// value, so a change here must be made there as well.
const QColor separatorColor(88, 124, 152);
const QColor toolBarColor(56, 84, 119);
const QColor inkColor(235, 225, 190);

// The tool-bar pictures: a small glyph over a word, drawn in the launcher's colours.
enum class TGlyph { New, Load, Save, Find, FindNext, Filter, Proxy, Test, Stat, Help, Up, Down };

// Draws one tool-bar picture. With a word, the glyph is centred at y 10 and the word fills the
// band from y 18 to 29. Without a word, the glyph is centred vertically. Help draws a large "?"
// over the whole picture, and Up and Down draw a filled triangle and ignore the word. For the
// default 56x29 size the glyph centre is (28, 10).
QPixmap toolPicture(TGlyph glyph, const QString& word, QSize size = {56, 29}) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(inkColor, 1.4));
    const int w = size.width();
    // For the 16x39 arrow pictures the word is empty, so c would be (8, 19.5). The arrow cases
    // skip the switch, though, and draw from their own centre further down.
    const QPointF c(w / 2.0, word.isEmpty() ? size.height() / 2.0 : 10.0);
    switch (glyph) {
    case TGlyph::New:
        p.drawRect(QRectF(c.x() - 5, c.y() - 7, 10, 14));
        break;
    case TGlyph::Load:
        p.drawRect(QRectF(c.x() - 8, c.y() - 4, 16, 10));
        p.drawLine(QPointF(c.x() - 8, c.y() - 4), QPointF(c.x() - 4, c.y() - 7));
        p.drawLine(QPointF(c.x() - 4, c.y() - 7), QPointF(c.x(), c.y() - 4));
        break;
    case TGlyph::Save:
        p.drawRect(QRectF(c.x() - 7, c.y() - 7, 14, 14));
        p.drawRect(QRectF(c.x() - 4, c.y() - 7, 8, 5));
        break;
    case TGlyph::Find:
    case TGlyph::FindNext:
        p.drawEllipse(QPointF(c.x() - 2, c.y() - 2), 5, 5);
        p.drawLine(QPointF(c.x() + 2, c.y() + 2), QPointF(c.x() + 7, c.y() + 7));
        if (glyph == TGlyph::FindNext)
            p.drawLine(QPointF(c.x() + 9, c.y() - 6), QPointF(c.x() + 13, c.y() - 2));
        break;
    case TGlyph::Filter:
        p.drawPolygon(QPolygonF({QPointF(c.x() - 8, c.y() - 7), QPointF(c.x() + 8, c.y() - 7),
                                 QPointF(c.x() + 2, c.y()), QPointF(c.x() + 2, c.y() + 7),
                                 QPointF(c.x() - 2, c.y() + 5), QPointF(c.x() - 2, c.y())}));
        break;
    case TGlyph::Proxy:
        p.drawRect(QRectF(c.x() - 8, c.y() - 3, 16, 8));
        p.drawRect(QRectF(c.x() - 5, c.y() - 8, 10, 5));
        break;
    case TGlyph::Test:
        p.drawPolygon(QPolygonF({QPointF(c.x() - 5, c.y() - 7), QPointF(c.x() + 7, c.y()),
                                 QPointF(c.x() - 5, c.y() + 7)}));
        break;
    case TGlyph::Stat:
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(c.x() - 9 + i * 5, c.y() + 6 - (i + 1) * 3, 3, (i + 1) * 3));
        break;
    case TGlyph::Help:
    case TGlyph::Up:
    case TGlyph::Down:
        break;
    }
    QFont font(QStringLiteral("Arial"));
    // Help's "?" is the picture's only mark, so it is drawn larger than the 10-pixel words under
    // the glyphs.
    font.setPixelSize(glyph == TGlyph::Help ? 16 : 10);
    font.setBold(true);
    p.setFont(font);
    if (glyph == TGlyph::Help) {
        p.drawText(QRect(0, 0, w, size.height()), Qt::AlignCenter, QStringLiteral("?"));
    } else if (glyph == TGlyph::Up || glyph == TGlyph::Down) {
        // d is negative for Up, so the apex at y + d lies above the base at y - d. For the 16x39
        // picture, y is 19.5: the base is at 23.5 from x 3 to 13, and the apex is at 15.5.
        const double y = size.height() / 2.0, d = glyph == TGlyph::Up ? -4 : 4;
        // Only the arrows come out filled: the brush is set after every outline glyph has been
        // drawn, and nothing else is drawn after the triangle.
        p.setBrush(inkColor);
        p.drawPolygon(QPolygonF(
            {QPointF(w / 2.0 - 5, y - d), QPointF(w / 2.0 + 5, y - d), QPointF(w / 2.0, y + d)}));
    } else {
        // The word is drawn in an 11-pixel band starting at y 18, below the glyph centred at y 10.
        p.drawText(QRect(0, 18, w, 11), Qt::AlignCenter, word);
    }
    return picture;
}

// Makes a flat picture button at a fixed place. The icon size equals the picture size, so the
// glyph is drawn unscaled.
QToolButton* pictureButton(QWidget* parent, const char* name, const QPixmap& picture,
                           const QRect& geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
    button->setAutoRaise(true);
    // Reached with Tab and pressed with Space, but a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Every deck button sits at x 240, in the gap between the base list (x 8 to 233) and the deck list
// (from x 280). Only y differs between them.
QPushButton* deckButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                        int y) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(240, y, 33, 25);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Paths and the error texts built from them are converted by QString::fromStdString, which reads
// UTF-8. Deck and card text goes through ToDisplay instead.
QString fromPath(const std::string& path) {
    return QString::fromStdString(path);
}

} // namespace

// The dialogs are stored as callables in TDeckFileDialogs, and chooseDeckFileToWrite and
// sbLoadClick call them through FileDialogs. The folder and the proposed name are joined with '/'.
TDeckFileDialogs StandardDeckFileDialogs() {
    TDeckFileDialogs dialogs;
    const QString filter = QStringLiteral("Deck (*.dec)");
    // The platform's overwrite question is turned off because chooseDeckFileToWrite asks its own
    // question through PlanDeckSave, after ".dec" has been appended to the name.
    dialogs.Save = [filter](QWidget* parent, const QString& folder, const QString& proposed) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Deck..."),
                                            folder + QLatin1Char('/') + proposed, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    dialogs.Open = [filter](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Load Deck..."), folder, filter);
    };
    return dialogs;
}

// The order of construction matters here. buildToolBar runs before the tab order, which needs the
// sb buttons. buildMenus runs before refreshRecent and refreshTitle, which use OpenRecent1 and the
// undo actions. m_base is filled before m_baseModel is made over it.
TfmDeckED::TfmDeckED(TZandorShell& shell) : QMainWindow(nullptr), m_shell(shell), m_db(shell.Db) {
    setObjectName(QStringLiteral("fmDeckED"));
    setWindowTitle(QStringLiteral("Deck Editor"));

    // The small sans-serif face of the classic dialogs, so that the controls fit their places.
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPixelSize(11);
    setFont(smallFont);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The client has a fixed size, and the layout constraint set further down makes the window
    // exactly this size, so every widget is placed by hand.
    client->setFixedSize(764, 481);
    setCentralWidget(client);

    ToolBar = new QWidget(client);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setGeometry(0, 0, 764, 37);
    ToolBar->setAutoFillBackground(true);
    QPalette bar = ToolBar->palette();
    bar.setColor(QPalette::Window, toolBarColor);
    ToolBar->setPalette(bar);
    // A hovered, pressed or focused button keeps the light ink on a shade of the bar's own
    // colour, instead of the style's light panel on which the ink cannot be read.
    ToolBar->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid transparent; border-radius: 2px; }"
        "QToolButton:hover { background: rgb(84, 118, 160); border-color: rgb(235, 225, 190); }"
        "QToolButton:pressed, QToolButton:checked { background: rgb(30, 48, 74);"
        " border-color: rgb(235, 225, 190); }"
        "QToolButton:focus { border: 1px dotted rgb(235, 225, 190); }"));
    buildToolBar();

    Panel3 = new QFrame(client);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(0, 42, 210, 300);
    // The card view fills Panel3 completely.
    CardView = new TCardView(m_db, Panel3);
    CardView->setObjectName(QStringLiteral("CardView"));
    CardView->setGeometry(0, 0, 210, 300);

    gbBaseS = new QGroupBox(client);
    gbBaseS->setObjectName(QStringLiteral("gbBaseS"));
    gbBaseS->setGeometry(214, 40, 547, 305);
    auto* findLabel = new QLabel(QStringLiteral("Find Card:"), gbBaseS);
    findLabel->setGeometry(8, 16, 120, 16);
    edFind = new QLineEdit(gbBaseS);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setGeometry(8, 32, 225, 24);
    auto* nameLabel = new QLabel(QStringLiteral("Deck Name:"), gbBaseS);
    nameLabel->setGeometry(280, 16, 120, 16);
    edDName = new QLineEdit(gbBaseS);
    edDName->setObjectName(QStringLiteral("edDName"));
    edDName->setGeometry(280, 32, 241, 24);

    // The base list is filled before its model and view are created, so the view starts with the
    // initial lines and needs no reset.
    m_base.SetLines(InitialBaseList(m_db));
    m_baseModel = new TBaseListModel(m_base, this);
    lbBase = new QListView(gbBaseS);
    lbBase->setObjectName(QStringLiteral("lbBase"));
    lbBase->setGeometry(8, 64, 225, 233);
    lbBase->setUniformItemSizes(true);
    lbBase->setModel(m_baseModel);
    lbBase->setSelectionMode(QAbstractItemView::SingleSelection);
    lbBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbBase->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses reach the list widget itself, but mouse presses reach its viewport. The filter
    // is installed on both, and eventFilter tells them apart.
    lbBase->installEventFilter(this);
    lbBase->viewport()->installEventFilter(this);

    bbComment =
        deckButton(gbBaseS, "bbComment", QStringLiteral("//"), QStringLiteral("Comment"), 88);
    bbAdd = deckButton(gbBaseS, "bbAdd", QStringLiteral(">"), QStringLiteral("Add Card"), 136);
    bbSAdd = deckButton(gbBaseS, "bbSAdd", QStringLiteral(">SB"),
                        QStringLiteral("Add sideboard card"), 168);
    bbDelete =
        deckButton(gbBaseS, "bbDelete", QStringLiteral("<"), QStringLiteral("Delete card"), 216);

    lbDeck = new QListWidget(gbBaseS);
    lbDeck->setObjectName(QStringLiteral("lbDeck"));
    lbDeck->setGeometry(280, 64, 241, 233);
    lbDeck->setUniformItemSizes(true);
    // Selected lines on the active-caption colour; the focused one with white text.
    QPalette deckColors = lbDeck->palette();
    deckColors.setColor(QPalette::Highlight, QColor(10, 36, 106));
    deckColors.setColor(QPalette::HighlightedText, Qt::white);
    deckColors.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    deckColors.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    lbDeck->setPalette(deckColors);
    sbUp =
        pictureButton(gbBaseS, "sbUp", toolPicture(TGlyph::Up, {}, {16, 39}), {524, 120, 18, 41});
    sbDown = pictureButton(gbBaseS, "sbDown", toolPicture(TGlyph::Down, {}, {16, 39}),
                           {524, 168, 18, 41});
    // Unlike the tool-bar buttons, the arrow buttons beside the deck list keep a raised frame at
    // all times.
    sbUp->setAutoRaise(false);
    sbDown->setAutoRaise(false);

    // The price label sits on the client at y 344 to 369, overlapping the bottom panel, which
    // starts at y 348.
    lbPrice = new QLabel(QString::fromLatin1(InitialPriceText.data()), client);
    lbPrice->setObjectName(QStringLiteral("lbPrice"));
    lbPrice->setGeometry(120, 344, 84, 25);
    lbPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    plBottom = new QWidget(client);
    plBottom->setObjectName(QStringLiteral("plBottom"));
    // 481 - 133 puts the bottom panel at y 348, flush with the bottom of the client.
    plBottom->setGeometry(0, 481 - 133, 764, 133);
    // plBottom is created after lbPrice, so it would be stacked above the label's lower part;
    // raising the label keeps the price visible.
    lbPrice->raise();
    tcStat = new QTabBar(plBottom);
    tcStat->setObjectName(QStringLiteral("tcStat"));
    tcStat->setGeometry(0, 0, 209, 22);
    tcStat->setDocumentMode(true);
    tcStat->setDrawBase(false);
    tcStat->setExpanding(false);
    lbEditionHide = new QLabel(plBottom);
    lbEditionHide->setObjectName(QStringLiteral("lbEditionHide"));
    lbEditionHide->hide();
    auto* counters = new QGroupBox(plBottom);
    counters->setObjectName(QStringLiteral("gbCounters"));
    counters->setGeometry(4, 24, 200, 88);
    // One counter a row, its caption and its figure side by side: the captions' column is
    // as wide as the widest caption in the font at hand, so that a caption never runs into
    // its figure, and the figures have the rest of the box, room for "10000 cards".
    const QString captions[] = {QStringLiteral("Land:"), QStringLiteral("Creature:"),
                                QStringLiteral("Spells:"), QStringLiteral("Deck:"),
                                QStringLiteral("SB:")};
    int captionWidth = 0;
    for (const QString& caption : captions)
        captionWidth = std::max(captionWidth, counters->fontMetrics().horizontalAdvance(caption));
    // Six pixels of gap separate a caption from its figure. For example, if "Creature:" is the
    // widest caption at 50 pixels, captionWidth becomes 56, the figures start at x 62, and they
    // are 200 - 10 - 56 = 134 pixels wide.
    captionWidth += 6;
    // Each counter row is 16 pixels high from y 4, so the five rows end at y 84, inside the
    // 88-pixel box.
    const auto counter = [&](int row, const char* name) {
        auto* label = new QLabel(captions[row], counters);
        label->setGeometry(6, 4 + row * 16, captionWidth, 16);
        auto* value = new QLabel(QStringLiteral("0 cards"), counters);
        value->setObjectName(QString::fromLatin1(name));
        value->setGeometry(6 + captionWidth, 4 + row * 16, 200 - 10 - captionWidth, 16);
        return value;
    };
    lbMana = counter(0, "lbMana");
    lbCreatures = counter(1, "lbCreatures");
    lbSpells = counter(2, "lbSpells");
    lbDecks = counter(3, "lbDecks");
    lbSB = counter(4, "lbSB");
    pbStat = new QProgressBar(plBottom);
    pbStat->setObjectName(QStringLiteral("pbStat"));
    pbStat->setGeometry(4, 118, 200, 9);
    pbStat->setTextVisible(false);
    // A range of 0 to 1 with value 0 leaves the bar empty until a filter or a load sets the real
    // range.
    pbStat->setRange(0, 1);
    pbStat->setValue(0);
    mmErrata = new TKeywordMemo(plBottom);
    mmErrata->setObjectName(QStringLiteral("mmErrata"));
    mmErrata->setGeometry(212, 0, 550, 133);

    // Each keystroke in the find box restarts this single-shot timer, so the card face is drawn
    // only after typing has paused for one second.
    tFindCard = new QTimer(this);
    tFindCard->setObjectName(QStringLiteral("tFindCard"));
    tFindCard->setInterval(1000);
    tFindCard->setSingleShot(true);

    buildMenus();
    m_collection = new TCollectionED(*this, m_db);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (QWidget* focusable : std::initializer_list<QWidget*>{edFind, edDName, lbDeck, mmErrata})
        focusable->installEventFilter(this);

    connect(lbBase, &QListView::clicked, this, [this] { lbBaseClick(); });
    // A double click adds one copy to the main deck.
    connect(lbBase, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click adds a card only when it lands on the selected line. SelectedBase is -1
        // when the current line is not selected.
        if (index.isValid() && index.row() == SelectedBase())
            bbAddClick();
    });
    connect(lbBase, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        // Below the last line there is no line for the menu to act on.
        if (lbBase->indexAt(at).isValid() && SelectedBase() >= 0)
            pmBase->popup(lbBase->viewport()->mapToGlobal(at));
    });
    // refreshDeck clears and refills lbDeck, and this emits transient rows such as -1. The
    // m_refreshingDeck guard keeps those rows from overwriting the document's selection.
    connect(lbDeck, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshingDeck)
            m_doc.Select(row);
    });
    connect(lbDeck, &QListWidget::itemClicked, this, [this] { lbDeckClick(); });
    connect(edFind, &QLineEdit::textChanged, this, [this] { edFindChange(); });
    connect(tFindCard, &QTimer::timeout, this, &TfmDeckED::tFindCardTimer);
    connect(tcStat, &QTabBar::currentChanged, this, &TfmDeckED::tcStatChange);
    connect(mmErrata, &TKeywordMemo::HotSpotClicked, this, &TfmDeckED::mmErrataHotSpot);
    connect(mmErrata, &TKeywordMemo::MousePressed, this, [this] { lbBase->setFocus(); });
    // When the name box loses focus or Return is pressed, the typed name becomes an undoable
    // rename.
    connect(edDName, &QLineEdit::editingFinished, this, [this] { deckNameFromEdit(); });
    connect(bbAdd, &QPushButton::clicked, this, &TfmDeckED::bbAddClick);
    connect(bbSAdd, &QPushButton::clicked, this, &TfmDeckED::bbSAddClick);
    connect(bbDelete, &QPushButton::clicked, this, &TfmDeckED::bbDeleteClick);
    connect(bbComment, &QPushButton::clicked, this, &TfmDeckED::bbCommentClick);
    connect(sbUp, &QToolButton::clicked, this, &TfmDeckED::sbUpClick);
    connect(sbDown, &QToolButton::clicked, this, &TfmDeckED::sbDownClick);

    // Sets the caption and the zero counters before anything is loaded.
    refreshBaseCaption();
    CountDeck();

    // Tab goes through the tool bar, the base list and its find box, the deck buttons, the
    // deck name and list with their move buttons, and the card information.
    QWidget* order[] = {sbNew,        sbLoad, sbSave, sbFind,   sbFindNext, sbFilter,
                        sbProxyPrint, sbTest, sbStat, sbHelp,   edFind,     lbBase,
                        bbComment,    bbAdd,  bbSAdd, bbDelete, edDName,    lbDeck,
                        sbUp,         sbDown, tcStat, mmErrata};
    // setTabOrder is chained pair by pair, so each widget leads to the next one in the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // A ".dec" file dropped onto the window opens in it.
    setAcceptDrops(true);
    // The recent files are read from the settings. refreshRecent fills the Open Recent menu made
    // in buildMenus.
    m_recent = ReadRecentDecks(m_db.Settings);
    refreshRecent();
    refreshTitle();
    // Closing the launcher ends the program: the deck's unsaved changes are asked about
    // first, and so they are when the session ends.
    if (m_shell.fmMain)
        m_shell.fmMain->installEventFilter(this);
    // When the session is ending and the user cancels the unsaved-changes question, the shutdown
    // is cancelled. The manager is released in every case, so the session is not kept waiting.
    if (qApp)
        connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            if (manager.allowsInteraction() && !MayDiscardDeck())
                manager.cancel();
            manager.release();
        });

    // adjustSize runs first so that width and height are final before the window is centred on the
    // available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// The base list is saved for the next start. The error box has no parent because the window is
// being destroyed.
TfmDeckED::~TfmDeckED() {
    // The next start shows the last filter result, never a search result.
    const TWriteResult saved = SaveTempBase(m_db, m_search.ListToSave(m_base));
    if (!saved.Ok)
        ShowError(nullptr, fromPath(saved.Error));
}

// Places the buttons left to right, each 60 wide, with a 3-pixel strip before the items flagged
// SeparatorBefore. From x 2, New, Load and Save land at 2, 62 and 122. A separator at 182 moves
// Find to 185, and Help ends up at 557. The hidden SpeedButton1 goes at 621, after the 4-pixel
// gap.
void TfmDeckED::buildToolBar() {
    struct TItem {
        QToolButton** Button;
        const char* Name;
        TGlyph Glyph;
        const char* Word;
        bool SeparatorBefore;
    };
    const TItem items[] = {
        {&sbNew, "sbNew", TGlyph::New, "New", false},
        {&sbLoad, "sbLoad", TGlyph::Load, "Load", false},
        {&sbSave, "sbSave", TGlyph::Save, "Save", false},
        {&sbFind, "sbFind", TGlyph::Find, "Find", true},
        {&sbFindNext, "sbFindNext", TGlyph::FindNext, "Next", false},
        {&sbFilter, "sbFilter", TGlyph::Filter, "Filter", false},
        {&sbProxyPrint, "sbProxyPrint", TGlyph::Proxy, "Proxy", true},
        {&sbTest, "sbTest", TGlyph::Test, "Test", true},
        {&sbStat, "sbStat", TGlyph::Stat, "Stats", true},
        {&sbHelp, "sbHelp", TGlyph::Help, "", true},
    };
    int x = 2;
    int separator = 0;
    for (const TItem& item : items) {
        if (item.SeparatorBefore) {
            auto* strip = new QFrame(ToolBar);
            // Separators are named Separator1 to Separator5 in the order they are placed.
            strip->setObjectName(QStringLiteral("Separator%1").arg(++separator));
            strip->setGeometry(x, 2, 3, 33);
            strip->setAutoFillBackground(true);
            QPalette colors = strip->palette();
            colors.setColor(QPalette::Window, separatorColor);
            strip->setPalette(colors);
            x += 3;
        }
        *item.Button =
            pictureButton(ToolBar, item.Name,
                          toolPicture(item.Glyph, QString::fromLatin1(item.Word)), {x, 2, 60, 33});
        x += 60;
    }
    SpeedButton1 = pictureButton(ToolBar, "SpeedButton1", QPixmap(), {x + 4, 2, 60, 33});
    SpeedButton1->hide();
    // Find is checkable because its pressed state means a search holds the base list. sbFindClick
    // receives the new state, and sbFindNextClick does nothing while the button is down.
    sbFind->setCheckable(true);

    connect(sbNew, &QToolButton::clicked, this, &TfmDeckED::sbNewClick);
    connect(sbLoad, &QToolButton::clicked, this, &TfmDeckED::sbLoadClick);
    connect(sbSave, &QToolButton::clicked, this, &TfmDeckED::sbSaveClick);
    connect(sbFind, &QToolButton::clicked, this, &TfmDeckED::sbFindClick);
    connect(sbFindNext, &QToolButton::clicked, this, &TfmDeckED::sbFindNextClick);
    connect(sbFilter, &QToolButton::clicked, this, [this] { FilterBase(); });
    connect(sbProxyPrint, &QToolButton::clicked, this, [this] { m_shell.PrintProxies(); });
    connect(sbTest, &QToolButton::clicked, this, &TfmDeckED::sbTestClick);
    connect(sbStat, &QToolButton::clicked, this, &TfmDeckED::sbStatClick);
    connect(sbHelp, &QToolButton::clicked, this, &TfmDeckED::sbHelpClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfmDeckED::SpeedButton1Click);
}

void TfmDeckED::buildMenus() {
    QMenuBar* bar = menuBar();
    // The slot may be a member pointer or a lambda. The shortcut defaults to none, and the action
    // is returned so its member pointer can be kept.
    const auto entry = [this](QMenu* menu, const QString& text, const char* name, auto slot,
                              const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    NewDeck1 = entry(file, QStringLiteral("&New Deck"), "NewDeck1", &TfmDeckED::sbNewClick,
                     QKeySequence::New);
    LoadDeck1 = entry(file, QStringLiteral("&Load Deck..."), "LoadDeck1", &TfmDeckED::sbLoadClick,
                      QKeySequence::Open);
    OpenRecent1 = file->addMenu(QStringLiteral("Open &Recent"));
    OpenRecent1->setObjectName(QStringLiteral("OpenRecent1"));
    Save1 = entry(
        file, QStringLiteral("&Save"), "Save1", [this] { Save1Click(); }, QKeySequence::Save);
    SaveDeck1 = entry(file, QStringLiteral("Save Deck &As..."), "SaveDeck1",
                      &TfmDeckED::sbSaveClick, QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    SaveApprendic1 = entry(file, QStringLiteral("Save A&pprentice..."), "SaveApprendic1",
                           &TfmDeckED::SaveApprendic1Click);
    file->addSeparator();
    ImportTextDeck1 = entry(file, QStringLiteral("&Import Text Deck..."), "ImportTextDeck1",
                            &TfmDeckED::ImportTextDeck1Click);
    PasteDeck1 =
        entry(file, QStringLiteral("Pas&te Deck"), "PasteDeck1", &TfmDeckED::PasteDeck1Click);
    CopyDeckAsText1 = entry(file, QStringLiteral("&Copy Deck as Text"), "CopyDeckAsText1",
                            &TfmDeckED::CopyDeckAsText1Click);
    file->addSeparator();
    Exit1 = entry(
        file, QStringLiteral("E&xit"), "Exit1",
        [this] {
            // Exit first settles the unsaved changes. After m_doc.New the deck no longer counts as
            // modified, so the launcher close check in eventFilter lets the program end.
            if (!MayDiscardDeck())
                return;
            // The changes were saved or given up: the launcher's own question is not asked.
            m_doc.New();
            deckChanged();
            hide();
            emit m_shell.ProgramEnding();
        },
        QKeySequence(QStringLiteral("Ctrl+Q")));

    // The building commands; the list keys are named beside them but belong to the lists.
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    Undo1 =
        entry(edit, QStringLiteral("&Undo"), "Undo1", &TfmDeckED::Undo1Click, QKeySequence::Undo);
    Redo1 = entry(edit, QStringLiteral("&Redo"), "Redo1", &TfmDeckED::Redo1Click);
    // Redo gets two shortcuts; the first in the list is the one the menu displays.
    Redo1->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addSeparator();
    // The text after the tab is only shown: no shortcut is set, so Enter still reaches the base
    // list, where baseListKey handles it.
    AddToDeck1 =
        entry(edit, QStringLiteral("&Add to Deck\tEnter"), "AddToDeck1", &TfmDeckED::bbAddClick);
    AddToSideboard1 = entry(edit, QStringLiteral("Add to &Sideboard\tShift+Enter"),
                            "AddToSideboard1", &TfmDeckED::bbSAddClick);
    RemoveCard1 =
        entry(edit, QStringLiteral("R&emove One\tDel"), "RemoveCard1", &TfmDeckED::bbDeleteClick);
    RemoveLine1 = entry(edit, QStringLiteral("Remove &Line\tShift+Del"), "RemoveLine1",
                        &TfmDeckED::RemoveLineClick);
    MoveUp1 = entry(edit, QStringLiteral("Move U&p\tCtrl+Up"), "MoveUp1", &TfmDeckED::sbUpClick);
    MoveDown1 =
        entry(edit, QStringLiteral("Move Do&wn\tCtrl+Down"), "MoveDown1", &TfmDeckED::sbDownClick);
    AddComment1 =
        entry(edit, QStringLiteral("Add &Comment..."), "AddComment1", &TfmDeckED::bbCommentClick);
    ClearDeck1 =
        entry(edit, QStringLiteral("Clear &Deck"), "ClearDeck1", &TfmDeckED::ClearDeckClick);
    edit->addSeparator();
    FindCard1 = entry(
        edit, QStringLiteral("&Find Card..."), "FindCard1",
        [this] {
            sbFind->setChecked(!sbFind->isChecked());
            sbFindClick(sbFind->isChecked());
        },
        QKeySequence::Find);
    FindNext1 = entry(edit, QStringLiteral("Find &Next"), "FindNext1", &TfmDeckED::sbFindNextClick,
                      QKeySequence(Qt::Key_F3));
    Filter1 = entry(edit, QStringLiteral("F&ilter..."), "Filter1", [this] { FilterBase(); });
    // A window shortcut needs its action in the window, whichever menu shows it.
    addActions(edit->actions());
    addActions(file->actions());

    QMenu* database = bar->addMenu(QStringLiteral("D&atabase"));
    LookBase1 =
        entry(database, QStringLiteral("&Look Base"), "LookBase1", &TfmDeckED::LookBase1Click);
    // The database starts in look-only mode, which is why Edit Card starts disabled.
    // LookBase1Click keeps the two in step.
    LookBase1->setCheckable(true);
    LookBase1->setChecked(true);
    EditCard1 =
        entry(database, QStringLiteral("&Edit Card..."), "EditCard1", &TfmDeckED::pmEditCardClick);
    EditCard1->setEnabled(false);

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    AddDeleteEdition1 = entry(tools, QStringLiteral("&Add/Delete Edition..."), "AddDeleteEdition1",
                              [this] { editionWindow()->exec(); });
    // The rulings and price windows are made for each showing and freed after it; the
    // card panel then shows the card again with its new rulings or price.
    const auto maintenance = [this](auto makeWindow) {
        // Each use makes a new window, runs it modally, reads Changed before deleting it, and then
        // redraws the selected card so the new data shows.
        return [this, makeWindow] {
            auto window = makeWindow();
            window->exec();
            const bool changed = window->Changed();
            delete window;
            if (changed && SelectedBase() >= 0)
                lbBaseClick();
        };
    };
    AddCardRulingsSummary1 =
        entry(tools, QStringLiteral("Add Card &Rulings Summary..."), "AddCardRulingsSummary1",
              maintenance([this] { return new TfmAddCardRull(m_db, this); }));
    AddCardPrices1 = entry(tools, QStringLiteral("Add Card &Prices..."), "AddCardPrices1",
                           maintenance([this] { return new TfmAddPrice(m_db, this); }));
    PrintProxy1 = entry(
        tools, QStringLiteral("Print Pro&xy..."), "PrintProxy1", [this] { m_shell.PrintProxies(); },
        QKeySequence::Print);
    AddDeckToProxy1 = entry(tools, QStringLiteral("Add deck to proxy &list"), "AddDeckToProxy1",
                            [this] { emit ProxyDeckRequested(m_doc.Lines()); });
    Options1 = entry(tools, QStringLiteral("&Options..."), "Options1",
                     [this] { m_shell.LauncherOptions(); });
    addActions(tools->actions());

    QMenu* deck = bar->addMenu(QStringLiteral("&Deck"));
    Testplay1 = entry(deck, QStringLiteral("&Test play"), "Testplay1", &TfmDeckED::sbTestClick);
    Statistics1 =
        entry(deck, QStringLiteral("&Statistics"), "Statistics1", &TfmDeckED::sbStatClick);
    SampleHand1 = entry(deck, QStringLiteral("Sample &Hand"), "SampleHand1",
                        [this] { TfmSampleHand(m_db, this).ShowDeck(m_doc.Lines()); });
    SampleHand1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    ExportDeckImage1 =
        entry(deck, QStringLiteral("Export Deck &Image..."), "ExportDeckImage1", [this] {
            // An empty name box falls back to "deck", so the picture is written as deck.png in the
            // deck folder.
            const QString name =
                edDName->text().isEmpty() ? QStringLiteral("deck") : edDName->text();
            ExportDeckImage(this, m_db, m_doc.Lines(), QDir(deckDir()).filePath(name + ".png"));
        });
    VisualDeck1 = entry(deck, QStringLiteral("Visual Deck Vie&w"), "VisualDeck1", [this] {
        // The visual view is made on first use as a child of lbDeck. Choosing a card in it selects
        // that deck line and shows its card, as a click on the line would.
        if (!VisualDeck) {
            VisualDeck = new TDeckVisualView(m_db, lbDeck);
            connect(VisualDeck, &TDeckVisualView::LineChosen, this, [this](int row) {
                lbDeck->setCurrentRow(row);
                lbDeckClick();
            });
        }
        // A checkable action has already toggled when triggered fires, so isChecked gives the
        // newly chosen state.
        VisualDeck->ShowInsteadOfList(VisualDeck1->isChecked());
    });
    VisualDeck1->setCheckable(true);
    VisualDeck1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    ViewComments1 = entry(deck, QStringLiteral("&View Comments"), "ViewComments1", [this] {
        if (m_shell.fmRFComent)
            m_shell.fmRFComent->exec();
    });
    ViewComments1->setVisible(false);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    Contents1 = entry(help, QStringLiteral("&Contents"), "Contents1", &TfmDeckED::sbHelpClick);
    Contents1->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works anywhere in this window, not only while the Help menu is open.
    Contents1->setShortcutContext(Qt::WindowShortcut);
    addAction(Contents1);
    QMenu* internet = help->addMenu(QStringLiteral("&Internet Resources"));
    // Adds an Internet Resources entry that opens its address in the desktop's browser.
    const auto page = [this, internet](const QString& text, const QString& address) {
        QAction* action = internet->addAction(text);
        connect(action, &QAction::triggered, this,
                [address] { QDesktopServices::openUrl(QUrl(address)); });
    };
    page(QStringLiteral("Zandor Library &Homepage"),
         QStringLiteral("https://zandor-library.example.org/"));
    page(QStringLiteral("Card &Rulings Summary"),
         QStringLiteral("https://zandor-library.example.org/rulings/"));
    page(QStringLiteral("Game &Publisher"), QStringLiteral("https://publisher.example.com/"));
    About1 = entry(help, QStringLiteral("&About..."), "About1", [this] {
        // Made for each showing and gone afterwards, so that it always starts fresh.
        TAboutBox box(m_db, this);
        box.exec();
    });

    // The base list's pop-up menu. Edit Card starts out enabled only as far as the Database menu's
    // entry is.
    pmBase = new QMenu(this);
    pmBase->setObjectName(QStringLiteral("pmBase"));
    pmEditCard = pmBase->addAction(QStringLiteral("&Edit Card..."));
    connect(pmEditCard, &QAction::triggered, this, &TfmDeckED::pmEditCardClick);
    pmEditCard->setEnabled(EditCard1->isEnabled());
    // The pop-up menu and the Database menu both emit EditCardRequested, and the editing itself
    // happens in editBaseCard.
    connect(this, &TfmDeckED::EditCardRequested, this, &TfmDeckED::editBaseCard);
    pmAddToProxy = pmBase->addAction(QStringLiteral("Add to &proxy print..."));
    connect(pmAddToProxy, &QAction::triggered, this, [this] {
        // Adds the selected base line to the proxy list; with no line selected, nothing is
        // emitted.
        if (const int row = SelectedBase(); row >= 0)
            emit ProxyLineRequested(m_base[static_cast<std::size_t>(row)]);
    });
}

// ---- base list ---------------------------------------------------------------------------

int TfmDeckED::SelectedBase() const {
    // A current index alone is not enough. showOutcome clears the selection but leaves the current
    // index, and a line in that state counts as unselected here, so the result is -1.
    const QModelIndex current = lbBase->currentIndex();
    if (!current.isValid() || !lbBase->selectionModel()->isSelected(current))
        return -1;
    return current.row();
}

void TfmDeckED::refreshBaseCaption() {
    gbBaseS->setTitle(ToDisplay(m_base.Caption()));
}

// row is a long long so it can take a search outcome's index directly. A row outside the list is
// ignored. With show set, the card is drawn as if clicked.
void TfmDeckED::selectBaseTop(long long row, bool show) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_base.size())
        return;
    const QModelIndex index = m_baseModel->index(static_cast<int>(row));
    lbBase->setCurrentIndex(index);
    lbBase->scrollTo(index, QAbstractItemView::PositionAtTop);
    if (show)
        lbBaseClick();
}

// With fromEditionWindow set, the filter dialog is skipped and the current settings are applied.
// Without it, the list changes only if the dialog is accepted. Any search is released first,
// because filtering replaces the list the search works on.
void TfmDeckED::FilterBase(bool fromEditionWindow) {
    TfmFilters* dialog = m_shell.fmFilters;
    if (!dialog)
        return;
    if (fromEditionWindow || dialog->exec() == QDialog::Accepted) {
        if (m_search.Down()) {
            m_search.Release();
            sbFind->setChecked(false);
        }
        // The filter settings are stored and read back before filtering, so the filtered list
        // matches what was saved.
        const TWriteResult saved = dialog->SaveToSettings();
        if (!saved.Ok)
            ShowError(this, ToDisplay(saved.Error));
        dialog->LoadFromSettings();
        const TFilterProgress progress = FilterProgressOf(m_db.CardLines.size());
        // The range is at least 1, so an empty card database does not give a 0-to-0 range.
        pbStat->setRange(0, static_cast<int>(std::max<std::size_t>(progress.Maximum, 1)));
        // The lines are replaced inside Change, so the view is told about the new contents. The
        // callback moves the progress bar as cards are filtered.
        m_baseModel->Change([&](TBaseList& base) {
            base.SetLines(m_collection->Filtered(zandor::FilterBase(
                m_db, [this](std::size_t n) { pbStat->setValue(static_cast<int>(n)); })));
        });
        pbStat->setValue(0);
        // The new list is seen from its top, its first card chosen.
        lbBase->scrollToTop();
        // After an edition change the first line is selected without drawing its card; the card
        // view is handled by the BaseChanged callback.
        selectBaseTop(0, !fromEditionWindow);
    }
    refreshBaseCaption();
}

void TfmDeckED::edFindChange() {
    std::string typed;
    if (!FromDisplay(edFind->text(), typed))
        return; // no base line holds a character the code page lacks
    // Nothing happens unless the typed letter matched. A match with Index -1 moves nothing but
    // still restarts the timer.
    const TFindAsYouType found = m_base.Find(typed);
    if (!found.LetterFound)
        return;
    if (found.Index >= 0) {
        const QModelIndex index = m_baseModel->index(static_cast<int>(found.Index));
        lbBase->scrollTo(index, QAbstractItemView::PositionAtTop);
        lbBase->setCurrentIndex(index);
    }
    tFindCard->start();
}

// Runs once typing pauses, and shows the card of the line the find box moved to.
void TfmDeckED::tFindCardTimer() {
    tFindCard->stop();
    lbBaseClick();
}

void TfmDeckED::showOutcome(const TSearchOutcome& outcome) {
    // A search that replaced the list changes the caption. A match index selects the line and
    // shows its card.
    if (outcome.ListReplaced)
        refreshBaseCaption();
    if (outcome.Select >= 0) {
        selectBaseTop(outcome.Select, true);
    } else if (outcome.Found && !outcome.ListReplaced) {
        // The card found is not in the list as it is: nothing is selected.
        lbBase->selectionModel()->clear();
    }
}

// Releasing the button ends the search and restores the list. Pressing it asks for terms. Every
// early exit raises the button again, so its state never claims a search that did not start.
void TfmDeckED::sbFindClick(bool down) {
    if (!down) {
        m_baseModel->Change([this](TBaseList& base) { m_search.End(base); });
        refreshBaseCaption();
        return;
    }
    TfmFindCard* dialog = m_shell.fmFindCard;
    const auto release = [this] { sbFind->setChecked(false); };
    if (!dialog || dialog->exec() != QDialog::Accepted) {
        release();
        return;
    }
    if (!dialog->Options(m_search.Options)) {
        release();
        ShowError(this, QStringLiteral("The search terms hold characters that no card of the "
                                       "base can contain."));
        return;
    }
    if (m_base.empty() || PrepareTerms(m_search.Options).Empty()) {
        release();
        return;
    }
    if (m_shell.fmFilters)
        m_shell.fmFilters->LoadFromSettings();
    TSearchOutcome outcome;
    // A search that selects its matches replaces the list's lines, so it runs inside Change. Any
    // other search only reads the list.
    if (m_search.Options.SelectMatch)
        m_baseModel->Change([&](TBaseList& base) { outcome = m_search.Start(base, m_db); });
    else
        outcome = m_search.Start(m_base, m_db);
    // The outcome decides whether the button stays down, that is, whether the list now shows the
    // search result.
    sbFind->setChecked(outcome.Down);
    showOutcome(outcome);
}

void TfmDeckED::sbFindNextClick() {
    // Find next does nothing while the find button is down.
    if (sbFind->isChecked())
        return;
    showOutcome(m_search.FindNext(m_base, m_db));
}

// ---- card information --------------------------------------------------------------------

void TfmDeckED::fillMemo(const std::string& name) {
    mmErrata->SetLines(CardInfoLines(m_db.RuleLines, name));
}

// Replaces the tabs under a signal blocker, so the rebuild does not call tcStatChange and redraw
// the face. The edition is kept in the hidden label, which tcStatChange reads back, and the label
// changes only when there are tabs.
void TfmDeckED::setTabs(const TSplitTabs& tabs) {
    m_tabs = tabs;
    const QSignalBlocker quiet(tcStat);
    while (tcStat->count() > 0)
        tcStat->removeTab(0);
    for (const std::string& tab : tabs.Tabs)
        tcStat->addTab(ToDisplay(tab));
    if (tabs.Selected >= 0 && tabs.Selected < tcStat->count())
        tcStat->setCurrentIndex(tabs.Selected);
    if (!tabs.Tabs.empty())
        lbEditionHide->setText(ToDisplay(tabs.Edition));
}

void TfmDeckED::showCard(const TZandorCard& card) {
    CardView->ShowCardFace(card, !m_db.ProgramOptions.UseAnim);
    reportFace(card);
}

// m_faceProblemsShown keeps each message from being shown a second time.
void TfmDeckED::reportFace(const TZandorCard& card) {
    // A broken picture file is named once; the card is shown without its art meanwhile. A
    // rules text too long to lay out is said once for each card.
    const std::string& error = CardView->LastFace().ArtError;
    if (!error.empty() && m_faceProblemsShown.insert(error).second)
        ShowError(this, fromPath(error));
    // The tab before the card name keeps these keys apart from the art-error texts stored in the
    // same set.
    if (CardView->LastFace().RulesCut && m_faceProblemsShown.insert("\t" + card.Name).second)
        ShowError(this, ToDisplay(RulesCutMessage(card.Name)));
}

// m_skipMemoOnce, set only by the key-release and focus-out paths, skips refilling the rulings
// when m_memoLine is still the same line. m_suspendFace stops the face from being drawn while a
// key is held; price and rulings still follow.
void TfmDeckED::lbBaseClick() {
    const int row = SelectedBase();
    if (row < 0 || m_base.empty())
        return;
    const std::string& line = m_base[static_cast<std::size_t>(row)];
    const TBaseLineParts parts = SplitBaseLine(line);
    const TZandorCard card = FindCard(m_db, parts.Name, parts.Edition);
    lbPrice->setText(ToDisplay(PriceText(card)));
    // m_memoLine records which base line the rulings belong to, for this test and for the
    // BaseChanged callback.
    if (!m_skipMemoOnce || m_memoLine != line) {
        fillMemo(card.Name);
        m_memoLine = line;
    }
    m_skipMemoOnce = false;
    if (m_suspendFace)
        return;
    CardView->setToolTip(ToDisplay(PlainCardText(card.Text)));
    showCard(card);
    setTabs(BaseCardTabs(card));
}

void TfmDeckED::lbDeckClick() {
    // Works from the document's selection rather than the widget's, so it stays right during
    // refreshDeck.
    const int row = m_doc.Deck().Selected();
    if (row < 0)
        return;
    const TDeckLineCard line = DeckLineCard(m_doc.Lines()[static_cast<std::size_t>(row)]);
    if (!line.Ok)
        return;
    setTabs(line.Tabs);
    const long long base = m_base.IndexOf(line.BaseLine);
    if (base >= 0) {
        // The line above it goes on top, so the card is the second visible line.
        lbBase->setCurrentIndex(m_baseModel->index(static_cast<int>(base)));
        lbBase->scrollTo(m_baseModel->index(static_cast<int>(std::max(0LL, base - 1))),
                         QAbstractItemView::PositionAtTop);
    }
    const TZandorCard card = FindCard(m_db, line.Name, line.Edition);
    lbPrice->setText(ToDisplay(PriceText(card)));
    fillMemo(card.Name);
    // A deck card that is not in the base list clears m_memoLine, so no later base line matches
    // it.
    m_memoLine = base >= 0 ? line.BaseLine : std::string();
    showCard(card);
}

// The edition comes back from the hidden label, which setTabs filled. A text that cannot be
// converted leaves the face as it is.
void TfmDeckED::tcStatChange(int tab) {
    if (tab < 0 || m_tabs.Tabs.empty())
        return;
    std::string edition;
    if (!FromDisplay(lbEditionHide->text(), edition))
        return;
    const TZandorCard card = FindCard(m_db, TabCardName(m_tabs, tab), edition);
    // A change of half always fades, whatever the animation option says.
    CardView->ShowCardFace(card, true);
    reportFace(card);
}

void TfmDeckED::mmErrataHotSpot(const QString& text) {
    std::string bytes;
    if (!FromDisplay(text, bytes))
        return;
    // The help file path is set on the shell before the topic is opened.
    m_shell.HelpFile = QString::fromStdString(HelpFilePath(m_db.ProgramDir));
    OpenHelpTopic(this, m_shell.HelpFile, ToDisplay(HotSpotTopic(bytes)));
}

bool TfmDeckED::eventFilter(QObject* watched, QEvent* event) {
    // The launcher's close is refused while the user cancels the unsaved-changes question. Every
    // other launcher event passes on.
    if (m_shell.fmMain && watched == m_shell.fmMain.data()) {
        // Of the launcher only its closing is the editor's business.
        if (event->type() == QEvent::Close && !MayDiscardDeck()) {
            event->ignore();
            return true;
        }
        return false;
    }
    // A right press makes the line under the pointer current and shows its card. The press is
    // consumed, and the context-menu handler then acts on that line. A press below the last line
    // does nothing.
    if (watched == lbBase->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The pop-up menu acts on the line under the pointer.
            const QModelIndex index = lbBase->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                lbBase->setCurrentIndex(index);
                lbBaseClick();
            }
            return true;
        }
    }
    if (watched == lbBase && event->type() == QEvent::KeyPress) {
        // Every keyboard move of the current line (arrows, pages, Home, End, a typed
        // letter) shows the card as a click does. While a key is held, price and rulings
        // follow; the face waits for the release.
        if (baseListKey(*static_cast<QKeyEvent*>(event)))
            return true;
        // The filter is removed while the event is sent again, so the list handles the key itself
        // without the event coming back here. The filter is then put back, and the current line is
        // compared with the one before.
        const QModelIndex before = lbBase->currentIndex();
        lbBase->removeEventFilter(this);
        QApplication::sendEvent(lbBase, event);
        lbBase->installEventFilter(this);
        if (lbBase->currentIndex() != before) {
            // A key-driven move shows price and rulings but holds back the face until the key is
            // released or focus leaves.
            m_suspendFace = true;
            m_skipMemoOnce = false;
            lbBaseClick();
        }
        // The event has already been delivered once, so it is consumed to keep it from being
        // handled twice.
        return true;
    }
    if (watched == lbBase && event->type() == QEvent::FocusOut && m_suspendFace) {
        // The key that moved the line is released elsewhere: the face is drawn now.
        m_suspendFace = false;
        // The rulings were filled during the key press, so drawing the face now need not refill
        // them.
        m_skipMemoOnce = true;
        lbBaseClick();
        m_skipMemoOnce = false;
    }
    // The deck list gets the same redelivery as the base list. A move of its current line shows
    // the card.
    if (watched == lbDeck && event->type() == QEvent::KeyPress) {
        if (deckListKey(*static_cast<QKeyEvent*>(event)))
            return true;
        const int before = lbDeck->currentRow();
        lbDeck->removeEventFilter(this);
        QApplication::sendEvent(lbDeck, event);
        lbDeck->installEventFilter(this);
        if (lbDeck->currentRow() != before)
            lbDeckClick();
        return true;
    }
    if (watched == lbBase && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated releases arrive while the key is still held, so only the real release
        // draws the face.
        if (!key->isAutoRepeat()) {
            m_suspendFace = false;
            m_skipMemoOnce = true;
            lbBaseClick();
            m_skipMemoOnce = false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- deck --------------------------------------------------------------------------------

bool TfmDeckED::baseListKey(const QKeyEvent& key) {
    // The keypad flag is ignored, so the keypad's Enter counts as Enter. Any modifier other than
    // Shift leaves the key to the list.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods == Qt::ShiftModifier;
    if (mods != Qt::NoModifier && !shift)
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
        addSelectedBase(shift);
        return true;
    // Plain "+" adds to the main deck, even when it was typed with Shift; only Shift with the
    // keypad's "+" adds to the sideboard.
    case Qt::Key_Plus:
        // "+" is a shifted key on many keyboards: only the keypad's "+" goes to the
        // sideboard with Shift.
        addSelectedBase(shift && key.modifiers().testFlag(Qt::KeypadModifier));
        return true;
    default:
        return false;
    }
}

bool TfmDeckED::deckListKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    // Del removes one copy, Shift+Del the whole line, and "-" one copy. Ctrl with Up or Down moves
    // the line and keeps focus on the list.
    switch (key.key()) {
    case Qt::Key_Delete:
        if (mods == Qt::ShiftModifier)
            RemoveLineClick();
        else if (mods == Qt::NoModifier)
            bbDeleteClick();
        else
            return false;
        return true;
    case Qt::Key_Minus:
        if (mods != Qt::NoModifier)
            return false;
        bbDeleteClick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mods != Qt::ControlModifier)
            return false;
        if (key.key() == Qt::Key_Up)
            sbUpClick();
        else
            sbDownClick();
        lbDeck->setFocus();
        return true;
    default:
        return false;
    }
}

void TfmDeckED::refreshDeck() {
    // Set while the list is rebuilt, so the currentRowChanged signals it causes do not reach the
    // document.
    m_refreshingDeck = true;
    lbDeck->clear();
    for (const std::string& line : m_doc.Lines())
        lbDeck->addItem(ToDisplay(line));
    // A selection of -1 leaves no current row.
    lbDeck->setCurrentRow(m_doc.Deck().Selected());
    if (m_doc.Deck().Selected() >= 0)
        lbDeck->scrollToItem(lbDeck->item(m_doc.Deck().Selected()));
    m_refreshingDeck = false;
}

void TfmDeckED::refreshTitle() {
    // "[*]" is where the platform puts its mark of unsaved changes.
    setWindowTitle(ToDisplay(m_doc.Title()) + QStringLiteral("[*] - Deck Editor"));
    setWindowModified(m_doc.Modified());
    const auto menuText = [](const std::string& change) {
        // A change name containing "&" would otherwise turn the next letter into a mnemonic. "A &
        // B" becomes "A && B", which the menu shows as "A & B".
        return ToDisplay(change).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    const TDeckHistory& history = m_doc.History();
    Undo1->setEnabled(history.CanUndo());
    Undo1->setText(history.CanUndo() ? QStringLiteral("&Undo ") + menuText(history.UndoName())
                                     : QStringLiteral("&Undo"));
    Redo1->setEnabled(history.CanRedo());
    Redo1->setText(history.CanRedo() ? QStringLiteral("&Redo ") + menuText(history.RedoName())
                                     : QStringLiteral("&Redo"));
}

// The name box is written only when it differs from the deck name, so an unchanged box keeps its
// cursor and text.
void TfmDeckED::deckChanged() {
    const QString typedName = edDName->text();
    if (typedName != ToDisplay(m_doc.Deck().DeckName()))
        edDName->setText(ToDisplay(m_doc.Deck().DeckName()));
    refreshDeck();
    CountDeck();
    refreshTitle();
}

void TfmDeckED::reportDeck(const TDeckResult& result) {
    if (!result.Ok)
        ShowError(this, ToDisplay(result.Message));
}

void TfmDeckED::CountDeck() {
    // Counts land, creatures, spells, main deck and sideboard from the deck lines, and reports any
    // error the count returns.
    const TCountResult counted = zandor::CountDeck(m_doc.Lines(), m_db);
    lbMana->setText(ToDisplay(CounterText(counted.Counts.Land)));
    lbCreatures->setText(ToDisplay(CounterText(counted.Counts.Creature)));
    lbSpells->setText(ToDisplay(CounterText(counted.Counts.Spells)));
    lbDecks->setText(ToDisplay(CounterText(counted.Counts.Deck)));
    lbSB->setText(ToDisplay(CounterText(counted.Counts.SB)));
    reportDeck(counted.Error);
}

void TfmDeckED::bbAddClick() {
    addSelectedBase(false);
}

void TfmDeckED::bbSAddClick() {
    addSelectedBase(true);
}

// Adds one copy of the selected base line. On failure the document is unchanged, so the list is
// only resynchronised and the message shown. Focus returns to the base list, so Enter can add
// again.
void TfmDeckED::addSelectedBase(bool sideboard) {
    const int row = SelectedBase();
    if (row < 0)
        return;
    const std::string& line = m_base[static_cast<std::size_t>(row)];
    const TDeckResult added = sideboard ? m_doc.AddSideboardCard(line) : m_doc.AddCard(line);
    if (!added.Ok) {
        refreshDeck();
        reportDeck(added);
        return;
    }
    deckChanged();
    lbBase->setFocus();
}

void TfmDeckED::bbDeleteClick() {
    // Nothing is selected in the deck, so there is nothing to remove.
    if (m_doc.Deck().Selected() < 0)
        return;
    const TDeckResult deleted = m_doc.RemoveCard();
    // Focus stays on the deck list whether or not the removal worked, so Del can be pressed again.
    lbDeck->setFocus();
    if (!deleted.Ok) {
        refreshDeck();
        reportDeck(deleted);
        return;
    }
    deckChanged();
}

void TfmDeckED::RemoveLineClick() {
    if (m_doc.RemoveLine())
        deckChanged();
    lbDeck->setFocus();
}

void TfmDeckED::ClearDeckClick() {
    if (m_doc.Clear())
        deckChanged();
}

void TfmDeckED::bbCommentClick() {
    TfmResult* dialog = m_shell.fmResult;
    // A cancelled comment dialog, or a missing one, leaves the deck as it is.
    if (!dialog || dialog->exec() != QDialog::Accepted) {
        lbBase->setFocus();
        return;
    }
    std::string text;
    // The comment must convert to the deck file's text. If it cannot, nothing is inserted.
    if (!FromDisplay(dialog->edText->text(), text)) {
        ShowError(this, QStringLiteral("The comment holds characters that a deck file cannot "
                                       "store (its text is Windows-1252). Nothing was added."));
        return;
    }
    if (m_doc.InsertComment(text))
        deckChanged();
    lbBase->setFocus();
}

void TfmDeckED::sbUpClick() {
    if (m_doc.MoveUp())
        deckChanged();
}

void TfmDeckED::sbDownClick() {
    if (m_doc.MoveDown())
        deckChanged();
}

void TfmDeckED::Undo1Click() {
    // A name typed but not yet committed is first recorded as its own change. Otherwise the undo
    // would take back the change before it, and deckChanged would overwrite the typed text.
    deckNameFromEdit();
    if (m_doc.Undo())
        deckChanged();
}

void TfmDeckED::Redo1Click() {
    deckNameFromEdit();
    if (m_doc.Redo())
        deckChanged();
}

void TfmDeckED::sbNewClick() {
    if (!MayDiscardDeck())
        return;
    m_doc.New();
    deckChanged();
}

// The dialogs start in the current deck's folder, else the last used deck's, and so on, as
// DeckDialogFolder chooses.
QString TfmDeckED::deckDir() const {
    return fromPath(DeckDialogFolder(m_db, m_doc.Path(), m_recent));
}

// Returns false only when the typed name cannot be converted; the box then shows the deck's name
// again. Rename reports whether the name really changed, and the title is refreshed only then.
bool TfmDeckED::deckNameFromEdit() {
    std::string name;
    if (!FromDisplay(edDName->text(), name)) {
        ShowError(this, QStringLiteral("The deck name holds characters that a deck file cannot "
                                       "store (its text is Windows-1252)."));
        edDName->setText(ToDisplay(m_doc.Deck().DeckName()));
        return false;
    }
    // A typed name is a change of the deck like any other, so that it can be undone.
    if (m_doc.Rename(name))
        refreshTitle();
    return true;
}

bool TfmDeckED::MayDiscardDeck() {
    // The typed name is committed first, so a name typed a moment ago also counts as an unsaved
    // change.
    deckNameFromEdit();
    if (!m_doc.Modified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Deck Editor"),
                    QStringLiteral("Save changes to %1?").arg(ToDisplay(m_doc.Title())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SaveChangesBox"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Save returns whether saving succeeded, so a cancelled or failed save keeps the deck. Discard
    // lets it go, and Cancel or Escape keeps it.
    switch (box.exec()) {
    case QMessageBox::Save:
        return Save1Click();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

std::optional<std::string> TfmDeckED::chooseDeckFileToWrite(const QString& proposed) {
    // ".dec" is added when missing, and a file that exists is replaced only when the user
    // says so.
    const QString chosen = FileDialogs.Save(this, deckDir(), proposed);
    if (chosen.isEmpty())
        return std::nullopt;
    // PlanDeckSave gives the final path, with ".dec" added when missing, and says whether a file
    // already there needs the replace question.
    const TDeckSavePlan plan = PlanDeckSave(chosen.toStdString());
    if (plan.AskReplace &&
        !AskYesNo(this,
                  QString::fromUtf8(SaveDeckCaption.data(),
                                    static_cast<qsizetype>(SaveDeckCaption.size())),
                  fromPath(plan.Question), false))
        return std::nullopt;
    return plan.Path;
}

// Writes the deck and, on success, records the file among the recent ones. deckChanged then shows
// the name the deck took from the file and clears the modified mark.
bool TfmDeckED::saveDeckTo(const std::string& path) {
    const TWriteResult written = SaveDeckAs(m_doc, m_db, path);
    if (!written.Ok) {
        // The old file stays as it was, and so do the deck and its name.
        ShowError(this, fromPath(written.Error));
        return false;
    }
    rememberDeck(path);
    deckChanged();
    return true;
}

bool TfmDeckED::saveDeckAs() {
    if (!deckNameFromEdit())
        return false;
    // The save dialog proposes the deck name.
    const std::optional<std::string> path = chooseDeckFileToWrite(edDName->text() + ".dec");
    return path && saveDeckTo(*path);
}

void TfmDeckED::sbSaveClick() {
    saveDeckAs();
}

bool TfmDeckED::Save1Click() {
    if (!deckNameFromEdit())
        return false;
    // A deck without a path, or whose file has gone, is saved through the Save As dialog instead.
    if (m_doc.Path().empty() || !FileExists(m_doc.Path()))
        return saveDeckAs();
    return saveDeckTo(m_doc.Path());
}

void TfmDeckED::rememberDeck(const std::string& path) {
    // An existing file is remembered by its absolute path, so the same file reached through
    // different relative paths takes one place in the list.
    std::string full = path;
    if (const QFileInfo info(fromPath(path)); info.exists())
        full = info.absoluteFilePath().toStdString();
    m_recent = WithRecentDeck(m_recent, full);
    const TWriteResult written = WriteRecentDecks(m_db.Settings, m_recent);
    if (!written.Ok)
        ShowError(this, fromPath(written.Error));
    refreshRecent();
}

void TfmDeckED::refreshRecent() {
    OpenRecent1->clear();
    int number = 0;
    for (const std::string& path : m_recent) {
        const QString file = fromPath(path);
        // The entries are numbered &1, &2 and so on as mnemonics, and any "&" in a file name is
        // doubled so it shows as written.
        QAction* action = OpenRecent1->addAction(QStringLiteral("&%1 %2").arg(++number).arg(
            QFileInfo(file).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        action->setToolTip(file);
        action->setData(file);
        // Each action holds its own copy of the path, so a later rebuild of m_recent does not
        // change what it opens.
        connect(action, &QAction::triggered, this, [this, file] { OpenDeckFile(file); });
    }
    OpenRecent1->setEnabled(!m_recent.empty());
}

bool TfmDeckED::loadDeck(const std::string& path) {
    // The deck list is repainted before the load, which may take some time.
    lbDeck->repaint();
    // The conversion of an old deck moves the progress bar line by line.
    std::string reason;
    // The file is read here only to size the progress bar. For a file of 41 lines the range is 0
    // to 40, so the last line index fills the bar. If the read fails, the range is left as it was
    // and LoadDeckInto reports the error.
    if (const auto lines = ReadTextLines(path, &reason, DeckTextLimits))
        pbStat->setRange(0, lines->size() > 1 ? static_cast<int>(lines->size() - 1) : 1);
    const TDeckFile file = LoadDeckInto(
        m_doc, m_db, path, [this](std::size_t line) { pbStat->setValue(static_cast<int>(line)); });
    pbStat->setValue(0);
    if (!file.Ok) {
        ShowError(this, fromPath(file.Error));
        return false;
    }
    // The load succeeded even if the rewrite of a converted file failed; that failure is only
    // reported.
    if (file.Rewritten && !file.Rewrite.Ok)
        ShowError(this, fromPath(file.Rewrite.Error));
    rememberDeck(path);
    deckChanged();
    if (!file.NotConverted.empty()) {
        // At most 20 unconverted lines are listed. With 25, the message lists 20 and ends with
        // "... and 5 more.".
        QString cards;
        for (std::size_t i = 0; i < file.NotConverted.size() && i < 20; ++i)
            cards += QStringLiteral("\n") + ToDisplay(file.NotConverted[i]);
        if (file.NotConverted.size() > 20)
            cards += QStringLiteral("\n... and %1 more.").arg(file.NotConverted.size() - 20);
        ShowError(this, QStringLiteral("%1 card line(s) of this old deck name a card that no "
                                       "edition holds; they were kept as comments:")
                                .arg(file.NotConverted.size()) +
                            cards);
    }
    return true;
}

void TfmDeckED::sbLoadClick() {
    if (!MayDiscardDeck())
        return;
    const QString chosen = FileDialogs.Open(this, deckDir());
    // A cancelled dialog, or a name that does not exist, changes nothing.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    loadDeck(chosen.toStdString());
}

bool TfmDeckED::OpenDeckFile(const QString& path) {
    // A recent file that has gone is reported and dropped from the list and the settings before
    // anything else is asked.
    if (!QFileInfo(path).isFile()) {
        ShowError(this,
                  QStringLiteral("Cannot open the deck file %1: there is no such file.").arg(path));
        const auto gone = std::find(m_recent.begin(), m_recent.end(), path.toStdString());
        if (gone != m_recent.end()) {
            m_recent.erase(gone);
            WriteRecentDecks(m_db.Settings, m_recent);
            refreshRecent();
        }
        return false;
    }
    // The existence check comes before the unsaved-changes question, so a missing file never costs
    // the user the current deck.
    if (!MayDiscardDeck())
        return false;
    return loadDeck(QFileInfo(path).absoluteFilePath().toStdString());
}

void TfmDeckED::SaveApprendic1Click() {
    // An empty deck is not exported, and neither is one whose typed name cannot be converted.
    if (m_doc.Lines().empty() || !deckNameFromEdit())
        return;
    // The export has no editions: it never takes the place of the deck's own file.
    const QString proposed = QFileInfo(fromPath(ApprenticeFileName({}, m_doc.Title()))).fileName();
    const std::optional<std::string> path = chooseDeckFileToWrite(proposed);
    if (!path)
        return;
    // The check compares the chosen path with the deck's own file, so ExportApprentice never
    // replaces it.
    if (!m_doc.Path().empty() && SameDeckFile(*path, m_doc.Path())) {
        ShowError(this, QStringLiteral("%1 is the deck's own file; the Apprentice export has no "
                                       "editions and would replace it. Nothing was written.")
                            .arg(fromPath(*path)));
        return;
    }
    const TWriteResult written = ExportApprentice(*path, m_doc.Deck().DeckName(), m_doc.Lines());
    if (!written.Ok)
        ShowError(this, fromPath(written.Error));
}

void TfmDeckED::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted as soon as one local file ending in ".dec" is offered, in any letter
    // case.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".dec"), Qt::CaseInsensitive)) {
            event->acceptProposedAction();
            return;
        }
    QMainWindow::dragEnterEvent(event);
}

void TfmDeckED::dropEvent(QDropEvent* event) {
    // Only the first ".dec" file dropped is opened; the others are ignored.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".dec"), Qt::CaseInsensitive)) {
            event->acceptProposedAction();
            OpenDeckFile(url.toLocalFile());
            return;
        }
    QMainWindow::dropEvent(event);
}

bool OpenDeckOnStart(TZandorShell& shell, const QString& path) {
    // The shell holds the editor as a plain window pointer, which is cast back here. Without an
    // editor nothing opens.
    auto* editor = static_cast<TfmDeckED*>(shell.fmDeckED.data());
    if (!editor)
        return false;
    // The editor is shown before the file opens, so its questions and errors appear over it.
    shell.LauncherDeckEditor();
    return editor->OpenDeckFile(path);
}

// ---- window ------------------------------------------------------------------------------

void TfmDeckED::sbTestClick() {
    // While the load deck dialog is visible, the deck goes back to that dialog instead of becoming
    // player 1's test deck.
    const bool fromLoadDialog = m_shell.fmLoadDeck && m_shell.fmLoadDeck->isVisible();
    if (!fromLoadDialog)
        PlayTestDecks().Player1Deck = m_doc.Lines();
    const bool tableShown = m_shell.DeckEditorTestPlay();
    if (fromLoadDialog)
        emit DeckForLoadDialog(m_doc.Lines());
    // The editor makes way only for a window that takes its place; without one the user
    // would be left with nothing on screen and no way to end the program.
    if (tableShown || fromLoadDialog)
        hide();
}

// The lines start a new history under the current deck name with no file, so a later Save asks
// where to write.
void TfmDeckED::SetDeckLines(const std::vector<std::string>& lines) {
    // Lines handed over from the load deck dialog: a deck of their own, with a new history.
    m_doc.Start(lines, m_doc.Deck().DeckName(), {});
    deckChanged();
}

// Statistics are requested only for a deck that has lines.
void TfmDeckED::sbStatClick() {
    // An empty deck has no statistics to show.
    if (!m_doc.Lines().empty())
        emit StatisticsRequested(m_doc.Lines());
}

void TfmDeckED::sbHelpClick() {
    // Help opens the help file in the program folder, the same path mmErrataHotSpot uses.
    m_shell.HelpFile = QString::fromStdString(HelpFilePath(m_db.ProgramDir));
    m_shell.OpenHelp(this);
}

// The handler of the hidden SpeedButton1: it writes the version record and reports a failed write.
void TfmDeckED::SpeedButton1Click() {
    const TWriteResult written = WriteVersionRecord(m_db);
    if (!written.Ok)
        ShowError(this, fromPath(written.Error));
}

// Look Base checked means look only, so both Edit Card entries are disabled together.
void TfmDeckED::LookBase1Click() {
    EditCard1->setEnabled(!LookBase1->isChecked());
    pmEditCard->setEnabled(!LookBase1->isChecked());
}

TfmEditionED* TfmDeckED::editionWindow() {
    // Made once, on first use, and kept: it refreshes its list each time it is shown.
    auto* window = findChild<TfmEditionED*>(QStringLiteral("fmEditionED"));
    if (!window) {
        window = new TfmEditionED(m_db, this);
        window->BaseChanged = [this] {
            // The catalogue or the card list changed: the filter dialog reads the settings
            // again and the base list is filtered anew without showing it.
            if (m_shell.fmFilters)
                m_shell.fmFilters->LoadFromSettings();
            FilterBase(true);
            // A card the change removed leaves the card view, its rulings and its price.
            const TBaseLineParts shown = SplitBaseLine(m_memoLine);
            if (!m_memoLine.empty() &&
                FindCard(m_db, shown.Name, shown.Edition).Name == NotFoundName) {
                m_memoLine.clear();
                CardView->ShowBlankCard();
                CardView->setToolTip({});
                mmErrata->SetLines({});
                lbPrice->clear();
                setTabs({});
            }
        };
    }
    return window;
}

// The row is read before the dialog runs. After a confirmed edit, the line at that row is replaced
// inside Change, so the list keeps its order. The edited line is then selected and shown.
void TfmDeckED::editBaseCard(const std::string& baseLine) {
    auto* dialog = findChild<TfmEditCard*>(QStringLiteral("fmEditCard"));
    if (!dialog)
        dialog = new TfmEditCard(m_db, this);
    const int row = SelectedBase();
    const std::optional<std::string> edited = dialog->EditBaseLine(baseLine);
    if (!edited || row < 0)
        return;
    // The edited card keeps its place in the list under its new base line.
    m_baseModel->Change([&](TBaseList& base) {
        std::vector<std::string> lines = base.TakeLines();
        lines[static_cast<std::size_t>(row)] = *edited;
        base.SetLines(std::move(lines));
    });
    lbBase->setCurrentIndex(m_baseModel->index(row));
    lbBaseClick();
}

void TfmDeckED::pmEditCardClick() {
    // In look-only mode the pop-up menu's Edit Card does nothing.
    if (LookBase1->isChecked())
        return;
    const int row = SelectedBase();
    if (row >= 0)
        emit EditCardRequested(m_base[static_cast<std::size_t>(row)]);
}

void TfmDeckED::closeEvent(QCloseEvent* event) {
    // Closing is refused when the user cancels the unsaved-changes question.
    if (!MayDiscardDeck()) {
        event->ignore();
        return;
    }
    // Changes the user chose to discard are gone: the editor opens with a new deck next time.
    if (m_doc.Modified()) {
        m_doc.New();
        deckChanged();
    }
    // The window is hidden rather than destroyed, and the shell is told the editor closed.
    event->accept();
    hide();
    m_shell.DeckEditorClosed();
}

void TfmDeckED::changeEvent(QEvent* event) {
    // Each time the window becomes active, focus returns to the base list, so typing and Enter go
    // there.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        lbBase->setFocus();
    QMainWindow::changeEvent(event);
}

} // namespace zandor
