/*
 * Paints an owned-count badge at the right end of a list line after the standard painting of that
 * line. paint asks the row look-up for the count, BadgeRect sizes the badge from the count's text,
 * and a count of zero or less gives an empty rectangle, so nothing extra is drawn.
 */
#include "deck/UOwnedCountDelegate.h"

#include <QFontMetrics>
#include <QPainter>

namespace zandor {

const QColor TOwnedCountDelegate::BadgeFill(38, 112, 62);
const QColor TOwnedCountDelegate::BadgeInk(255, 255, 255);

TOwnedCountDelegate::TOwnedCountDelegate(TLookup ownedOf, QObject* parent)
    : QStyledItemDelegate(parent), m_ownedOf(std::move(ownedOf)) {}

QString TOwnedCountDelegate::CountText(int count) {
    // Zero and negative counts give no text and so no badge.
    return count > 0 ? QString::number(count) : QString();
}

QRect TOwnedCountDelegate::BadgeRect(const QRect& line, const QFont& font, int count) const {
    const QString text = CountText(count);
    if (text.isEmpty())
        return {};
    // The text's advance plus 8 pixels of padding; the badge is 1 pixel in from the top, bottom
    // and right. For a line with top 20, height 18 and right 199, and text 12 wide: width 20,
    // height 16, x 178, y 21.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 8;
    const int height = std::max(line.height() - 2, 1);
    return {line.right() - width - 1, line.top() + 1, width, height};
}

void TOwnedCountDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    // Without a look-up every count is 0 and no badge is drawn.
    const int count = m_ownedOf ? m_ownedOf(index.row()) : 0;
    const QRect badge = BadgeRect(option.rect, option.font, count);
    if (badge.isEmpty())
        return;
    // Saved and restored so the pen, brush, font and hints set here do not reach later painting.
    painter->save();
    // A strip of the line's own background keeps the badge apart from a long name.
    const bool selected = option.state & QStyle::State_Selected;
    // The colour group matches the list's state, so the strip blends with the background the line
    // was drawn on.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : option.state & QStyle::State_Active   ? QPalette::Normal
                                                                               : QPalette::Inactive;
    // The strip reaches from 3 pixels left of the badge to 1 pixel past its right edge, over the
    // full line height.
    const QRect strip(badge.left() - 3, option.rect.top(), badge.width() + 4, option.rect.height());
    painter->fillRect(strip,
                      option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(BadgeFill);
    painter->drawRoundedRect(badge, 4, 4);
    painter->setPen(BadgeInk);
    painter->setFont(option.font);
    painter->drawText(badge, Qt::AlignCenter, CountText(count));
    painter->restore();
}

} // namespace zandor
