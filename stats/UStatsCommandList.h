// The deck analyst's commands of the command-line companion: a deck's figures and its draw
// odds.
#pragma once

#include "core/UCommandRegistry.h"

namespace zandor {

std::vector<TCommand> StatsCommandList();

} // namespace zandor
