// The maintenance commands of the command-line companion: editions, card edits, the about
// texts, prices and rulings.
#pragma once

#include "core/UCommandRegistry.h"

namespace zandor {

std::vector<TCommand> MaintCommandList();

} // namespace zandor
