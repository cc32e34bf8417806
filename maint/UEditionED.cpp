/*
 * The edition window: it lists the catalogue of the settings file and runs the add and delete
 * commands on the shared database. Both commands follow one path: confirm with the user, call the
 * logic, and when the files changed on disk, offer a reload and try once more. After a success the
 * list is rebuilt and BaseChanged, if set, tells the deck editor. The list is also rebuilt
 * whenever the window is shown or becomes active again.
 */
#include "maint/UEditionED.h"

#include "maint/UReloadOffer.h"

#include "core/UApplication.h"
#include "maint/UAddEdition.h"
#include "widgets/UMessages.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

namespace zandor {

namespace {

// The UTF-8 constants are converted with their explicit size, as string_view data need not end in
// a null character.
QString countText(std::string_view prefix, int count) {
    return QString::fromUtf8(prefix.data(), static_cast<int>(prefix.size())) +
           QString::number(count) +
           QString::fromUtf8(maint::CardsSuffix.data(),
                             static_cast<int>(maint::CardsSuffix.size()));
}

} // namespace

TfmEditionED::TfmEditionED(TCardDatabase& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("fmEditionED"));
    setWindowTitle(QStringLiteral("Edit Edition"));
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPixelSize(11);
    setFont(smallFont);
    setFixedSize(294, 282);

    gbEdition = new QGroupBox(QStringLiteral("Edition"), this);
    gbEdition->setGeometry(6, 4, 193, 272);
    lbEditionED = new QListWidget(gbEdition);
    lbEditionED->setObjectName(QStringLiteral("lbEditionED"));
    lbEditionED->setGeometry(8, 18, 177, 246);
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setPointSize(8);
    lbEditionED->setFont(listFont);

    // Every button goes in the right-hand column at the same x and size; only its y differs.
    const auto button = [this](const QString& text, const char* name, int y) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(206, y, 82, 25);
        return b;
    };
    bbAddEdition = button(QStringLiteral("Add Edition..."), "bbAddEdition", 22);
    bbDeleteEdition = button(QStringLiteral("Delete Edition..."), "bbDeleteEdition", 54);
    bbOkEdition = button(QStringLiteral("OK"), "bbOkEdition", 246);
    connect(bbAddEdition, &QPushButton::clicked, this, &TfmEditionED::bbAddEditionClick);
    connect(bbDeleteEdition, &QPushButton::clicked, this, &TfmEditionED::bbDeleteEditionClick);
    connect(bbOkEdition, &QPushButton::clicked, this, &QDialog::accept);

    // The add dialog is created once and kept, so it remembers what was typed between uses.
    fmAddEdition = new TfmAddEdition(this);
    // Spoilers come with the data in its "import" folder.
    const std::string import = db.DataDir + "import";
    std::error_code error;
    // The error_code overload does not throw; an error counts as no folder, and the data folder is
    // used.
    fmAddEdition->StartFolder =
        QString::fromStdString(std::filesystem::is_directory(import, error) ? import : db.DataDir);
}

void TfmEditionED::showEvent(QShowEvent* event) {
    RefreshEditionList();
    QDialog::showEvent(event);
}

void TfmEditionED::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RefreshEditionList();
    QDialog::changeEvent(event);
}

void TfmEditionED::RefreshEditionList() {
    const int row = lbEditionED->currentRow();
    lbEditionED->clear();
    for (const std::string& line : EditionListLines(m_db.Settings))
        lbEditionED->addItem(ToDisplay(line));
    if (row >= 0 && row < lbEditionED->count())
        lbEditionED->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

void TfmEditionED::bbAddEditionClick() {
    if (fmAddEdition->exec() != QDialog::Accepted)
        return;
    TAddEditionRequest request;
    // Nothing happens when the dialog's values cannot be turned into a request.
    if (!fmAddEdition->Request(request))
        return;
    if (!request.OnlyCatalogue) {
        // Programs the base already holds are changed only when the user says so.
        const TMaintResult preview = PreviewAddEdition(m_db, request);
        if (!preview.Ok) {
            ShowError(this, QString::fromStdString(preview.Error));
            return;
        }
        if (!preview.Programs.Changed.empty()) {
            QStringList names;
            for (const std::string& name : preview.Programs.Changed)
                names << ToDisplay(name);
            // Answering "No" (the default) sets KeepBasePrograms, so only programs of cards new to
            // the base are added.
            request.KeepBasePrograms = !AskYesNo(
                this, AttentionCaption,
                QStringLiteral("The spoiler changes the programs of these cards already in "
                               "the base (%1):\n%2\n\nChange them? \"No\" keeps their "
                               "programs as they are and adds the rest.")
                    .arg(names.size())
                    .arg(names.join(QStringLiteral(", "))),
                false, TMessageKind::Question);
        }
    }
    TMaintResult result = AddEdition(m_db, request);
    // The retry runs only once, after the user accepts the reload; BaseChanged runs first because
    // the reload already changed the base.
    if (!result.Ok && result.ChangedOnDisk && OfferReload(this, m_db, result.Error)) {
        if (BaseChanged)
            BaseChanged();
        result = AddEdition(m_db, request);
    }
    if (!result.Ok) {
        ShowError(this, QString::fromStdString(result.Error));
        return;
    }
    RefreshEditionList();
    if (BaseChanged)
        BaseChanged();
    // A catalogue-only entry shows no report, since it added no cards.
    if (!request.OnlyCatalogue) {
        QStringList lines;
        for (const std::string& line : ImportReportLines(result))
            lines << QString::fromStdString(line);
        ShowResult(this, lines.join(QLatin1Char('\n')));
    }
}

void TfmEditionED::bbDeleteEditionClick() {
    QListWidgetItem* item = lbEditionED->currentItem();
    // A current row that is not selected counts as no choice.
    if (!item || !item->isSelected())
        return;
    std::string line;
    FromDisplay(item->text(), line);
    // The list line is turned back into the code page, and the key is the text before " -", e.g.
    // "ABC - Name" gives "ABC".
    const std::string key = EditionKeyOfListLine(line);
    if (!AskYesNo(
            this, AttentionCaption,
            QString::fromUtf8(maint::AskDelete.data(), static_cast<int>(maint::AskDelete.size())) +
                ToDisplay(key),
            false, TMessageKind::Information))
        return;
    TMaintResult result = DeleteEdition(m_db, key);
    // Same single retry after a reload as for adding.
    if (!result.Ok && result.ChangedOnDisk && OfferReload(this, m_db, result.Error)) {
        if (BaseChanged)
            BaseChanged();
        result = DeleteEdition(m_db, key);
    }
    if (!result.Ok) {
        ShowError(this, QString::fromStdString(result.Error));
        return;
    }
    RefreshEditionList();
    if (BaseChanged)
        BaseChanged();
    // Reports how many cards were removed with the edition.
    ShowResult(this, countText(maint::DeletedPrefix, result.Count));
}

} // namespace zandor
