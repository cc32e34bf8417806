// The visual view of the deck editor's deck list: the faces of its cards in a grid, each with
// its count, standing in the list's place. It follows the list's lines and selection, and
// what it selects or is typed on it goes back to the list. Also the editor's "Export Deck
// Image..." command.
#pragma once

#include "core/UCardDatabase.h"

#include <QListWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace zandor {

class TFaceCache;

class TDeckVisualView : public QListWidget {
    Q_OBJECT
public:
    // Takes the deck list's place (same parent and geometry), hidden until shown.
    TDeckVisualView(const TCardDatabase& db, QListWidget* deckList);
    ~TDeckVisualView() override;

    // Shows the grid in the list's place, or the list again.
    void ShowInsteadOfList(bool grid);
    // Builds the grid again from the list's lines now (it does so by itself shortly after
    // the list changes).
    void Rebuild();
    // The deck line of a grid item.
    static int LineOf(const QListWidgetItem* item);

signals:
    // The user selected the card of this deck line in the grid.
    void LineChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followList(int row);

    const TCardDatabase& m_db;
    QListWidget* m_deckList;
    std::unique_ptr<TFaceCache> m_faces;
    QTimer* m_rebuild;
    bool m_following = false;
};

// Where "Export Deck Image..." writes: a save dialog for PNG files; tests replace it, since
// native dialogs cannot be clicked. An empty text means the user cancelled.
extern std::function<QString(QWidget* parent, const QString& proposed)> DeckImageSaveDialog;

// "Export Deck Image...": asks where, draws the main deck's cards as one picture and writes
// it; problems are told in a message box. Returns whether a picture was written.
bool ExportDeckImage(QWidget* parent, const TCardDatabase& db,
                     const std::vector<std::string>& deckLines, const QString& proposed);

} // namespace zandor
