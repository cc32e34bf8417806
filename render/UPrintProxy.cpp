/*
 * Runs the proxy printing dialog: a list with one item per card and its copy count, buttons that
 * add decks, copies and duplicates, the print options, and a preview pane that shows one page at a
 * time. Each item stores the card line under lineRole and the count under countRole. ProxyList
 * expands these into one entry per copy, and the preview, the printer job and the PDF job all
 * consume that list. PrintProxies shows the dialog modally and prints only when it is accepted,
 * while Save as PDF writes its file from inside the dialog. Count changes, the gap box, bleed and
 * printer setup all go through optionsChanged, which recounts cards per page and redraws the
 * preview.
 */
#include "render/UPrintProxy.h"

#include "core/UApplication.h"
#include "core/UTextFile.h"
#include "render/UProxyCommand.h"
#include "render/UProxyFace.h"
#include "widgets/UMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace zandor {

namespace {

const QString windowCaption = QStringLiteral("Print Proxy Card");
constexpr int baseWidth = 500;
constexpr int windowHeight = 520;
// The pane is 16 pixels wider than the preview image to leave room for margins; fitWidth adds this
// width only while the pane is shown.
constexpr int previewPane = TfmPrintProxy::PreviewWidth + 16;
constexpr int lineRole = Qt::UserRole;
constexpr int countRole = Qt::UserRole + 1;

// An item shows its count before its card: "  4 [EM] - Ashfall Priest".
QString itemText(const QString& line, int count) {
    // arg(count, 3) pads the count to three characters, so 4 becomes "  4" and the lines stay
    // aligned up to 999; 1000 is printed unpadded.
    return QStringLiteral("%1 %2").arg(count, 3).arg(line);
}

// Items in "Courier New", 2 pixels from the left; the selected one white on the highlight
// colour only while the list has the focus or holds a single item.
class TProxyItemDelegate : public QStyledItemDelegate {
public:
    // The list is the delegate's parent, so Qt deletes the delegate with the list.
    explicit TProxyItemDelegate(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool marked =
            (option.state & QStyle::State_Selected) && (m_list->hasFocus() || m_list->count() == 1);
        const QPalette& colours = m_list->palette();
        // save and restore keep this item's pen and font from carrying over to the next item
        // painted.
        painter->save();
        painter->fillRect(option.rect, marked ? colours.color(QPalette::Active, QPalette::Highlight)
                                              : colours.color(QPalette::Base));
        painter->setPen(marked ? QColor(Qt::white) : colours.color(QPalette::Text));
        painter->setFont(m_list->font());
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
    }

private:
    QListWidget* m_list;
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& at) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    // Not auto-default, so a focused button does not become the dialog's Enter button.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QRect& at) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    return b;
}

} // namespace

