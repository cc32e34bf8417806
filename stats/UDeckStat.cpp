/*
 * Implements the statistics window: the constructor lays out every widget at fixed pixel
 * positions, and LoadDeck fills the table from a TStatCards model and redraws the charts and
 * labels through RedrawAll. A cell edit runs through several methods in turn. The delegate's
 * editor reports itself to editorOpened, which saves the row's starting values. Each keystroke is
 * vetted by eventFilter and sgDeckKeyPress, and each text change goes through sgDeckSetEditText
 * into the model. Once the editor closes, a queued checkCommittedRow refuses an unreadable row and
 * restores it. Three timers cross-fade the pictures, with the average chart fading only after the
 * mana curve has finished.
 */
#include "stats/UDeckStat.h"

#include "core/UApplication.h"
#include "render/UFonts.h"
#include "stats/UStatPictures.h"
#include "widgets/ULayeredPicture.h"
#include "widgets/UMessages.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

namespace zandor {

namespace {

// The order of the table's columns; columnCount sizes the per-column arrays, and every column
// before colCost is read-only (see FillGrid).
enum TColumn { colName, colEdition, colConvCost, colCost, colCount, columnCount };

// The interval in milliseconds that each of the three fade timers waits between fade steps.
constexpr int fadeInterval = 55;

// Returns the label so that a caller can change its text later, as LoadDeck and
// plManaCurvMouseDown do with plLoc.
QLabel* titlePanel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* panel = new QLabel(text, parent);
    panel->setGeometry(geometry);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, parent->palette().color(QPalette::Dark));
    palette.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setBold(true);
    panel->setFont(font);
    return panel;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int width) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, width, 14);
    return l;
}

QString figure(std::int64_t value) {
    return QString::number(value);
}

QString cards(std::int64_t value) {
    return figure(value) + QStringLiteral(" cards");
}

// Both layers and the background start as ChartBackground; later pictures go into layer 0 through
// SetLayer, and a timer then steps FadeStep.
TLayeredPicture* chart(QWidget* parent, const QRect& geometry) {
    auto* picture = new TLayeredPicture(parent);
    picture->setGeometry(geometry);
    picture->SetBackground(ChartBackground);
    picture->FillLayer(0, ChartBackground);
    picture->FillLayer(1, ChartBackground);
    return picture;
}

// Only the five uppercase letters pass here; sgDeckKeyPress upper-cases a lowercase letter before
// trying again.
bool isCostLetter(QChar c) {
    return c == u'W' || c == u'U' || c == u'R' || c == u'B' || c == u'G';
}

} // namespace

// The editor of the cost and count cells: it reports every change of its text and passes its
// keys through the window's key filter.
class TStatGridDelegate : public QStyledItemDelegate {
public:
    explicit TStatGridDelegate(TfmStat* form) : QStyledItemDelegate(form), m_form(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // Pasting and dropping text would get round the key filter.
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        editor->setAcceptDrops(false);
        // The form learns of the editor before the view uses it, so editorOpened can install the
        // key filter and the textChanged link first.
        m_form->editorOpened(editor, index.column(), index.row());
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The cell's text follows every keystroke of its editor; writing the same text back
        // would move the text cursor to the end in the middle of a correction.
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() == text)
            return;
        // Without the blocker, setText would fire textChanged and run sgDeckSetEditText, which
        // writes into the model again.
        const QSignalBlocker blocker(editor);
        line->setText(text);
    }

private:
    TfmStat* m_form;
};

