/*
 * Keeps the movement screen's option buttons in the settings and finds where a stored movement
 * sits in the movement list. It also rebuilds the screen's choices from an event record and tells
 * whether storing a changed record drops entered data. Each button group is written with one flag
 * set and read back as its first set flag.
 */
#include "movements/movement_choice.h"

#include "shell/shell_state.h"

#include <algorithm>
#include <array>

namespace dormica::movements {

namespace {

constexpr const char* kSection = "Select Movement";
// The index of a key is cast to ListOption in readScreenOptions, so this order must follow that
// enum; kEwKeys likewise follows EwOption.
constexpr std::array<const char*, 5> kListKeys = {"optStandard", "optStandardClub", "optClub", "optClubM",
                                                  "optSpecial"};
constexpr std::array<const char*, 4> kEwKeys = {"optEWAdd0", "optEWAdd1", "optEWAdd2", "optEWAdd3"};

// Returns the index of the first set flag, passing true as getFlag's last argument only for the
// first key; 0 when no flag is set.
template <std::size_t N>
int firstSet(const platform::SettingsStore& settings, const std::array<const char*, N>& keys)
{
    for (std::size_t i = 0; i < N; ++i)
        if (settings.getFlag(shell::kGroupKX, kSection, keys[i], i == 0))
            return static_cast<int>(i);
    return 0;
}

// Writes 1 for the chosen key and 0 for each other key, so firstSet reads the same choice back.
template <std::size_t N>
void writeGroup(platform::SettingsStore& settings, const std::array<const char*, N>& keys, int chosen)
{
    for (std::size_t i = 0; i < N; ++i)
        settings.writeInt(shell::kGroupKX, kSection, keys[i], static_cast<int>(i) == chosen ? 1 : 0);
}

// The type a stored movement has when it came from this line.
bool typeFits(const ListLine& line, shell::EventKind kind)
{
    // Letters other than "H", "M" and "S" never fit, so such a line is never reopened.
    if (line.typ == "H")
        return kind == shell::EventKind::Howell;
    if (line.typ == "M")
        return shell::isMitchell(kind);  // one winner makes a Mitchell type 2
    if (line.typ == "S")
        return kind == shell::EventKind::OneWinnerMitchell;
    return false;
}

struct Counts {
    int names = 0, adjusts = 0, carries = 0, results = 0;
};

// Names count two halves per pair; a traveller line counts as a result only when its score is
// neither 0 nor 1.
Counts countData(const shell::EventRecord& rec)
{
    Counts c;
    for (int p = 1; p <= shell::kMaxPairs; ++p) {
        c.names += !rec.pairNames.at(p, 1).isBlank();
        c.names += !rec.pairNames.at(p, 2).isBlank();
        c.adjusts += rec.adjust[p] != 0;
        c.carries += rec.carry[p] != 0;
    }
    for (int b = 1; b <= shell::kMaxBoards; ++b)
        for (int l = 1; l <= shell::kMaxLines; ++l) {
            const int s = rec.line(b, l).score;
            c.results += s != 0 && s != 1;
        }
    return c;
}

} // namespace

ScreenOptions readScreenOptions(const platform::SettingsStore& settings)
{
    ScreenOptions o;
    o.list = static_cast<ListOption>(firstSet(settings, kListKeys));
    o.ew = static_cast<EwOption>(firstSet(settings, kEwKeys));
    return o;
}

void saveScreenOptions(platform::SettingsStore& settings, const ScreenOptions& options)
{
    writeGroup(settings, kListKeys, static_cast<int>(options.list));
    writeGroup(settings, kEwKeys, static_cast<int>(options.ew));
}

// Generated lines are skipped; the first library line from the given file with that block position
// wins.
int listPosition(const std::vector<ListLine>& lines, bool standard, int blockPosition)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].generated() && lines[i].standard == standard && lines[i].index == blockPosition)
            return static_cast<int>(i) + 1;
    return 0;
}

int listPosition(const std::vector<ListLine>& lines, MitchellKind kind)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].generated() && lines[i].kind == kind)
            return static_cast<int>(i) + 1;
    return 0;
}

// Tries the preferred option first, then every other option in enum order, building each list and
// taking the first positive position find returns.
ListPlace findListPlace(int tables, ListOption preferred, const MovementLibrary& standard,
                        const MovementLibrary& user, const LineFinder& find)
{
    std::vector<ListOption> order{preferred};
    for (int o = 0; o < static_cast<int>(listOptionTexts().size()); ++o)
        if (static_cast<ListOption>(o) != preferred)
            order.push_back(static_cast<ListOption>(o));
    for (auto option : order)
        if (int position = find(listMovements(tables, option, standard, user)); position > 0)
            return {option, position};
    return {preferred, 0};
}

int reopenPosition(const std::vector<ListLine>& lines, const shell::EventRecord& record)
{
    const int position = record.movementIndex;
    if (position < 1 || position > static_cast<int>(lines.size()))
        return 0;
    const auto& line = lines[static_cast<std::size_t>(position - 1)];
    if (line.tables != record.numTables || !typeFits(line, record.kind()))
        return 0;
    return position;
}

MovementOptions reopenOptions(const shell::EventRecord& record)
{
    MovementOptions o;
    o.tables = std::clamp<int>(record.numTables, 0, shell::kMaxTables);
    o.firstBoard = std::clamp<int>(record.lowBoard, 1, shell::kMaxBoards);
    o.boards = std::clamp(record.highBoard - record.lowBoard + 1, 0, shell::kMaxBoards);
    // The stored card lost a round when its first round was omitted, so the screen asks for one
    // more.
    o.rounds = std::clamp(record.numRounds + (record.omitRound1 != 0 ? 1 : 0), 0, shell::kMaxRounds);
    o.missingPosition = std::clamp<int>(record.phantomPair, 0, 2 * o.tables);
    o.barometer = record.barometer != 0;
    o.omitRound1 = record.omitRound1 != 0;
    const bool mitchell = record.isMitchell();
    // Inverse of ewAdd = EW number - tables, floored at 0; events that are not Mitchells show 0.
    o.ewNumber = std::to_string(mitchell ? std::max(0, record.ewAdd + record.numTables) : 0);
    o.oneWinner = record.kind() == shell::EventKind::OneWinnerMitchell;
    o.arrowSwitch = o.oneWinner ? std::clamp<int>(record.arrowSwitch, 0, 10) : 0;
    return o;
}

bool changeLosesData(const shell::EventRecord& before, const shell::EventRecord& after)
{
    // Any of the four counts falling counts as lost data; equal or higher counts pass.
    const Counts b = countData(before), a = countData(after);
    return a.names < b.names || a.adjusts < b.adjusts || a.carries < b.carries || a.results < b.results;
}

} // namespace dormica::movements
