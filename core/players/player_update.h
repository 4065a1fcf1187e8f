#pragma once
// "Update Player Details": one player of the player database matched against the
// national membership list, and the chosen member's number, rank, county and
// grade written into the player database.
//
// The membership number is kept whole (leading zeros dropped, nothing cut off);
// a number too long for the record is refused rather than stored wrongly. Only
// the fields the list gives are written: a field the list leaves empty keeps
// what the player database holds. When the number already belongs to another
// record and the scorer chooses to overwrite that record, the other record keeps
// its own e-mail, telephones, notes and the rest; the record being updated is
// deleted only after the other one has been saved.

#include "masterpoints/mp_ranks.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "players/name_resolver.h"
#include "players/read_grade.h"
#include "shell/user_interaction.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::players {

// One member of the national list offered as the player's match.
struct MemberMatch {
    std::string firstName, surname;
    std::string number;          // whole, after clean()
    std::string county;          // "County" column (the county's name for "ZRA")
    std::string postCode;        // "PostCode/Town" column
    std::string rankName;        // "MP Rank" column
    std::optional<long long> rankCode;  // the list's rank code, when it gives one
    int fType = 6;               // 0 same number, 1 same first name, 2..5 first 4..1 letters agree, 6 other

    // The "Grade" column: the rank code, or 18000 when the line has none.
    std::string gradeColumn() const;
};

// The members of the list (its text as read) that may be `player`: the same
// surname, or the same membership number, both compared after trimming in upper
// case. Sorted by fType, the list's order kept within one fType.
std::vector<MemberMatch> matchMembers(std::string_view listText, const PlayerRecord& player,
                                      masterpoints::Organisation org);

// The checks every new or updated player passes before it is saved.
inline constexpr const char* kSupplyNames = "Please supply Surname and Firstname";
// "<name> (Player Database Record = n) already has <code> Number <number> in the Player Database".
std::string numberTakenText(const DetailsConflict& other, std::string_view organisationCode,
                            std::string_view number);

// "The <code> Number <number> is longer than the n characters the Player Database holds".
std::string numberTooLongText(std::string_view organisationCode, std::string_view number);

// Adds a player: the number no longer than the record holds, both names given, the membership number (cleaned) nobody
// else's, then the first free record, under one lock. Returns the new PID.
Result<long> addPlayer(PlayerDatabase& db, PlayerRecord record, std::string_view organisationCode);

enum class UpdateEnd { Done, Cancelled, Aborted };

struct UpdateOutcome {
    UpdateEnd end = UpdateEnd::Done;
    std::int32_t pid = 0;  // the player's record afterwards (another one after an overwrite)
};

// The four-way choice offered when the number already belongs to another record.
struct OverwriteChoice {
    std::array<std::string, 2> headings;
    std::array<std::string, 4> options;
};

class PlayerUpdate {
public:
    PlayerUpdate(NameResolver& resolver, const platform::SettingsStore& settings, shell::UserInteraction& ui);

    // Answers the four-way choice: 1..4, or 0 when the scorer closed it. Unset:
    // closed.
    std::function<int(const OverwriteChoice&)> chooseOverwrite;
    // Asks the grading service for a member's grade ("ZRA" only). Unset: the
    // grade stays as stored.
    std::function<GradeReply(const std::string& number)> readGrade;
    // Offers the national list's download when the file is missing; true when
    // the list exists afterwards. Unset: nothing is downloaded.
    std::function<bool()> downloadList;

    // Reads record `pid` and the national list and finds the matches. False when
    // the dialog is not to be shown (the reason has been told to the scorer).
    bool open(std::int32_t pid);

    const PlayerRecord& player() const { return m_player; }
    const std::vector<MemberMatch>& matches() const { return m_matches; }
    const std::string& organisationCode() const { return m_code; }

    // Texts of the dialog.
    std::string label() const;
    std::vector<std::string> headings() const;
    std::string saveCaption() const;

    // "Save Details in Player Database?" with line `selected` of matches().
    UpdateOutcome save(std::size_t selected);
    UpdateOutcome cancelThis() const { return {UpdateEnd::Cancelled, m_player.pid}; }
    UpdateOutcome cancelAll() const { return {UpdateEnd::Aborted, m_player.pid}; }

private:
    // The list's values that this dialog writes; unset ones are left alone.
    struct Details {
        std::string firstName, surname, number;
        std::string county, postCode;
        std::optional<std::int16_t> mpRank;
        std::optional<std::uint8_t> grade;
        std::optional<char> strat;
        std::optional<float> handicap;
    };
    Details detailsOf(const MemberMatch& line);
    static void apply(const Details& d, PlayerRecord& rec);
    UpdateOutcome overwrite(const Details& d, const DetailsConflict& other);
    void reportError(const Error& e);

    NameResolver& m_resolver;
    const platform::SettingsStore& m_settings;
    shell::UserInteraction& m_ui;
    std::string m_code;
    masterpoints::Organisation m_org;
    PlayerRecord m_player;
    std::vector<MemberMatch> m_matches;
};

} // namespace dormica::players
