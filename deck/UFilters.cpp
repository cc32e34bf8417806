/*
 * Builds the card filter dialog at fixed pixel places and keeps every control a view of one filter
 * dialog model. A user change goes to a slot that hands it to the model and, for many controls,
 * then calls refresh, which rewrites every control from the model. refresh holds m_updating for
 * its whole run, so the change signals its own writes raise are ignored instead of being fed back
 * into the model. The model is loaded from the database's settings at construction and on each
 * show, and written back only when SaveToSettings is called.
 */
#include "deck/UFilters.h"

#include "core/UApplication.h"
#include "core/USettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace zandor {

namespace {

// Makes one tick list inside a group box; uniform item sizes let the list lay out its lines
// without measuring each one.
QListWidget* checkList(QWidget* parent, const QRect& geometry, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(geometry);
    list->setUniformItemSizes(true);
    return list;
}

// Brings a list to count items whose texts and ticks come from the two callbacks, indexed 0 to
// count-1. Items are rebuilt only when the count differs, so an ordinary refresh keeps the
// existing items and with them the list's current row.
void setTicks(QListWidget* list, std::size_t count, const auto& captionOf, const auto& tickedOf) {
    // With 12 items shown and 14 now wanted, the list is cleared and 14 items made; with 12 and 12
    // it is left alone and only updated below.
    if (static_cast<std::size_t>(list->count()) != count) {
        list->clear();
        for (std::size_t i = 0; i < count; ++i) {
            auto* item = new QListWidgetItem(captionOf(i), list);
            // User-checkable so a mouse tick raises itemChanged; not editable, so a caption cannot
            // be typed over.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        QListWidgetItem* item = list->item(static_cast<int>(i));
        item->setText(captionOf(i));
        // Both setters raise itemChanged, so callers must have m_updating set while this runs.
        item->setCheckState(tickedOf(i) ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace

TfmFilters::TfmFilters(TCardDatabase& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("fmFilters"));
    setWindowTitle(QStringLiteral("Card Filter"));

    // The small sans-serif face of the classic dialogs, so that the controls fit their places.
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPixelSize(11);
    setFont(smallFont);
    // Every control below is placed in absolute pixels, so the dialog cannot be resized.
    setFixedSize(520, 372);

    auto* editions = new QGroupBox(QStringLiteral("Edition"), this);
    editions->setGeometry(8, 6, 200, 356);
    cbEditionType = new QComboBox(editions);
    cbEditionType->setObjectName(QStringLiteral("cbEditionType"));
    cbEditionType->setGeometry(8, 20, 184, 24);
    // The combo rows follow EditionTypeCaptions; refresh uses the model's EditionType directly as
    // the row and cbEditionTypeChange passes the row back, so the two orders must agree.
    for (std::string_view caption : EditionTypeCaptions)
        cbEditionType->addItem(QString::fromLatin1(caption.data(), qsizetype(caption.size())));
    clbEdition = checkList(editions, {8, 50, 184, 298}, "clbEdition");

    auto* spells = new QGroupBox(QStringLiteral("Spell type"), this);
    spells->setGeometry(216, 6, 160, 250);
    clbSpell = checkList(spells, {8, 20, 144, 190}, "clbSpell");
    bbSpell = new QPushButton(QStringLiteral("None"), spells);
    bbSpell->setObjectName(QStringLiteral("bbSpell"));
    bbSpell->setGeometry(8, 216, 75, 25);

    auto* colors = new QGroupBox(QStringLiteral("Color"), this);
    colors->setGeometry(384, 6, 128, 250);
    clbColor = checkList(colors, {8, 20, 112, 190}, "clbColor");
    bbColor = new QPushButton(QStringLiteral("All"), colors);
    bbColor->setObjectName(QStringLiteral("bbColor"));
    bbColor->setGeometry(8, 216, 75, 25);

    auto* rarity = new QGroupBox(QStringLiteral("Rarity"), this);
    rarity->setGeometry(216, 262, 296, 52);
    cbRCommon = new QCheckBox(QStringLiteral("Common"), rarity);
    cbRCommon->setGeometry(10, 22, 90, 22);
    cbRUncommon = new QCheckBox(QStringLiteral("Uncommon"), rarity);
    cbRUncommon->setGeometry(104, 22, 96, 22);
    cbRRare = new QCheckBox(QStringLiteral("Rare"), rarity);
    cbRRare->setGeometry(206, 22, 80, 22);

    const auto ownedBox = [this](std::string_view caption, const char* name, int y) {
        auto* box =
            new QCheckBox(QString::fromLatin1(caption.data(), qsizetype(caption.size())), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(220, y, 112, 20);
        return box;
    };
    // The owned boxes sit in the dialog itself at y 318 and 340, below the rarity box.
    cbOwnedOnly = ownedBox(OwnedOnlyCaption, "cbOwnedOnly", 318);
    cbNotOwned = ownedBox(NotOwnedCaption, "cbNotOwned", 340);

    bbOk = new QPushButton(QStringLiteral("OK"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setGeometry(340, 330, 80, 28);
    bbOk->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(428, 330, 80, 28);

    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user choice, not on refresh's setCurrentIndex, so this slot needs
    // no m_updating check.
    connect(cbEditionType, &QComboBox::activated, this, &TfmFilters::cbEditionTypeChange);
    connect(bbSpell, &QPushButton::clicked, this, &TfmFilters::bbSpellClick);
    connect(bbColor, &QPushButton::clicked, this, &TfmFilters::bbColorClick);
    connect(clbEdition, &QListWidget::itemChanged, this, &TfmFilters::clbEditionChange);
    // A click on any edition line also switches the edition type to etSelected and refreshes, so
    // the combo follows the list.
    connect(clbEdition, &QListWidget::itemClicked, this, [this] {
        m_model.EditionType = etSelected;
        refresh();
    });
    connect(clbColor, &QListWidget::itemChanged, this, &TfmFilters::clbColorChange);
    connect(clbSpell, &QListWidget::itemChanged, this, &TfmFilters::clbSpellChange);
    // A pointer to member lets one lambda serve all three rarity fields; it writes only the model
    // and calls no refresh.
    const auto rarityBox = [this](QCheckBox* box, bool TFilterState::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!m_updating)
                m_model.State.*field = on;
        });
    };
    rarityBox(cbRCommon, &TFilterState::Common);
    rarityBox(cbRUncommon, &TFilterState::Uncommon);
    rarityBox(cbRRare, &TFilterState::Rare);
    // The model decides Owned from the tick; refresh then checks each box by equality with Owned,
    // so at most one of the two is ever shown ticked.
    const auto ownedToggle = [this](QCheckBox* box, TOwnedFilter which) {
        connect(box, &QCheckBox::toggled, this, [this, which](bool on) {
            if (m_updating)
                return;
            m_model.SetOwnedTicked(which, on);
            refresh();
        });
    };
    ownedToggle(cbOwnedOnly, TOwnedFilter::OwnedOnly);
    ownedToggle(cbNotOwned, TOwnedFilter::NotOwned);

    // Loaded here as well as on show, so the controls hold content before the dialog is first
    // shown.
    LoadFromSettings();
}

// Reloading on each show throws away anything changed in a dialog that was closed without saving.
void TfmFilters::showEvent(QShowEvent* event) {
    LoadFromSettings();
    QDialog::showEvent(event);
}

void TfmFilters::LoadFromSettings() {
    m_model.Load(m_db.Settings);
    refresh();
}

TWriteResult TfmFilters::SaveToSettings() {
    return m_model.Save(m_db.Settings);
}

void TfmFilters::refresh() {
    m_updating = true;
    // The model's EditionType is used as the combo row.
    cbEditionType->setCurrentIndex(m_model.EditionType);
    setTicks(
        clbEdition, m_model.Editions.size(),
        [this](std::size_t i) { return ToDisplay(m_model.Editions[i].Name); },
        [this](std::size_t i) { return m_model.Editions[i].Ticked; });
    setTicks(
        clbSpell, SpellFilterCaptions.size(),
        [](std::size_t i) { return QString::fromLatin1(SpellFilterCaptions[i].data()); },
        [this](std::size_t i) { return m_model.State.Spells[i]; });
    setTicks(
        clbColor, ColorFilterCaptions.size(),
        [](std::size_t i) { return QString::fromLatin1(ColorFilterCaptions[i].data()); },
        [this](std::size_t i) { return m_model.State.Colors[i]; });
    // Button captions come from the model, so they follow the ticks after every refresh.
    bbSpell->setText(ToDisplay(m_model.SpellButtonCaption));
    bbColor->setText(ToDisplay(m_model.ColorButtonCaption));
    cbRCommon->setChecked(m_model.State.Common);
    cbRUncommon->setChecked(m_model.State.Uncommon);
    cbRRare->setChecked(m_model.State.Rare);
    cbOwnedOnly->setChecked(m_model.Owned == TOwnedFilter::OwnedOnly);
    cbNotOwned->setChecked(m_model.Owned == TOwnedFilter::NotOwned);
    m_updating = false;
}

void TfmFilters::cbEditionTypeChange(int index) {
    m_model.ChooseEditionType(index, m_db.Settings);
    refresh();
}

void TfmFilters::bbSpellClick() {
    m_model.SpellButtonClick();
    refresh();
    // Focus moves to the list so keyboard work can go on there after the button.
    clbSpell->setFocus();
}

void TfmFilters::bbColorClick() {
    m_model.ColorButtonClick();
    refresh();
    clbColor->setFocus();
}

void TfmFilters::clbEditionChange(QListWidgetItem* item) {
    if (m_updating)
        return;
    // A row number is the model's index, which holds because setTicks builds the items in model
    // order.
    m_model.SetEditionTicked(static_cast<std::size_t>(clbEdition->row(item)),
                             item->checkState() == Qt::Checked);
    refresh();
}

void TfmFilters::clbColorChange(QListWidgetItem* item) {
    if (m_updating)
        return;
    m_model.SetColorTicked(static_cast<std::size_t>(clbColor->row(item)),
                           item->checkState() == Qt::Checked);
    refresh();
}

void TfmFilters::clbSpellChange(QListWidgetItem* item) {
    if (m_updating)
        return;
    // Only the model's tick is written; the list already shows it.
    m_model.SetSpellTicked(static_cast<std::size_t>(clbSpell->row(item)),
                           item->checkState() == Qt::Checked);
}

} // namespace zandor
