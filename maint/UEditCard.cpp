/*
 * Edits one card of the base in a dialog of line and text boxes. EditBaseLine finds the card from
 * its base line with CardToEdit, fills the boxes, runs the dialog modally and, on acceptance,
 * reads the boxes back into a TCardEditInput. It then saves the edited card under its old name and
 * edition and returns the card's new base line. bbOkClick checks the boxes with Read before
 * accepting, so an accepted dialog always holds convertible text. Read and Fill pair each box with
 * the same field of the input.
 */
#include "maint/UEditCard.h"

#include "core/UApplication.h"
#include "deck/UBaseList.h"
#include "maint/UReloadOffer.h"
#include "widgets/UMessages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zandor {

TfmEditCard::TfmEditCard(TCardDatabase& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("fmEditCard"));
    setWindowTitle(QStringLiteral("Edit Card"));
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPixelSize(11);
    setFont(smallFont);
    setFixedSize(420, 430);

    int y = 8;
    // Adds a captioned box at the current y and moves y down by its height plus 5. A height of 22
    // makes a QLineEdit, any other height a QPlainTextEdit, and each caller casts to the matching
    // type.
    const auto row = [this, &y](const QString& caption, const char* name, int height = 22) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(8, y + 3, 52, 16);
        QWidget* box = height == 22 ? static_cast<QWidget*>(new QLineEdit(this))
                                    : static_cast<QWidget*>(new QPlainTextEdit(this));
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(62, y, 350, height);
        label->setBuddy(box);
        y += height + 5;
        return box;
    };
    edName = static_cast<QLineEdit*>(row(QStringLiteral("Name:"), "edName"));
    edColor = static_cast<QLineEdit*>(row(QStringLiteral("Color:"), "edColor"));
    edRarity = static_cast<QLineEdit*>(row(QStringLiteral("Rarity:"), "edRarity"));
    edType = static_cast<QLineEdit*>(row(QStringLiteral("Type:"), "edType"));
    edCost = static_cast<QLineEdit*>(row(QStringLiteral("Cost:"), "edCost"));
    edPT = static_cast<QLineEdit*>(row(QStringLiteral("P/T:"), "edPT"));
    edEdition = static_cast<QLineEdit*>(row(QStringLiteral("Edition:"), "edEdition"));
    edArtist = static_cast<QLineEdit*>(row(QStringLiteral("Artist:"), "edArtist"));
    mmText = static_cast<QPlainTextEdit*>(row(QStringLiteral("Text:"), "mmText", 60));
    mmFlavor = static_cast<QPlainTextEdit*>(row(QStringLiteral("Flavor:"), "mmFlavor", 40));
    edValue = static_cast<QLineEdit*>(row(QStringLiteral("Value:"), "edValue"));
    edMana = static_cast<QLineEdit*>(row(QStringLiteral("Mana:"), "edMana"));
    edSeq = static_cast<QLineEdit*>(row(QStringLiteral("Seq:"), "edSeq"));
    edPrAbill = static_cast<QLineEdit*>(row(QStringLiteral("Prog:"), "edPrAbill"));
    // Tab moves to the next field instead of typing a tab into the memo.
    mmText->setTabChangesFocus(true);
    mmFlavor->setTabChangesFocus(true);

    bbOk = new QPushButton(QStringLiteral("OK"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setGeometry(252, y + 4, 75, 25);
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbCancel->setGeometry(337, y + 4, 75, 25);
    // Replaces the earlier size with one that fits the rows. Twelve line rows take 27 each and the
    // memos take 65 and 45, so y = 8 + 324 + 110 = 442, the buttons sit at 446, and the height is
    // 480.
    setFixedSize(420, y + 38);
    connect(bbOk, &QPushButton::clicked, this, &TfmEditCard::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmEditCard::Fill(const TZandorCard& card) {
    // The line boxes are filled from EditInputOf, the memos directly from the card's Text and
    // Flavor.
    const TCardEditInput input = EditInputOf(card);
    const std::pair<QLineEdit*, const std::string*> boxes[] = {
        {edName, &input.Name},       {edColor, &input.Color},   {edRarity, &input.Rarity},
        {edType, &input.CardType},   {edCost, &input.Cost},     {edPT, &input.PT},
        {edEdition, &input.Edition}, {edArtist, &input.Artist}, {edValue, &input.Value},
        {edMana, &input.Mana},       {edSeq, &input.Seq},       {edPrAbill, &input.Program}};
    for (const auto& [box, text] : boxes)
        box->setText(ToDisplay(*text));
    mmText->setPlainText(ToDisplay(card.Text));
    mmFlavor->setPlainText(ToDisplay(card.Flavor));
}

bool TfmEditCard::Read(TCardEditInput& input) const {
    const std::pair<QLineEdit*, std::string*> boxes[] = {
        {edName, &input.Name},       {edColor, &input.Color},   {edRarity, &input.Rarity},
        {edType, &input.CardType},   {edCost, &input.Cost},     {edPT, &input.PT},
        {edEdition, &input.Edition}, {edArtist, &input.Artist}, {edValue, &input.Value},
        {edMana, &input.Mana},       {edSeq, &input.Seq},       {edPrAbill, &input.Program}};
    // Stops at the first box FromDisplay cannot convert, so the fields before it are already
    // written into the input.
    for (const auto& [box, text] : boxes)
        if (!FromDisplay(box->text(), *text))
            return false;
    const std::pair<QPlainTextEdit*, std::vector<std::string>*> memos[] = {
        {mmText, &input.Text}, {mmFlavor, &input.Flavor}};
    for (const auto& [memo, lines] : memos) {
        lines->clear();
        // Each memo line becomes one entry. An empty memo gives one empty line, because Qt keeps
        // empty parts when splitting.
        for (const QString& line : memo->toPlainText().split(QLatin1Char('\n'))) {
            std::string stored;
            if (!FromDisplay(line, stored))
                return false;
            lines->push_back(std::move(stored));
        }
    }
    return true;
}

void TfmEditCard::bbOkClick() {
    TCardEditInput input;
    // The dialog stays open on bad text, so exec returns Accepted only after Read has succeeded.
    if (!Read(input)) {
        ShowError(this, QStringLiteral("A field holds characters that the card base cannot store "
                                       "(its text is Windows-1252). Write it with Western European "
                                       "letters only."));
        return;
    }
    accept();
}

std::optional<std::string> TfmEditCard::EditBaseLine(const std::string& baseLine) {
    const TZandorCard card = CardToEdit(m_db, baseLine);
    // An unknown line gives nullopt without opening the dialog.
    if (IsNotFound(card))
        return std::nullopt;
    Fill(card);
    // The card is found again by the name and edition it had before the edit.
    const std::string oldName = card.Name;
    const std::string oldEdition = card.Edition;
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    TCardEditInput input;
    // Its result is not checked because bbOkClick accepted only after the same Read succeeded.
    Read(input);
    const TZandorCard edited = EditedCard(input);
    TMaintResult result = SaveEditedCard(m_db, oldName, oldEdition, edited);
    // When the base changed on disk and OfferReload returns true, the save is tried once more with
    // the same old name and edition.
    if (!result.Ok && result.ChangedOnDisk && OfferReload(this, m_db, result.Error))
        result = SaveEditedCard(m_db, oldName, oldEdition, edited);
    if (!result.Ok) {
        ShowError(this, QString::fromStdString(result.Error));
        return std::nullopt;
    }
    // The caller gets the edited card's new base line; nullopt means the edit was cancelled, the
    // card was not found or the save failed.
    return BaseLine(edited);
}

} // namespace zandor
