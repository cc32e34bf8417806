/*
 * Shows the cards a deck lacks as a table of count, name and value, with a total line and one
 * button that sends proxy lines. SetMissing fills the table, stores the proxy lines and enables
 * the button when there are any; bbProxyClick feeds each stored line to the SendToProxy callback,
 * reports the number sent and disables itself until the next SetMissing.
 */
#include "deck/UMissingCards.h"

#include "core/UApplication.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace zandor {

TfmMissingCards::TfmMissingCards(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmMissingCards"));
    setWindowTitle(QStringLiteral("Missing Cards"));
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPixelSize(11);
    setFont(smallFont);
    setFixedSize(420, 330);

    // Three columns; the rows are set by SetMissing.
    sgMissing = new QTableWidget(0, 3, this);
    sgMissing->setObjectName(QStringLiteral("sgMissing"));
    sgMissing->setGeometry(8, 8, 404, 240);
    sgMissing->setHorizontalHeaderLabels(
        {QStringLiteral("Count"), QStringLiteral("Card"), QStringLiteral("Value $")});
    sgMissing->verticalHeader()->hide();
    sgMissing->verticalHeader()->setDefaultSectionSize(18);
    // The table is read-only and selects whole rows.
    sgMissing->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMissing->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgMissing->setColumnWidth(0, 48);
    sgMissing->setColumnWidth(2, 70);
    // The card column takes whatever width the fixed count and value columns leave.
    sgMissing->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setGeometry(8, 254, 404, 18);
    lbSent = new QLabel(this);
    lbSent->setObjectName(QStringLiteral("lbSent"));
    lbSent->setGeometry(8, 274, 404, 18);

    bbProxy = new QPushButton(QStringLiteral("Send to Proxy List"), this);
    bbProxy->setObjectName(QStringLiteral("bbProxy"));
    bbProxy->setGeometry(200, 296, 124, 26);
    bbClose = new QPushButton(QStringLiteral("Close"), this);
    bbClose->setObjectName(QStringLiteral("bbClose"));
    bbClose->setGeometry(332, 296, 80, 26);
    bbClose->setDefault(true);

    connect(bbProxy, &QPushButton::clicked, this, &TfmMissingCards::bbProxyClick);
    connect(bbClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmMissingCards::SetMissing(const TMissingCards& missing,
                                 std::vector<std::string> proxyLines) {
    // The row count is set first so setItem addresses existing rows; rows beyond a new, shorter
    // list are dropped.
    sgMissing->setRowCount(static_cast<int>(missing.Cards.size()));
    int row = 0;
    for (const TMissingCard& card : missing.Cards) {
        // Made anew for each card, capturing that card's row by value.
        const auto cell = [this, row](int column, const QString& text, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(align | Qt::AlignVCenter);
            sgMissing->setItem(row, column, item);
        };
        cell(0, QString::number(card.Count), Qt::AlignRight);
        cell(1, ToDisplay(card.CardPart), Qt::AlignLeft);
        // A value is shown only for a card found in the base, with '.' as separator; other cards
        // show "?".
        cell(2, card.InBase ? QString::fromStdString(FormatCurrency(card.Value, '.')) : "?",
             Qt::AlignRight);
        ++row;
    }
    lbTotal->setText(ToDisplay(MissingSummary(missing)));
    // Clears the sent message of a previous list.
    lbSent->clear();
    m_proxyLines = std::move(proxyLines);
    bbProxy->setEnabled(!m_proxyLines.empty());
}

void TfmMissingCards::bbProxyClick() {
    if (m_proxyLines.empty())
        return;
    // With no callback set, nothing is sent, yet the label is set and the button disabled as after
    // a send.
    if (SendToProxy)
        for (const std::string& line : m_proxyLines)
            SendToProxy(line);
    // With three stored lines this reads "3 cards sent to the proxy list."
    lbSent->setText(QStringLiteral("%1 cards sent to the proxy list.").arg(m_proxyLines.size()));
    // Sent once: a second press would print every card twice.
    bbProxy->setEnabled(false);
}

} // namespace zandor
