/*
 * Ties the player's collection to the deck editor. The constructor loads the collection, gives
 * both lists a delegate that asks BaseOwned or DeckOwned for a row's count, and puts the
 * collection actions into the editor and its menus. Base counts are rebuilt whole on each reset of
 * the base model. Any change to the deck model only marks the deck counts stale, and the next
 * DeckOwned call rebuilds them. Add, Remove and Missing Cards each read the file again from the
 * data folder before acting, then call redraw so both views repaint from the collection just read.
 */
#include "deck/UCollectionED.h"

#include "core/UApplication.h"
#include "core/UDataLock.h"
#include "deck/UBaseListView.h"
#include "deck/UDeckED.h"
#include "deck/UMissingCards.h"
#include "deck/UOwnedCountDelegate.h"
#include "widgets/UMessages.h"

#include <QAction>
#include <QListView>
#include <QListWidget>
#include <QMenu>

namespace zandor {

namespace {

// The menu an action of the editor stands in.
QMenu* menuOf(QAction* action) {
    // Returns the first QMenu among the objects the action was added to, or nullptr when it sits
    // in no menu; the constructor skips a null result.
    for (QObject* owner : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return menu;
    return nullptr;
}

} // namespace

TCollectionED::TCollectionED(TfmDeckED& editor, TCardDatabase& db)
    : QObject(&editor), m_editor(editor), m_db(db) {
    setObjectName(QStringLiteral("CollectionED"));
    // Loaded before the delegates and the first rebuildBaseCounts, both of which read
    // m_collection.
    m_collection.Load(m_db.DataDir);

    // Each delegate calls back into this object by row, so the counts it draws always come from
    // the caches kept here and not from the model.
    editor.lbBase->setItemDelegate(
        new TOwnedCountDelegate([this](int row) { return BaseOwned(row); }, editor.lbBase));
    editor.lbDeck->setItemDelegate(
        new TOwnedCountDelegate([this](int row) { return DeckOwned(row); }, editor.lbDeck));
    // The base list's counts are made once per fill of the list; the deck's, which is
    // short, when it is drawn after a change.
    connect(&editor.BaseModel(), &QAbstractItemModel::modelReset, this,
            &TCollectionED::rebuildBaseCounts);
    QAbstractItemModel* deck = editor.lbDeck->model();
    // Only a flag is set, so a burst of deck edits costs one recount, made when a deck row is next
    // drawn.
    const auto stale = [this] { m_deckCountsStale = true; };
    connect(deck, &QAbstractItemModel::modelReset, this, stale);
    connect(deck, &QAbstractItemModel::rowsInserted, this, stale);
    connect(deck, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(deck, &QAbstractItemModel::rowsMoved, this, stale);
    connect(deck, &QAbstractItemModel::dataChanged, this, stale);
    // The base list may already be filled before the modelReset connection exists, so the counts
    // are built once here instead of waiting for the next reset.
    rebuildBaseCounts();

    const auto action = [this](const QString& text, const char* name, const QKeySequence& keys) {
        auto* entry = new QAction(text, &m_editor);
        entry->setObjectName(QString::fromLatin1(name));
        entry->setShortcut(keys);
        // The actions belong to the editor window itself, so with WindowShortcut Ctrl+K and
        // Ctrl+Shift+K work anywhere in the window, not only while a menu is open.
        entry->setShortcutContext(Qt::WindowShortcut);
        m_editor.addAction(entry);
        return entry;
    };
    AddToCollection1 = action(QStringLiteral("Add to &Collection"), "AddToCollection1",
                              QKeySequence(Qt::CTRL | Qt::Key_K));
    RemoveFromCollection1 =
        action(QStringLiteral("Remove from Co&llection"), "RemoveFromCollection1",
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    MissingCards1 = action(QStringLiteral("&Missing Cards..."), "MissingCards1", {});
    connect(AddToCollection1, &QAction::triggered, this, &TCollectionED::AddToCollection1Click);
    connect(RemoveFromCollection1, &QAction::triggered, this,
            &TCollectionED::RemoveFromCollection1Click);
    connect(MissingCards1, &QAction::triggered, this, &TCollectionED::MissingCards1Click);
    // The same two actions go into the menu holding LookBase1 and into the base pop-up, each after
    // a separator; a menu that cannot be found is skipped.
    for (QMenu* menu : {menuOf(editor.LookBase1), editor.pmBase}) {
        if (!menu)
            continue;
        menu->addSeparator();
        menu->addAction(AddToCollection1);
        menu->addAction(RemoveFromCollection1);
    }
    // Missing Cards goes just before Statistics1 in the menu that holds it; if Statistics1 is in
    // no menu, it is added nowhere.
    if (QMenu* deckMenu = menuOf(editor.Statistics1))
        deckMenu->insertAction(editor.Statistics1, MissingCards1);
}

QString TCollectionED::Problem() const {
    return m_collection.Broken()
               ? QStringLiteral("The collection cannot be used and is left as it is: %1.")
                     .arg(ToDisplay(m_collection.Problem()))
               : QString();
}

int TCollectionED::BaseOwned(int row) const {
    // A row outside the cache, such as -1 or a row added without a reset, draws as 0 owned.
    return row >= 0 && static_cast<std::size_t>(row) < m_baseCounts.size()
               ? m_baseCounts[static_cast<std::size_t>(row)]
               : 0;
}

int TCollectionED::DeckOwned(int row) const {
    // DeckOwned is const but refills the mutable cache; the cache has one entry per deck line, and
    // comment lines keep 0.
    if (m_deckCountsStale) {
        const std::vector<std::string>& lines = m_editor.DeckList().Lines();
        m_deckCounts.assign(lines.size(), 0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (DeckLineKind(lines[i]) == TDeckLineKind::Comment)
                continue;
            const TBaseLineParts parts = SplitBaseLine(DeckLineCardPart(lines[i]));
            // Looked up by card name alone, so copies of any edition count toward the row.
            m_deckCounts[i] = static_cast<int>(m_collection.OwnedByName(parts.Name));
        }
        m_deckCountsStale = false;
    }
    return row >= 0 && static_cast<std::size_t>(row) < m_deckCounts.size()
               ? m_deckCounts[static_cast<std::size_t>(row)]
               : 0;
}

std::vector<std::string> TCollectionED::Filtered(std::vector<std::string> baseLines) const {
    return FilterOwned(std::move(baseLines), m_collection, LoadOwnedFilter(m_db.Settings));
}

void TCollectionED::rebuildBaseCounts() {
    // One count per base line, indexed by row the way BaseOwned reads it.
    m_baseCounts = m_collection.OwnedCounts(m_editor.BaseList().Lines());
}

void TCollectionED::redraw() {
    // Base counts are rebuilt now and deck counts are marked stale. The viewport updates then
    // repaint both lists through the delegates with the new numbers.
    rebuildBaseCounts();
    m_deckCountsStale = true;
    m_editor.lbBase->viewport()->update();
    m_editor.lbDeck->viewport()->update();
}

void TCollectionED::AddToCollection1Click() {
    change(true);
}

void TCollectionED::RemoveFromCollection1Click() {
    change(false);
}

void TCollectionED::change(bool add) {
    const int row = m_editor.SelectedBase();
    // With no base line selected there is nothing to add or remove.
    if (row < 0)
        return;
    // The file as it is now, read and saved under the data folder's lock, so that a change
    // made meanwhile by "zandor collection" stays.
    const TDataLock lock(m_db.DataDir);
    // Without the lock, neither the file nor m_collection is touched.
    if (!lock.Held()) {
        ShowError(&m_editor, QString::fromStdString(lock.Error()));
        return;
    }
    TCollection current;
    current.Load(m_db.DataDir);
    // A broken file is shown in the counts and by Problem(), but it is never written back.
    if (current.Broken()) {
        m_collection = std::move(current);
        redraw();
        ShowError(&m_editor, Problem());
        return;
    }
    const std::string part = OwnedCardPart(m_editor.BaseList()[static_cast<std::size_t>(row)]);
    // One copy is added or removed per click.
    const TOwnedChange changed = add ? current.Add(part, 1) : current.Remove(part, 1);
    if (!changed.Ok) {
        ShowError(&m_editor, ToDisplay(changed.Error));
        return;
    }
    // A change that is Ok but changes nothing skips the save, yet the reloaded file is still
    // adopted below, so edits made meanwhile on the command line show.
    if (changed.Changed) {
        const TWriteResult saved = SaveCollection(m_db, current);
        if (!saved.Ok) {
            ShowError(&m_editor, QString::fromStdString(saved.Error));
            return;
        }
    }
    // m_collection is replaced only after a successful save; on any failure above, the editor
    // keeps showing what it had.
    m_collection = std::move(current);
    redraw();
}

TfmMissingCards* TCollectionED::MissingWindow() {
    // A window made earlier is found among the editor's children by object name. Otherwise a new
    // one is created, parented to the editor, and wired to the proxy signal.
    auto* window = m_editor.findChild<TfmMissingCards*>(QStringLiteral("fmMissingCards"));
    if (!window) {
        window = new TfmMissingCards(&m_editor);
        // The cards go to the proxy list through the editor's own "Add to proxy print...".
        window->SendToProxy = [this](const std::string& line) {
            emit m_editor.ProxyLineRequested(line);
        };
    }
    return window;
}

void TCollectionED::MissingCards1Click() {
    // The file as it is now: "zandor collection" may have changed it meanwhile.
    m_collection.Load(m_db.DataDir);
    // The redraw comes before the broken check, so the lists also show the counts of a file that
    // cannot be used.
    redraw();
    if (m_collection.Broken()) {
        ShowError(&m_editor, Problem());
        return;
    }
    const TMissingCards missing = MissingCards(m_editor.DeckList().Lines(), m_collection, m_db);
    if (!missing.Ok) {
        ShowError(&m_editor, ToDisplay(missing.Error));
        return;
    }
    std::vector<std::string> proxyLines;
    // A hand-typed count of millions must not make millions of proxies.
    for (const TMissingCard& card : missing.Cards)
        proxyLines.insert(proxyLines.end(),
                          static_cast<std::size_t>(std::min(card.Count, MaxOwnedCount)),
                          PrintingBaseLine(m_db, card.CardPart));
    // The window receives the missing list and the prepared proxy lines together, then is shown
    // with exec.
    TfmMissingCards* window = MissingWindow();
    window->SetMissing(missing, std::move(proxyLines));
    window->exec();
}

} // namespace zandor