TfmPrintProxy::TfmPrintProxy(TCardDatabase& db, QWidget* parent)
    : QDialog(parent), m_db(db), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("fmPrintProxy"));
    setWindowTitle(windowCaption);
    m_printer->setDocName(QString::fromLatin1(ProxyJobTitle));
    // A printer that writes a file has no resolution of its own worth 1200 pixels a card inch.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        m_printer->setResolution(PdfResolution);

    gbProxy = new QGroupBox(QStringLiteral(" Proxies to Print "), this);
    gbProxy->setObjectName(QStringLiteral("gbProxy"));
    gbProxy->setGeometry(6, 4, 250, windowHeight - 14);
    lbProxy = new QListWidget(gbProxy);
    lbProxy->setObjectName(QStringLiteral("lbProxy"));
    lbProxy->setGeometry(8, 20, 234, windowHeight - 42);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(9);
    lbProxy->setFont(courier);
    lbProxy->setItemDelegate(new TProxyItemDelegate(lbProxy));

    const int x = 264;
    SpeedButton3 = button(this, "SpeedButton3", QStringLiteral("Duplicate"), {x, 10, 72, 26});
    sbDelete = button(this, "sbDelete", QStringLiteral("Delete"), {x + 78, 10, 72, 26});
    sbAddDeck = button(this, "sbAddDeck", QStringLiteral("Add deck..."), {x, 40, 110, 26});
    sbAddCopies =
        button(this, "sbAddCopies", QStringLiteral("Add copies..."), {x + 116, 40, 110, 26});
    lbCount = new QLabel(QStringLiteral("Copies:"), this);
    lbCount->setObjectName(QStringLiteral("lbCount"));
    lbCount->setGeometry(x, 72, 60, 24);
    seCount = new QSpinBox(this);
    seCount->setObjectName(QStringLiteral("seCount"));
    seCount->setGeometry(x + 64, 72, 80, 24);
    // Disabled until showSelectedCount finds a current item; the range matches the clamp in
    // setCount.
    seCount->setRange(1, static_cast<int>(MaxProxyCards));
    seCount->setEnabled(false);
    SpeedButton2 = button(this, "SpeedButton2", QStringLiteral("Preview"), {x, 102, 150, 26});
    SpeedButton2->setCheckable(true);
    UTempPic =
        checkBox(this, "UTempPic", QStringLiteral("Художественная картинка"), {x, 136, 230, 20});
    UOsn = checkBox(this, "UOsn", QStringLiteral("Основа карты"), {x, 158, 230, 20});
    UBord = checkBox(this, "UBord", QStringLiteral("Черный бордюр"), {x, 180, 230, 20});
    U5mm = checkBox(this, "U5mm", QStringLiteral("Пространство между проксями"), {x, 202, 230, 20});
    UCutMarks = checkBox(this, "UCutMarks", QStringLiteral("Cut marks"), {x, 224, 230, 20});
    lbBleed = new QLabel(QStringLiteral("Bleed:"), this);
    lbBleed->setObjectName(QStringLiteral("lbBleed"));
    lbBleed->setGeometry(x, 248, 60, 24);
    seBleed = new QSpinBox(this);
    seBleed->setObjectName(QStringLiteral("seBleed"));
    seBleed->setGeometry(x + 64, 248, 80, 24);
    seBleed->setRange(0, static_cast<int>(ProxyMaxBleedMm));
    seBleed->setSuffix(QStringLiteral(" mm"));
    lbNumCardCaption = new QLabel(QStringLiteral("Количество карт\n   на странице:"), this);
    lbNumCardCaption->setObjectName(QStringLiteral("lbNumCardCaption"));
    lbNumCardCaption->setGeometry(x, 282, 110, 34);
    // CountCardsPerPage replaces this text whenever optionsChanged runs.
    lbNumCard = new QLabel(QStringLiteral("9"), this);
    lbNumCard->setObjectName(QStringLiteral("lbNumCard"));
    lbNumCard->setGeometry(x + 114, 282, 36, 34);
    SpeedButton4 = button(this, "SpeedButton4", QStringLiteral("Printer setup"), {x, 326, 150, 26});
    sbSavePdf = button(this, "sbSavePdf", QStringLiteral("Save as PDF..."), {x, 356, 150, 26});
    cbKeepList = checkBox(this, "cbKeepList", QStringLiteral("Keep the list after printing"),
                          {x, 392, 230, 20});
    SpeedButton1 =
        button(this, "SpeedButton1", QStringLiteral("Continue"), {x, windowHeight - 40, 72, 26});
    sbPrintProxy =
        button(this, "sbPrintProxy", QStringLiteral("Print"), {x + 78, windowHeight - 40, 72, 26});

    plPreview = new QFrame(this);
    plPreview->setObjectName(QStringLiteral("plPreview"));
    plPreview->setGeometry(baseWidth, 0, previewPane, windowHeight);
    sbPrevPage = button(plPreview, "sbPrevPage", QStringLiteral("<"), {8, 10, 30, 24});
    lbPage = new QLabel(plPreview);
    lbPage->setObjectName(QStringLiteral("lbPage"));
    lbPage->setGeometry(44, 10, PreviewWidth - 80, 24);
    lbPage->setAlignment(Qt::AlignCenter);
    sbNextPage =
        button(plPreview, "sbNextPage", QStringLiteral(">"), {PreviewWidth - 22, 10, 30, 24});
    imViewPrintPic = new QLabel(plPreview);
    imViewPrintPic->setObjectName(QStringLiteral("imViewPrintPic"));
    imViewPrintPic->setGeometry(8, 40, PreviewWidth, PreviewHeight);
    imViewPrintPic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The pane starts hidden, so fitWidth sizes the window to the list side only.
    plPreview->hide();
    fitWidth();

    PrinterSetupDialog = [](QPrinter& printer, QWidget* parent) {
        QPageSetupDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("dlgPageSetup"));
        dialog.setWindowTitle(QStringLiteral("Printer setup"));
        return dialog.exec() == QDialog::Accepted;
    };
    // PdfFileDialog, DeckFileDialog and CopiesDialog answer an empty string or 0 on cancel, and
    // their click handlers then do nothing.
    PdfFileDialog = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"), QString(),
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    // Captures this so the dialog opens in the database's deck folder as it stands when the button
    // is pressed.
    DeckFileDialog = [this](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Add deck"),
                                            QString::fromStdString(m_db.DeckDir),
                                            QStringLiteral("Deck files (*.dec)"));
    };
    // The question offers 4 by default within 1 to 1000; a cancel returns 0.
    CopiesDialog = [](QWidget* parent, const QString& card) {
        bool ok = false;
        const int n = QInputDialog::getInt(
            parent, QStringLiteral("Add copies"),
            QStringLiteral("Copies of ") + card + QStringLiteral(":"), 4, 1, 1000, 1, &ok);
        return ok ? n : 0;
    };

    connect(SpeedButton3, &QPushButton::clicked, this, &TfmPrintProxy::SpeedButton3Click);
    connect(sbDelete, &QPushButton::clicked, this, &TfmPrintProxy::sbDeleteClick);
    connect(sbAddDeck, &QPushButton::clicked, this, &TfmPrintProxy::sbAddDeckClick);
    connect(sbAddCopies, &QPushButton::clicked, this, &TfmPrintProxy::sbAddCopiesClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfmPrintProxy::SpeedButton2Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfmPrintProxy::SpeedButton4Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfmPrintProxy::SpeedButton1Click);
    connect(sbPrintProxy, &QPushButton::clicked, this, &TfmPrintProxy::sbPrintProxyClick);
    connect(sbSavePdf, &QPushButton::clicked, this, &TfmPrintProxy::sbSavePdfClick);
    connect(sbPrevPage, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(sbNextPage, &QPushButton::clicked, this, [this] { turnPage(1); });
    connect(lbProxy, &QListWidget::itemClicked, this, [this] { lbProxyClick(); });
    // Repaints the whole viewport so every row's marking is redrawn, then moves the spin box to
    // the new row's count.
    connect(lbProxy, &QListWidget::currentRowChanged, this, [this] {
        lbProxy->viewport()->update();
        showSelectedCount();
    });
    // m_settingCount is true while showSelectedCount loads the box, so loading a row's count does
    // not write it back or redraw the preview.
    connect(seCount, &QSpinBox::valueChanged, this, [this](int count) {
        if (!m_settingCount)
            setCount(lbProxy->currentRow(), count);
    });
    // These options change only what is drawn on each card, so they just redraw the preview. The
    // gap and bleed go through optionsChanged instead, because CardsPerPage depends on them.
    for (QCheckBox* box : {UTempPic, UOsn, UBord, UCutMarks})
        connect(box, &QCheckBox::clicked, this, &TfmPrintProxy::DrawPreview);
    connect(U5mm, &QCheckBox::clicked, this, &TfmPrintProxy::U5mmClick);
    connect(seBleed, &QSpinBox::valueChanged, this, [this] { optionsChanged(); });
    // Fills the option boxes from the saved options; showEvent does this again on every show.
    loadBoxes();
}

