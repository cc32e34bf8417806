/*
 * Shows the deck list's lines as a grid of card thumbnails in the list's place, and exports the
 * main deck as one PNG picture. The constructor connects the list model's change signals to a
 * zero-interval single-shot timer, so that a burst of row changes ends in a single Rebuild.
 * Rebuild parses each line, gets its face from the face cache and stores the list row in the item.
 * Selection goes both ways: followList copies the list's current row into the grid under the
 * m_following flag, and a user's choice in the grid emits LineChosen. Keys other than navigation
 * keys are passed on to the list.
 */
#include "stats/UDeckVisualView.h"

#include "core/UApplication.h"
#include "core/UTextFile.h"
#include "deck/UDeckList.h"
#include "render/UImageLists.h"
#include "stats/UDeckImage.h"
#include "widgets/UMessages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTimer>

namespace zandor {

namespace {

// A third of a face: three faces side by side fit the deck list's width.
const QSize thumbSize(70, 100);

// True for the keys that move the grid's current item; keyPressEvent leaves only these to the grid
// and sends every other key to the list.
bool isNavigation(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

// The default opens the native save dialog limited to PNG files. Its empty result on cancel makes
// ExportDeckImage return false before anything is drawn.
std::function<QString(QWidget* parent, const QString& proposed)> DeckImageSaveDialog =
    [](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Export Deck Image..."),
                                            proposed, QStringLiteral("PNG pictures (*.png)"));
    };

// The parent is the list's parent, so the grid is a sibling lying over the same rectangle.
TDeckVisualView::TDeckVisualView(const TCardDatabase& db, QListWidget* deckList)
    : QListWidget(deckList->parentWidget()), m_db(db), m_deckList(deckList),
      m_faces(std::make_unique<TFaceCache>(db)) {
    setObjectName(QStringLiteral("lvDeckFaces"));
    setGeometry(deckList->geometry());
    setViewMode(QListView::IconMode);
    setIconSize(thumbSize);
    // Each grid cell is the thumbnail plus a 4-pixel margin, so 74 by 104 pixels.
    setGridSize(thumbSize + QSize(4, 4));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setPalette(deckList->palette());
    hide();

    // A zero interval fires once control returns to the event loop, after every line of a refill
    // is in. Each signal restarts the timer, so there is still only one Rebuild.
    m_rebuild = new QTimer(this);
    m_rebuild->setSingleShot(true);
    m_rebuild->setInterval(0);
    connect(m_rebuild, &QTimer::timeout, this, &TDeckVisualView::Rebuild);
    // The list is filled again line by line on every change; one rebuild follows them all.
    QAbstractItemModel* lines = deckList->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(lines, signal, m_rebuild, qOverload<>(&QTimer::start));
    connect(lines, &QAbstractItemModel::dataChanged, m_rebuild, qOverload<>(&QTimer::start));
    connect(lines, &QAbstractItemModel::modelReset, m_rebuild, qOverload<>(&QTimer::start));
    connect(deckList, &QListWidget::currentRowChanged, this, &TDeckVisualView::followList);
    // m_following is set while code changes the grid, so only a user's choice emits LineChosen. A
    // null item, as after clear(), emits nothing.
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!m_following && item)
            emit LineChosen(LineOf(item));
    });
}

TDeckVisualView::~TDeckVisualView() = default;

