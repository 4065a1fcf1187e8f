/*
 * Carries out the player database screen's actions on a PlayerDatabase. Each action validates what
 * was typed, asks or warns through UserInteraction, calls one or two database operations, and
 * reports failures through ui.error before returning nullopt or false. listPlayers supplies the
 * ordered list, and assignPidsOnSurname reuses it to renumber the file after keeping a backup
 * copy. checkMembersFile guards changeDatabase. eventMembers loads an event and resolves each
 * stored name entry into a member with a number or a non-member.
 */
#include "players/player_maintenance.h"

#include "platform/files.h"
#include "players/combined_names.h"
#include "players/player_csv.h"
#include "players/player_names.h"
#include "players/player_update.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace dormica::players {

namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string_view s) { return shell::trimSpaces(s); }

// Numbers sort as numbers (shorter first), anything else after them as text.
std::tuple<bool, std::size_t, std::string> numberKey(const PlayerRecord& r)
{
    const std::string n = clean(r.nboNo);
    return {!isNumeric(n), isNumeric(n) ? n.size() : 0, foldKey(n)};
}

std::string nameOf(const PlayerRecord& r) { return trimmed(r.firstName) + " " + trimmed(r.surname); }

} // namespace

Result<std::vector<PlayerRecord>> listPlayers(const PlayerDatabase& db, std::string_view letter, PlayerColumn column,
                                              bool ascending)
{
    auto all = db.readAll();
    if (!all)
        return all.error();
    // An empty start matches every surname through starts_with, so "All" needs no separate branch.
    const std::string start = letter == "All" ? std::string() : foldKey(letter);
    std::vector<PlayerRecord> out;
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto& r = (*all)[i];
        // foldKey trims and upper-cases the surname, so the letter filter ignores case and leading
        // blanks.
        if (!r.live() || !foldKey(r.surname).starts_with(start))
            continue;
        // The PID is set from the 1-based position in readAll's result. This is the numbering
        // checkMembersFile requires of live records.
        r.pid = static_cast<std::int32_t>(i + 1);  // a live record's PID is its record number
        out.push_back(std::move(r));
    }
    auto less = [column](const PlayerRecord& a, const PlayerRecord& b) {
        switch (column) {
        case PlayerColumn::Pid: return a.pid < b.pid;
        case PlayerColumn::Forename: return foldKey(a.firstName) < foldKey(b.firstName);
        case PlayerColumn::Surname:
            return std::pair(foldKey(a.surname), foldKey(a.firstName)) <
                   std::pair(foldKey(b.surname), foldKey(b.firstName));
        case PlayerColumn::Tag: return foldKey(a.tag) < foldKey(b.tag);
        case PlayerColumn::Number: return numberKey(a) < numberKey(b);
        // A bool comparison, so non-members sort before members in ascending order.
        case PlayerColumn::ClubMember: return a.isClubMember() < b.isClubMember();
        }
        return false;
    };
    if (ascending)
        std::stable_sort(out.begin(), out.end(), less);
    else
        std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return less(b, a); });
    return out;
}

std::string firstListLetter(const PlayerDatabase& db)
{
    auto count = db.recordCount();
    // When the record count cannot be read, the list opens on "All".
    return count && *count > kListAllLimit ? "A" : "All";
}

// Tries precisions 1 to 9 with %g and stops at the first text that strtof reads back as the same
// float. For 12, precision 1 gives "1e+01", which reads as 10, and precision 2 gives "12", which
// is kept. Nine significant digits are enough to round-trip any float, so the loop's last text is
// the fallback.
std::string handicapText(float handicap)
{
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(handicap));
        if (std::strtof(buf, nullptr) == handicap)
            break;
    }
    return buf;
}

PlayerDetails detailsOf(const PlayerRecord& r)
{
    PlayerDetails d;
    d.playerId = std::to_string(r.pid);
    d.clubMember = r.isClubMember();
    d.tag = trimmed(r.tag);
    d.firstName = trimmed(r.firstName);
    d.surname = trimmed(r.surname);
    d.number = trimmed(r.nboNo);
    d.county = countyName(trimmed(r.county));
    d.house = trimmed(r.house);
    d.postCode = trimmed(r.postCode);
    d.telH = trimmed(r.telH);
    d.telM = trimmed(r.telM);
    d.email = trimmed(r.email);
    d.partner = trimmed(r.partner);
    d.notes = trimmed(r.notes);
    d.handicap = handicapText(r.handicap);
    // Values outside what the grid's lists hold are shown as the first entry: a negative rank as
    // 0, a grade above 16 as "None" and an emailResults above 2 as 0.
    d.mpRank = r.mpRank < 0 ? 0 : r.mpRank;
    d.strat = r.stratShown();
    d.grade = r.grade <= 16 ? r.grade : 0;
    d.emailResults = r.emailResults <= 2 ? r.emailResults : 0;
    return d;
}

