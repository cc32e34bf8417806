/*
 * Draws a cascading popup menu of its own: a tree of TMenuItem entries, each open level shown by a
 * frameless TMenuPanel that fades in. TAnimatedPopupMenu keeps the open panels in m_panels, where
 * the index equals the level, and all opening, closing and picking goes through it. Panels pass
 * their mouse and key input back to the menu. A move or press outside a panel is routed to the
 * lower open panel under the pointer through PanelAt. Closing pops panels from the top, and Pick
 * closes the whole menu before it emits ItemSelected and runs the entry's action. Two free
 * functions paint the small round pictures shown beside captions.
 */
#include "widgets/UAnimatedMenu.h"

#include "core/UCard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVariantAnimation>

#include <algorithm>

namespace zandor {

namespace {

constexpr int TextLeft = 26;   // pictures sit in the column left of the captions
constexpr int ArrowSpace = 22; // room for the submenu arrow
// The narrowest a panel may be, however short its captions.
constexpr int MinWidth = 110;

// Only enabled entries can hold the selection; SetCurrent and moveSelection skip the rest.
bool selectable(const TMenuItem& item) {
    return item.Enabled;
}

} // namespace

// Appends a child that this item owns through Items and returns a plain pointer to it. The pointer
// stays valid while the item lives, even as Items grows, because each child is a separate heap
// object.
TMenuItem* TMenuItem::Add(const QString& caption, const QImage& picture,
                          std::function<void()> action) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    item->Picture = picture;
    item->Action = std::move(action);
    Items.push_back(std::move(item));
    return Items.back().get();
}

// ---- one level --------------------------------------------------------------------------

TMenuPanel::TMenuPanel(TAnimatedPopupMenu* menu, TMenuItem* item, int level)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_menu(menu), m_item(item), m_level(level) {
    // Each level gets its own name: MenuPanel0 for the top panel, MenuPanel1 for its submenu.
    setObjectName(QStringLiteral("MenuPanel%1").arg(level));
    // The menu deletes panels itself: CloseAbove uses deleteLater, and the destructor deletes
    // those still open.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Tracking lets rows highlight, and submenus open, on plain moves with no button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(menu->Font());
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const auto& entry : item->Items)
        widest = std::max(widest, metrics.horizontalAdvance(entry->Caption));
    const int rows = static_cast<int>(item->Items.size());
    // The width fits the widest caption between the picture column and the arrow space; the height
    // is one row per entry plus a 2-pixel border top and bottom. Example: a widest caption of 70
    // gives max(110, 26 + 70 + 22) = 118.
    setFixedSize(std::max(MinWidth, TextLeft + widest + ArrowSpace),
                 rows * TAnimatedPopupMenu::RowHeight + 4);
}

// Rows are inset 2 pixels on each side, matching the border added to the height.
QRect TMenuPanel::RowRect(int row) const {
    return QRect(2, 2 + row * TAnimatedPopupMenu::RowHeight, width() - 4,
                 TAnimatedPopupMenu::RowHeight);
}

int TMenuPanel::RowAt(const QPoint& pos) const {
    if (!rect().contains(pos))
        return -1;
    // Integer division truncates toward zero, so y = 0 or 1 would give row 0; the pos.y() >= 2
    // test keeps the top border out of row 0.
    const int row = (pos.y() - 2) / TAnimatedPopupMenu::RowHeight;
    return pos.y() >= 2 && row < static_cast<int>(m_item->Items.size()) ? row : -1;
}

void TMenuPanel::SetCurrent(int row) {
    // An out-of-range or disabled row clears the selection, and a repaint happens only when the
    // selection actually changes.
    if (row >= 0 && (row >= static_cast<int>(m_item->Items.size()) ||
                     !selectable(*m_item->Items[static_cast<std::size_t>(row)])))
        row = -1;
    if (row == m_current)
        return;
    m_current = row;
    update();
}

void TMenuPanel::StartFade() {
    // The animation is a child of the panel, so it is deleted with it; opacity is set to 0 before
    // the panel is shown, so it never appears at full strength.
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(TAnimatedPopupMenu::Opacity);
    m_fade->setDuration(TAnimatedPopupMenu::OpeningMs);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setWindowOpacity(value.toDouble()); });
    setWindowOpacity(0.0);
    m_fade->start();
}

