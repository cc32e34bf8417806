// The "Missing Cards" window of the deck editor: the cards the deck needs beyond those the
// player owns, each with its value, the total, and one button that sends them all to the
// proxy list.
#pragma once

#include "deck/UCollection.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zandor {

class TfmMissingCards : public QDialog {
    Q_OBJECT
public:
    explicit TfmMissingCards(QWidget* parent = nullptr);

    QTableWidget* sgMissing; // count, card, value
    QLabel* lbTotal;         // "Missing: N cards, value V $"
    QLabel* lbSent;
    QPushButton* bbProxy;
    QPushButton* bbClose;

    // Receives one base line per proxy, a card missing three times three times.
    std::function<void(const std::string& baseLine)> SendToProxy;

    // Shows the missing cards; proxyLines are their base lines, one per copy.
    void SetMissing(const TMissingCards& missing, std::vector<std::string> proxyLines);
    const std::vector<std::string>& ProxyLines() const { return m_proxyLines; }
    void bbProxyClick();

private:
    std::vector<std::string> m_proxyLines;
};

} // namespace zandor