// Returns the list row that Rebuild stored, or -1 for no item, which is the value currentRow gives
// when the list has no current row.
int TDeckVisualView::LineOf(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// The geometry is copied again because the list may have moved or been resized since construction.
// Showing calls Rebuild directly, because timer rebuilds are skipped while the grid is hidden.
void TDeckVisualView::ShowInsteadOfList(bool grid) {
    setGeometry(m_deckList->geometry());
    setVisible(grid);
    m_deckList->setVisible(!grid);
    if (grid)
        Rebuild();
    (grid ? static_cast<QWidget*>(this) : m_deckList)->setFocus();
}

void TDeckVisualView::Rebuild() {
    // Stops any pending timer, since this call already covers the changes it was waiting for.
    m_rebuild->stop();
    // Skipped only while the grid is hidden and the list is shown. If both are hidden, the grid is
    // still built.
    if (isHidden() && !m_deckList->isHidden())
        return; // built when it is shown
    // Clearing and adding items change the current item. The flag stops those changes from
    // emitting LineChosen, and its earlier value is restored afterwards.
    const bool following = m_following;
    m_following = true;
    clear();
    for (int row = 0; row < m_deckList->count(); ++row) {
        std::string line;
        // Lines whose text does not convert back, comment lines and unparsable lines get no tile,
        // so the grid can have fewer items than the list has rows. This is why each item stores
        // its row.
        if (!FromDisplay(m_deckList->item(row)->text(), line))
            continue;
        TDeckEntry entry;
        if (DeckLineKind(line) == TDeckLineKind::Comment || !ParseDeckLine(line, entry).Ok)
            continue;
        const std::string_view part = entry.CardPart;
        // For a card part "[ABC] - Foo": open is 0 and close is 4, so the edition is "ABC" and the
        // name " - Foo" becomes "Foo".
        const std::size_t open = part.find('[');
        const std::size_t close = part.find(']');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            continue;
        const std::string edition(part.substr(open + 1, close - open - 1));
        std::string_view name = part.substr(close + 1);
        if (name.substr(0, 3) == " - ")
            name.remove_prefix(3);
        // A count below 1 is drawn as 1.
        QImage face = m_faces->Face(std::string(name), edition, thumbSize,
                                    std::max<long long>(entry.Count, 1));
        // Sideboard cards are drawn grey, so that the main deck stands out.
        if (entry.Kind == TDeckLineKind::Sideboard)
            face = face.convertToFormat(QImage::Format_Grayscale8);
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(face)), QString(), this);
        item->setData(Qt::UserRole, row);
        item->setToolTip(m_deckList->item(row)->text());
    }
    m_following = following;
    followList(m_deckList->currentRow());
}

void TDeckVisualView::followList(int row) {
    m_following = true;
    QListWidgetItem* chosen = nullptr;
    for (int i = 0; i < count(); ++i)
        if (LineOf(item(i)) == row)
            chosen = item(i);
    // A row with no tile, such as a comment line, leaves no current item and clears the selection.
    setCurrentItem(chosen);
    if (chosen)
        scrollToItem(chosen);
    else
        clearSelection();
    m_following = false;
}

void TDeckVisualView::keyPressEvent(QKeyEvent* event) {
    if (isNavigation(event->key())) {
        QListWidget::keyPressEvent(event);
        return;
    }
    // Every other key does in the grid what it does in the list.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), static_cast<ushort>(event->count()));
    // sendEvent delivers the copy at once, so its accepted flag already reflects the list's
    // handling. Copying that flag back lets a key the list ignored go on to the grid's parent.
    QCoreApplication::sendEvent(m_deckList, &copy);
    event->setAccepted(copy.isAccepted());
}

// Checks for cards before opening the dialog, so the user is never asked for a path when there is
// nothing to draw. A cancelled dialog returns false with no message.
bool ExportDeckImage(QWidget* parent, const TCardDatabase& db,
                     const std::vector<std::string>& deckLines, const QString& proposed) {
    const std::vector<TDeckImageCard> cards = DeckImageCards(db, deckLines);
    if (cards.empty()) {
        ShowError(parent, QStringLiteral("The main deck has no cards to draw."));
        return false;
    }
    const QString path = DeckImageSaveDialog(parent, proposed);
    if (path.isEmpty())
        return false;
    const TListImageZandorCard frames(db.DataDir);
    std::vector<std::string> problems;
    const QImage picture = DrawDeckImage(cards, DeckImageColumns, {&frames, db.PicDir, db.DataDir},
                                         db.ProgramOptions.Stretch, problems);
    // A null picture is reported as a deck too large to draw.
    if (picture.isNull()) {
        ShowError(parent, QStringLiteral("The deck is too large to draw as one picture."));
        return false;
    }
    // The PNG is encoded in memory and written through CurrentFileWriter, whose failure comes back
    // as error text for the message box.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const TWriteResult written = CurrentFileWriter().WriteFile(
        path.toStdString(), std::string_view(png.constData(), png.size()));
    if (!written.Ok) {
        ShowError(parent, QString::fromStdString(written.Error));
        return false;
    }
    // Drawing problems are shown only after a successful write, and the result is still true. Two
    // problems "a" and "b" show as "a\nb".
    if (!problems.empty()) {
        QString text;
        for (const std::string& problem : problems)
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QString::fromStdString(problem);
        ShowError(parent, text);
    }
    return true;
}

} // namespace zandor
