/*
 * Builds a table of every pair's two name entries, raw and as displayed, numbered from 1 across
 * all sections of the current event. combineNames chooses the section records, strips NUL bytes
 * from each pair's entries and writes the cleaned text back into the store. It then appends one
 * row per pair through CombinedNames::add. Row 0 of both vectors is a placeholder, so pair numbers
 * index the table directly.
 */
#include "players/combined_names.h"

#include "shell/text_format.h"

#include <algorithm>

namespace dormica::players {

namespace {
// Out-of-range lookups return a reference to this, which outlives every caller.
const std::string kEmpty;
}

const std::string& CombinedNames::entry(int player, int pair) const
{
    if (player < 1 || player > 2 || pair < 1 || pair > pairCount())
        return kEmpty;
    // `pair` indexes directly because of the placeholder row; players 1 and 2 map to 0 and 1.
    return m_entries[static_cast<std::size_t>(pair)][static_cast<std::size_t>(player - 1)];
}

const std::string& CombinedNames::name(int player, int pair) const
{
    if (player < 1 || player > 2 || pair < 1 || pair > pairCount())
        return kEmpty;
    return m_names[static_cast<std::size_t>(pair)][static_cast<std::size_t>(player - 1)];
}

void CombinedNames::add(std::array<std::string, 2> entries, std::array<std::string, 2> names)
{
    m_entries.push_back(std::move(entries));
    m_names.push_back(std::move(names));
}

CombinedNames combineNames(shell::EventStore& store, NameResolver& resolver)
{
    CombinedNames out;
    const int current = store.current();
    // With no valid current event the table stays empty, and pairCount() is 0.
    if (current < 1 || current > shell::kMaxEvents)
        return out;
    const auto& rec = store.record(current);
    std::vector<int> slots;
    bool firstSessionOnly = false;
    if (rec.isMultiSession()) {
        firstSessionOnly = true;
        slots = store.sessionComponents();
        // With no session list the record's own components are used, still filtered to session 1.
        if (slots.empty())
            rec.forEachComponent([&](int c) { slots.push_back(c); });
    } else {
        rec.forEachComponent([&](int c) { slots.push_back(c); });
    }
    for (int slot : slots) {
        if (slot < 1 || slot > shell::kMaxEvents)
            continue;
        auto& part = store.record(slot);
        if (firstSessionOnly && part.sessionNo != 1)
            continue;
        // Clamping treats a negative pair count as 0 and keeps the loop within the pair table.
        const int pairs = std::clamp<int>(part.numPairs, 0, shell::kMaxPairs);
        for (int j = 1; j <= pairs; ++j) {
            std::array<std::string, 2> entries, names;
            for (int k = 1; k <= 2; ++k) {
                auto& field = part.pairNames.at(j, k);
                std::string raw = field.raw();
                std::erase(raw, '\0');
                // The NUL-free text goes back into the store's copy, as the header promises.
                field.set(raw);
                entries[static_cast<std::size_t>(k - 1)] = shell::trimSpaces(raw);
                // The untrimmed text is passed, and decodeNumber trims it.
                names[static_cast<std::size_t>(k - 1)] = resolver.decodeNumber(raw);
            }
            // Sections of 10 and 8 pairs give pairs 1..18; the second section's pair 1 becomes
            // combined pair 11.
            out.add(std::move(entries), std::move(names));
        }
    }
    return out;
}

} // namespace dormica::players