TfmPrintProxy::~TfmPrintProxy() = default;

// Each stored display line is converted back with FromDisplay; the counts are the ones setCount
// clamped.
std::vector<std::pair<std::string, int>> TfmPrintProxy::ProxyCounts() const {
    std::vector<std::pair<std::string, int>> counts;
    counts.reserve(static_cast<std::size_t>(lbProxy->count()));
    for (int i = 0; i < lbProxy->count(); ++i) {
        std::string line;
        FromDisplay(lbProxy->item(i)->data(lineRole).toString(), line);
        counts.emplace_back(std::move(line), lbProxy->item(i)->data(countRole).toInt());
    }
    return counts;
}

std::vector<std::string> TfmPrintProxy::ProxyList() const {
    std::vector<std::string> list;
    // Rows come in list order, each repeated count times: row A with 2 and row B with 1 give A, A,
    // B.
    for (const auto& [line, count] : ProxyCounts())
        for (int k = 0; k < count; ++k)
            list.push_back(line);
    return list;
}

void TfmPrintProxy::AddToProxyList(const std::string& baseLine, int copies) {
    if (copies <= 0)
        return;
    const QString line = ToDisplay(baseLine);
    // A line already listed only gains copies, through setCount, so the list holds each card once.
    for (int i = 0; i < lbProxy->count(); ++i)
        if (lbProxy->item(i)->data(lineRole).toString() == line) {
            setCount(i, lbProxy->item(i)->data(countRole).toInt() + copies);
            return;
        }
    // Caps a new item at MaxProxyCards; an existing item is capped by setCount's clamp.
    const int count = static_cast<int>(std::min<long long>(copies, MaxProxyCards));
    auto* item = new QListWidgetItem(itemText(line, count));
    item->setData(lineRole, line);
    item->setData(countRole, count);
    lbProxy->addItem(item);
    optionsChanged();
}

