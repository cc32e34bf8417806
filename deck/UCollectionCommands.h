// The collection commands of the command-line companion: "zandor collection add, remove,
// list, import, export-text, missing". Output is UTF-8.
#pragma once

#include "core/UCardDatabase.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zandor {

struct TCollectionArguments {
    std::vector<std::string> Words;     // the words after "collection": the job and its arguments
    std::optional<std::string> Edition; // --edition CODE
    std::optional<std::string> Count;   // --count N
};

// What is wrong with the words and options, for a usage message (exit 2); empty when the
// command can run.
std::string CollectionMisuse(const TCollectionArguments& args);

// Runs the job on the collection of db's data folder:
//   add NAME [--edition CODE] [--count N], remove NAME [--edition CODE] [--count N]
//       print the printing's new line "N [CODE] - Name"; 1 when the base lacks the card;
//   list          "N [CODE] - Name" in card-list order, then "Total: N cards, value V $";
//   import FILE   adds a plain-text list, printing each changed printing's new line; the
//                 lines it cannot place are reported with their numbers and give 1;
//   export-text   the collection as a plain-text list;
//   missing FILE.dec
//                 the copies of each card of the deck not owned in any edition, then
//                 "Missing: N cards, value V $".
// A collection file that cannot be used is said and gives 1, and is never written.
int RunCollectionCommand(const TCardDatabase& db, const TCollectionArguments& args,
                         std::ostream& out, std::ostream& err);

} // namespace zandor
