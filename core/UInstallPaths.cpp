/*
 * Works out where an installed or a build-folder copy of the program finds its help file, its data
 * folder and the folder its file dialogs open in. An installed copy is recognised by a share
 * folder found next to the program's folder. When the chosen data folder is the user's own XDG
 * folder and does not exist yet, PrepareDataDir fills it from the installed sample data. The
 * sample is first copied to a temporary folder and then renamed into place.
 */
#include "core/UInstallPaths.h"

#include "core/UCardDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace zandor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view picDirMark = "@PICDIR@";

std::string joined(const std::string& folder, std::string_view name) {
    return IncludeTrailingSeparator(folder) + std::string(name);
}

// Execute permission is also needed, because without it no file can be created inside the folder.
bool writableFolder(const std::string& path) {
    return DirectoryExists(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

// The search goes on after the inserted text, so a replacement that itself contains the mark is
// not replaced again and the loop ends.
std::string replaceAll(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string InstalledShareDir(const std::string& programDir) {
    std::error_code error;
    // weakly_canonical resolves the ".." even where later parts do not exist; any error counts as
    // no installed share.
    const fs::path share = fs::weakly_canonical(
        fs::path(programDir) / ".." / "share" / std::string(ProgramShareName), error);
    if (error || !DirectoryExists(share.string()))
        return {};
    return share.string();
}

std::string HelpFilePath(const std::string& programDir) {
    const std::string beside = joined(programDir, "help/mRuleE.hlp");
    if (FileExists(beside))
        return beside;
    const std::string share = InstalledShareDir(programDir);
    if (!share.empty() && FileExists(joined(share, "help/mRuleE.hlp")))
        return joined(share, "help/mRuleE.hlp");
    return beside;
}

TUserEnvironment CurrentUserEnvironment() {
    TUserEnvironment environment;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"))
        environment.XdgDataHome = xdg;
    if (const char* home = std::getenv("HOME"))
        environment.Home = home;
    return environment;
}

std::string UserDataDir(const TUserEnvironment& environment) {
    // A relative XDG_DATA_HOME is invalid and is ignored.
    const std::string base =
        !environment.XdgDataHome.empty() && environment.XdgDataHome.front() == '/'
            ? environment.XdgDataHome
            : joined(environment.Home, ".local/share");
    return joined(joined(base, ProgramShareName), "data");
}

std::string ChosenDataDir(const std::string& programDir, const TUserEnvironment& environment) {
    const std::string beside = joined(programDir, "data");
    if (writableFolder(beside))
        return beside;
    if (!InstalledShareDir(programDir).empty())
        return UserDataDir(environment);
    return beside;
}

std::string UserFilesDir(const std::string& programDir, const std::string& dataDir,
                         const TUserEnvironment& environment) {
    const std::string userData = UserDataDir(environment);
    // Both paths get a trailing separator before they are compared, so "…/data" and "…/data/"
    // count as the same folder.
    if (InstalledShareDir(programDir).empty() ||
        IncludeTrailingSeparator(dataDir) != IncludeTrailingSeparator(userData))
        return programDir;
    const std::string decks = joined(userData, "decks");
    if (DirectoryExists(decks))
        return decks;
    // The parent of the user's data folder is the zandor-library folder that holds it.
    return fs::path(userData).parent_path().string();
}

TWriteResult FillUserDataDir(const std::string& sampleDir, const std::string& dataDir) {
    std::error_code error;
    // An existing data folder, or an error while checking for one, leaves everything untouched.
    if (fs::exists(dataDir, error) || !DirectoryExists(sampleDir))
        return {};
    const fs::path target(dataDir);
    const fs::path parent = target.parent_path();
    fs::create_directories(parent, error);
    if (error)
        return {false, "Cannot make the data folder " + parent.string() + ": " + error.message()};
    // The process id in the name keeps two starts from copying into the same temporary folder; a
    // leftover one from an earlier start with the same id is removed first.
    const fs::path temporary =
        parent / (target.filename().string() + ".new-" + std::to_string(::getpid()));
    fs::remove_all(temporary, error);
    fs::copy(sampleDir, temporary, fs::copy_options::recursive, error);
    if (!error) {
        // The sample's settings point the picture folder at a mark, made the real folder here.
        const std::string settings = (temporary / std::string(SettingsFile)).string();
        std::string text;
        if (ReadWholeFile(settings, text) && text.find(picDirMark) != std::string::npos) {
            const TWriteResult written = CurrentFileWriter().WriteFile(
                settings, replaceAll(text, picDirMark, joined(dataDir, "pics")));
            if (!written.Ok) {
                fs::remove_all(temporary, error);
                return written;
            }
        }
        fs::rename(temporary, target, error);
    }
    if (error) {
        // The message is saved first because the cleanup calls below reuse error.
        const std::string message = error.message();
        fs::remove_all(temporary, error);
        if (fs::exists(target, error))
            return {}; // another start filled it meanwhile
        return {false,
                "Cannot fill the data folder " + dataDir + " from " + sampleDir + ": " + message};
    }
    return {};
}

std::string PrepareDataDir(const std::string& programDir, const TUserEnvironment& environment,
                           std::string* problem) {
    const std::string dataDir = ChosenDataDir(programDir, environment);
    const std::string share = InstalledShareDir(programDir);
    if (!share.empty() && dataDir == UserDataDir(environment)) {
        // The fill runs only for the user's folder of an installed program; a data folder beside
        // the program is never filled.
        const TWriteResult filled = FillUserDataDir(joined(share, "data"), dataDir);
        if (!filled.Ok && problem)
            *problem = filled.Error;
    }
    return dataDir;
}

} // namespace zandor