void TfmPrintProxy::setCount(int row, int count) {
    if (row < 0 || row >= lbProxy->count())
        return;
    // Clamped to 1..MaxProxyCards, so an item never drops to 0 copies; an item is removed only
    // through sbDeleteClick.
    count = static_cast<int>(std::clamp<long long>(count, 1, MaxProxyCards));
    QListWidgetItem* item = lbProxy->item(row);
    item->setData(countRole, count);
    item->setText(itemText(item->data(lineRole).toString(), count));
    // seCount mirrors only the current row's count.
    if (row == lbProxy->currentRow())
        showSelectedCount();
    optionsChanged();
}

void TfmPrintProxy::showSelectedCount() {
    QListWidgetItem* current = lbProxy->currentItem();
    m_settingCount = true;
    seCount->setEnabled(current != nullptr);
    // With no current item, the box is disabled and shows 1, the bottom of its range.
    seCount->setValue(current ? current->data(countRole).toInt() : 1);
    m_settingCount = false;
}

void TfmPrintProxy::AddDeckToProxyList(const std::vector<std::string>& deckLines) {
    std::string error;
    // Both parts are counted first to learn which are empty. A failure of either shows the shared
    // error text and adds nothing.
    const auto main = ProxyDeckCounts(m_db, deckLines, TProxyDeckPart::Main, error);
    const auto side = ProxyDeckCounts(m_db, deckLines, TProxyDeckPart::Sideboard, error);
    if (!main || !side) {
        ShowError(this, ToDisplay(error));
        return;
    }
    // Main stays the choice, without asking, when the sideboard is empty.
    TProxyDeckPart part = TProxyDeckPart::Main;
    if (main->empty() && side->empty()) {
        ShowError(this, QStringLiteral("The deck holds no cards."));
        return;
    }
    if (main->empty()) {
        part = TProxyDeckPart::Sideboard;
    } else if (!side->empty()) {
        QMessageBox ask(QMessageBox::Question, windowCaption,
                        QStringLiteral("Add which cards of the deck to the proxy list?"),
                        QMessageBox::NoButton, this);
        ask.setObjectName(QStringLiteral("mbDeckPart"));
        QPushButton* mainButton =
            ask.addButton(QStringLiteral("Main deck"), QMessageBox::AcceptRole);
        mainButton->setObjectName(QStringLiteral("bbMain"));
        QPushButton* sideButton =
            ask.addButton(QStringLiteral("Sideboard"), QMessageBox::AcceptRole);
        sideButton->setObjectName(QStringLiteral("bbSideboard"));
        QPushButton* bothButton = ask.addButton(QStringLiteral("Both"), QMessageBox::AcceptRole);
        bothButton->setObjectName(QStringLiteral("bbBoth"));
        QPushButton* cancel = ask.addButton(QMessageBox::Cancel);
        cancel->setObjectName(QStringLiteral("bbCancel"));
        ask.setDefaultButton(mainButton);
        // Cancel, or closing the box, leaves clickedButton at none of the three choices, so the
        // method returns without adding anything.
        ask.exec();
        if (ask.clickedButton() == mainButton)
            part = TProxyDeckPart::Main;
        else if (ask.clickedButton() == sideButton)
            part = TProxyDeckPart::Sideboard;
        else if (ask.clickedButton() == bothButton)
            part = TProxyDeckPart::Both;
        else
            return;
    }
    // Counted again for the chosen part; each card's count is then merged into the list by
    // AddToProxyList.
    const auto counts = ProxyDeckCounts(m_db, deckLines, part, error);
    if (!counts)
        return;
    for (const TProxyCount& card : *counts)
        AddToProxyList(card.Line, static_cast<int>(card.Count));
}

