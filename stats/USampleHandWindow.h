// The sample hand window of the deck editor: seven faces dealt from the shuffled main deck,
// and the buttons (and keys) that draw a card, take a mulligan or deal a new hand.
#pragma once

#include "core/UCardDatabase.h"
#include "stats/USampleHand.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace zandor {

class TFaceCache;

class TfmSampleHand : public QDialog {
    Q_OBJECT
public:
    explicit TfmSampleHand(const TCardDatabase& db, QWidget* parent = nullptr);
    ~TfmSampleHand() override;

    // Takes the main deck of the lines and deals a hand; false (after telling the user) when
    // the main deck has no card the base knows.
    bool LoadDeck(const std::vector<std::string>& deckLines);
    // The deck editor's command: loads the deck and, when it has cards, shows the window
    // modally.
    void ShowDeck(const std::vector<std::string>& deckLines);

    const TSampleHand& Hand() const { return m_hand; }

    QListWidget* lvHand;
    QLabel* lbInfo;
    QPushButton* btDraw;
    QPushButton* btMulligan;
    QPushButton* btNewHand;

    void btDrawClick();
    void btMulliganClick();
    void btNewHandClick();

private:
    void showHand();

    const TCardDatabase& m_db;
    TSampleHand m_hand;
    std::unique_ptr<TFaceCache> m_faces;
};

} // namespace zandor