TfmStat::TfmStat(const TCardDatabase& db, QWidget* parent) : QDialog(parent), m_db(db) {
    // FormCreate: the pictures, the table headers and the model.
    RegisterCardFonts();
    m_stats = std::make_unique<TStatCards>();
    setWindowTitle(QStringLiteral("Статистика"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    setFont(windowFont);
    // Every child geometry below is in absolute pixels within this fixed 686 x 401 client area.
    setFixedSize(686, 401);

    titlePanel(this, QStringLiteral("Колода"), QRect(16, 6, 385, 15));
    sgDeck = new QTableWidget(0, columnCount, this);
    sgDeck->setObjectName(QStringLiteral("sgDeck"));
    sgDeck->setGeometry(16, 32, 385, 257);
    sgDeck->setHorizontalHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Ред."),
                                       QStringLiteral("Mana"), QStringLiteral("Cost"),
                                       QStringLiteral("Кол-во")});
    const int widths[columnCount] = {178, 32, 44, 63, 39};
    // A minimum of 1 keeps the 32-pixel column and the 18-pixel rows from being raised to the
    // style's default minimum.
    sgDeck->horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < columnCount; ++c)
        sgDeck->setColumnWidth(c, widths[c]);
    sgDeck->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgDeck->horizontalHeader()->setFixedHeight(18);
    sgDeck->horizontalHeader()->setHighlightSections(false);
    sgDeck->verticalHeader()->hide();
    sgDeck->verticalHeader()->setMinimumSectionSize(1);
    sgDeck->verticalHeader()->setDefaultSectionSize(18);
    sgDeck->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgDeck->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgDeck->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgDeck->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed opens an editor on typing; that first key reaches the table's event filter, so
    // it is vetted like keys typed in the editor.
    sgDeck->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    sgDeck->setItemDelegate(new TStatGridDelegate(this));
    sgDeck->installEventFilter(this);

    titlePanel(this, QStringLiteral("Кривая маны"), QRect(424, 6, 249, 15));
    plManaCurv = chart(this, QRect(424, 24, 249, 265));
    plManaCurv->setObjectName(QStringLiteral("plManaCurv"));
    connect(plManaCurv, &TLayeredPicture::MouseDown, this, &TfmStat::plManaCurvMouseDown);
    connect(plManaCurv, &TLayeredPicture::MouseMove, this, &TfmStat::plManaCurvMouseMove);

    auto* types = new QGroupBox(QStringLiteral("Типы"), this);
    types->setGeometry(8, 304, 150, 89);
    const QString typeCaptions[] = {QStringLiteral("Land:"), QStringLiteral("Creature:"),
                                    QStringLiteral("Spells:")};
    // Pointers to the member fields let the loop store each created label into its own field.
    QLabel** counts[] = {&lbLand, &lbCreature, &lbSpell};
    QLabel** shares[] = {&lbLandP, &lbCreatureP, &lbSpellP};
    for (int i = 0; i < 3; ++i) {
        label(types, typeCaptions[i], 8, 18 + 16 * i, 50);
        *counts[i] = label(types, QStringLiteral("0 cards"), 58, 18 + 16 * i, 50);
        *shares[i] = label(types, QStringLiteral("0%"), 106, 18 + 16 * i, 42);
    }
    label(types, QStringLiteral("Deck:"), 8, 68, 50);
    lbDeck = label(types, QStringLiteral("0 cards"), 58, 68, 60);

    auto* rarities = new QGroupBox(QStringLiteral("Редкость"), this);
    rarities->setGeometry(165, 304, 124, 89);
    const QString rarityCaptions[] = {QStringLiteral("Rares"), QStringLiteral("Uncommons"),
                                      QStringLiteral("Commons")};
    QLabel** rarityCounts[] = {&lbR, &lbU, &lbC};
    for (int i = 0; i < 3; ++i) {
        label(rarities, rarityCaptions[i], 8, 18 + 16 * i, 66);
        *rarityCounts[i] = label(rarities, QStringLiteral("0"), 78, 18 + 16 * i, 42);
    }
    label(rarities, QStringLiteral("Cards Value:"), 8, 68, 62);
    lbCur = label(rarities, QStringLiteral("0 $"), 70, 68, 52);

    auto* average = new QGroupBox(QStringLiteral("Средняя стоимость"), this);
    average->setGeometry(296, 304, 193, 89);
    plAvgCost = chart(average, QRect(8, 18, 177, 65));
    plAvgCost->setObjectName(QStringLiteral("plAvgCost"));

    auto* local = new QGroupBox(this);
    local->setGeometry(496, 304, 185, 89);
    plLoc = titlePanel(local, QStringLiteral("Локальная стоимость"), QRect(8, 2, 169, 15));
    plLoc->setObjectName(QStringLiteral("plLoc"));
    plManaColorCurv = chart(local, QRect(8, 20, 169, 65));
    plManaColorCurv->setObjectName(QStringLiteral("plManaColorCurv"));

    // Same pattern: each timer is created into its member field and given the fade interval.
    QTimer** timers[] = {&tViewCurv, &tCurv, &tColorCurv};
    for (QTimer** timer : timers) {
        *timer = new QTimer(this);
        (*timer)->setInterval(fadeInterval);
    }
    connect(tViewCurv, &QTimer::timeout, this, &TfmStat::tViewCurvTimer);
    connect(tCurv, &QTimer::timeout, this, &TfmStat::tCurvTimer);
    connect(tColorCurv, &QTimer::timeout, this, &TfmStat::tColorCurvTimer);
    buildOddsPanel();
    // The edited row is checked once its editor has closed, from the event loop.
    connect(sgDeck->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        // The row is copied now, because another editor opening before the queued call runs would
        // overwrite m_editorRow.
        const int row = m_editorRow;
        QMetaObject::invokeMethod(
            this, [this, row] { checkCommittedRow(row); }, Qt::QueuedConnection);
    });
}

