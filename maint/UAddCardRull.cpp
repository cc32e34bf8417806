/*
 * Lets the user pick a changes-only rulings file and merge it into the database's rulings summary.
 * The constructor lays out fixed widgets and calls FormShow, which resets the check state and
 * shows the installed summary's date. SpeedButton1Click reads the chosen file into ChangeLines and
 * fills m_check through CheckRulingsChanges, which also colours the indicator. SpeedButton2Click
 * needs a path shown, an AddUpdated date and lines; it asks first on Yellow, runs UpdateRulings
 * with one retry after a reload, and then calls FormShow again. m_check, ChangeLines and the path
 * label are the state shared between the two buttons.
 */
#include "maint/UAddCardRull.h"

#include "maint/UReloadOffer.h"

#include "core/UApplication.h"
#include "widgets/UMessages.h"

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

namespace zandor {

// Indicator colours set by setIndicator; the None state uses the dialog's button face colour
// instead.
const QColor TfmAddCardRull::Green(0, 128, 0);
const QColor TfmAddCardRull::Yellow(255, 255, 0);
const QString TfmAddCardRull::IndicatorHint =
    QStringLiteral("Green: the changes follow the summary of \"Current updated\".\n"
                   "Yellow: the changes follow another release; the update asks first.");

// The dialog keeps a reference to the database, so the database must outlive it;
// WindowStaysOnTopHint keeps it above the main window.
TfmAddCardRull::TfmAddCardRull(TCardDatabase& db, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_db(db) {
    setObjectName(QStringLiteral("fmAddCardRull"));
    setWindowTitle(QStringLiteral("Add Card Rulings Summary"));
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPixelSize(11);
    setFont(smallFont);
    setFixedSize(260, 169);

    lbLastU = new QLabel(QStringLiteral("Current updated:"), this);
    lbLastU->setGeometry(8, 8, 90, 18);
    rxlLastU = new QLabel(this);
    rxlLastU->setObjectName(QStringLiteral("rxlLastU"));
    rxlLastU->setGeometry(100, 8, 110, 18);
    lbAddU = new QLabel(QStringLiteral("Add updated:"), this);
    lbAddU->setGeometry(8, 30, 90, 18);
    rxlAddU = new QLabel(this);
    rxlAddU->setObjectName(QStringLiteral("rxlAddU"));
    rxlAddU->setGeometry(100, 30, 110, 18);
    plInd = new QFrame(this);
    plInd->setObjectName(QStringLiteral("plInd"));
    plInd->setFrameStyle(QFrame::Panel | QFrame::Raised);
    plInd->setGeometry(218, 10, 34, 36);
    plInd->setAutoFillBackground(true);
    plInd->setToolTip(IndicatorHint);
    stPath = new QLabel(this);
    stPath->setObjectName(QStringLiteral("stPath"));
    stPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stPath->setGeometry(8, 56, 244, 20);
    SpeedButton1 = new QPushButton(QStringLiteral("Путь к рулингам..."), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(8, 84, 120, 25);
    SpeedButton2 = new QPushButton(QStringLiteral("Обновить"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Внести изменения"));
    SpeedButton2->setGeometry(132, 84, 120, 25);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(93, 136, 75, 25);

    // A replaceable file chooser; SpeedButton1Click treats an unset one like a cancelled dialog
    // and only clears the path.
    ChooseFile = [this](QWidget* parentWidget) {
        return QFileDialog::getOpenFileName(parentWidget, QStringLiteral("Rulings"), FileFolder(),
                                            QStringLiteral("Rulings (*.txt)"));
    };
    connect(SpeedButton1, &QPushButton::clicked, this, &TfmAddCardRull::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfmAddCardRull::SpeedButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Filled here and again on every show, so the labels are right before the first show.
    FormShow();
}

// The error_code form of is_directory makes a failed check fall back to UserDir instead of
// throwing.
QString TfmAddCardRull::FileFolder() const {
    const std::string import = m_db.DataDir + "import";
    std::error_code error;
    return QString::fromStdString(std::filesystem::is_directory(import, error) ? import
                                                                               : m_db.UserDir);
}

// Each show resets the path and m_check, so a file chosen before the dialog was hidden cannot be
// applied after it is shown again.
void TfmAddCardRull::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// The indicator is stored in m_check as well, because SpeedButton2Click reads m_check.Indicator to
// decide whether to ask first.
void TfmAddCardRull::setIndicator(TRulingsIndicator indicator) {
    m_check.Indicator = indicator;
    QPalette palette = plInd->palette();
    const QColor face = QWidget::palette().color(QPalette::Button);
    palette.setColor(QPalette::Window, indicator == TRulingsIndicator::Green    ? Green
                                       : indicator == TRulingsIndicator::Yellow ? Yellow
                                                                                : face);
    plInd->setPalette(palette);
}

void TfmAddCardRull::FormShow() {
    rxlAddU->clear();
    stPath->clear();
    // Clearing the whole check drops AddUpdated, which makes SpeedButton2Click refuse until a file
    // is chosen again.
    m_check = {};
    m_check.LastUpdated = RulingsSummaryDate(m_db.RuleLines);
    rxlLastU->setText(ToDisplay(m_check.LastUpdated));
    setIndicator(TRulingsIndicator::None);
}

// On cancel or a missing file only the path label is cleared; the refusal in SpeedButton2Click
// keys on that empty label.
void TfmAddCardRull::SpeedButton1Click() {
    const QString file = ChooseFile ? ChooseFile(this) : QString();
    const std::string path = file.toStdString();
    if (file.isEmpty() || !FileExists(path)) {
        stPath->clear();
        return;
    }
    std::string reason;
    auto lines = ReadTextLines(path, &reason);
    if (!lines) {
        stPath->clear();
        ShowError(this,
                  QStringLiteral("Cannot read the rulings file \"%1\": %2. Choose another file, or "
                                 "check that this one can be read.")
                      .arg(file, QString::fromStdString(reason)));
        return;
    }
    stPath->setText(file);
    ChangeLines = std::move(*lines);
    // The result replaces all of m_check, judged against the date of the installed summary.
    m_check = CheckRulingsChanges(ChangeLines, m_check.LastUpdated);
    rxlAddU->setText(ToDisplay(m_check.AddUpdated));
    setIndicator(m_check.Indicator);
}

void TfmAddCardRull::SpeedButton2Click() {
    // An empty label, an empty AddUpdated date or an empty file each mean there is nothing to
    // apply.
    if (stPath->text().isEmpty() || m_check.AddUpdated.empty() || ChangeLines.empty()) {
        ShowError(this, QStringLiteral("There are no changes to take over. Choose a "
                                       "changes-only rulings file with \"%1\" first.")
                            .arg(SpeedButton1->text()));
        return;
    }
    if (RulingsAlreadyApplied(m_check)) {
        ShowError(this, QStringLiteral("The rulings were not changed: the changes of %1 are "
                                       "already in the installed summary. Choose the changes "
                                       "file of a later release.")
                            .arg(ToDisplay(m_check.AddUpdated)));
        return;
    }
    if (m_check.Indicator == TRulingsIndicator::Yellow &&
        !AskYesNo(this, AttentionCaption,
                  QStringLiteral("The changes follow the release of %1, but the installed "
                                 "summary is of %2 (\"Current updated\"). Rulings changed "
                                 "between the two would be missing.\n\nUpdate anyway?")
                      .arg(ToDisplay(m_check.Since), ToDisplay(m_check.LastUpdated)),
                  false))
        return;
    // When the file changed on disk and the user accepts the reload, the update is run once more
    // on the reloaded data; if the reload is declined, the first result's error is shown below.
    TRulingsUpdateResult result = UpdateRulings(m_db, ChangeLines, m_check);
    if (!result.Done && result.ChangedOnDisk && OfferReload(this, m_db, result.Error))
        result = UpdateRulings(m_db, ChangeLines, m_check);
    if (!result.Error.empty()) {
        ShowError(this, QStringLiteral("The rulings were not changed: %1.")
                            .arg(QString::fromStdString(result.Error)));
        return;
    }
    // A result that is neither done nor carries an error ends silently.
    if (!result.Done)
        return;
    m_changed = true;
    // Both are read before FormShow, which clears m_check.
    const QString added = ToDisplay(m_check.AddUpdated);
    const QString backup = QString::fromStdString(result.Backup);
    // The installed summary now carries the new date; showing it afresh also keeps a
    // second press from taking the same changes again.
    FormShow();
    ShowResult(this, QStringLiteral("The rulings summary is now the one of %1. The previous "
                                    "summary is kept as \"%2\".")
                         .arg(added, backup));
}

} // namespace zandor
