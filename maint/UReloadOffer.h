// The question the maintenance windows ask when a data file was changed by another program
// since the base was read: read it again and make the change on it, or leave both alone.
#pragma once

#include "core/UCardDatabase.h"

#include <QWidget>

#include <string>

namespace zandor {

inline constexpr char ReloadQuestion[] =
    "\n\nПрочитать базу заново и внести изменение в неё? При отказе ничего не будет сохранено.";

// Shows the refusal with the question; on Yes reads the changed files again and returns
// true, so that the caller makes its change once more on the fresh base.
bool OfferReload(QWidget* parent, TCardDatabase& db, const std::string& error);

} // namespace zandor
