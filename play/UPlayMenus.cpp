// The card menu of the play table and the two hand menus: what a right click on a table
// card or in a hand offers, each command done through the engine and redrawn.
#include "play/UfmTest.h"

#include "core/UApplication.h"
#include "play/UCardProgram.h"
#include "play/UTest.h"
#include "play/uPT.h"
#include "render/UTableTile.h"
#include "widgets/UAnimatedMenu.h"

#include "core/URandom.h"

#include <QListWidget>

#include <utility>

namespace zandor {

namespace {

// The colour entries in menu order with the colour code each one sets.
constexpr std::pair<const char*, const char*> colourCodes[] = {
    {"Blue", "U"},  {"Black", "B"}, {"Red", "R"},
    {"Green", "G"}, {"White", "W"}, {"Colorless", "Art"}};

} // namespace

void TfmPlay::createMenus() {
    IAPMPlayCard = new TAnimatedPopupMenu(this);
    IAPMPlayCard->setObjectName(QStringLiteral("IAPMPlayCard"));
    TAnimatedPopupMenu& card = *IAPMPlayCard;
    // Builds a menu action that runs CardCommand; colour points into colourCodes or a string
    // literal, both static, so the lambda may keep the pointer.
    const auto command = [this](TCardCommand c, const char* colour = nullptr) {
        return [this, c, colour] { CardCommand(c, colour); };
    };
    card.Add(QStringLiteral("Put on top of owner's library"), {},
             command(TCardCommand::LibraryTop));
    card.Add(QStringLiteral("Put on bottom of owner's library"), {},
             command(TCardCommand::LibraryBottom));
    card.Add(QStringLiteral("Return to hand"), {}, command(TCardCommand::Hand));
    card.Add(QStringLiteral("New Item"));
    card.Add(QStringLiteral("Set Counters..."), {}, command(TCardCommand::SetCounters));
    // The counter entry sits two submenus down and adds one counter.
    card.Add(QStringLiteral("Add Counter"))
        ->Add(QStringLiteral("Caunter"))
        ->Add(QStringLiteral("(1)"), MenuCounterPicture(), command(TCardCommand::AddCounter));
    card.Add(QStringLiteral("Remove Counter"), {}, command(TCardCommand::RemoveCounter));
    card.Add(QStringLiteral("New Item"));
    card.Add(QStringLiteral("Tap/UnTap"), {}, command(TCardCommand::Tap));
    card.Add(QStringLiteral("Flip Card Over"), {}, command(TCardCommand::Flip));
    card.Add(QStringLiteral("Change P/T"), {}, command(TCardCommand::ChangePT));
    card.Add(QStringLiteral("Create Token"))
        ->Add(QStringLiteral("Token from Card"), {}, command(TCardCommand::Token));
    TMenuItem* lace = card.Add(QStringLiteral("Color Lace"));
    // One entry per colour, each with its colour picture, passing its code to CardCommand.
    for (const auto& [caption, code] : colourCodes)
        lace->Add(QString::fromLatin1(caption), MenuColorPicture(QString::fromLatin1(code)),
                  command(TCardCommand::Colour, code));
    lace->Add(QStringLiteral("New Item"));
    // "Reset" is passed as the colour code like any other.
    lace->Add(QStringLiteral("Reset Color"), {}, command(TCardCommand::Colour, "Reset"));

    // Each player gets a hand menu whose actions carry that player's number.
    for (int player : {1, 2}) {
        auto* hand = new TAnimatedPopupMenu(this);
        hand->setObjectName(QStringLiteral("IAPMHandP%1").arg(player));
        hand->Add(QStringLiteral("Discard random card"), {},
                  [this, player] { HandCommand(player, THandCommand::DiscardRandom); });
        hand->Add(QStringLiteral("Call Mulligan"), {},
                  [this, player] { HandCommand(player, THandCommand::Mulligan); });
        (player == 1 ? IAPMHandP1 : IAPMHandP2) = hand;
    }
}

void TfmPlay::PopupTableCardMenu(int index, const QPoint& globalPos) {
    if (!m_game || index < 0 || index > m_game->TableLast())
        return;
    // The card itself is kept, not only its index, so menuCardIndex can tell later whether it is
    // still the card under the click.
    m_menuCard = m_game->Table().Card(index);
    IAPMPlayCard->Popup(globalPos);
}

void TfmPlay::PopupHandMenu(int player, const QPoint& globalPos) {
    (player == 1 ? IAPMHandP1 : IAPMHandP2)->Popup(globalPos);
}

int TfmPlay::menuCardIndex() const {
    if (!m_game || !m_menuCard)
        return -1;
    // Hits the table again at the click point; the index counts only when the same card is still
    // there, otherwise the result is -1.
    const TTableHit hit = m_game->TableHit(m_clickPoint.x(), m_clickPoint.y(), true);
    return hit.Index >= 0 && m_game->Table().Card(hit.Index) == m_menuCard ? hit.Index : -1;
}

void TfmPlay::redrawLastCard() {
    // The last table card is drawn, which after BringToFront is the card just changed.
    const int last = m_game->TableLast();
    const auto play = m_game->TableCard(last);
    if (!play)
        return;
    drawCardOnBoard(last);
    showBoardRect(QRect(play->X, play->Y, TileSize, TileSize));
}

void TfmPlay::menuCardToZone(int index, bool toHand, bool top) {
    TMoveTarget to;
    to.Zone = toHand ? TZone::Hand : TZone::Library;
    to.Position = top ? TMoveTarget::LibraryTop : TMoveTarget::LibraryBottom;
    moveCard({TZone::Table, 0, index}, to);
}

void TfmPlay::CardCommand(TCardCommand command, const char* colour) {
    // The card may have left the table since the menu opened: then nothing happens.
    int i = menuCardIndex();
    if (i < 0)
        return;
    switch (command) {
    case TCardCommand::LibraryTop:
    case TCardCommand::LibraryBottom:
    case TCardCommand::Hand:
        menuCardToZone(i, command == TCardCommand::Hand, command == TCardCommand::LibraryTop);
        return;
    case TCardCommand::Tap:
        // Tapping goes through the table's double-click handler.
        pbPlayDblClick();
        return;
    case TCardCommand::Token: {
        const auto printed = m_game->TablePrinted(i);
        // A token is created only for a card the engine says makes one and whose program parses;
        // it is placed one pixel off the click point.
        if (!printed || !m_game->MakesToken(i))
            return;
        const auto token = ParseTokenProgram(printed->Program, *printed);
        if (!token)
            return;
        // When CreateToken returns true the whole board is redrawn; otherwise only the new last
        // card is.
        if (m_game->CreateToken(*token, i, m_clickPoint.x() + 1, m_clickPoint.y() + 1))
            FullRedraw();
        else
            redrawLastCard();
        return;
    }
    case TCardCommand::SetCounters: {
        const QString text = fmPT->Ask(QString());
        // A text that is no number, or a number too large for the counters, keeps them.
        if (const auto v = ParseDecimal(text.toStdString()))
            m_game->ChangeCounters(i, *v, "Set");
        // The card is looked up again after the modal box, since the table may have changed
        // meanwhile; if the card is gone, nothing more happens.
        i = menuCardIndex();
        if (i < 0)
            return;
        break;
    }
    case TCardCommand::AddCounter:
        m_game->ChangeCounters(i, 1, "Add");
        break;
    case TCardCommand::RemoveCounter:
        // Removing passes -1 with an empty mode, unlike the "Set" and "Add" of the other counter
        // commands.
        m_game->ChangeCounters(i, -1, "");
        break;
    case TCardCommand::Flip:
        m_game->ToggleFaceDown(i);
        break;
    case TCardCommand::ChangePT: {
        if (!m_game->CanChangePT(i))
            return;
        // The box offers what the tile shows: the card as play changed it.
        const QString text = fmPT->Ask(ToDisplay(m_game->TableCard(i)->Card.PT));
        i = menuCardIndex();
        if (i < 0)
            return;
        std::string typed;
        // A text that FromDisplay cannot convert leaves the P/T as it was.
        if (!FromDisplay(text, typed))
            return;
        m_game->SetPT(i, typed);
        break;
    }
    case TCardCommand::Colour:
        if (!colour)
            return;
        m_game->SetColour(i, colour);
        break;
    }
    // Every command reaching here brings the card to the front and redraws it as the table's last
    // card.
    m_game->BringToFront(i);
    redrawLastCard();
}

void TfmPlay::HandCommand(int player, THandCommand command) {
    QListWidget* list = handList(player);
    const std::string name = playerName(player);
    // Both commands want a selected item in a hand that is not empty.
    if (!m_game || list->count() == 0 || list->currentRow() < 0 || m_game->HandLast(name) < 0)
        return;
    if (command == THandCommand::DiscardRandom) {
        // A hand position picked by Random from the hand's size is discarded.
        const int a = Random(m_game->HandLast(name) + 1);
        m_game->HandToGraveyard(name, a);
        RefillHand(player);
        // The selection stays at the same position when the refilled list still reaches it.
        if (a < list->count())
            list->setCurrentRow(a);
        RedrawPiles(TPileKind::Graveyard);
        RefreshViewer();
    } else {
        m_game->Mulligan(name);
        RefillHand(player);
        // A mulligan changes both the hand and the library, so every pile is redrawn and any open
        // viewer follows.
        RedrawAllPiles();
        RefreshViewer();
    }
}

} // namespace zandor
