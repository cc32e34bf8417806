// The card database's commands of the command-line companion: looking a card up.
#pragma once

#include "core/UCommandRegistry.h"

namespace zandor {

std::vector<TCommand> CoreCommandList();

} // namespace zandor
