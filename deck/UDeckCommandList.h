// The deck editor's commands of the command-line companion: the filtered base list, the
// card search and the deck file conversions.
#pragma once

#include "core/UCommandRegistry.h"

namespace zandor {

std::vector<TCommand> DeckCommandList();

} // namespace zandor
