#pragma once
// Turning name entries into players. An entry stored in an event is a name as
// typed or a national membership number; every report, export and screen shows
// it through decodeNumber. decodeName resolves what the scorer types on the
// names screen (player id, membership number, tag or name) and may add a member
// of the national list to the player database on the way.

#include "masterpoints/mp_ranks.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "players/player_database.h"
#include "players/player_index.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace dormica::players {

// The mark of a number that resolves to nobody.
inline constexpr const char* kUnresolvedMark = "...???";

// The table-terminal software's own player list (the "ACBL" fallback).
class TerminalPlayerList {
public:
    virtual ~TerminalPlayerList() = default;
    // The name of player `id`; nullopt when the list has no such player.
    virtual Result<std::optional<std::string>> find(std::string_view id) = 0;
};

// The "PlayerNameDatabase" table of the control software's player database
// "BMPlayerDB.mdb", read through the control-database layer. A missing file or
// one that is not a control database is an error.
class ControlPlayerList : public TerminalPlayerList {
public:
    explicit ControlPlayerList(std::filesystem::path file) : m_file(std::move(file)) {}
    const std::filesystem::path& file() const { return m_file; }
    Result<std::optional<std::string>> find(std::string_view id) override;

private:
    std::filesystem::path m_file;
};

// The control software's player file: BMPlayerDB.mdb in the folder the setting
// BMPlayerDBLocation (group RFCM, section Settings) names, else beside the
// national lists.
std::filesystem::path terminalPlayerFile(const platform::SettingsStore& settings,
                                         const std::filesystem::path& listFolder);

struct DecodedName {
    std::string name;
    std::string number;  // membership number to store in place of the name; empty = store the name
};

class NameResolver {
public:
    // `listFolder`: where the national membership lists are kept.
    NameResolver(PlayerDatabase& database, const platform::SettingsStore& settings,
                 std::filesystem::path listFolder, std::string nbo);

    PlayerDatabase& database() { return m_db; }
    masterpoints::Organisation organisation() const { return m_org; }
    const std::string& organisationCode() const { return m_nbo; }
    // The national list of the organisation (empty path: it has none).
    const std::filesystem::path& nationalListFile() const { return m_listFile; }
    void setNationalListFile(std::filesystem::path file);
    // Another organisation chosen: its code, rank table and national list.
    void setOrganisation(std::string nbo, const std::filesystem::path& listFolder);
    // Forget the national list index (after a download).
    void invalidateNationalList() { m_listValid = false; }

    void setTerminalPlayerList(TerminalPlayerList* list) { m_terminal = list; }

    // The name to display for a stored entry.
    std::string decodeNumber(std::string_view entry);
    // The player behind an entry; PID 0 when not in the player database.
    PlayerRecord getNameDetails(std::string_view entry);
    // The entry typed on the names screen. `add` puts a player found only in the
    // national list or the terminal list into the player database.
    DecodedName decodeName(std::string_view entry, bool properCase, bool add);

    // Errors met while resolving (an add that failed, the terminal list); the
    // resolution itself never fails.
    const std::vector<std::string>& problems() const { return m_problems; }
    void clearProblems() { m_problems.clear(); }

private:
    const NationalList& nationalList();
    void addPlayer(const std::string& firstName, const std::string& surname, const std::string& number);

    PlayerDatabase& m_db;
    const platform::SettingsStore& m_settings;
    std::string m_nbo;
    masterpoints::Organisation m_org;
    std::filesystem::path m_listFile;
    NationalList m_list;
    bool m_listValid = false;
    ControlPlayerList m_controlList;
    TerminalPlayerList* m_terminal = &m_controlList;
    std::vector<std::string> m_problems;
};

} // namespace dormica::players
