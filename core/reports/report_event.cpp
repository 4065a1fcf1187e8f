/*
 * Builds the read-only ReportEvent from the event store and supplies the name lookups the reports
 * use. open copies the current record and, for a multi-session event, rewrites its component list
 * from the store's session components. It then opens a scoring EventView over that copy and, given
 * a resolver, fills per-slot maps of names, membership numbers and database facts. sections()
 * hands out ReportSection values whose name pointers point into those maps, so a section must not
 * outlive the ReportEvent that produced it. The free functions read through those pointers and
 * fall back to the typed entries when names were never resolved.
 */
#include "reports/report_event.h"

#include "players/name_resolver.h"
#include "players/player_names.h"
#include "shell/text_format.h"
#include "shell/event_details.h"

#include <algorithm>
#include <sstream>

namespace dormica::reports {

namespace {

// The names of one section as CombineNames gives them (the stored entries
// without NULs, through DecodeNumber), and the national membership numbers of
// the players the player database knows, in capitals ("" for anyone else).
void resolveSection(const shell::EventRecord& section, players::NameResolver& resolver, SectionNames& names,
                    SectionNames& numbers, SectionPlayers& facts)
{
    // Vectors are sized pairs + 1 so pair p indexes directly and entry 0 stays empty: 14 pairs
    // give 15 entries.
    const int pairs = std::clamp<int>(section.numPairs, 0, shell::kMaxPairs);
    names.assign(static_cast<std::size_t>(pairs) + 1, {});
    numbers.assign(static_cast<std::size_t>(pairs) + 1, {});
    facts.assign(static_cast<std::size_t>(pairs) + 1, {});
    for (int p = 1; p <= pairs; ++p)
        for (int k = 1; k <= 2; ++k) {
            std::string raw = section.pairNames.at(p, k).raw();
            // NULs are stripped before decoding and before the database lookup, so both see the
            // same text.
            std::erase(raw, '\0');
            const auto at = static_cast<std::size_t>(p);
            const auto seat = static_cast<std::size_t>(k - 1);
            names[at][seat] = resolver.decodeNumber(raw);
            // A blank entry keeps its decoded name but is never looked up, leaving its number ""
            // and its facts at pid 0.
            if (shell::trimSpaces(raw).empty())
                continue;
            // Only a nonzero pid counts as found; otherwise number and facts stay at their
            // defaults.
            if (const auto player = resolver.getNameDetails(raw); player.pid != 0) {
                numbers[at][seat] = players::upper1252(shell::trimSpaces(player.nboNo));
                auto& f = facts[at][seat];
                f.pid = player.pid;
                f.handicap = player.handicap;
                // Each part is trimmed and then the joined text again, so a missing first name
                // yields just the surname with no leading space.
                f.databaseName = shell::trimSpaces(shell::trimSpaces(player.firstName) + " " +
                                                   shell::trimSpaces(player.surname));
            }
        }
}

// The entry as typed for the pair (trimmed).
std::string typedName(const shell::EventRecord& section, int pair, int player)
{
    // Out-of-range pair or player gives "" rather than reading outside the names table.
    if (pair < 1 || pair > shell::kMaxPairs || player < 1 || player > 2)
        return {};
    return section.pairNames.at(pair, player).trimmed();
}

} // namespace

Result<ReportEvent> ReportEvent::open(const shell::EventStore& store, players::NameResolver* resolver)
{
    // A current slot below 1 means no event is open.
    if (store.current() < 1)
        return makeError("No event is open");
    ReportEvent ev;
    ev.m_slot = store.current();
    ev.m_event = std::make_unique<shell::EventRecord>(store.record(store.current()));
    // Components are copied into slots 1..i, capped at kMaxComponents. Later slots are zeroed and
    // numComponents is set to the count copied, so no entry of the stored list survives past the
    // new end.
    if (ev.m_event->isMultiSession() && !store.sessionComponents().empty()) {
        int i = 0;
        for (int c : store.sessionComponents())
            if (i < shell::kMaxComponents)
                ev.m_event->components[++i] = static_cast<std::int16_t>(c);
        for (int k = i + 1; k <= shell::kMaxComponents; ++k)
            ev.m_event->components[k] = 0;
        ev.m_event->numComponents = static_cast<std::uint8_t>(i);
    }
    // Slots outside 1..kMaxEvents resolve to null instead of indexing the store.
    auto view = scoring::EventView::open(*ev.m_event, [&store](int slot) -> const shell::EventRecord* {
        if (slot < 1 || slot > shell::kMaxEvents)
            return nullptr;
        return &store.record(slot);
    });
    if (!view)
        return view.error();
    ev.m_view = *view;
    // Without a resolver the maps stay empty, so every section gets null pointers and prints the
    // typed entries.
    if (resolver)
        for (const auto& c : ev.m_view.components())
            resolveSection(*c.record, *resolver, ev.m_names[c.slot], ev.m_numbers[c.slot], ev.m_players[c.slot]);
    ev.m_map = shell::buildPairMap(store);
    ev.m_title = shell::reportTitleOf(*ev.m_event);
    return ev;
}

ReportEvent ReportEvent::single(const shell::EventRecord& record, int slot, std::string title)
{
    ReportEvent ev;
    ev.m_slot = slot;
    ev.m_event = std::make_unique<shell::EventRecord>(record);
    ev.m_view = scoring::EventView::single(*ev.m_event, slot);
    ev.m_title = std::move(title);
    return ev;
}

ReportEvent ReportEvent::component(const ReportSection& section) const
{
    // The new event gets its own copies of just this slot's resolved tables, so its sections point
    // into maps it owns.
    ReportEvent ev = single(*section.rec, section.slot, m_title);
    if (const auto it = m_names.find(section.slot); it != m_names.end())
        ev.m_names.emplace(section.slot, it->second);
    if (const auto it = m_numbers.find(section.slot); it != m_numbers.end())
        ev.m_numbers.emplace(section.slot, it->second);
    if (const auto it = m_players.find(section.slot); it != m_players.end())
        ev.m_players.emplace(section.slot, it->second);
    return ev;
}

std::vector<int> ReportEvent::sessions() const
{
    // An ordinary event has one session, its SessionNo, with 0 read as 1.
    if (!multiSession())
        return {std::max<int>(m_event->sessionNo, 1)};
    std::vector<int> out;
    for (int s : m_view.sessions())
        if (s >= 1)
            out.push_back(s);
    return out;
}

std::vector<ReportSection> ReportEvent::sections(int session) const
{
    std::vector<ReportSection> out;
    int offset = 0;
    for (const auto& c : m_view.components()) {
        // The session argument filters only in a multi-session event; otherwise every component is
        // returned.
        if (multiSession() && c.session != session)
            continue;
        ReportSection s;
        s.rec = c.record;
        s.slot = c.slot;
        s.session = multiSession() ? c.session : std::max<int>(c.record->sessionNo, 1);
        s.index = static_cast<int>(out.size()) + 1;
        s.offset = offset;
        s.name = c.record->sectionName.trimmed();
        if (const auto it = m_names.find(c.slot); it != m_names.end())
            s.names = &it->second;
        if (const auto it = m_numbers.find(c.slot); it != m_numbers.end())
            s.numbers = &it->second;
        if (const auto it = m_players.find(c.slot); it != m_players.end())
            s.players = &it->second;
        // Offsets accumulate the clamped pair counts: sections of 10 and 12 pairs get offsets 0
        // and 10.
        offset += std::clamp<int>(c.record->numPairs, 0, shell::kMaxPairs);
        out.push_back(std::move(s));
    }
    return out;
}

int ReportEvent::overallPair(const ReportSection& section, int pair) const
{
    // The session pair is the section's offset plus the pair. A multi-session event maps it
    // through the pair map, which may give 0 when no link reaches it.
    const int sessionPair = section.offset + pair;
    if (!multiSession())
        return sessionPair;
    return m_map.overallPairOf(section.session, sessionPair);
}

bool ReportEvent::chinese() const
{
    // Compared after trimming, with exact case.
    const std::string c = m_event->country.trimmed();
    return c == "China" || c == "Chinese Taipei";
}

std::string playerName(const ReportSection& section, int pair, int player)
{
    if (!section.names)
        return section.rec ? typedName(*section.rec, pair, player) : std::string();
    // The bounds come from the resolved table's size, not from the record's NumPairs.
    if (pair < 1 || pair >= static_cast<int>(section.names->size()) || player < 1 || player > 2)
        return {};
    return (*section.names)[static_cast<std::size_t>(pair)][static_cast<std::size_t>(player - 1)];
}

std::string memberNumber(const ReportSection& section, int pair, int player)
{
    if (!section.numbers || pair < 1 || pair >= static_cast<int>(section.numbers->size()) || player < 1 || player > 2)
        return {};
    return (*section.numbers)[static_cast<std::size_t>(pair)][static_cast<std::size_t>(player - 1)];
}

PlayerFacts playerFacts(const ReportSection& section, int pair, int player)
{
    if (!section.players || pair < 1 || pair >= static_cast<int>(section.players->size()) || player < 1 || player > 2)
        return {};
    return (*section.players)[static_cast<std::size_t>(pair)][static_cast<std::size_t>(player - 1)];
}

std::string pairNames(const ReportSection& section, int pair)
{
    return playerName(section, pair, 1) + " & " + playerName(section, pair, 2);
}

namespace {

std::vector<std::string> words(const std::string& name)
{
    std::istringstream in(name);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

std::string firstName(const std::string& name)
{
    const auto w = words(name);
    if (w.empty())
        return {};
    std::string out = w[0];
    // Only one-letter words directly after the first word are kept: "John A B Smith" gives "John A
    // B".
    for (std::size_t i = 1; i < w.size() && w[i].size() == 1; ++i)
        out += " " + w[i];
    return out;
}

std::string surname(const std::string& name)
{
    const auto w = words(name);
    return w.empty() ? std::string() : w.back();
}

std::string sessionHeading(const ReportEvent& ev, int session, int section)
{
    std::string out = "Session ";
    // Session 0 of a multi-session event prints "All " with its trailing space.
    if (ev.multiSession() && session == 0)
        out += "All ";
    else if (!ev.multiSession())
        out += std::to_string(std::max<int>(ev.event().sessionNo, 1));
    else
        out += std::to_string(session);
    if (section > 0) {
        // With session 0 the section names come from session 1. The section number is 1-based, and
        // an out-of-range or unnamed section adds nothing.
        const auto secs = ev.sections(ev.multiSession() ? std::max(session, 1) : 0);
        if (section <= static_cast<int>(secs.size()) && !secs[static_cast<std::size_t>(section) - 1].name.empty())
            out += " Section " + secs[static_cast<std::size_t>(section) - 1].name;
    } else if (ev.combination()) {
        out += " Section All";
    }
    return out;
}

} // namespace dormica::reports