TfmStat::~TfmStat() {
    // Hiding the dialog while it is destroyed closes a cell editor: its check must not run on
    // a window that is already half gone.
    sgDeck->itemDelegate()->disconnect(this);
}

bool TfmStat::LoadDeck(const std::vector<std::string>& deckLines) {
    // Editing stops first, so that a cell being edited does not write into the new table.
    if (m_editor && !m_editor->isHidden())
        emit sgDeck->itemDelegate()->closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    // No cell stays current while the row count changes below.
    sgDeck->setCurrentItem(nullptr);
    // On failure nothing has been touched yet, so the window keeps the deck it showed before.
    const TStatResult built = m_stats->Build(deckLines, m_db.NameIndex, m_db.CardLines);
    if (!built.Ok) {
        ShowError(this, ToDisplay(built.Error));
        return false;
    }
    // The colour split belonged to a bucket of the deck shown before: its title and picture
    // start again, until a bar of this deck is clicked.
    if (m_localBucket != 0) {
        m_localBucket = 0;
        plLoc->setText(QStringLiteral("Локальная стоимость"));
        plManaColorCurv->FillLayer(0, ChartBackground);
        tColorCurv->start();
    }
    // Every later access by row index into m_stats->Cards relies on the table having exactly as
    // many rows as the model.
    sgDeck->setRowCount(static_cast<int>(m_stats->Cards.size()));
    FillGrid();
    RedrawAll();
    // Missing cards are reported after the window has been filled, and the load still counts as a
    // success.
    if (!m_stats->Missing.empty())
        ShowError(this, ToDisplay(MissingCardsMessage(m_stats->Missing)));
    return true;
}

bool TfmStat::ShowDeck(const std::vector<std::string>& deckLines) {
    if (!LoadDeck(deckLines))
        return false;
    // exec blocks until the dialog closes; true is returned however it was closed.
    exec();
    return true;
}

void TfmStat::FillGrid() {
    // Each call creates new items for every cell; columns before colCost get only ItemIsEnabled,
    // which makes name, edition and converted cost neither editable nor selectable, and they get
    // the button colour to set them apart.
    const QBrush fixed = palette().button();
    for (int row = 0; row < sgDeck->rowCount(); ++row) {
        const TZandorStatCard& card = m_stats->Cards[static_cast<std::size_t>(row)];
        const QString texts[columnCount] = {ToDisplay(card.Name), ToDisplay(card.Edition),
                                            ToDisplay(card.ConvCost), ToDisplay(card.Cost),
                                            figure(card.Count)};
        for (int column = 0; column < columnCount; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column < colCost) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixed);
            }
            sgDeck->setItem(row, column, item);
        }
    }
}

// Shows the model's cost and count of a row again, after an edit the model refused.
void TfmStat::showRow(int row) {
    const TZandorStatCard& card = m_stats->Cards[static_cast<std::size_t>(row)];
    sgDeck->item(row, colConvCost)->setText(ToDisplay(card.ConvCost));
    sgDeck->item(row, colCost)->setText(ToDisplay(card.Cost));
    sgDeck->item(row, colCount)->setText(figure(card.Count));
    // The open editor is updated as well, with its signals blocked so that the restored text is
    // not sent back through sgDeckSetEditText.
    if (m_editor && m_editorRow == row) {
        const QSignalBlocker blocker(m_editor.data());
        m_editor->setText(sgDeck->item(row, m_editorColumn)->text());
    }
}