// Animating asks only the top panel this, to tell whether the opening fade is still running.
bool TMenuPanel::Fading() const {
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void TMenuPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), TAnimatedPopupMenu::Background);
    // A lighter picture column and a dark rim give the panel its edge.
    p.fillRect(QRect(0, 0, TextLeft - 4, height()), TAnimatedPopupMenu::Background.lighter(112));
    p.setPen(TAnimatedPopupMenu::Background.darker(160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < static_cast<int>(m_item->Items.size()); ++row) {
        const TMenuItem& entry = *m_item->Items[static_cast<std::size_t>(row)];
        const QRect r = RowRect(row);
        const bool selected = row == m_current && entry.Enabled;
        if (selected)
            p.fillRect(r, TAnimatedPopupMenu::SelectedBackground);
        const QColor ink = !entry.Enabled ? TAnimatedPopupMenu::DisabledText
                           : selected     ? TAnimatedPopupMenu::SelectedText
                                          : TAnimatedPopupMenu::TextColor;
        // The picture is centred vertically, 3 pixels from the row's left, inside the lighter
        // column.
        if (!entry.Picture.isNull())
            p.drawImage(QRect(r.left() + 3,
                              r.top() + (r.height() - TAnimatedPopupMenu::PictureSize) / 2,
                              TAnimatedPopupMenu::PictureSize, TAnimatedPopupMenu::PictureSize),
                        entry.Picture);
        p.setPen(ink);
        // A caption wider than its row ends in an ellipsis rather than being cut.
        const QRect text = r.adjusted(TextLeft - 2, 0, -ArrowSpace, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(entry.Caption, Qt::ElideRight, text.width()));
        // An entry with children gets a small filled triangle near the right edge, in the row's
        // ink.
        if (!entry.Items.empty()) {
            const int cx = r.right() - 10;
            const int cy = r.center().y();
            QPainterPath arrow;
            arrow.moveTo(cx - 3, cy - 4);
            arrow.lineTo(cx + 2, cy);
            arrow.lineTo(cx - 3, cy + 4);
            arrow.closeSubpath();
            p.fillPath(arrow, ink);
        }
    }
}

// Moves over lower levels arrive here too, so the point is mapped to the panel under it. Hovering
// an entry with children opens its submenu without selecting into it. Hovering a plain entry
// closes every level above that panel, and a point between rows leaves the levels open.
void TMenuPanel::mouseMoveEvent(QMouseEvent* event) {
    if (!m_menu)
        return;
    const QPoint global = event->globalPosition().toPoint();
    TMenuPanel* panel =
        rect().contains(event->position().toPoint()) ? this : m_menu->PanelAt(global, m_level - 1);
    if (!panel)
        return;
    const int row = panel->RowAt(panel->mapFromGlobal(global));
    panel->SetCurrent(row);
    if (row >= 0 && !panel->Item()->Items[static_cast<std::size_t>(row)]->Items.empty())
        m_menu->OpenSubmenu(panel, row, false);
    else if (row >= 0)
        m_menu->CloseAbove(panel->Level());
}

void TMenuPanel::mousePressEvent(QMouseEvent* event) {
    if (!m_menu)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (rect().contains(event->position().toPoint())) {
        m_pressed = true;
        return;
    }
    // A press on a lower level goes on there; anywhere else closes the whole menu.
    TMenuPanel* panel = m_menu->PanelAt(global, m_level - 1);
    if (!panel) {
        m_menu->Close();
        return;
    }
    // Copied before CloseAbove, which closes this very panel because the pressed panel is below
    // it.
    TAnimatedPopupMenu* menu = m_menu;
    const int row = panel->RowAt(panel->mapFromGlobal(global));
    menu->CloseAbove(panel->Level());
    panel->SetCurrent(row);
    if (row >= 0 && !panel->Item()->Items[static_cast<std::size_t>(row)]->Items.empty())
        menu->OpenSubmenu(panel, row, false);
    else
        panel->m_pressed = true;
}

void TMenuPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a press inside the menu picks: the release of the click that opened it does not.
    if (!m_menu || !m_pressed)
        return;
    m_pressed = false;
    // The row is taken from this panel's own coordinates; a release outside any row picks nothing.
    const int row = RowAt(event->position().toPoint());
    if (row < 0)
        return;
    TMenuItem* entry = m_item->Items[static_cast<std::size_t>(row)].get();
    if (entry->Items.empty())
        m_menu->Pick(entry);
}

void TMenuPanel::leaveEvent(QEvent*) {
    // The selection stays on an entry whose submenu is open.
    if (m_menu && m_menu->OpenLevels() == m_level + 1)
        SetCurrent(-1);
}