void TfmPrintProxy::sbAddDeckClick() {
    if (!DeckFileDialog)
        return;
    const QString file = DeckFileDialog(this);
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    std::string error;
    const auto lines = ReadDeckFileLines(file.toStdString(), error);
    if (!lines) {
        ShowError(this, ToDisplay(error));
        return;
    }
    AddDeckToProxyList(*lines);
}

void TfmPrintProxy::sbAddCopiesClick() {
    QListWidgetItem* current = lbProxy->currentItem();
    // Needs a current item; the added copies go onto it and are still capped by setCount.
    if (!current || !CopiesDialog)
        return;
    const int copies = CopiesDialog(this, current->data(lineRole).toString());
    if (copies > 0)
        setCount(lbProxy->currentRow(), current->data(countRole).toInt() + copies);
}

void TfmPrintProxy::loadBoxes() {
    UTempPic->setChecked(m_db.ProgramOptions.UseTempPic);
    UOsn->setChecked(m_db.ProgramOptions.UseOsn);
    UBord->setChecked(m_db.ProgramOptions.UseBord);
    U5mm->setChecked(m_db.ProgramOptions.Use5MM);
    UCutMarks->setChecked(m_db.ProgramOptions.UseCutMarks);
    seBleed->setValue(m_db.ProgramOptions.Bleed);
}

// Copies the boxes into the in-memory options and writes all of them through SaveOptions. A write
// failure is shown, but the in-memory options keep the new values.
bool TfmPrintProxy::saveBoxes() {
    m_db.ProgramOptions.UseTempPic = UTempPic->isChecked();
    m_db.ProgramOptions.UseOsn = UOsn->isChecked();
    m_db.ProgramOptions.UseBord = UBord->isChecked();
    m_db.ProgramOptions.Use5MM = U5mm->isChecked();
    m_db.ProgramOptions.UseCutMarks = UCutMarks->isChecked();
    m_db.ProgramOptions.Bleed = static_cast<std::uint8_t>(seBleed->value());
    const TWriteResult saved = SaveOptions(m_db.Settings, m_db.ProgramOptions);
    if (!saved.Ok)
        ShowError(this, ToDisplay(saved.Error));
    return saved.Ok;
}

// The preview reads its options straight from the boxes, while the jobs read m_db.ProgramOptions.
// The two agree because both print paths call saveBoxes first.
TProxyJobOptions TfmPrintProxy::boxOptions() const {
    TProxyJobOptions options;
    options.Art = UTempPic->isChecked();
    options.Base = UOsn->isChecked();
    options.Border = UBord->isChecked();
    options.Gap = U5mm->isChecked();
    options.CutMarks = UCutMarks->isChecked();
    options.BleedMm = seBleed->value();
    return options;
}