void TfmStat::RedrawAll() {
    // The locale's decimal separator is passed to every figure drawn or written below.
    const char point = LocaleDecimalSeparator();
    QImage picture(plManaCurv->size(), QImage::Format_RGB32);
    DrawManaCurve(picture, *m_stats);
    plManaCurv->SetLayer(0, picture);
    // A copy of the curve is kept, because the mouse handlers test its pixels rather than the
    // widget's layers.
    m_curve = picture;

    picture = QImage(plAvgCost->size(), QImage::Format_RGB32);
    DrawAverageCost(picture, *m_stats, point);
    plAvgCost->SetLayer(0, picture);

    const TRarityCounts rarities = m_stats->RarityCounts();
    lbC->setText(figure(rarities.Commons));
    lbU->setText(figure(rarities.Uncommons));
    lbR->setText(figure(rarities.Rares));

    const TTypeCounts types = m_stats->TypeCounts();
    // Each type's share is its count over this total, as computed by SharePercent.
    const std::int64_t total = types.Total();
    const std::pair<QLabel*, QLabel*> labels[] = {
        {lbLand, lbLandP}, {lbCreature, lbCreatureP}, {lbSpell, lbSpellP}};
    const std::int64_t counts[] = {types.Lands, types.Creatures, types.Spells};
    for (int i = 0; i < 3; ++i) {
        labels[i].first->setText(cards(counts[i]));
        labels[i].second->setText(QString::fromStdString(SharePercent(counts[i], total, point)) +
                                  QStringLiteral("%"));
    }
    lbDeck->setText(cards(total));
    lbCur->setText(QString::fromStdString(FormatCurrency(m_stats->DeckValue(point), point)) +
                   QStringLiteral(" $"));
    // This starts only the curve's fade; tViewCurvTimer starts the average's fade when the curve's
    // fade ends.
    tViewCurv->start();
    // The split of the chosen bucket follows the edits and the deck shown, so that it never
    // shows the figures of a deck that has gone.
    if (m_localBucket != 0)
        drawLocalCost();
    refreshOdds();
}

bool TfmStat::sgDeckKeyPress(int column, QChar& key) const {
    // Backspace and ASCII digits pass in either editable column; the unicode() < 128 test refuses
    // other scripts' digits, which isDigit accepts.
    if (key == u'\b')
        return true;
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (column != colCost)
        return false;
    if (isCostLetter(key))
        return true;
    // For example, 'g' in the cost column becomes 'G' through the reference and passes; 'x' is
    // refused.
    if (isCostLetter(key.toUpper())) {
        key = key.toUpper();
        return true;
    }
    return false;
}

void TfmStat::sgDeckSetEditText(int column, int row, const QString& text) {
    // Rows outside the table and the read-only columns are ignored.
    if (row < 0 || row >= sgDeck->rowCount() || column < colCost)
        return;
    sgDeck->item(row, column)->setText(text);
    const QString cost = sgDeck->item(row, colCost)->text();
    const QString count = sgDeck->item(row, colCount)->text();
    std::string costBytes;
    // A cost that FromDisplay cannot convert is treated as empty.
    if (!FromDisplay(cost, costBytes))
        costBytes.clear();
    // Only a cost edit recomputes the converted-cost column, through TStatCards::ConvertedCost.
    if (column == colCost)
        sgDeck->item(row, colConvCost)
            ->setText(QString::fromStdString(TStatCards::ConvertedCost(costBytes)));
    // The figures follow every count that can be read; one that cannot is said when the
    // cell is committed, never from inside the editor, which may be going away.
    if (!count.isEmpty() &&
        !m_stats->UpdateRow(static_cast<std::size_t>(row), costBytes, count.toStdString()).Ok)
        return;
    RedrawAll();
}

void TfmStat::checkCommittedRow(int row) {
    // Both bounds are checked because the queued call may run after LoadDeck has changed the row
    // count.
    if (row < 0 || row >= sgDeck->rowCount() ||
        static_cast<std::size_t>(row) >= m_stats->Cards.size())
        return;
    std::string cost;
    if (!FromDisplay(sgDeck->item(row, colCost)->text(), cost))
        cost.clear();
    const std::string count = sgDeck->item(row, colCount)->text().toStdString();
    const TStatResult updated = m_stats->UpdateRow(static_cast<std::size_t>(row), cost, count);
    // The revert uses m_editStart only when that snapshot, saved in editorOpened, belongs to this
    // same row.
    if (!updated.Ok && m_editStart.Row == row) {
        // The row goes back to what it held before the edit.
        m_stats->UpdateRow(static_cast<std::size_t>(row), m_editStart.Cost, m_editStart.Count);
        showRow(row);
    }
    RedrawAll();
    // The error box comes after the redraw, so the restored figures are already on screen behind
    // it.
    if (!updated.Ok)
        ShowError(this, QString::fromStdString(updated.Error));
}

