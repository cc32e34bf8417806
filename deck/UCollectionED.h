// The deck editor's side of the player's collection: the owned counts drawn beside the base
// and deck lines, "Add to Collection" and "Remove from Collection" on the selected base
// line, the owned filter of a refilter, and "Missing Cards...". It owns the collection the
// editor shows and the look-ups by line that the lists draw from.
#pragma once

#include "core/UCardDatabase.h"
#include "deck/UCollection.h"

#include <QObject>
#include <QString>
#include <vector>

class QAction;

namespace zandor {

class TfmDeckED;
class TfmMissingCards;

class TCollectionED : public QObject {
    Q_OBJECT
public:
    // Reads "collection.dat" and hooks into the editor's lists and menus.
    TCollectionED(TfmDeckED& editor, TCardDatabase& db);

    QAction* AddToCollection1;      // Ctrl+K, in the "Database" menu and the base pop-up
    QAction* RemoveFromCollection1; // Ctrl+Shift+K
    QAction* MissingCards1;         // "Missing Cards..." in the "Deck" menu

    const TCollection& Collection() const { return m_collection; }
    // What keeps the collection from being used, for the start message; empty when nothing.
    QString Problem() const;
    // The owned count of a base-list row (this printing) and of a deck-list row (the card's
    // copies in every edition).
    int BaseOwned(int row) const;
    int DeckOwned(int row) const;
    // The base lines of a refilter that the owned filter of the settings lets through.
    std::vector<std::string> Filtered(std::vector<std::string> baseLines) const;
    TfmMissingCards* MissingWindow();

    void AddToCollection1Click();
    void RemoveFromCollection1Click();
    void MissingCards1Click();

private:
    void change(bool add);
    void rebuildBaseCounts();
    void redraw();

    TfmDeckED& m_editor;
    TCardDatabase& m_db;
    TCollection m_collection;
    std::vector<int> m_baseCounts;
    mutable std::vector<int> m_deckCounts;
    mutable bool m_deckCountsStale = true;
};

} // namespace zandor