void TfmPrintProxy::showEvent(QShowEvent* event) {
    loadBoxes();
    QDialog::showEvent(event);
}

void TfmPrintProxy::fitWidth() {
    // The window is baseWidth wide with the pane hidden, and baseWidth plus previewPane with it
    // shown.
    setFixedSize(baseWidth + (plPreview->isHidden() ? 0 : previewPane), windowHeight);
}

void TfmPrintProxy::SpeedButton3Click() {
    const int row = lbProxy->currentRow();
    QListWidgetItem* current = lbProxy->currentItem();
    // Acts only on a row that is both current and selected, so a current row whose selection was
    // cleared is left alone.
    if (row < 0 || !current || !current->isSelected())
        return;
    // The list holds each card once: a duplicate is one copy more.
    setCount(row, current->data(countRole).toInt() + 1);
}

void TfmPrintProxy::sbDeleteClick() {
    const int row = lbProxy->currentRow();
    QListWidgetItem* current = lbProxy->currentItem();
    if (row < 0 || !current || !current->isSelected())
        return;
    // takeItem hands the item back to the caller, which must delete it.
    delete lbProxy->takeItem(row);
    // The current row moves to a neighbour or to none, and showSelectedCount follows it.
    showSelectedCount();
    optionsChanged();
}

void TfmPrintProxy::SpeedButton2Click() {
    const bool show = plPreview->isHidden();
    plPreview->setVisible(show);
    // The check state is set from the pane's visibility, so the two cannot drift apart.
    SpeedButton2->setChecked(show);
    fitWidth();
    if (show)
        DrawPreview();
}

void TfmPrintProxy::SpeedButton4Click() {
    if (PrinterSetupDialog)
        PrinterSetupDialog(*m_printer, this);
    // Runs whether the setup dialog was accepted or not, recounting cards per page for the
    // possibly changed paper and orientation.
    optionsChanged();
}

void TfmPrintProxy::U5mmClick() {
    optionsChanged();
}

void TfmPrintProxy::optionsChanged() {
    CountCardsPerPage();
    DrawPreview();
}

void TfmPrintProxy::CountCardsPerPage() {
    // Printer width and height are in device pixels and the logical DPI converts them; the gap and
    // bleed boxes feed the same count.
    const int n =
        CardsPerPage(m_printer->logicalDpiX(), m_printer->logicalDpiY(), U5mm->isChecked(),
                     m_printer->width(), m_printer->height(), seBleed->value());
    lbNumCard->setText(QString::number(n));
}

void TfmPrintProxy::lbProxyClick() {
    if (plPreview->isHidden())
        return;
    // The preview turns to the page of the clicked card's first copy.
    const int row = lbProxy->currentRow();
    // With counts 4, 6 and 2 and 9 cards a page, clicking the third row gives before = 10 and page
    // 10 / 9 = 1. That is the second page, where the row's first copy, the eleventh card, falls.
    if (row >= 0) {
        int before = 0;
        for (int i = 0; i < row; ++i)
            before += lbProxy->item(i)->data(countRole).toInt();
        // At least 1, so a layout that fits no card cannot cause a division by zero.
        const int perPage = std::max(
            1, CardsPerPage(m_printer->logicalDpiX(), m_printer->logicalDpiY(), U5mm->isChecked(),
                            m_printer->width(), m_printer->height(), seBleed->value()));
        m_previewPage = before / perPage;
    }
    DrawPreview();
}

int TfmPrintProxy::PreviewDpi() const {
    // The preview uses the largest whole DPI at which the full sheet fits the preview image, never
    // below 8. Were the image 400 x 550, an 8.5 x 11 inch sheet would give min(47.06, 50), so 47.
    const QRectF paper = m_printer->pageLayout().fullRect(QPageLayout::Inch);
    if (paper.width() <= 0 || paper.height() <= 0)
        return 36;
    return std::max(8, static_cast<int>(
                           std::min(PreviewWidth / paper.width(), PreviewHeight / paper.height())));
}

