// The deck analysis below the draw odds in the statistics window: the lands of the opening
// hand as bars, the keep rates of a mulligan rule the player sets, and the "Curve" column of
// the card table with each spell's chance to be cast on its turn. Every figure follows the
// counts and costs edited in the table.
#include "stats/UDeckStat.h"

#include "core/UApplication.h"
#include "stats/UAnalysisPictures.h"
#include "stats/UDeckAnalysis.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>

namespace zandor {

namespace {

constexpr int panelLeft = 686;
constexpr int panelWidth = 278;
// The card table's name column gives up room for the curve column.
constexpr int nameWidth = 130;
constexpr int curveWidth = 48;

QString percentText(std::optional<std::int64_t> hundredths) {
    return hundredths ? QString::fromStdString(OddsPercentText(*hundredths)) + QStringLiteral("%")
                      : QStringLiteral("\u2013");
}

} // namespace

void TfmStat::buildAnalysisPanel() {
    plLands = new QLabel(QStringLiteral("Lands in the opening hand"), this);
    plLands->setObjectName(QStringLiteral("plLands"));
    plLands->setGeometry(panelLeft, 232, panelWidth, 15);
    plLands->setAlignment(Qt::AlignCenter);
    plLands->setAutoFillBackground(true);
    plLands->setPalette(plOdds->palette());
    plLands->setFont(plOdds->font());

    imLandChart = new QLabel(this);
    imLandChart->setObjectName(QStringLiteral("imLandChart"));
    imLandChart->setGeometry(panelLeft, 249, panelWidth, 74);

    auto* rule = new QLabel(QStringLiteral("Keep hands of"), this);
    rule->setGeometry(panelLeft, 330, 72, 20);
    const auto landBox = [this](const char* name, int x, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(0, OpeningHand);
        box->setValue(value);
        box->setGeometry(x, 330, 40, 20);
        connect(box, &QSpinBox::valueChanged, this, [this] { refreshAnalysis(); });
        return box;
    };
    seKeepMin = landBox("seKeepMin", panelLeft + 74, 2);
    auto* to = new QLabel(QStringLiteral("to"), this);
    to->setGeometry(panelLeft + 118, 330, 14, 20);
    seKeepMax = landBox("seKeepMax", panelLeft + 134, 5);
    auto* landsWord = new QLabel(QStringLiteral("lands"), this);
    landsWord->setGeometry(panelLeft + 178, 330, 40, 20);
    lbKeep7 = new QLabel(this);
    lbKeep7->setObjectName(QStringLiteral("lbKeep7"));
    lbKeep7->setGeometry(panelLeft, 352, panelWidth / 2, 16);
    lbKeep6 = new QLabel(this);
    lbKeep6->setObjectName(QStringLiteral("lbKeep6"));
    lbKeep6->setGeometry(panelLeft + panelWidth / 2, 352, panelWidth / 2, 16);

    cbOnThePlay = new QCheckBox(QStringLiteral("Curve on the play"), this);
    cbOnThePlay->setObjectName(QStringLiteral("cbOnThePlay"));
    cbOnThePlay->setGeometry(panelLeft, 372, panelWidth, 18);
    connect(cbOnThePlay, &QCheckBox::toggled, this, [this] { refreshAnalysis(); });

    const int curveColumn = sgDeck->columnCount();
    sgDeck->insertColumn(curveColumn);
    sgDeck->setHorizontalHeaderItem(curveColumn, new QTableWidgetItem(QStringLiteral("Curve")));
    sgDeck->setColumnWidth(0, nameWidth);
    sgDeck->setColumnWidth(curveColumn, curveWidth);
}

void TfmStat::refreshAnalysis() {
    if (!imLandChart)
        return; // made at the end of the window's creation
    const TCardCopies lands = LandCopies(m_stats->Cards);

    const auto spread = LandSpreadHundredths(lands.DeckSize, lands.Copies, OpeningHand);
    QImage chart(imLandChart->size(), QImage::Format_RGB32);
    DrawLandChart(chart, spread.value_or(std::vector<std::int64_t>{}));
    imLandChart->setPixmap(QPixmap::fromImage(chart));
    QString lines;
    for (std::size_t n = 0; spread && n < spread->size(); ++n)
        lines += QStringLiteral("%1%2 lands: %3")
                     .arg(n == 0 ? QString() : QStringLiteral("\n"))
                     .arg(n)
                     .arg(percentText((*spread)[n]));
    imLandChart->setToolTip(lines);

    // A rule whose least is above its most keeps no hand, as the command line says.
    const auto rates =
        KeepRates(lands.DeckSize, lands.Copies, seKeepMin->value(), seKeepMax->value());
    lbKeep7->setText(QStringLiteral("Keep at 7: ") +
                     percentText(rates ? std::optional(rates->At[0]) : std::nullopt));
    lbKeep6->setText(QStringLiteral("At 6 or more: ") +
                     percentText(rates ? std::optional(rates->SixOrMore) : std::nullopt));

    const int curveColumn = sgDeck->columnCount() - 1;
    // Rows are picked for the odds group by any of their cells, the fixed ones included.
    for (int row = 0; row < sgDeck->rowCount(); ++row)
        for (int column = 0; column < curveColumn; ++column)
            if (QTableWidgetItem* cell = sgDeck->item(row, column);
                cell && !(cell->flags() & Qt::ItemIsSelectable))
                cell->setFlags(cell->flags() | Qt::ItemIsSelectable);
    const std::vector<TRowCastability> curve =
        CurveCastability(m_stats->Cards, cbOnThePlay->isChecked());
    const QBrush fixed = palette().button();
    for (int row = 0; row < sgDeck->rowCount() && static_cast<std::size_t>(row) < curve.size();
         ++row) {
        QTableWidgetItem* item = sgDeck->item(row, curveColumn);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(fixed);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sgDeck->setItem(row, curveColumn, item);
        }
        const TRowCastability& cast = curve[static_cast<std::size_t>(row)];
        item->setText(cast.Applies ? percentText(cast.Hundredths) : QString());
        item->setToolTip(cast.Applies ? QStringLiteral("Castable on turn %1").arg(cast.Turn)
                                      : QString());
    }
}

} // namespace zandor
