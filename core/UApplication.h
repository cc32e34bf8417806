// The application shell: works on the card database for the run, owns every window (made
// once in a fixed order), routes the user between the launcher, the deck editor and the play
// table, and answers F1 and hints for all windows. Windows reach it through Shell().
#pragma once

#include "core/UCardDatabase.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace zandor {

class TfmMain;
class TListImageZandorCard;
class TfmDeckED;
class TfmFilters;
class TfmResult;
class TfmFindCard;
class TfmLoadDeck;
class TfmOptions;
class TfmPrintProxy;
class TfmPlay;
class TfmRFComent;
class TfmStat;

class TZandorShell : public QObject {
    Q_OBJECT
public:
    explicit TZandorShell(TCardDatabase& db);
    ~TZandorShell() override;

    TCardDatabase& Db;
    // The help file that F1 and the help commands open; cleared before the windows exist.
    QString HelpFile;
    // The eight card frames, made by the launcher when it is created and freed with it.
    std::unique_ptr<TListImageZandorCard> FrameImages;
    // What went wrong at start that the user should hear of once (a missing frame file).
    QString StartProblems() const;
    // Tells the user of the start problems in one error box, when there are any.
    void SayStartProblems();

    // The windows, in creation order; null before CreateWindows and after DestroyWindows.
    QPointer<TfmMain> fmMain;
    QPointer<TfmDeckED> fmDeckED;
    QPointer<TfmFilters> fmFilters;
    QPointer<TfmResult> fmResult;
    QPointer<TfmFindCard> fmFindCard;
    QPointer<TfmLoadDeck> fmLoadDeck;
    QPointer<TfmOptions> fmOptions;
    QPointer<TfmPrintProxy> fmPrintProxy;
    QPointer<TfmPlay> fmPlay;
    QPointer<TfmStat> fmStat;
    QPointer<TfmRFComent> fmRFComent;

    // Creates every window in its order; with showLauncher the launcher is shown and painted
    // as soon as it exists, so that the user sees it while the others are being made.
    void CreateWindows(bool showLauncher = false);
    // Destroys the windows the shell made, the last made first.
    void DestroyWindows();

    // Navigation between the three main windows.
    void LauncherDeckEditor();
    void LauncherTestPlay();
    void LauncherOptions();
    // The proxy list modally, then the print job when it closed with "Print".
    void PrintProxies();
    void DeckEditorClosed();
    // Shows the play table for a test from the deck editor; false when there is none to
    // show, and the editor must then stay on screen.
    bool DeckEditorTestPlay();
    void PlayTableClosed();

    // Opens the contents of the help file (the program's own when none is set); F1 in any
    // window comes here.
    void OpenHelp(QWidget* from);

    QString ProgramDir() const;

    // How long a hint stays up while the pointer rests: in effect for ever.
    static constexpr int HintHidePause = 10000000;

signals:
    // The launcher was closed: the program ends.
    void ProgramEnding();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Wires the windows to each other once they all exist.
    void connectWindows();
    // Makes a window the shell owns; DestroyWindows deletes them in the opposite order.
    template <class TWindow, class... TArguments> TWindow* own(TArguments&&... arguments) {
        auto* window = new TWindow(std::forward<TArguments>(arguments)...);
        m_windows.emplace_back(window);
        return window;
    }
    std::vector<QPointer<QWidget>> m_windows;
};

TZandorShell& Shell();
bool HasShell();

// Data text for widgets and back (the data files are Windows-1252).
QString ToDisplay(const std::string& bytes);
// The text in the data files' code page; false when it holds characters the code page lacks.
bool FromDisplay(const QString& text, std::string& bytes);

} // namespace zandor