void TfmPrintProxy::turnPage(int by) {
    // No bounds check here; DrawPreview clamps the page.
    m_previewPage += by;
    DrawPreview();
}

void TfmPrintProxy::DrawPreview() {
    // The pane is drawn while it is open, also when the window itself is hidden.
    if (plPreview->isHidden())
        return;
    const std::vector<std::string> list = ProxyList();
    if (list.empty()) {
        // With an empty list the page resets to 0, so the next cards added are shown from their
        // first page.
        m_previewPage = 0;
        m_previewPages = 0;
        imViewPrintPic->clear();
        lbPage->setText(QStringLiteral("No cards"));
        sbPrevPage->setEnabled(false);
        sbNextPage->setEnabled(false);
        return;
    }
    // The pages are counted first, so that a page past the end after a change shows the
    // last one.
    int pages = 0;
    const QPageLayout layout = m_printer->pageLayout();
    const int dpi = PreviewDpi();
    QImage page = DrawProxyPreview(m_db, list, layout, dpi, m_previewPage, boxOptions(), &pages);
    const int last = std::max(0, pages - 1);
    // If the list shrinks from three pages to one while page index 2 is shown, the first call
    // reports 1 page, the page is clamped to 0 and drawn again.
    if (m_previewPage > last || m_previewPage < 0) {
        m_previewPage = std::clamp(m_previewPage, 0, last);
        page = DrawProxyPreview(m_db, list, layout, dpi, m_previewPage, boxOptions(), &pages);
    }
    m_previewPages = pages;
    imViewPrintPic->setPixmap(QPixmap::fromImage(page));
    lbPage->setText(QStringLiteral("Page %1 of %2").arg(m_previewPage + 1).arg(pages));
    sbPrevPage->setEnabled(m_previewPage > 0);
    sbNextPage->setEnabled(m_previewPage < last);
}

void TfmPrintProxy::SpeedButton1Click() {
    // Continue keeps the options but rejects, so PrintProxies returns without printing and the
    // list stays for later.
    saveBoxes();
    reject();
}

void TfmPrintProxy::sbPrintProxyClick() {
    // Print saves the options and accepts, which lets PrintProxies start the job.
    saveBoxes();
    accept();
}

void TfmPrintProxy::PrintProxies() {
    // The dialog object keeps its list between calls, so proxies added earlier are still there
    // next time unless a completed job cleared them.
    if (exec() != QDialog::Accepted || lbProxy->count() == 0)
        return;
    runPrintJob();
}

TProxyJobHooks TfmPrintProxy::jobHooks(int total) {
    TProxyJobHooks hooks;
    // Jobs of ProgressFrom cards or fewer get no progress window; only the picture-failure
    // question is hooked for them.
    if (total > ProgressFrom) {
        m_progress = new QProgressDialog(QStringLiteral("Printing proxies..."),
                                         QStringLiteral("Cancel"), 0, total, this);
        m_progress->setObjectName(QStringLiteral("pbPrint"));
        m_progress->setWindowTitle(windowCaption);
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(0);
        // Without auto-reset or auto-close, reaching the total does not hide the window; finishJob
        // deletes it.
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        m_progress->setValue(0);
        hooks.Progress = [this](int done, int) {
            // The window keeps handling its messages between cards, Cancel included.
            m_progress->setValue(done);
            QApplication::processEvents();
            // The hook answers whether to go on, which is false once Cancel was pressed.
            return !m_progress->wasCanceled();
        };
    }
    // The user's Yes or No is the hook's result: Yes goes on without the picture, No cancels the
    // job, as the question's text says.
    hooks.PictureFailed = [this](const std::string& problem) {
        return AskYesNo(
            this, windowCaption,
            ToDisplay(problem) +
                QStringLiteral("\n\nGo on without this picture? \"No\" cancels the job."),
            true, TMessageKind::Question);
    };
    return hooks;
}