void TfmStat::tViewCurvTimer() {
    // FadeStep returning false ends this fade, and the average chart's fade then begins.
    if (!plManaCurv->FadeStep()) {
        tViewCurv->stop();
        tCurv->start(); // the average fades once the curve has
    }
}

void TfmStat::tCurvTimer() {
    if (!plAvgCost->FadeStep())
        tCurv->stop();
}

void TfmStat::tColorCurvTimer() {
    if (!plManaColorCurv->FadeStep())
        tColorCurv->stop();
}

void TfmStat::plManaCurvMouseMove(const QPoint& position) {
    // valid() keeps positions outside the stored curve from being read; only bar pixels get the
    // hand cursor.
    const bool overBar = m_curve.valid(position) && IsBarPixel(m_curve.pixel(position));
    plManaCurv->setCursor(overBar ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TfmStat::plManaCurvMouseDown(Qt::MouseButton button, const QPoint& position) {
    // Only a left click on a bar pixel picks a bucket; any other click leaves the current split in
    // place.
    if (button != Qt::LeftButton || !m_curve.valid(position) ||
        !IsBarPixel(m_curve.pixel(position)))
        return;
    // The picked bucket is kept so that RedrawAll and LoadDeck can redraw or reset the split
    // later.
    m_localBucket = BarBucket(m_curve.height(), position.y());
    plLoc->setText(QStringLiteral("Локальная стоимость - %1").arg(m_localBucket));
    drawLocalCost();
}

void TfmStat::drawLocalCost() {
    QImage picture(plManaColorCurv->size(), QImage::Format_RGB32);
    // The split of m_localBucket goes into layer 0, and the timer fades it in.
    DrawLocalCost(picture, *m_stats, m_localBucket, LocaleDecimalSeparator());
    plManaColorCurv->SetLayer(0, picture);
    tColorCurv->start();
}

void TfmStat::editorOpened(QLineEdit* editor, int column, int row) {
    // m_editor is a QPointer, so it becomes null once the editor is destroyed; LoadDeck and
    // showRow check it for this reason.
    m_editor = editor;
    m_editorColumn = column;
    m_editorRow = row;
    if (row >= 0 && static_cast<std::size_t>(row) < m_stats->Cards.size()) {
        const TZandorStatCard& card = m_stats->Cards[static_cast<std::size_t>(row)];
        // The snapshot holds the model's cost and its count as text, in the form UpdateRow takes,
        // for checkCommittedRow's revert.
        m_editStart = {row, card.Cost, std::to_string(card.Count)};
    }
    editor->installEventFilter(this);
    // Column and row are captured by value, so each editor's changes go to the cell it was opened
    // on.
    connect(editor, &QLineEdit::textChanged, this,
            [this, column, row](const QString& text) { sgDeckSetEditText(column, row, text); });
}

bool TfmStat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Paste shortcuts in the editor are swallowed because pasted text would skip the per-key
    // check.
    if (watched == m_editor && keyEvent->matches(QKeySequence::Paste))
        return true;
    const QString text = keyEvent->text();
    // Keys without a character, and the ones that end or leave an edit, are the table's.
    if (text.isEmpty() || text == u"\r" || text == u"\n" || text == u"\x1b" || text == u"\t" ||
        keyEvent->key() == Qt::Key_Delete)
        return QDialog::eventFilter(watched, event);
    int column = -1;
    if (watched == sgDeck)
        column = sgDeck->currentColumn();
    else if (watched == m_editor)
        column = m_editorColumn;
    else
        return QDialog::eventFilter(watched, event);
    QChar key = text.front();
    // Text of more than one character, or a key sgDeckKeyPress refuses, is consumed and never
    // reaches the widget.
    if (text.size() != 1 || !sgDeckKeyPress(column, key))
        return true;
    // An unchanged key goes on to the widget as it is.
    if (key == text.front())
        return false;
    // A changed key goes on as the key it became.
    QKeyEvent changed(QEvent::KeyPress, keyEvent->key(), keyEvent->modifiers(), QString(key));
    // The new event passes through this filter again; for example 'g' comes back as 'G', which now
    // matches its own text and goes through.
    QCoreApplication::sendEvent(watched, &changed);
    return true;
}

void TfmStat::showEvent(QShowEvent* event) {
    // The dialog is centred on the primary screen's available area before it appears.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace zandor