// Walks at most count rows in the direction of step, wrapping, to the next enabled entry; with no
// selection Down starts at the first row and Up at the last. If no entry is enabled the selection
// is unchanged. Example with 4 rows: current 0, step -1 gives (0 - 1 + 4) % 4 = 3.
void TMenuPanel::moveSelection(int step) {
    const int count = static_cast<int>(m_item->Items.size());
    int row = m_current;
    for (int i = 0; i < count; ++i) {
        row = row < 0 ? (step > 0 ? 0 : count - 1) : (row + step + count) % count;
        if (selectable(*m_item->Items[static_cast<std::size_t>(row)])) {
            SetCurrent(row);
            return;
        }
    }
}

void TMenuPanel::keyPressEvent(QKeyEvent* event) {
    if (!m_menu)
        return;
    TAnimatedPopupMenu* menu = m_menu;
    // The selected entry, or null when nothing is selected.
    const TMenuItem* entry =
        m_current >= 0 ? m_item->Items[static_cast<std::size_t>(m_current)].get() : nullptr;
    switch (event->key()) {
    case Qt::Key_Down:
        moveSelection(1);
        break;
    case Qt::Key_Up:
        moveSelection(-1);
        break;
    // Right and Enter open a submenu and select into it. Left and Escape close only this level and
    // the levels above it. Escape on the top level closes the whole menu.
    case Qt::Key_Right:
        if (entry && !entry->Items.empty())
            menu->OpenSubmenu(this, m_current, true);
        break;
    case Qt::Key_Left:
        if (m_level > 0)
            menu->CloseAbove(m_level - 1);
        break;
    case Qt::Key_Escape:
        if (m_level > 0)
            menu->CloseAbove(m_level - 1);
        else
            menu->Close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (entry && !entry->Items.empty())
            menu->OpenSubmenu(this, m_current, true);
        else if (entry)
            menu->Pick(m_item->Items[static_cast<std::size_t>(m_current)].get());
        break;
    default:
        // Keys the menu does not use are passed on unaccepted.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TMenuPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden by the window system (a click elsewhere, the application losing focus): the
    // menu closes from this level up.
    if (m_menu)
        m_menu->CloseAbove(m_level - 1);
}

// ---- the menu ---------------------------------------------------------------------------

TAnimatedPopupMenu::TAnimatedPopupMenu(QObject* parent) : QObject(parent) {}

// Panels still open are detached and deleted at once rather than later.
TAnimatedPopupMenu::~TAnimatedPopupMenu() {
    for (TMenuPanel* panel : m_panels) {
        panel->Detach();
        delete panel;
    }
}

// Every panel uses this fixed font, both to measure its width and to draw.
QFont TAnimatedPopupMenu::Font() const {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(8);
    return font;
}

// Breadth-first over the whole tree, so when two entries share a caption the shallower one is
// returned; nullptr when none matches.
TMenuItem* TAnimatedPopupMenu::Find(const QString& caption) {
    std::vector<TMenuItem*> todo{&m_root};
    while (!todo.empty()) {
        TMenuItem* item = todo.front();
        todo.erase(todo.begin());
        for (const auto& entry : item->Items) {
            if (entry->Caption == caption)
                return entry.get();
            todo.push_back(entry.get());
        }
    }
    return nullptr;
}

// Returns the open panel at that level, or nullptr when that level is not open.
TMenuPanel* TAnimatedPopupMenu::Panel(int level) const {
    return level >= 0 && level < OpenLevels() ? m_panels[static_cast<std::size_t>(level)] : nullptr;
}

// True only while the top panel's fade runs; submenu fades do not count.
bool TAnimatedPopupMenu::Animating() const {
    return IsOpen() && m_panels.front()->Fading();
}

// Searches from the given level, capped at the highest open one, down to 0, and returns the first
// panel whose screen rectangle contains the point.
TMenuPanel* TAnimatedPopupMenu::PanelAt(const QPoint& globalPos, int level) const {
    for (int i = std::min(level, OpenLevels() - 1); i >= 0; --i)
        if (m_panels[static_cast<std::size_t>(i)]->geometry().contains(globalPos))
            return m_panels[static_cast<std::size_t>(i)];
    return nullptr;
}

TMenuPanel* TAnimatedPopupMenu::openPanel(TMenuItem* item, const QPoint& globalPos,
                                          const QRect& avoid) {
    // The new panel takes the next level, one above the highest open panel.
    auto* panel = new TMenuPanel(this, item, OpenLevels());
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the area is the panel's own rectangle at the point, so neither the
    // shifts nor the clamps move it.
    const QRect area = screen ? screen->availableGeometry() : QRect(globalPos, panel->size());
    int x = globalPos.x();
    int y = globalPos.y();
    // A panel that would pass the right edge goes to the left of the point, or for a submenu to
    // the left of its parent. Example: area right 1919, width 200, x 1800 gives 2000 > 1920, so x
    // = avoid.left() - 200.
    if (x + panel->width() > area.right() + 1)
        x = avoid.isNull() ? globalPos.x() - panel->width() : avoid.left() - panel->width();
    if (y + panel->height() > area.bottom() + 1)
        y = area.bottom() + 1 - panel->height();
    // The clamps then keep the top-left on screen; for a panel larger than the area, the top-left
    // edge wins.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - panel->width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - panel->height()));
    panel->move(x, y);
    m_panels.push_back(panel);
    panel->StartFade();
    panel->show();
    panel->setFocus();
    return panel;
}

void TAnimatedPopupMenu::Popup(const QPoint& globalPos) {
    // Any open menu closes first; a menu with no entries shows nothing.
    Close();
    if (m_root.Items.empty())
        return;
    openPanel(&m_root, globalPos, QRect());
}

// Does nothing for a disabled or childless entry. If the level above already shows this entry's
// children, that panel is kept, so hovering again neither reopens it nor restarts its fade.
// Otherwise the higher levels close and a new panel opens beside from, 2 pixels above the row, so
// its first row lines up with the entry.
void TAnimatedPopupMenu::OpenSubmenu(TMenuPanel* from, int row, bool selectFirst) {
    TMenuItem* item = from->Item()->Items[static_cast<std::size_t>(row)].get();
    if (!item->Enabled || item->Items.empty())
        return;
    TMenuPanel* open = Panel(from->Level() + 1);
    if (!open || open->Item() != item) {
        CloseAbove(from->Level());
        const QRect r(from->mapToGlobal(from->RowRect(row).topLeft()), from->RowRect(row).size());
        open = openPanel(item, QPoint(from->geometry().right() + 1, r.top() - 2), from->geometry());
    }
    from->SetCurrent(row);
    // SelectFirst is called only for keyboard opening, and only when the submenu has no selection
    // yet.
    if (selectFirst && open->Current() < 0)
        open->SelectFirst();
}

// Pops panels from the top until level + 1 remain: CloseAbove(0) keeps only the top panel, and
// CloseAbove(-1) closes all. Deletion is deferred because this can run inside a panel's own event
// handler, such as hideEvent.
void TAnimatedPopupMenu::CloseAbove(int level) {
    bool closedAll = false;
    while (OpenLevels() > level + 1) {
        TMenuPanel* panel = m_panels.back();
        m_panels.pop_back();
        panel->Detach();
        panel->hide();
        panel->deleteLater();
        closedAll = m_panels.empty();
    }
    // Closed is emitted only when this call emptied the menu, never when nothing was open.
    if (closedAll)
        emit Closed();
}

void TAnimatedPopupMenu::Close() {
    CloseAbove(-1);
}

void TAnimatedPopupMenu::Pick(TMenuItem* item) {
    // Only enabled entries without children can be picked.
    if (!item || !item->Enabled || !item->Items.empty())
        return;
    // The menu is gone before the command runs: a command may open a dialog.
    const QString caption = item->Caption;
    // Copied first, so a slot on ItemSelected may change the menu's entries without losing the
    // action.
    const std::function<void()> action = item->Action;
    Close();
    emit ItemSelected(caption);
    if (action)
        action();
}

// ---- pictures ---------------------------------------------------------------------------

QImage MenuCounterPicture() {
    // A gold disc with a radial shine, a dark rim and a dark cross, drawn on a transparent square.
    QImage picture(TAnimatedPopupMenu::PictureSize, TAnimatedPopupMenu::PictureSize,
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(6, 5), 9);
    shine.setColorAt(0, QColor(255, 240, 170));
    shine.setColorAt(1, QColor(196, 150, 40));
    p.setBrush(shine);
    p.setPen(QPen(QColor(90, 60, 10), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(90, 60, 10), 1.6));
    p.drawLine(QPointF(8, 5), QPointF(8, 11));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    return picture;
}

QImage MenuColorPicture(const QString& letter) {
    static const QString letters = QStringLiteral("WUBRG");
    QColor color(170, 170, 170);
    // Only a single letter from WUBRG takes its colour from SymbolColor; any other text keeps the
    // grey.
    if (letter.size() == 1 && letters.contains(letter)) {
        const TRGB rgb = SymbolColor(letter.toStdString());
        color = QColor(rgb.R, rgb.G, rgb.B);
    }
    QImage picture(TAnimatedPopupMenu::PictureSize, TAnimatedPopupMenu::PictureSize,
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(QPen(color.darker(220), 1));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return picture;
}

} // namespace zandor
