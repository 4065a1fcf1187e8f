/*
 * Moves events and results between this program's events store and outside files. It lists the
 * stored events, picks free slots, copies one event from another events file into a slot, and
 * exports a copy of the events file to a folder. readResultsFile parses a separated-text results
 * file in three passes over its lines: header keys up to the "Position" line, pair lines up to
 * "#Boardformat", then the board travellers. It fills a copy of the event, which is written back
 * only on success. importResultsFile reads such a file from disk and builds a new event from it
 * through the store.
 */
#include "interchange/event_transfer.h"

#include "interchange/deals_folder.h"
#include "platform/files.h"
#include "scoring/score_tables.h"
#include "shell/helpers.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <system_error>

namespace dormica::interchange {

namespace fs = std::filesystem;

namespace {

// Turns a slot, board or pair number into a vector index.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

std::string shortDate(const std::string& date)
{
    // Keeps the first six characters and characters 9 and 10, dropping characters 7 and 8. For
    // example, "AB/CD/EFGH" becomes "AB/CD/GH". Text shorter than ten characters is returned
    // unchanged.
    return date.size() >= 10 ? date.substr(0, 6) + date.substr(8, 2) : date;
}

// A whole number field; nullopt when it is not one.
std::optional<long> number(std::string_view text)
{
    // The field is trimmed first, and strtol must consume all of the trimmed text. So " 7 " gives
    // 7, while "7x" or "" gives nullopt.
    const std::string t = shell::trimSpaces(text);
    if (t.empty())
        return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    return v;
}

std::optional<double> decimal(std::string_view text)
{
    const std::string t = shell::trimSpaces(text);
    if (t.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // Text with trailing characters is rejected, and so is an infinite or NaN result.
    if (*end != '\0' || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::vector<std::string> splitAt(const std::string& line, char separator)
{
    // Starts with one empty field, so a line always yields at least one field. n separators give n
    // + 1 fields, and "a;;b" split on ';' gives "a", "", "b".
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == separator)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

// Field n (from 1), "" when the line has fewer.
const std::string& field(const std::vector<std::string>& f, std::size_t n)
{
    // A static empty string, so the returned reference stays valid even when the line has too few
    // fields.
    static const std::string none;
    return n >= 1 && n <= f.size() ? f[n - 1] : none;
}

} // namespace

Result<std::vector<shell::EventRecord>> readAllRecords(const fs::path& eventsFile)
{
    shell::EventStore store(eventsFile);
    auto used = store.slotsInUse();
    if (!used)
        return used.error();
    // Indexed by slot number, with index 0 unused. Slots not in use keep a default record, which
    // callers skip by their zero recordNo.
    std::vector<shell::EventRecord> records(shell::kMaxEvents + 1);
    // Stops at kMaxEvents or at the end of the in-use list, whichever comes first. Any read
    // failure ends the whole call.
    for (int slot = 1; slot <= shell::kMaxEvents && at(slot) < used->size(); ++slot) {
        if (!(*used)[at(slot)])
            continue;
        auto r = store.readRecord(slot);
        if (!r)
            return r.error();
        records[at(slot)] = std::move(*r);
    }
    return records;
}

Result<std::vector<EventRow>> listEvents(const fs::path& eventsFile, bool simpleOnly)
{
    auto records = readAllRecords(eventsFile);
    if (!records)
        return records.error();
    std::vector<EventRow> rows;
    for (const auto& rec : *records) {
        if (rec.recordNo == 0)
            continue;
        const auto* r = &rec;
        EventRow row;
        row.combination = r->isControl();
        if (simpleOnly && row.combination)
            continue;
        row.number = r->recordNo;
        row.name = r->eventName.trimmed();
        row.date = shortDate(r->eventDate.trimmed());
        row.session = r->kind() == shell::EventKind::MultiSession ? std::string("Multi") : std::to_string(r->sessionNo);
        row.section = r->sectionName.trimmed();
        // revDate is filled only from a valid parsed date. Its year-month-day digits make text
        // order follow date order. It stays empty otherwise.
        if (auto d = shell::parseDmy(r->eventDate.trimmed()); d && shell::isValidDate(*d)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d%02d%02d", d->year, d->month, d->day);
            row.revDate = buf;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Returns the (copy + 1)-th free slot counting up from 1, or 0 once that slot would pass
// kMaxEvents. Each round takes the lowest free number and marks it used. For example, with slots
// 1, 2 and 4 in use, copy 0 gives 3 and copy 1 gives 5.
int slotForAdd(std::vector<int> used, int copy)
{
    std::sort(used.begin(), used.end());
    int found = 0;
    for (int k = 0; k <= copy; ++k) {
        int candidate = 1;
        // Walks the sorted list while it runs 1, 2, 3 without a gap. The first missing number is
        // the free slot.
        for (int n : used) {
            if (n != candidate)
                break;
            ++candidate;
        }
        if (candidate > shell::kMaxEvents)
            return 0;
        found = candidate;
        used.push_back(candidate);
        std::sort(used.begin(), used.end());
    }
    return found;
}

Result<void> copyEvent(shell::EventStore& store, const fs::path& source, int from, int to)
{
    // Both slot numbers must lie in 1 to kMaxEvents before either file is touched.
    if (from < 1 || from > shell::kMaxEvents || to < 1 || to > shell::kMaxEvents)
        return makeError("Event numbers run from 1 to 400");
    shell::EventStore foreign(source);
    auto record = foreign.readRecord(from);
    if (!record)
        return record.error();
    auto r = std::move(*record);
    if (r.recordNo == 0)
        return makeError("Selected Event " + std::to_string(from) + " is not in use");
    if (r.isControl())
        return makeError("Multi-Events cannot be copied");
    // The slot written must not belong to a combination, nor be one.
    if (auto existing = store.readRecord(to); existing && existing->recordNo != 0 && existing->isControl())
        return makeError("Cannot replace Event " + std::to_string(to) + " as it is a Multi-Event");
    if (auto part = store.multiPart(to); !part)
        return part.error();
    else if (*part)
        return makeError("Cannot replace Event " + std::to_string(to) + " as it is used by a Multi-Event");
    // The copy becomes a simple event in slot `to`: one component that points to itself, with all
    // other component entries cleared.
    r.recordNo = static_cast<std::int16_t>(to);
    r.numComponents = 1;
    r.components[1] = static_cast<std::int16_t>(to);
    for (int c = 2; c <= shell::kMaxComponents; ++c)
        r.components[c] = 0;
    // A hand-record name from elsewhere is only ever a bare name in the deals folder.
    if (!r.handRecordFile.trimmed().empty() && !dealFileName(r.handRecordFile.trimmed()))
        r.handRecordFile.set("");
    // The record is checked in its new slot before anything is written.
    if (auto ok = r.validate(to); !ok)
        return makeError("Selected Event " + std::to_string(from) + " cannot be copied: " + ok.error().message);
    // The file is written first, and the in-memory record is updated only if that write succeeds.
    if (auto w = store.writeRecord(to, r); !w)
        return w.error();
    store.record(to) = r;
    return {};
}

Result<fs::path> exportEventsFile(const shell::ShellState& state, const fs::path& folder)
{
    // The target keeps the events file's own name inside the chosen folder.
    const fs::path target = folder / state.eventsFile.filename();
    std::error_code ec;
    // Refuses when the target is the events file itself, so the file is never copied onto itself.
    if (fs::exists(target, ec) && fs::equivalent(target, state.eventsFile, ec))
        return makeError("The events file is already in " + folder.string());
    auto bytes = platform::readFile(state.eventsFile);
    if (!bytes)
        return bytes.error();
    // Writes the copy as a whole, and returns the target path on success.
    if (auto w = platform::writeFileAtomic(target, *bytes); !w)
        return w.error();
    return target;
}

Result<ResultsFileImport> readResultsFile(std::string_view bytes, const std::string& path, shell::EventRecord& event,
                                          const std::string& ourSupportEmail)
{
    // Lines without their CR, blank ones skipped.
    std::vector<std::string> lines;
    {
        std::string line;
        for (char c : bytes) {
            if (c == '\n') {
                if (!shell::trimSpaces(line).empty())
                    lines.push_back(line);
                line.clear();
            } else if (c != '\r') {
                line.push_back(c);
            }
        }
        if (!shell::trimSpaces(line).empty())
            lines.push_back(line);
    }
    // The first line must start with "#Version" and be at least nine characters long. Its ninth
    // character is the field separator used for every line.
    if (lines.empty() || lines[0].rfind("#Version", 0) != 0 || lines[0].size() < 9)
        return makeError(path + " does not appear to be a Bridgewebs File");
    const char separator = lines[0][8];
    ResultsFileImport out;
    // All parsing works on this copy. Any error returns before `event` is assigned, so the
    // caller's record is left untouched.
    shell::EventRecord e = event;
    std::size_t i = 0;
    bool ourFile = false;
    auto setNumber = [&](const std::string& key, const std::string& value) -> Result<void> {
        const auto v = number(value);
        if (!v)
            return makeError("'" + key + "' is not a number: " + value);
        auto inRange = [&](long low, long high) -> Result<void> {
            if (*v < low || *v > high)
                return makeError("'" + key + "' " + std::to_string(*v) + " is outside " + std::to_string(low) +
                                 " to " + std::to_string(high));
            return {};
        };
        // Each key comes in two spellings: a header key such as "#Tables" and a comment sub-key
        // such as "Tables=". Keys without a branch here, such as "Phantom=", are accepted and
        // ignored.
        if (key == "#Movement" || key == "Movement=") {
            // A one-session part of a combination reads as a simple event; 0, 1 and 2 only.
            const long kind = *v == 9 ? 0 : *v;
            if (kind < 0 || kind > 2)
                return makeError("Movement " + std::to_string(*v) + " cannot be imported");
            e.eventType = static_cast<std::uint8_t>(kind);
        } else if (key == "#Tables" || key == "Tables=") {
            if (auto r = inRange(1, shell::kMaxTables); !r)
                return r;
            e.numTables = static_cast<std::int16_t>(*v);
        } else if (key == "#Rounds" || key == "Rounds=") {
            if (auto r = inRange(0, shell::kMaxRounds); !r)
                return r;
            e.numRounds = static_cast<std::uint8_t>(*v);
        } else if (key == "#BoardsPerSet" || key == "#BoardSet" || key == "BoardSet=") {
            if (auto r = inRange(0, shell::kMaxBoards); !r)
                return r;
            e.boardsPerSet = static_cast<std::uint8_t>(*v);
        } else if (key == "#EWAdd" || key == "EWAdd=") {
            // Negative when the East/West pairs print below their place in the event.
            if (auto r = inRange(-shell::kMaxPairs, 1000); !r)
                return r;
            e.ewAdd = static_cast<std::int16_t>(*v);
        } else if (key == "#SimpleMPs" || key == "SimpleMPs=") {
            // Any nonzero value is stored as 1.
            e.simpleMPs = static_cast<std::int16_t>(*v != 0);
        } else if (key == "#Scoring" || key == "Scoring=") {
            if (auto r = inRange(0, 255); !r)
                return r;
            e.scoringMethod = static_cast<std::uint8_t>(*v);
        }
        // "#Phantom" is the half-table mark, not a pair: pairs without lines are found below.
        return {};
    };

    // The header, up to the column line.
    for (;; ++i) {
        if (i >= lines.size())
            return makeError("'Position' line not found");
        const auto f = splitAt(lines[i], separator);
        const std::string key = shell::trimSpaces(field(f, 1));
        const std::string value = shell::trimSpaces(field(f, 2));
        if (key == "Position")
            break;
        if (key == "#Email") {
            // An email equal to ourSupportEmail is ignored, so the event keeps its existing
            // contact.
            if (!value.empty() && value != ourSupportEmail)
                e.contactEmail.set(value);
        } else if (key == "#Date") {
            e.eventDate.set(value);
        } else if (key == "#Title") {
            e.eventName.set(value);
        } else if (key == "#Director") {
            e.director.set(value);
        } else if (key == "#Scorer") {
            e.scorer.set(value);
        } else if (key == "#Boards") {
            const auto v = number(value);
            if (!v || *v < 1)
                return makeError("'#Boards' is not a number of boards: " + value);
            // A count of 1 up to kMaxBoards sets the range to boards 1 to that count.
            if (*v > shell::kMaxBoards)
                return makeError("HighBoard > Maximum 50");
            e.lowBoard = 1;
            e.highBoard = static_cast<std::int16_t>(*v);
        } else if (key == "#Comment" && f.size() >= 3) {
            const std::string what = shell::trimSpaces(field(f, 2));
            static const std::set<std::string> known = {"Movement=", "Tables=",    "Rounds=",  "BoardSet=",
                                                        "Phantom=",  "SimpleMPs=", "Scoring=", "EWAdd="};
            if (known.count(what)) {
                if (auto r = setNumber(what, field(f, 3)); !r)
                    return r.error();
            } else if (what.rfind("Bridge Scorer", 0) == 0) {
                ourFile = true;
            }
        } else if (key == "#Comment" && shell::trimSpaces(field(f, 2)).rfind("Bridge Scorer", 0) == 0) {
            ourFile = true;
        } else if (key == "#Movement" || key == "#Tables" || key == "#Rounds" || key == "#BoardsPerSet" ||
                   key == "#BoardSet" || key == "#EWAdd" || key == "#SimpleMPs" || key == "#Scoring") {
            if (auto r = setNumber(key, value); !r)
                return r.error();
        }
    }
    // The event is reshaped as one session and one section with two pairs per table; the phantom
    // is decided after the travellers.
    e.numPairs = static_cast<std::int16_t>(2 * e.numTables);
    e.highSessNo = 1;
    e.numComponents = 1;
    e.sessionNo = 1;
    e.sectionName.set("");
    e.phantomPair = 0;
    const int pairs = e.numPairs;
    const auto kind = e.kind();
    // One flag per pair, with index 0 unused. A pair becomes seen through a pair line or a
    // traveller line.
    std::vector<bool> seen(at(pairs) + 1, false);

    // Pair lines, up to "#Boardformat". A pair's printed number up to the tables
    // is North/South in a Mitchell; the others are numbered less EWAdd.
    auto storePair = [&](const std::vector<std::string>& f) -> Result<void> {
        // A line whose first field is not a number is skipped quietly.
        if (!number(field(f, 1)))
            return {};
        const auto printed = number(field(f, 2));
        if (!printed)
            return makeError("Pair number '" + field(f, 2) + "' is not a number");
        long pair = *printed;
        const bool mitchell = kind == shell::EventKind::TwoWinnerMitchell || kind == shell::EventKind::OneWinnerMitchell;
        // In a Mitchell, printed numbers above the table count are moved back by EWAdd. For
        // example, with 5 tables and EWAdd 5, printed pair 12 becomes pair 7.
        if (mitchell && pair > e.numTables)
            pair -= e.ewAdd;
        if (pair < 1 || pair > pairs)
            return makeError("Pair " + std::to_string(*printed) + " is not a pair of a " +
                             std::to_string(e.numTables) + "-table event");
        e.pairNames.at(static_cast<int>(pair), 1).set(shell::trimSpaces(field(f, 3)));
        e.pairNames.at(static_cast<int>(pair), 2).set(shell::trimSpaces(field(f, 4)));
        // For ourFile, category and adjustment are cleared instead of read from fields 5 and 6.
        if (ourFile) {
            e.category[static_cast<int>(pair)].set("");
            e.adjust[static_cast<int>(pair)] = 0;
        } else {
            e.category[static_cast<int>(pair)].set(shell::trimSpaces(field(f, 5)));
            e.adjust[static_cast<int>(pair)] = static_cast<float>(decimal(field(f, 6)).value_or(0));
        }
        seen[at(static_cast<int>(pair))] = true;
        return {};
    };
    for (++i;; ++i) {
        if (i >= lines.size())
            return makeError("'Boardformat' line not found");
        const auto f = splitAt(lines[i], separator);
        const std::string key = shell::trimSpaces(field(f, 1));
        if (key == "#Boardformat")
            break;
        // Blank keys, other '#' lines and a repeated "Position" line in the pair section are
        // skipped.
        if (key.empty() || key[0] == '#' || key == "Position")
            continue;
        if (auto r = storePair(f); !r)
            return r.error();
    }

    // Travellers.
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        // Every board's line counts are cleared first, so boards without a traveller in the file
        // end with none.
        e.boardEntered[b] = 0;
        e.boardPlays[b] = 0;
    }
    // Searching starts after the "#Boardformat" line. Everything before the first "#Board" line is
    // skipped.
    for (++i; i < lines.size(); ++i)
        if (shell::trimSpaces(field(splitAt(lines[i], separator), 1)) == "#Board")
            break;
    if (i >= lines.size())
        return makeError("Board line not found");
    int board = 0;
    std::optional<long> firstSession;
    for (; i < lines.size(); ++i) {
        const auto f = splitAt(lines[i], separator);
        const std::string key = shell::trimSpaces(field(f, 1));
        if (key == "#Board") {
            const auto b = number(field(f, 2));
            if (!b || *b < 1 || *b > shell::kMaxBoards)
                return makeError("Board number " + field(f, 2) + " is too large (at most 60)");
            // A missing session defaults to 1. Every board must carry the session of the first
            // board, so a second session or section stops the import.
            const long session = number(field(f, 3)).value_or(1);
            if (!firstSession)
                firstSession = session;
            if (session != *firstSession)
                return makeError("Multisection events may not be imported");
            board = static_cast<int>(*b);
            continue;
        }
        if (key.empty() || key[0] == '#')
            continue;
        // Lines are numbered per board in file order, up to kMaxLines.
        const int lineNo = e.boardEntered[board] + 1;
        if (lineNo > shell::kMaxLines)
            return makeError("Board " + std::to_string(board) + " has more than 30 lines");
        const auto ns = number(field(f, 1));
        const auto ew = number(field(f, 2));
        if (!ns || !ew)
            return makeError("Board " + std::to_string(board) + ": pairs '" + field(f, 1) + "' and '" + field(f, 2) +
                             "' are not numbers");
        long nsPair = *ns, ewPair = *ew;
        if (kind == shell::EventKind::TwoWinnerMitchell) {
            ewPair -= e.ewAdd;
        } else if (kind == shell::EventKind::OneWinnerMitchell) {
            if (*ew < *ns)
                nsPair -= e.ewAdd;
            else
                ewPair -= e.ewAdd;
        }
        if (nsPair < 1 || nsPair > pairs || ewPair < 1 || ewPair > pairs)
            return makeError("Board " + std::to_string(board) + ": pairs " + field(f, 1) + " and " + field(f, 2) +
                             " are not pairs of the event");
        auto& tl = e.line(board, lineNo);
        tl = shell::TravellerLine{};
        tl.nsPair = static_cast<std::uint8_t>(nsPair);
        tl.ewPair = static_cast<std::uint8_t>(ewPair);
        const std::string nsScore = shell::trimSpaces(field(f, 3));
        const std::string ewScore = shell::trimSpaces(field(f, 4));
        const std::string contract = shell::trimSpaces(field(f, 7));
        std::string upper = contract;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int score = 0;
        // Empty scores with a passed contract give 0.
        if (nsScore.empty() && ewScore.empty() && upper == "PASS") {
            score = 0;
        } else if (!nsScore.empty() && !ewScore.empty() && nsScore.back() == '%' && ewScore.back() == '%') {
            // An artificial score: each side's percentage, whole, 0..99.
            auto side = [](const std::string& text) {
                const double v = decimal(text.substr(0, text.size() - 1)).value_or(0);
                return std::clamp(static_cast<int>(std::lround(v)), 0, 99);
            };
            // Each side's percentage is rounded and clamped to 0..99, then packed above 10000. For
            // example, "60%" and "40%" give 16040.
            score = 10000 + 100 * side(nsScore) + side(ewScore);
        } else if (!ewScore.empty()) {
            const auto v = number(ewScore);
            // An East/West score is stored negated. The North/South field is read only when the
            // East/West field is empty.
            if (!v || *v < 0 || *v > 7600)
                return makeError("Board " + std::to_string(board) + ": score '" + ewScore + "' is not a score");
            score = static_cast<int>(-*v);
        } else {
            const auto v = number(nsScore);
            if (!v || *v < 0 || *v > 7600)
                return makeError("Board " + std::to_string(board) + ": score '" + nsScore + "' is not a score");
            score = static_cast<int>(*v);
        }
        tl.score = static_cast<std::int16_t>(score);
        tl.contract = static_cast<std::uint8_t>(scoring::encodeContract(contract));
        tl.lead = static_cast<std::uint8_t>(scoring::encodeLead(scoring::withoutSpaces(field(f, 10))));
        const std::string declarer = shell::trimSpaces(field(f, 9));
        tl.declarer.set(declarer.empty() ? std::string() : std::string(1, declarer[0]));
        // The result from the tricks of this line only; none when they are not given.
        const auto tricks = number(field(f, 8));
        // Passes (score 0) and artificial scores (10000 and above) get no result. For example, a
        // contract starting with 4 and 11 tricks gives "+1", 10 tricks gives "=", and 9 tricks
        // gives "-1".
        if (!contract.empty() && score != 0 && score < 8000 && tricks && !contract.empty() && contract[0] >= '1' &&
            contract[0] <= '7') {
            const long d = *tricks - (contract[0] - '0' + 6);
            const std::string text = d > 0 ? "+" + std::to_string(d) : d == 0 ? "=" : std::to_string(d);
            tl.result = static_cast<std::uint8_t>(scoring::encodeResult(text));
        }
        e.boardEntered[board] = static_cast<std::int16_t>(lineNo);
        seen[at(static_cast<int>(nsPair))] = true;
        seen[at(static_cast<int>(ewPair))] = true;
    }
    // Each board's number of plays is set to the number of lines read for it.
    for (int b = 1; b <= shell::kMaxBoards; ++b)
        e.boardPlays[b] = e.boardEntered[b];
    e.mpScale.set("A");
    // Pairs with neither a pair line nor a traveller line did not play; one such is the phantom.
    std::vector<int> absent;
    for (int p = 1; p <= pairs; ++p)
        if (!seen[at(p)]) {
            e.setPairAbsent(p, true);
            absent.push_back(p);
        }
    // A single absent pair becomes the phantom pair. With two or more absent pairs, none is
    // chosen.
    if (absent.size() == 1)
        e.phantomPair = static_cast<std::uint8_t>(absent.front());
    if (!absent.empty())
        out.notes.push_back(std::to_string(absent.size()) + " pair(s) without results marked as not playing");
    event = e;
    return out;
}

Result<int> importResultsFile(shell::EventStore& store, const fs::path& file, const shell::NewEventDefaults& defaults,
                              const std::string& ourSupportEmail)
{
    auto bytes = platform::readFile(file);
    if (!bytes)
        return bytes.error();
    // readResultsFile fills the new event that the store builds from defaults. The club name and
    // code are set from defaults after the parse, so values from the file never replace them.
    return store.createFilledEvent(
        defaults,
        [&](shell::EventRecord& built) -> Result<void> {
            auto read = readResultsFile(*bytes, file.string(), built, ourSupportEmail);
            if (!read)
                return read.error();
            built.bridgeWebsClub.set(defaults.bridgeWebsClub);
            built.bridgeWebsCode.set(defaults.bridgeWebsCode);
            return {};
        },
        "Unable to create new Event for BridgeWebs File?");
}

} // namespace dormica::interchange
