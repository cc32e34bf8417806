// Draws the owned count of a list line at the line's right end, after the list has drawn
// the line itself; the line's text stays as it is. The count comes from a look-up by row
// that the list's owner keeps, so drawing a line never searches the collection.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace zandor {

class TOwnedCountDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using TLookup = std::function<int(int row)>;
    TOwnedCountDelegate(TLookup ownedOf, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The badge of a count: its text (empty for 0), and its place in a line's rectangle.
    static QString CountText(int count);
    QRect BadgeRect(const QRect& line, const QFont& font, int count) const;
    // The badge's colours; the badge text is drawn on its fill.
    static const QColor BadgeFill;
    static const QColor BadgeInk;

private:
    TLookup m_ownedOf;
};

} // namespace zandor
