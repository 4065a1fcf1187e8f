#pragma once
// The name entries of every pair of the current event, numbered across its
// sections, with their display names: what reports, exports, masterpoints and
// the table-terminal link print for a pair.

#include "players/name_resolver.h"
#include "shell/event_store.h"

#include <array>
#include <string>
#include <vector>

namespace dormica::players {

class CombinedNames {
public:
    // Combined pairs 1..pairCount().
    int pairCount() const { return static_cast<int>(m_entries.size()) - 1; }
    // player 1 or 2; an index outside the table gives the empty text.
    const std::string& entry(int player, int pair) const;
    const std::string& name(int player, int pair) const;

    void add(std::array<std::string, 2> entries, std::array<std::string, 2> names);

private:
    std::vector<std::array<std::string, 2>> m_entries{1}, m_names{1};
};

// CombineNames: the sections of the current event in Components order (for a
// multi-session event, the session-1 sections of its full list, whatever session
// is chosen). NULs are removed from the stored entries on the way.
CombinedNames combineNames(shell::EventStore& store, NameResolver& resolver);

} // namespace dormica::players
