// The statistics window: the table of the deck's cards with editable costs and counts, the
// mana curve, the average and local colour costs, the type and rarity counts and the deck's
// value. It owns its statistics model, which edits change; the deck itself never changes.
#pragma once

#include "core/UCardDatabase.h"
#include "stats/UStat.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace zandor {

class TLayeredPicture;

class TfmStat : public QDialog {
    Q_OBJECT
public:
    explicit TfmStat(const TCardDatabase& db, QWidget* parent = nullptr);
    ~TfmStat() override;

    // Builds the statistics of the deck lines and shows them in the table and the pictures,
    // cross-fading from what was shown before. A main-deck line whose count is no number is
    // reported in an error box, and false is returned with the window left as it was.
    bool LoadDeck(const std::vector<std::string>& deckLines);
    // The deck editor's statistics command: loads the deck and, when it loads, shows the
    // window modally. Returns whether the window was shown.
    bool ShowDeck(const std::vector<std::string>& deckLines);

    const TStatCards& Stats() const { return *m_stats; }

    // The card table: columns name, edition, converted cost, cost and count; one table row
    // per model row (the headers stand above them).
    QTableWidget* sgDeck;
    TLayeredPicture* plManaCurv;
    TLayeredPicture* plAvgCost;
    TLayeredPicture* plManaColorCurv;
    QLabel* plLoc;
    QLabel* lbLand;
    QLabel* lbCreature;
    QLabel* lbSpell;
    QLabel* lbLandP;
    QLabel* lbCreatureP;
    QLabel* lbSpellP;
    QLabel* lbDeck;
    QLabel* lbR;
    QLabel* lbU;
    QLabel* lbC;
    QLabel* lbCur;
    QTimer* tViewCurv;
    QTimer* tCurv;
    QTimer* tColorCurv;
    // The draw odds of the card of the selected table row, beside the curve: the chance of
    // at least 1 to 4 copies in the opening hand and by each of the turns 1 to 7 on the draw.
    // Several selected table rows make a group (copies of any of them); "Lands" takes every
    // land of the main deck instead.
    QLabel* plOdds = nullptr;
    QLabel* lbOddsCard = nullptr;
    QTableWidget* sgOdds = nullptr;
    QCheckBox* cbOddsLands = nullptr;
    // Below the odds: the chance of each number of lands in the opening hand as bars, the
    // keep rates of the player's mulligan rule, and whether the table's "Curve" column (the
    // chance to cast each spell on its turn) counts on the play or on the draw.
    QLabel* plLands = nullptr;
    QLabel* imLandChart = nullptr;
    QSpinBox* seKeepMin = nullptr;
    QSpinBox* seKeepMax = nullptr;
    QLabel* lbKeep7 = nullptr;
    QLabel* lbKeep6 = nullptr;
    QCheckBox* cbOnThePlay = nullptr;

    // False drops the key; a key that passes may come back changed (w becomes W).
    bool sgDeckKeyPress(int column, QChar& key) const;
    // Every change of a cell's text while it is edited; row is the model row.
    void sgDeckSetEditText(int column, int row, const QString& text);
    void tViewCurvTimer();
    void tCurvTimer();
    void tColorCurvTimer();
    void plManaCurvMouseDown(Qt::MouseButton button, const QPoint& position);
    void plManaCurvMouseMove(const QPoint& position);
    void RedrawAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TStatGridDelegate;
    void FillGrid();
    void editorOpened(QLineEdit* editor, int column, int row);
    void showRow(int row);
    void drawLocalCost();
    void buildOddsPanel();
    void refreshOdds();
    void buildAnalysisPanel();
    void refreshAnalysis();
    // After an edit of the row closed: a cost or count that cannot be read is said and the
    // row gets back what it held before the edit.
    void checkCommittedRow(int row);

    const TCardDatabase& m_db;
    std::unique_ptr<TStatCards> m_stats;
    QImage m_curve;        // the mana curve last drawn, for the bar hit test
    int m_localBucket = 0; // the bucket whose colour split is shown, 0 before the first click
    QPointer<QLineEdit> m_editor;
    int m_editorColumn = -1;
    int m_editorRow = -1;
    struct TEditStart {
        int Row = -1;
        std::string Cost;
        std::string Count;
    } m_editStart;
};

} // namespace zandor
