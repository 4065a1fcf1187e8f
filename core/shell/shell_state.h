#pragma once
// The program's shell state: the data folder and the names of every data file
// and folder, the shared settings read at start, the tables filled before any
// screen opens, and the holiday-event (HOL) mode.
//
// Folder paths end with the separator, as every caller that appends a file name
// expects.

#include "platform/settings_store.h"
#include "shell/event_codes.h"
#include "shell/event_record.h"
#include "shell/user_interaction.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dormica::shell {

namespace fs = std::filesystem;

// Settings groups.
inline constexpr const char* kGroupKX = "KX";
inline constexpr const char* kGroupRWT = "RWT";
inline constexpr const char* kGroupRFCM = "RFCM";

struct HolSettings {
    bool active = false;
    std::string base;     // the "hol=" folder
    std::string event;    // the "event=" name
    int session = 0;      // the "session=" number, 1..48
};

struct ShellState {
    fs::path dataFolder;        // no trailing separator
    std::string dataGroup;      // settings group of this installation: the data folder's path
    std::string filePrefix = "KX";
    std::string versionText;

    fs::path eventsFile;
    fs::path playerDatabase;
    fs::path reportsFolder;     // trailing separator
    fs::path backupsFolder;
    fs::path databasesFolder;
    fs::path resultsSiteFolder;
    fs::path xmlFolder;
    fs::path standardMovements, standardMoveManual, userMovements, userMoveManual;
    fs::path terminalLog;       // reports folder + "BMLog" + yyyy-mm-dd + ".txt"
    fs::path sharedDataFolder;  // downloaded lists

    std::string nbo = "ZRA";
    std::string htmTable = "#FFFFFF", htmRow = "#FFFFFF", htmCol = "#FFFFFF", htmBgd = "#FFFFFF";
    std::string moveCardColor = "#96F5FF";
    std::string bridgeUnit = "Bridgemate";
    std::string notePadFont = "Courier New";
    int notePadFontSize = 10;

    HolSettings hol;
    std::array<std::string, 27> sectionLetters{};
    EventCodeTables eventCodes;

    // Step names of CommonInitialise that failed, for the caller's information.
    std::vector<std::string> failedSteps;
};

struct StartOptions {
    fs::path dataFolder;                 // already resolved (--data, DORMICA_DATA, XDG)
    fs::path shareFolder;                // the shipped read-only files; empty = none
    std::vector<std::string> arguments;  // the command line after the program name
    // Fills the pure tables of the higher subsystems (scores, ranks); run before
    // any file step.
    std::function<void()> initialiseTables;
};

// Where the data folder is: the given one, else DORMICA_DATA, else the XDG data folder.
fs::path resolveDataFolder(const fs::path& fromOption);
// Where the settings files are: the given one, else DORMICA_CONFIG, else the XDG config folder.
fs::path resolveConfigFolder(const fs::path& fromOption);
// Where the shipped files are: DORMICA_SHARE, else the build's data folder, else
// /usr/share/dormica-pairs.
fs::path resolveShareFolder();

// Result of reading the holiday-event command line.
enum class HolOutcome { Normal, Hol, Quit };
struct HolResult {
    HolOutcome outcome = HolOutcome::Normal;
    HolSettings settings;
};

// Reads the holiday-event command line (arguments joined with blanks). Keys are
// matched without regard to case; values keep their case.
HolResult holInitialise(const std::vector<std::string>& arguments, UserInteraction& ui);

// The HOL data folder: base / event / "Data".
fs::path holDataFolder(const HolSettings& hol);

// Brings the shell up: data folder, file names, folders, settings and tables, in
// the documented order. The pure in-memory tables are filled first; every file or
// folder step that fails is reported and the next one still runs, so the program
// always reaches its first screen. Returns false only when the user chose to end
// the program (the Missing Parameter question).
bool commonInitialise(ShellState& state, const StartOptions& options, platform::SettingsStore& settings,
                      UserInteraction& ui);

// Reads the defaults of a new event from the settings, each Byte field kept in
// its legal range.
NewEventDefaults readNewEventDefaults(const platform::SettingsStore& settings, const std::string& dataGroup);

} // namespace dormica::shell
