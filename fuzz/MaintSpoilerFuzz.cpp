// Any bytes as a text spoiler: every card read has a name and the edition asked for, its
// card line parses back to the same record, and the programs merged into a program list
// keep it sorted with one entry per name, each the last program given for that name.
#include "core/UCardDatabase.h"
#include "maint/UEditionLogic.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    zandor::SplitLines(text, lines);
    const zandor::TSpoiler spoiler = zandor::ParseSpoiler(lines, zandor::TSpoilerKeys{}, "FZQ");
    for (const zandor::TZandorCard& card : spoiler.Cards) {
        if (card.Name.empty() || card.Edition != "FZQ")
            std::abort();
        if (zandor::ParseCardLine(zandor::FormatCardLine(card)) != card)
            std::abort();
    }
    // The programs a card should have after the merges: the last one given for its name.
    std::vector<std::pair<std::string, std::string>> expected{{"Ash Imp", "A"},
                                                              {"Fen Crawler", "B"}};
    std::vector<std::string> programs{"Ash Imp=A", "Fen Crawler=B"};
    for (const auto& entry : spoiler.Programs) {
        const std::string& name = entry.first;
        const std::string& program = entry.second;
        if (name.empty())
            std::abort();
        zandor::MergeProgram(programs, name, program);
        if (name.find('=') != std::string::npos)
            continue;
        const auto same = std::find_if(expected.begin(), expected.end(), [&](const auto& known) {
            return zandor::SameCardName(known.first, name);
        });
        if (same != expected.end())
            same->second = program;
        else
            expected.emplace_back(name, program);
    }
    if (!std::is_sorted(programs.begin(), programs.end(),
                        [](const std::string& a, const std::string& b) {
                            return zandor::ProgramLineLess(a, b);
                        }))
        std::abort();
    std::size_t entries = 0;
    for (const auto& [name, program] : expected) {
        if (zandor::CardProgram(programs, name) != program)
            std::abort();
        entries += program.empty() ? 0 : 1;
    }
    if (programs.size() != entries)
        std::abort();
    return 0;
}
