// The play test's commands of the command-line companion: a sample opening hand.
#pragma once

#include "core/UCommandRegistry.h"

namespace zandor {

std::vector<TCommand> PlayCommandList();

} // namespace zandor
