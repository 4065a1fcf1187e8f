/*
 * Works out multi-session line movements and the pair map from the event store. Each step s -> s +
 * 1 keeps its link entries in the first component record of session s; checkLineMovement expands
 * them into moveTo/moveFrom arrays of session pair numbers, using sessionLines to turn a line and
 * a position into a number. buildPairMap chains those arrays from session 1 to follow each entrant
 * through the sessions, and numbers every component's pairs within its session. saveLineMovement
 * writes and checks one step, and finishLineMovements copies session-1 names forward through
 * carryNames when every step is linked, committing the event as one unit.
 */
#include "shell/pair_map.h"

#include <algorithm>

namespace dormica::shell {

namespace {

std::string num(int n) { return std::to_string(n); }

const EventRecord& control(const EventStore& store) { return store.record(store.current()); }

// The full component list of the current event.
std::vector<int> allComponents(const EventStore& store)
{
    // A multi-session event uses the store's session component list when it has entries; otherwise
    // the components the control record names.
    const auto& rec = control(store);
    if (rec.isMultiSession() && !store.sessionComponents().empty())
        return store.sessionComponents();
    std::vector<int> out;
    rec.forEachComponent([&](int c) { out.push_back(c); });
    return out;
}

bool validSlot(int c) { return c >= 1 && c <= kMaxEvents; }

// An entry of a pair array; 0 (nobody) for a pair outside it.
int at(const CheckedVector<int>& v, int i) { return v.inRange(i) ? v[i] : 0; }

} // namespace

std::vector<int> sessionComponentsOf(const EventStore& store, int session)
{
    std::vector<int> out;
    const bool multi = control(store).isMultiSession();
    // A single-session event ignores the session number and keeps every valid component.
    for (int c : allComponents(store))
        if (validSlot(c) && (!multi || store.record(c).sessionNo == session))
            out.push_back(c);
    return out;
}

int firstSecRec(const EventStore& store, int session)
{
    const auto list = sessionComponentsOf(store, session);
    return list.empty() ? 0 : list.front();
}

bool linked(const EventStore& store)
{
    const auto& rec = control(store);
    if (!rec.isMultiSession())
        return false;
    // Steps 1..highSessNo - 1 are checked; any session in that range with no components, or whose
    // first component has linesSet clear, makes the event unlinked.
    for (int s = 1; s < rec.highSessNo; ++s) {
        const int first = firstSecRec(store, s);
        if (first == 0 || store.record(first).linesSet == 0)
            return false;
    }
    // A multi-session event with fewer than two sessions has no step to link and counts as not
    // linked.
    return rec.highSessNo >= 2;
}

std::vector<SessionLine> sessionLines(const EventStore& store, int session)
{
    std::vector<SessionLine> lines;
    // base accumulates positions so each line's positions can become session pair numbers: section
    // A of 5 tables as a two-winner Mitchell gives NS with base 0 size 5 and EW with base 5 size
    // 5, and a following section B of 4 tables of another kind gives one line with base 10 size 8.
    int base = 0;
    for (int c : sessionComponentsOf(store, session)) {
        const auto& r = store.record(c);
        const std::string section = r.sectionName.trimmed();
        if (r.kind() == EventKind::TwoWinnerMitchell) {
            lines.push_back({c, section + " Section/NS", section, " NS ", r.numTables, base});
            base += r.numTables;
            lines.push_back({c, section + " Section/EW", section, " EW ", r.numTables, base});
            base += r.numTables;
        } else {
            lines.push_back({c, section + " Section", section, " ", 2 * r.numTables, base});
            base += 2 * r.numTables;
        }
    }
    return lines;
}

Result<LineMoves> checkLineMovement(const EventStore& store, int s)
{
    const auto& rec = control(store);
    // A negative pair count is treated as 0, so any link then fails the range test.
    const int pairs = std::max<int>(rec.numPairs, 0);
    LineMoves m;
    m.moveTo.assign(pairs, 0);
    m.moveFrom.assign(pairs, 0);
    const int first = firstSecRec(store, s);
    // Without a first component there is nowhere the step's entries could be stored.
    if (first == 0)
        return makeError("Session " + num(s) + " has no sections");
    const auto from = sessionLines(store, s);
    const auto to = sessionLines(store, s + 1);
    const auto& entries = store.record(first).linkLines;
    for (int f = 1; f <= kMaxComponents; ++f) {
        const auto& e = entries[f];
        if (e.fromLine == 0 && e.toLine == 0)
            continue;
        auto fault = [f](const std::string& kind) { return makeError("Line " + num(f) + ": Links have " + kind); };
        // Lines and positions must exist: a stale or foreign entry never reaches the arrays.
        if (e.fromLine < 1 || e.fromLine > from.size() || e.toLine < 1 || e.toLine > to.size())
            return fault("Pair out of range");
        const auto& fl = from[e.fromLine - 1u];
        const auto& tl = to[e.toLine - 1u];
        // a..b and c..d are session pair numbers: a line's position plus the pairs of the lines
        // before it in its session.
        const int a = fl.base + e.fromLow, b = fl.base + e.fromHigh;
        const int c = tl.base + e.toLow, d = tl.base + e.toHigh;
        if (e.fromLow < 1 || e.fromHigh < 1 || e.toLow < 1 || e.toHigh < 1)
            return fault("Pair <= 0");
        if (b < a || d < c)
            return fault("Negative Range");
        if (b - a != d - c)
            return fault("Different Range");
        // Both the line's own size and the event's pair count bound the ranges, so the writes
        // below stay within pairs 1..pairs.
        if (e.fromHigh > fl.size || e.toHigh > tl.size || b > pairs || d > pairs)
            return fault("Pair out of range");
        // Ranges map position by position: from 2..4 to 6..8 sets moveTo[2]=6, moveTo[3]=7,
        // moveTo[4]=8 and the reverse in moveFrom; a pair reached a second time, by this or an
        // earlier entry, stops the check.
        for (int p = a, q = c; p <= b; ++p, ++q) {
            if (m.moveTo[p] != 0)
                return makeError("Error: Line " + num(f) + " Duplicated From Link for Pair " + num(p));
            if (m.moveFrom[q] != 0)
                return makeError("Error: Line " + num(f) + " Duplicated To Link for Pair " + num(p));
            m.moveTo[p] = q;
            m.moveFrom[q] = p;
        }
    }
    return m;
}

// Walks the session's components, adding up numPairs, until the session pair falls inside one:
// with components of 10 and 8 pairs, session pair 13 is pair 3 of the second. In a two-winner
// Mitchell numbers above numTables belong to the EW line and are renumbered from 1.
PairPlace pairRef(const EventStore& store, int session, int sessionPair)
{
    int before = 0;
    for (int c : sessionComponentsOf(store, session)) {
        const auto& r = store.record(c);
        if (sessionPair > before && sessionPair <= before + r.numPairs) {
            PairPlace place{r.sectionName.trimmed(), sessionPair - before};
            if (r.kind() == EventKind::TwoWinnerMitchell) {
                if (place.number > r.numTables) {
                    place.section += " EW";
                    place.number -= r.numTables;
                } else {
                    place.section += " NS";
                }
            }
            return place;
        }
        before += r.numPairs;
    }
    // A pair beyond every component gives an empty section and number 0.
    return {};
}

std::vector<std::string> unlinkedPairs(const EventStore& store, int s, const LineMoves& m)
{
    std::vector<std::string> out;
    const int pairs = control(store).numPairs;
    // Each pair number 1..numPairs is tested both ways: an unset moveTo is looked up in session s,
    // an unset moveFrom in session s + 1, and numbers that no component holds add no line.
    for (int i = 1; i <= pairs; ++i) {
        if (at(m.moveTo, i) == 0) {
            const auto p = pairRef(store, s, i);
            if (p.number != 0)
                out.push_back("Session " + num(s) + " " + p.section + " " + num(p.number) + " has no 'Move To' link");
        }
        if (at(m.moveFrom, i) == 0) {
            const auto p = pairRef(store, s + 1, i);
            if (p.number != 0)
                out.push_back(p.section + " " + num(p.number) + " has no 'Move From' entry");
        }
    }
    return out;
}

int pairLabelOf(const EventRecord& r, int pair)
{
    // Example: with 8 tables and ewAdd 10, pair 9 shows as 19 and pair 3 as 3.
    if (r.isMitchell() && pair > r.numTables)
        return pair + r.ewAdd;
    return pair;
}

std::string_view pairLineOf(const EventRecord& r, int pair)
{
    if (!r.isMitchell())
        return {};
    return pair <= r.numTables ? "NS" : "EW";
}

std::string pairChoiceLabel(const EventRecord& r, int pair)
{
    const std::string shown = std::to_string(pairLabelOf(r, pair));
    if (r.kind() == EventKind::TwoWinnerMitchell)
        return std::string(pairLineOf(r, pair)) + shown;
    return shown;
}

namespace {

// An entry of a [session][pair] table; 0 outside it (a map not built, or no such pair).
int at(const PairMap::Table& table, int session, int pair)
{
    // Rows are sessions; each row is a pair array read through the overload above.
    return table.inRange(session) ? at(table[session], pair) : 0;
}

} // namespace

// Every accessor returns 0 for a session outside 1..sessions.
int PairMap::sessionPairOf(int session, int overall) const
{
    if (session < 1 || session > sessions)
        return 0;
    return at(sessionPairOfTable, session, overall);
}

int PairMap::overallPairOf(int session, int sessionPair) const
{
    if (session < 1 || session > sessions)
        return 0;
    return at(overallPairOfTable, session, sessionPair);
}

int PairMap::sectionOrdinal(int sessionPair, int session) const
{
    if (session < 1 || session > sessions)
        return 0;
    return at(sectionOrdinalTable, session, sessionPair);
}

int PairMap::pairInSection(int sessionPair, int session) const
{
    if (session < 1 || session > sessions)
        return 0;
    return at(pairInSectionTable, session, sessionPair);
}

int PairMap::sessionPairNumber(int component, int pair) const
{
    auto it = sessionPairNumbers.find(component);
    return it == sessionPairNumbers.end() ? 0 : at(it->second, pair);
}

// A component absent from the map shows its pair number unchanged; a present one gives 0 for a
// pair outside its array.
int PairMap::pairLabel(int component, int pair) const
{
    auto it = pairLabels.find(component);
    return it == pairLabels.end() ? pair : at(it->second, pair);
}

PairMap buildPairMap(const EventStore& store)
{
    const auto& rec = control(store);
    const bool multi = rec.isMultiSession();
    PairMap map;
    // A single-session event gets one session row whatever highSessNo holds; both counts are
    // clamped to the table limits.
    map.sessions = multi ? std::clamp<int>(rec.highSessNo, 1, kMaxSessions) : 1;
    map.numPairs = std::clamp<int>(rec.numPairs, 0, kMaxOverallPairs);
    auto table = [&] { return PairMap::Table(map.sessions, CheckedVector<int>(map.numPairs, 0)); };
    map.sessionPairOfTable = table();
    map.overallPairOfTable = table();
    map.sectionOrdinalTable = table();
    map.pairInSectionTable = table();

    // Session 1 is the identity: entrant a is session-1 pair a.
    for (int a = 1; a <= map.numPairs; ++a) {
        map.overallPairOfTable[1][a] = a;
        map.sessionPairOfTable[1][a] = a;
    }
    // Only a fully linked multi-session event carries entrants past session 1; otherwise the later
    // rows stay 0.
    if (multi && linked(store)) {
        for (int s = 1; s < map.sessions; ++s) {
            auto moves = checkLineMovement(store, s);
            if (!moves)
                break;  // nobody is carried past a step whose movement is faulty
            auto& next = map.sessionPairOfTable[s + 1];
            const auto& cur = map.sessionPairOfTable[s];
            auto& nextOverall = map.overallPairOfTable[s + 1];
            const auto& curOverall = map.overallPairOfTable[s];
            // Forward, entrant j's next pair is moveTo of its current pair; backward, next-session
            // pair j takes the entrant of its moveFrom pair. Example: entrant 4 is session-1 pair
            // 4; with moveTo[4]=7, next[4]=7, and with moveFrom[7]=4,
            // nextOverall[7]=curOverall[4]=4.
            for (int j = 1; j <= map.numPairs; ++j) {
                const int sp = cur[j];
                if (sp > 0)
                    next[j] = at(moves->moveTo, sp);
                const int from = at(moves->moveFrom, j);
                if (from > 0)
                    nextOverall[j] = at(curOverall, from);
            }
        }
    }

    // counter numbers pairs across all components of a session in order, and section counts
    // components from 1; pairs past map.numPairs still get a session pair number but no ordinal or
    // in-section entry.
    for (int s = 1; s <= map.sessions; ++s) {
        int counter = 0, section = 0;
        for (int c : sessionComponentsOf(store, s)) {
            const auto& r = store.record(c);
            const int pairs = std::clamp<int>(r.numPairs, 0, kMaxPairs);
            ++section;
            auto& numbers = map.sessionPairNumbers[c];
            auto& labels = map.pairLabels[c];
            numbers.assign(pairs, 0);
            labels.assign(pairs, 0);
            for (int p = 1; p <= pairs; ++p) {
                ++counter;
                numbers[p] = counter;
                labels[p] = pairLabelOf(r, p);
                if (counter <= map.numPairs) {
                    map.sectionOrdinalTable[s][counter] = section;
                    map.pairInSectionTable[s][counter] = p;
                }
            }
        }
    }
    // The control record's own slot is labelled by overall pair number, replacing whatever the
    // loop above set for it.
    if (rec.isControl()) {
        auto& own = map.pairLabels[store.current()];
        own.assign(map.numPairs, 0);
        for (int i = 1; i <= map.numPairs; ++i)
            own[i] = i;
    }
    return map;
}

Result<std::string> saveLineMovement(EventStore& store, int s, const std::vector<LinkEntry>& lines,
                                     UserInteraction& ui,
                                     const std::function<void(const std::vector<std::string>&)>& showReport)
{
    const int first = firstSecRec(store, s);
    if (first == 0)
        return makeError("Session " + num(s) + " has no sections");
    // A list longer than the stored entries is refused before anything in the record changes.
    if (std::ssize(lines) > kMaxComponents)
        return makeError("Maximum Links reached (" + num(kMaxComponents) + ")");
    auto& rec = store.record(first);
    // linesSet is cleared before the new entries go in, so a failed check or a refusal leaves the
    // step unlinked in memory and unsaved.
    rec.linesSet = kFalse;
    for (int f = 1; f <= kMaxComponents; ++f) {
        auto& e = rec.linkLines[f];
        if (f <= std::ssize(lines)) {
            const auto& l = lines[f - 1];
            // Values are clamped to 0..255 to fit the byte fields; entries past the list are
            // cleared by zeroing both line numbers, the test used elsewhere for an unused entry.
            auto byte = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
            e = LinkLine{byte(l.fromLine), byte(l.fromLow), byte(l.fromHigh), byte(l.toLine), byte(l.toLow),
                         byte(l.toHigh)};
        } else {
            e.fromLine = 0;
            e.toLine = 0;
        }
    }
    // The check reads the entries just written into the record.
    auto moves = checkLineMovement(store, s);
    if (!moves)
        return moves.error();
    const auto missing = unlinkedPairs(store, s, *moves);
    // Pairs left out need confirmation; refusing returns "NL" as the message with the record not
    // backed up.
    if (!missing.empty()) {
        if (showReport)
            showReport(missing);
        if (!ui.confirm("Save this Linkage (Number of Pairs different in each Session)?"))
            return std::string("NL");
    }
    // linesSet is set only after the check passes and any omission is confirmed, and the backup
    // comes after it.
    rec.linesSet = kTrue;
    if (auto w = store.backupEvent(first); !w)
        return w.error();
    return "Session " + num(s) + " to " + num(s + 1) + " Line Movement saved";
}

namespace {

// Copies session-1 player entries forward along the moves; `changed` is called
// with each component whose entries were set.
Result<void> carryNames(EventStore& store, const std::function<Result<void>(int slot)>& changed)
{
    // Entries are read per session in component order, so entry j of a session's vector belongs to
    // session pair j.
    const auto& rec = control(store);
    if (!rec.isMultiSession())
        return {};
    // The stored entries (names or membership numbers) of the previous session,
    // by session pair number.
    using Entry = std::pair<Text<31>, Text<31>>;
    auto entriesOf = [&](int session) {
        std::vector<Entry> out;
        for (int c : sessionComponentsOf(store, session)) {
            const auto& r = store.record(c);
            for (int p = 1; p <= std::clamp<int>(r.numPairs, 0, kMaxPairs); ++p)
                out.emplace_back(r.pairNames.at(p, 1), r.pairNames.at(p, 2));
        }
        return CheckedVector<Entry>(std::move(out));
    };
    CheckedVector<Entry> previous = entriesOf(1);
    // Each step copies from the entries just built for the previous session, so session-1 names
    // travel along the whole chain.
    for (int s = 2; s <= rec.highSessNo; ++s) {
        // A faulty step returns its error; sessions before it have already been changed.
        auto moves = checkLineMovement(store, s - 1);
        if (!moves)
            return moves.error();
        // Start from the session's own entries: a pair that no link reaches keeps its names.
        CheckedVector<Entry> current = entriesOf(s);
        for (int j = 1; j <= current.last(); ++j) {
            const int from = at(moves->moveFrom, j);
            if (from > 0 && previous.inRange(from))
                current[j] = previous[from];
        }
        // Entries are written back in the same component order, stopping at the end of current.
        int next = 1;
        for (int c : sessionComponentsOf(store, s)) {
            auto& r = store.record(c);
            for (int p = 1; p <= std::clamp<int>(r.numPairs, 0, kMaxPairs) && next <= current.last(); ++p, ++next) {
                r.pairNames.at(p, 1) = current[next].first;
                r.pairNames.at(p, 2) = current[next].second;
            }
            // With no callback the records are changed in memory only.
            if (!changed)
                continue;
            if (auto w = changed(c); !w)
                return w;
        }
        previous = std::move(current);
    }
    return {};
}

} // namespace

Result<void> setMultiSessionNames(EventStore& store)
{
    // Each changed component is backed up as soon as its entries are set; the first failed backup
    // stops the copy.
    return carryNames(store, [&store](int c) { return store.backupEvent(c); });
}

Result<bool> finishLineMovements(EventStore& store)
{
    // linked is read before the commit, and names are carried inside it only when every step is
    // linked.
    const bool all = linked(store);
    auto done = store.commit(store.current(), [&](EventRecord& rec) -> Result<void> {
        rec.linesSet = all ? kTrue : kFalse;
        // The control record's write carries every component with it.
        return all ? carryNames(store, nullptr) : Result<void>{};
    });
    if (!done)
        return done.error();
    return all;
}

} // namespace dormica::shell
