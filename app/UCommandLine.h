// The command line of the companion program "zandor": every subsystem's commands gathered in
// one registry, the arguments checked against a command's declaration, the base loaded for
// the commands that need it, and the command run. Kept apart from main so that tests run it
// in-process.
#pragma once

#include "core/UCommandRegistry.h"

#include <ostream>
#include <string>
#include <vector>

namespace zandor {

// Every command of "zandor", sorted by their words.
const std::vector<TCommand>& CommandRegistry();

// Runs "zandor ARGS..." (without the program name) and returns the exit code.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The data folder when --data gives none: "data" beside the program, or the user's data
// folder for an installed program.
std::string DefaultDataDir();

} // namespace zandor
