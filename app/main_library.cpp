// The desktop program: loads the card database, creates every window once and runs until
// the launcher closes.
#include "core/UApplication.h"
#include "core/UInstallPaths.h"
#include "core/UMain.h"
#include "core/UTextFile.h"
#include "deck/UDeckED.h"
#include "render/UFonts.h"
#include "widgets/UMessages.h"

#include <QApplication>
#include <QCommandLineParser>

// Qt's parser answers --help and --version itself and exits inside process() before any data is
// loaded; the only other inputs are --data and an optional deck path.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zandor Library"));
    QApplication::setApplicationVersion(QStringLiteral(ZANDOR_VERSION));
    // The launcher ends the program; hiding it while another window shows must not.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Card library, deck editor and play test"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("The data folder (default: data beside the program, or "
                       "~/.local/share/zandor-library/data for an installed program)."),
        QStringLiteral("DIR"));
    parser.addOption(dataOption);
    parser.addPositionalArgument(QStringLiteral("deck"),
                                 QStringLiteral("A deck file (.dec) to open in the deck editor."),
                                 QStringLiteral("[DECK.dec]"));
    parser.process(app);

    const std::string programDir = zandor::ProgramFolder();
    std::string fillProblem;
    // With --data the folder is used as given and not prepared; otherwise PrepareDataDir gives the
    // folder and leaves any problem in fillProblem, shown once the windows exist.
    const std::string dataDir =
        parser.isSet(dataOption)
            ? parser.value(dataOption).toStdString()
            : zandor::PrepareDataDir(programDir, zandor::CurrentUserEnvironment(), &fillProblem);

    zandor::RegisterCardFonts();

    zandor::TCardDatabase db;
    zandor::LoadCardDatabase(db, programDir, dataDir);
    // DeckDir starts as the same folder as UserDir.
    db.UserDir = zandor::UserFilesDir(programDir, dataDir, zandor::CurrentUserEnvironment());
    db.DeckDir = db.UserDir;
    int code = 0;
    {
        zandor::TZandorShell shell(db);
        QObject::connect(&shell, &zandor::TZandorShell::ProgramEnding, &app, &QApplication::quit);
        shell.CreateWindows(true);
        shell.SayStartProblems();
        // Shown only after CreateWindows, as it is shown over fmMain.
        if (!fillProblem.empty())
            zandor::ShowError(shell.fmMain, QString::fromStdString(fillProblem));
        // Only the first positional argument is opened; any others are ignored.
        if (!parser.positionalArguments().isEmpty())
            zandor::OpenDeckOnStart(shell, parser.positionalArguments().constFirst());
        // Runs until ProgramEnding calls quit, not when the last window closes.
        code = QApplication::exec();
        shell.DestroyWindows();
    }
    zandor::FreeCardDatabase(db);
    return code;
}