std::optional<std::int32_t> savePlayerDetails(PlayerDatabase& db, const PlayerDetails& d,
                                              std::string_view code, bool askFirst, shell::UserInteraction& ui)
{
    const std::string id = trimmed(d.playerId);
    // Limiting the ID to seven digits keeps std::stol well within range. The range check below
    // then rejects anything above kMaxPid.
    if (!isNumeric(id) || id.size() > 7) {
        ui.warn("You must Add Player or Select a current Player entry to save Player details");
        return std::nullopt;
    }
    const long pid = std::stol(id);
    if (pid <= 0 || pid > kMaxPid) {
        ui.warn("You must edit current Player entry or Create New Player to set a Player ID");
        return std::nullopt;
    }
    const std::string number = clean(d.number);
    // The number is cleaned before its length is measured, so the limit applies to what is
    // actually stored in the NBONo field.
    if (number.size() > field::NBONo.width) {
        ui.warn(numberTooLongText(code, number));
        return std::nullopt;
    }
    const std::string first = trimmed(d.firstName), last = trimmed(d.surname);
    auto check = db.validDetails(first, last, d.tag, number, static_cast<std::int32_t>(pid));
    if (!check) {
        ui.error(check.error().message);
        return std::nullopt;
    }
    const std::string other = check->otherFirstName + " " + check->otherSurname;
    // A duplicate membership number is refused outright. A duplicate tag needs only the scorer's
    // confirmation.
    switch (check->check) {
    case DetailsCheck::MissingName: ui.warn(kSupplyNames); return std::nullopt;
    case DetailsCheck::NumberTaken:
        ui.warn("Player " + std::to_string(check->otherPid) + " " + other + " already has " + std::string(code) +
                " No " + number);
        return std::nullopt;
    case DetailsCheck::TagTaken:
        if (!ui.confirm("Player " + std::to_string(check->otherPid) + " " + other + " already has Tag " +
                        trimmed(d.tag) + ".\r\nConfirm you wish to save " + first + " " + last + " with the same Tag?"))
            return std::nullopt;
        break;
    case DetailsCheck::Ok: break;
    }
    if (askFirst && !ui.confirm("Save " + first + " " + last + " Details ?"))
        return std::nullopt;

    // The record is rebuilt from initialise() instead of read from the file, so every field not
    // set below takes the value initialise() gives it.
    PlayerRecord r;
    r.initialise();
    r.pid = static_cast<std::int32_t>(pid);
    r.firstName = first;
    r.surname = last;
    r.county = trimmed(d.county);
    r.nboNo = number;
    // An invalid email is not stored. A non-empty one also triggers a warning, and the save
    // continues either way.
    if (validEmail(d.email))
        r.email = trimmed(d.email);
    else if (!trimmed(d.email).empty())
        ui.warn("Warning - Invalid Email Address (must have an @ and .)");
    r.emailResults = static_cast<std::uint8_t>(std::clamp(d.emailResults, 0, 2));
    r.grade = static_cast<std::uint8_t>(std::clamp(d.grade, 0, 16));
    // When the handicap text does not parse, the field keeps its initialised value and only a
    // warning is given.
    if (const auto h = shell::parseNumber(trimmed(d.handicap)))
        r.handicap = static_cast<float>(*h);
    else
        ui.warn("Warning - Invalid Handicap - will be set to 0");
    r.clubMember = d.clubMember ? 'Y' : 'N';
    r.house = trimmed(d.house);
    r.notes = trimmed(d.notes);
    r.partner = trimmed(d.partner);
    r.postCode = trimmed(d.postCode);
    r.mpRank = static_cast<std::int16_t>(std::clamp(d.mpRank, 0, 32767));
    // Strat, grade, emailResults and rank are clamped into their ranges, so a grid value that is
    // out of range never reaches the file.
    r.strat = d.strat >= 'A' && d.strat <= 'D' ? d.strat : 'A';
    r.tag = trimmed(d.tag);
    r.telH = trimmed(d.telH);
    r.telM = trimmed(d.telM);
    if (auto saved = db.saveMember(r); !saved) {
        ui.error(saved.error().message);
        return std::nullopt;
    }
    return r.pid;
}

std::optional<std::int32_t> newPlayerId(PlayerDatabase& db, shell::UserInteraction& ui)
{
    auto slot = db.freeRecord();
    if (!slot) {
        ui.error(slot.error().message);
        return std::nullopt;
    }
    // A negative slot is freeRecord's way of reporting that no slot is free. A failed read arrives
    // through the Result instead.
    if (*slot < 0) {
        ui.warn("Player Database Full: = " + std::to_string(kMaxPid));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*slot);
}

bool deletePlayer(PlayerDatabase& db, std::int32_t pid, shell::UserInteraction& ui)
{
    auto rec = db.getMember(pid);
    if (!rec) {
        ui.error(rec.error().message);
        return false;
    }
    // The outer Result reports a read failure. An empty optional means no live player holds this
    // PID.
    if (!*rec) {
        ui.warn("Please select Player from List");
        return false;
    }
    if (!ui.confirm("Delete " + nameOf(**rec) + " from the Player's Database?"))
        return false;
    if (auto gone = db.deleteMember(pid); !gone) {
        ui.error(gone.error().message);
        return false;
    }
    return true;
}

