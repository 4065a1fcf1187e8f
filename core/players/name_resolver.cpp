/*
 * Resolves name entries to players. ControlPlayerList reads a name by id from the control
 * software's player file, and terminalPlayerFile picks that file's path from the settings.
 * NameResolver loads the national list on first use and reloads it after setOrganisation,
 * setNationalListFile or invalidateNationalList clear m_listValid. decodeNumber and decodeName try
 * the player database index before the national list, and decodeName may also read a player id or,
 * for ACBL, the terminal list. Failures met on the way go into m_problems instead of failing the
 * call.
 */
#include "players/name_resolver.h"

#include "platform/control_database.h"
#include "players/player_names.h"
#include "shell/cp1252.h"
#include "shell/shell_state.h"
#include "shell/text_format.h"

namespace dormica::players {

Result<std::optional<std::string>> ControlPlayerList::find(std::string_view id)
{
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    if (!std::filesystem::is_regular_file(m_file, ec))
        return makeError("Cannot find Bridgemate file (BMPlayerDB.mdb) for storing Member Data?",
                         ErrorNumber::FileNotFound);
    // The file is opened read-only, afresh for each lookup.
    auto db = platform::openSqliteDatabase(m_file, platform::DbOpenMode::ReadOnly);
    if (!db)
        return db.error();
    std::optional<std::string> name;
    // The callback returns false to stop after the first row. `name` stays nullopt when no row
    // matches or the Name column is null.
    auto q = (*db)->query("SELECT [Name] FROM [PlayerNameDatabase] WHERE [ID] = ?", {platform::DbValue{std::string(id)}},
                          [&](const platform::DbRow& row) {
                              if (auto text = row.text(0))
                                  name = shell::fromUtf8(*text);
                              return false;
                          });
    if (!q)
        return q.error();
    return name;
}

std::filesystem::path terminalPlayerFile(const platform::SettingsStore& settings, const std::filesystem::path& listFolder)
{
    const std::string folder = settings.get(shell::kGroupRFCM, "Settings", "BMPlayerDBLocation", "");
    // An empty setting falls back to the national list folder.
    return (folder.empty() ? listFolder : std::filesystem::path(folder)) / "BMPlayerDB.mdb";
}

NameResolver::NameResolver(PlayerDatabase& database, const platform::SettingsStore& settings,
                           std::filesystem::path listFolder, std::string nbo)
    : m_db(database),
      m_settings(settings),
      m_nbo(std::move(nbo)),
      m_org(masterpoints::organisationFromCode(m_nbo)),
      m_controlList(terminalPlayerFile(settings, listFolder))
{
    const std::string name = masterpoints::nationalListFileName(m_org);
    // An organisation with no list file name leaves m_listFile empty.
    if (!name.empty())
        m_listFile = listFolder / name;
}

void NameResolver::setOrganisation(std::string nbo, const std::filesystem::path& listFolder)
{
    m_nbo = std::move(nbo);
    m_org = masterpoints::organisationFromCode(m_nbo);
    const std::string name = masterpoints::nationalListFileName(m_org);
    m_listFile = name.empty() ? std::filesystem::path() : listFolder / name;
    m_listValid = false;
}

void NameResolver::setNationalListFile(std::filesystem::path file)
{
    m_listFile = std::move(file);
    m_listValid = false;
}

const NationalList& NameResolver::nationalList()
{
    if (!m_listValid) {
        // m_listValid is set whatever read returns, so each file is read once per change.
        m_list = NationalList::read(m_listFile);
        m_listValid = true;
    }
    return m_list;
}

std::string NameResolver::decodeNumber(std::string_view entry)
{
    std::string result = shell::trimSpaces(entry);
    if (isNumeric(result)) {
        if (auto name = m_db.index().nameOfNumber(result))
            result = *name;
        else if (auto member = nationalList().find(result))
            result = member->firstName + " " + member->surname;
    }
    if (m_settings.getInt(shell::kGroupRWT, "Names", "chkConvertPC", 1) == 1)
        return properCelt(result);
    return shell::trimSpaces(result);
}

PlayerRecord NameResolver::getNameDetails(std::string_view entry)
{
    const PlayerIndex& index = m_db.index();
    PlayerRecord rec;
    rec.initialise();
    rec.pid = 0;
    const std::string text = shell::trimSpaces(entry);
    // The whole text stands as the surname until a split name or a found record replaces it.
    rec.surname = text;
    if (text.empty())
        return rec;
    auto readPid = [&](std::int32_t pid) {
        auto found = m_db.getMember(pid);
        // Only a successful read that found a member replaces `rec`; otherwise the PID stays 0.
        if (found && *found)
            rec = std::move(**found);
    };
    if (isNumeric(text)) {
        if (auto pid = index.pidOfNumber(text))
            readPid(*pid);
        else
            rec.nboNo = text;
        return rec;
    }
    const auto split = splitName(text);
    rec.firstName = split.firstName;
    rec.surname = split.surname;
    if (auto pid = index.pidOfName(split.firstName + " " + split.surname))
        readPid(*pid);
    return rec;
}

void NameResolver::addPlayer(const std::string& firstName, const std::string& surname, const std::string& number)
{
    PlayerRecord rec;
    rec.initialise();
    rec.firstName = firstName;
    rec.surname = surname;
    rec.nboNo = number;
    auto added = m_db.addMember(rec);
    if (!added)
        m_problems.push_back(added.error().message);
    else if (*added < 0)
        m_problems.push_back("Player Database Full: = " + std::to_string(kMaxPid));
}

DecodedName NameResolver::decodeName(std::string_view entry, bool properCase, bool add)
{
    DecodedName out;
    const std::string trimmed = shell::trimSpaces(entry);
    out.name = std::string(entry.substr(0, 10)) + kUnresolvedMark;
    if (trimmed.empty())
        return out;
    const std::string key = upper1252(clean(entry));
    if (key.empty())
        return out;

    bool found = false;
    if (isNumeric(key)) {
        const PlayerIndex& index = m_db.index();
        // A typed number is a player id first, unless the scorer turned that off.
        // The comparison with the file size stays in 64 bits or as text.
        const bool pidCheck = m_settings.getInt(shell::kGroupKX, "Names", "chkNBOInput", 0) == 0;
        auto records = m_db.recordCount();
        // At most 7 digits keeps stoll and stol in range. With 500 records, "42" is read as PID
        // 42, while "12345" goes to the membership lookups.
        if (pidCheck && records && key.size() <= 7 && std::stoll(key) <= static_cast<long long>(*records)) {
            auto rec = m_db.getMember(std::stol(key));
            if (rec && *rec) {
                out.name = (*rec)->displayName();
                found = true;
            }
        }
        if (!found) {
            if (auto name = index.nameOfNumber(key)) {
                out.name = *name;
                // `number` is set so the event stores the membership number rather than the name.
                out.number = key;
                found = true;
            } else if (auto member = nationalList().find(key)) {
                out.name = member->firstName + " " + member->surname;
                out.number = key;
                found = true;
                if (add)
                    addPlayer(member->firstName, member->surname, key);
            } else if (m_org == masterpoints::Organisation::ACBL) {
                auto name = m_terminal->find(key);
                if (!name) {
                    // A terminal-list failure is recorded, and the name keeps its unresolved mark.
                    m_problems.push_back(name.error().message);
                } else if (*name) {
                    out.name = **name;
                    out.number = key;
                    found = true;
                    if (add) {
                        const auto split = splitName(**name);
                        addPlayer(split.firstName, split.surname, key);
                    }
                }
            }
        }
    } else {
        // Tags are looked up as typed (trimmed, any case): clean() would strip a
        // tag's leading zeros.
        if (auto name = m_db.index().nameOfTag(trimmed))
            out.name = *name;
        else
            out.name = trimmed;
        found = true;
    }
    (void)found;
    if (properCase)
        out.name = properCelt(out.name);
    return out;
}

} // namespace dormica::players
