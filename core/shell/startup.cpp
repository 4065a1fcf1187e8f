#include "shell/event_record.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/text_format.h"

#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/paths.h"
#include "version.h"

#include <functional>

namespace dormica::shell {

namespace {

constexpr const char* kModule = "Startup";
// The player database's record length (its layout lives with the players).
constexpr std::size_t kPlayerRecordBytes = 297;

// Runs one start-up step; a failure is reported with the standard error text and
// the next step still runs.
void step(ShellState& state, UserInteraction& ui, const char* name, const std::function<Result<void>()>& body)
{
    if (auto done = body(); !done) {
        state.failedSteps.push_back(name);
        ui.error(errorText(ErrorNumber::General, done.error().message, "CommonInitialise", kModule, false));
    }
}

fs::path withSeparator(const fs::path& p)
{
    auto s = p.string();
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

} // namespace

fs::path resolveDataFolder(const fs::path& fromOption)
{
    if (!fromOption.empty())
        return fs::absolute(fromOption).lexically_normal();
    if (auto env = platform::environment("DORMICA_DATA"))
        return fs::absolute(*env).lexically_normal();
    return platform::defaultDataFolder();
}

fs::path resolveConfigFolder(const fs::path& fromOption)
{
    if (!fromOption.empty())
        return fs::absolute(fromOption).lexically_normal();
    if (auto env = platform::environment("DORMICA_CONFIG"))
        return fs::absolute(*env).lexically_normal();
    return platform::defaultConfigFolder();
}

fs::path resolveShareFolder()
{
    if (auto env = platform::environment("DORMICA_SHARE"))
        return *env;
    if (platform::folderExists(kShareDir))
        return kShareDir;
    return "/usr/share/dormica-pairs";
}

bool commonInitialise(ShellState& state, const StartOptions& options, platform::SettingsStore& settings,
                      UserInteraction& ui)
{
    // The pure in-memory tables come first: they cannot fail, and later screens
    // must never see them empty because a file step went wrong.
    if (options.initialiseTables)
        options.initialiseTables();
    state.eventCodes = initialiseEventCodes();
    for (int i = 0; i <= 26; ++i)
        state.sectionLetters[static_cast<std::size_t>(i)] = sectionLetter(i);
    state.versionText = kVersionText;

    // 1. Data folder; shipped read-only files are copied in before anything can
    //    create an empty library in their place.
    state.dataFolder = options.dataFolder;
    {
        auto s = state.dataFolder.string();
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        state.dataFolder = s;
    }
    state.dataGroup = state.dataFolder.string();
    step(state, ui, "data folder", [&]() -> Result<void> {
        platform::makeFolder(state.dataFolder);
        if (!platform::folderExists(state.dataFolder))
            return makeError("Cannot create the data folder " + state.dataFolder.string());
        if (!options.shareFolder.empty())
            platform::copyMissingFiles(options.shareFolder, state.dataFolder);
        return {};
    });

    // 2. The holiday-event command line.
    const HolResult hol = holInitialise(options.arguments, ui);
    if (hol.outcome == HolOutcome::Quit)
        return false;
    state.hol = hol.settings;

    // 3. The version file.
    step(state, ui, "version file",
         [&] { return platform::writeFileAtomic(state.dataFolder / "KXVersion.txt", state.versionText + "\r\n"); });

    // 4. Folder for downloaded lists shared by the scorer family.
    state.sharedDataFolder = withSeparator(state.dataFolder.parent_path() / "RWT");

    // 7, 8. Shared settings.
    state.nbo = settings.get(kGroupRWT, "Members", "NBO", "ZRA");
    state.htmTable = settings.get(kGroupRWT, "Printer", "HTMTable", "#FFFFFF");
    state.htmRow = settings.get(kGroupRWT, "Printer", "HTMRow", "#FFFFFF");
    state.htmCol = settings.get(kGroupRWT, "Printer", "HTMCol", "#FFFFFF");
    state.htmBgd = settings.get(kGroupRWT, "Printer", "HTMBgd", "#FFFFFF");
    state.moveCardColor = settings.get(kGroupRWT, "Printer", "MoveCardColor", "#96F5FF");
    state.bridgeUnit = settings.get(kGroupRWT, "Bridgemate", "BridgeUnit", "Bridgemate");
    state.notePadFont = settings.get(kGroupRWT, "Printer", "NotePadFont", "Courier New");
    state.notePadFontSize = settings.getIntInRange(kGroupRWT, "Printer", "NotePadFontSize", 10, 4, 72);

    // 9. Events file.
    step(state, ui, "events file", [&]() -> Result<void> {
        const fs::path defaultPath = state.dataFolder / "KXEvents.dat";
        const std::string configured = settings.get(state.dataGroup, "ChangeData", "EventsFile", "");
        if (configured.empty()) {
            state.eventsFile = defaultPath;
        } else if (!platform::fileExists(configured)) {
            ui.inform("Data File " + configured + " no longer exists. \r\n\r\nAll Data Files will be reset to their "
                      "default names in " + state.dataFolder.string() +
                      "\r\nYou can change them by using Change Data Files button (Administration screen)");
            state.eventsFile = defaultPath;
            settings.write(state.dataGroup, "ChangeData", "EventsFile", defaultPath.string());
        } else {
            state.eventsFile = configured;
        }
        return {};
    });

    // 10. Player database, created empty when missing.
    step(state, ui, "player database", [&]() -> Result<void> {
        const fs::path defaultPath = state.dataFolder / "KXMembers.dat";
        const std::string configured = settings.get(state.dataGroup, "Members", "MembersFile", "");
        if (!configured.empty() && platform::fileExists(configured)) {
            state.playerDatabase = configured;
            return {};
        }
        if (!configured.empty())
            ui.inform("Player Database " + configured + " no longer exists. \r\n\r\nIt will be reset to the default " +
                      defaultPath.string() + "\r\nYou can change it using Change Database on Player Database screen");
        state.playerDatabase = defaultPath;
        settings.write(state.dataGroup, "Members", "MembersFile", defaultPath.string());
        if (!platform::fileExists(defaultPath)) {
            if (auto r = platform::appendFile(defaultPath, ""); !r)
                return r.error();
        }
        return {};
    });

    // 11. Working folders.
    step(state, ui, "folders", [&]() -> Result<void> {
        state.reportsFolder = withSeparator(state.dataFolder / "Reports");
        state.backupsFolder = withSeparator(state.dataFolder / "Backups");
        state.databasesFolder = withSeparator(state.dataFolder / "Databases");
        state.resultsSiteFolder = withSeparator(state.dataFolder / "BridgeWebs");
        for (const auto& f : {state.reportsFolder, state.backupsFolder, state.databasesFolder,
                              state.resultsSiteFolder})
            platform::makeFolder(f);
        if (state.hol.active) {
            state.reportsFolder = withSeparator(holDataFolder(state.hol));
            platform::makeFolder(state.reportsFolder);
        }
        for (const auto& f : {state.reportsFolder, state.backupsFolder, state.databasesFolder,
                              state.resultsSiteFolder})
            if (!platform::folderExists(f))
                return makeError("Cannot create the folder " + f.string());
        return {};
    });

    // A record file cut short (a copy that stopped early, a full disk) would lose
    // the records after the cut without a word, and the next write could cover
    // what is left of the last one: the scorer is told, and the file as found is
    // kept in the backups folder before anything writes to it.
    step(state, ui, "data file lengths", [&]() -> Result<void> {
        const std::pair<fs::path, std::size_t> files[] = {{state.eventsFile, kEventRecordSize},
                                                          {state.playerDatabase, kPlayerRecordBytes}};
        for (const auto& [path, length] : files) {
            if (path.empty())
                continue;
            auto size = platform::RecordFile(path, length).byteLength();
            if (!size || *size % length == 0)
                continue;
            const fs::path copy = fs::path(state.backupsFolder) /
                                  (path.stem().string() + "-" + std::to_string(*size) + path.extension().string());
            if (!platform::fileExists(copy)) {
                auto bytes = platform::readFile(path);
                if (!bytes)
                    return bytes.error();
                if (auto w = platform::writeFileAtomic(copy, *bytes); !w)
                    return w;
            }
            ui.warn("The data file " + path.string() + " is " + std::to_string(*size) +
                    " bytes long, which is not a whole number of " + std::to_string(length) +
                    "-byte records: its last record has been cut short and what followed it is lost. "
                    "The file as found has been copied to " + copy.string() + ".");
        }
        return {};
    });

    // 12. XML folder, movement libraries, table-terminal log.
    state.xmlFolder = withSeparator(
        settings.get(kGroupKX, "XMLFolder", "InitDirX", (state.dataFolder / "P2P").string()));
    state.standardMovements = state.dataFolder / "KXMovements.txt";
    state.standardMoveManual = state.dataFolder / "KXMoveManual.txt";
    state.userMovements =
        settings.get(kGroupKX, "ChangeData", "UserMovementsFile", (state.dataFolder / "KXUserMovements.txt").string());
    state.userMoveManual = state.dataFolder / "KXUserMoveManual.txt";
    state.terminalLog = state.reportsFolder / ("BMLog" + formatIso(today()) + ".txt");

    // The SBU event list, when a usable downloaded file is present.
    readSbuEvents(state.eventCodes, state.sharedDataFolder / "EventsSBU.csv");

    // Settings files that could not be read in full: the defaults stand in for
    // what was lost, and the scorer is told which file and line.
    (void)settings.read(kGroupKX, "", "");
    (void)settings.read(kGroupRWT, "", "");
    for (const auto& problem : settings.takeReadProblems())
        ui.warn(problem);
    return true;
}

NewEventDefaults readNewEventDefaults(const platform::SettingsStore& s, const std::string& dataGroup)
{
    NewEventDefaults d;
    auto text = [&](const char* key) { return trimSpaces(s.get(dataGroup, "Event Details", key, "")); };
    d.bridgeWebsClub = text("BridgeWebsClub");
    d.bridgeWebsCode = text("BridgeWebsCode");
    d.contactEmail = text("ContactEmail");
    d.contactName = text("ContactName");
    d.contactPhone = text("ContactPhone");
    d.director = text("Director");
    d.scorer = text("Scorer");
    d.country = s.get(kGroupRWT, "Event Details", "Country", "England");
    // Byte fields: a value outside the field's range falls back to the default
    // instead of wrapping round.
    d.eventCodeIndex = static_cast<std::uint8_t>(s.getIntInRange(kGroupKX, "Event Details", "P2PCharged", 0, 0, 255));
    d.butlerDrops = static_cast<std::uint8_t>(s.getIntInRange(kGroupKX, "Event Details", "ButlerDrops", 0, 0, 7));
    d.scoringMethod = static_cast<std::uint8_t>(s.getIntInRange(kGroupKX, "Event Details", "Scoring", 0, 0, kScoringMethodCount - 1));
    d.simpleMPs = s.getInt(kGroupKX, "Event Details", "SimpleMPs", 0) == 1;
    d.mpScale = trimSpaces(s.get(kGroupKX, "Event Details", "MPScale", "A"));
    d.clubFactor = static_cast<std::uint8_t>(s.getIntInRange(kGroupRWT, "MasterPoints", "ClubFactor", 5, 0, 255));
    d.stratified = s.getFlag(kGroupKX, "MasterPoints", "Stratified", false);
    return d;
}

} // namespace dormica::shell