std::string changePidQuestion(std::int32_t pid) { return "Change PID Number " + std::to_string(pid) + " to what number?"; }

std::optional<std::int32_t> changePid(PlayerDatabase& db, std::int32_t pid, std::string_view answer,
                                      shell::UserInteraction& ui)
{
    const std::string text = trimmed(answer);
    // An empty answer is a cancelled input box, so the function returns without a message.
    if (text.empty())
        return std::nullopt;
    if (!isNumeric(text)) {
        ui.warn("Please enter a numeric PID number");
        return std::nullopt;
    }
    // Texts longer than seven digits are mapped to kMaxPid + 1. This skips std::stol and lets the
    // range check below reject them: "12345678" fails as out of range.
    const long to = text.size() > 7 ? kMaxPid + 1 : std::stol(text);
    if (to < 1 || to > kMaxPid || to == pid) {
        ui.warn("Please enter a valid new PID number");
        return std::nullopt;
    }
    auto target = db.getMember(to);
    if (!target) {
        ui.error(target.error().message);
        return std::nullopt;
    }
    // Taking a live PID is allowed only after the scorer confirms. The question defaults to No.
    if (*target && !ui.confirm("Warning - " + nameOf(**target) + " already has this PID ?", shell::Answer::No,
                               shell::Icon::Warning))
        return std::nullopt;
    if (auto moved = db.movePlayer(pid, to); !moved) {
        ui.error(moved.error().message);
        return std::nullopt;
    }
    return static_cast<std::int32_t>(to);
}

std::optional<fs::path> assignPidsOnSurname(PlayerDatabase& db, const fs::path& backupsFolder,
                                            shell::UserInteraction& ui)
{
    if (!ui.confirm("Reassign Player Ids in alphabetic surname order?"))
        return std::nullopt;
    auto players = listPlayers(db, "All", PlayerColumn::Surname, true);
    if (!players) {
        ui.error(players.error().message);
        return std::nullopt;
    }
    // The backup is taken after the list has been read and before anything is written, so a failed
    // copy leaves the database untouched.
    auto kept = keepPlayerDatabaseCopy(db, backupsFolder);
    if (!kept) {
        ui.error(kept.error().message);
        return std::nullopt;
    }
    if (auto written = db.storeImported(*players, true, false); !written) {
        ui.error(written.error().message);
        return std::nullopt;
    }
    ui.inform("Reassignment complete - Previous Member File saved in\r\n" + kept->string());
    return *kept;
}

Result<void> checkMembersFile(const fs::path& file)
{
    const auto refused = [] { return makeError("Error: This does not have correct structure for a valid Members File!"); };
    auto bytes = platform::readFile(file);
    if (!bytes)
        return bytes.error();
    // A size that is not a whole number of records is refused at once. An empty file has zero
    // records and passes.
    if (bytes->size() % kPlayerRecordSize != 0)
        return refused();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    for (std::size_t n = 1; n * kPlayerRecordSize <= bytes->size(); ++n) {
        const auto rec = PlayerRecord::fromBytes(
            std::span<const std::uint8_t, kPlayerRecordSize>(data + (n - 1) * kPlayerRecordSize, kPlayerRecordSize));
        // Free slots are skipped. Live record 3 carrying PID 5, for example, fails the whole file.
        if (rec.live() && rec.pid != static_cast<std::int32_t>(n))
            return refused();
    }
    return {};
}

bool changeDatabase(const fs::path& file, platform::SettingsStore& settings, const std::string& dataGroup,
                    shell::UserInteraction& ui)
{
    // An empty path means no file was chosen. It returns false without a message.
    if (file.empty())
        return false;
    if (auto ok = checkMembersFile(file); !ok) {
        ui.error(ok.error().message);
        return false;
    }
    // The setting is written only after the file has passed the check.
    settings.write(dataGroup, "Members", "MembersFile", file.string());
    return true;
}

Result<EventMembers> eventMembers(shell::EventStore& store, int slot, NameResolver& resolver)
{
    if (auto loaded = store.loadEvent(slot); !loaded)
        return loaded.error();
    const CombinedNames names = combineNames(store, resolver);
    EventMembers out;
    for (int pair = 1; pair <= names.pairCount(); ++pair)
        for (int player = 1; player <= 2; ++player) {
            const std::string entry = trimmed(names.entry(player, pair));
            if (entry.empty())
                continue;
            const PlayerRecord rec = resolver.getNameDetails(entry);
            // A resolved player gives its stored number. An entry that is itself all digits is
            // taken as a membership number even when no player was found. Anything else has no
            // number and is counted as a non-member.
            const std::string number = rec.pid > 0 ? clean(rec.nboNo) : (isNumeric(entry) ? clean(entry) : "");
            const std::string name = names.name(player, pair);
            if (number.empty())
                out.nonMembers.push_back(name);
            else
                out.members.push_back({name, number});
        }
    return out;
}

} // namespace dormica::players
