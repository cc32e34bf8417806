// The picture commands of the command-line companion: card faces, table tiles, proxies.
#pragma once

#include "core/UCommandRegistry.h"

namespace zandor {

std::vector<TCommand> RenderCommandList();

} // namespace zandor