void TfmPrintProxy::finishJob(const TProxyJobResult& result, const QString& where) {
    // After a short job m_progress is null, and deleting it does nothing.
    delete m_progress;
    m_progress = nullptr;
    m_lastJob = result;
    if (result.Outcome == TProxyJobOutcome::Failed)
        ShowError(this, ToDisplay(result.Error));
    if (!result.Completed())
        return;
    // Only a job that completed empties the list, and only when the player does not keep
    // it; after a failure or a cancel the user can try again with the same cards.
    QString told = QStringLiteral("%1 %2 on %3 %4 went to %5.")
                       .arg(result.Cards)
                       .arg(result.Cards == 1 ? QStringLiteral("card") : QStringLiteral("cards"))
                       .arg(result.Pages)
                       .arg(result.Pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
                       .arg(where);
    // Cards the card base lacks are listed after the totals.
    if (!result.Missing.empty()) {
        told += QStringLiteral("\n\nNot in the card base, left out:");
        for (const std::string& line : result.Missing)
            told += QStringLiteral("\n") + ToDisplay(line);
    }
    if (!cbKeepList->isChecked()) {
        // Clearing resets the page and the spin box, then recounts and redraws for the empty list.
        lbProxy->clear();
        m_previewPage = 0;
        showSelectedCount();
        optionsChanged();
    }
    ShowResult(this, told);
}

void TfmPrintProxy::runPrintJob() {
    const std::vector<std::string> list = ProxyList();
    TProxyJobHooks hooks = jobHooks(static_cast<int>(list.size()));
    m_printer->setDocName(QString::fromLatin1(ProxyJobTitle));
    QPainter painter;
    TProxyJobResult result;
    // If the painter cannot begin on the printer, the job is reported as failed with this message
    // and nothing is drawn.
    if (!painter.begin(m_printer.get())) {
        result.Outcome = TProxyJobOutcome::Failed;
        result.Error = "The printer could not begin the job";
    } else {
        // The options come from the saved settings, which saveBoxes updated before accept.
        TProxyJobOptions options = ProxyJobOptions(m_db.ProgramOptions);
        options.Threads = ProxyJobThreads();
        result = PrintProxyPages(m_db, list, *m_printer, painter, options, hooks);
        // An incomplete job is aborted before the painter ends, so the printer discards it instead
        // of finishing a partial run.
        if (!result.Completed())
            m_printer->abort();
        painter.end();
    }
    // The result message names the output file for PDF output and the printer otherwise.
    const QString where =
        m_printer->outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("the file \"") + m_printer->outputFileName() + QStringLiteral("\"")
            : QStringLiteral("the printer \"") + m_printer->printerName() + QStringLiteral("\"");
    finishJob(result, where);
}

void TfmPrintProxy::sbSavePdfClick() {
    // Does nothing with an empty list or without a file dialog.
    if (lbProxy->count() == 0 || !PdfFileDialog)
        return;
    QString file = PdfFileDialog(this);
    if (file.isEmpty())
        return;
    // A name without the extension gets ".pdf"; "Deck.PDF" is kept as it is.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    // Saved first because the job reads its options from m_db.ProgramOptions.
    saveBoxes();
    const std::vector<std::string> list = ProxyList();
    const TProxyJobHooks hooks = jobHooks(static_cast<int>(list.size()));
    QPageSize::PageSizeId paper = m_printer->pageLayout().pageSize().id();
    // A custom paper is replaced by A4 for the file; the orientation still comes from the
    // printer's layout.
    if (paper == QPageSize::Custom)
        paper = QPageSize::A4;
    TProxyJobOptions options = ProxyJobOptions(m_db.ProgramOptions);
    options.Threads = ProxyJobThreads();
    // The PDF is written without the printer, at PdfResolution, and the outcome goes through
    // finishJob just like a printed job.
    finishJob(WriteProxyPdf(m_db, list, file.toStdString(), PdfResolution, paper, options, hooks,
                            m_printer->pageLayout().orientation()),
              QStringLiteral("the file \"") + file + QStringLiteral("\""));
}

} // namespace zandor
