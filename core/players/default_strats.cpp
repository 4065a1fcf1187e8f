/*
 * Sets each pair's strat level, and optionally its category flags, in the store's session-1
 * components. letterOf yields a player's strat letter, or nothing when the entry is blank or the
 * player has PID 0. shell::combinedStratLevel merges the two players' results, and
 * shell::categoryForStrat maps the level to flags.
 */
#include "players/default_strats.h"

#include "shell/pair_map.h"
#include "shell/pair_properties.h"

#include <algorithm>
#include <optional>

namespace dormica::players {

void setDefaultStrats(shell::EventStore& store, NameResolver& resolver, bool copyFlags)
{
    auto letterOf = [&resolver](const shell::Text<31>& entry) -> std::optional<char> {
        if (entry.isBlank())
            return std::nullopt;
        const PlayerRecord player = resolver.getNameDetails(entry.trimmed());
        if (player.pid == 0)
            return std::nullopt;
        return player.strat;
    };
    for (int c : shell::sessionComponentsOf(store, 1)) {
        auto& r = store.record(c);
        for (int p = 1; p <= std::clamp<int>(r.numPairs, 0, shell::kMaxPairs); ++p) {
            const std::string level =
                shell::combinedStratLevel(letterOf(r.pairNames.at(p, 1)), letterOf(r.pairNames.at(p, 2)));
            r.stratLevel[p].set(level);
            if (copyFlags)
                r.category[p].set(shell::categoryForStrat(level));
        }
    }
}

} // namespace dormica::players
