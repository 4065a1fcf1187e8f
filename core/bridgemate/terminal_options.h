#pragma once
// The table-terminal options: one table shared by the options screen and by the
// writer of the control database's Settings row.
//
// The options live in the settings store, group KX: section "Settings" (what the
// terminals get) and section "ClubSettings" (the club's defaults). Check boxes are
// stored as "0"/"1", lists as the index of the entry, the two interval lists as the
// entry's text. The screen and the writer take different defaults for some keys
// (the screen's is what a new installation shows, the writer's what a database
// gets when the key was never stored); both are kept.

#include "platform/control_database.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "shell/event_kind.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dormica::bridgemate {

enum class OptionKind {
    Check,     // "0" / "1"
    List,      // index of the entry
    Interval,  // the entry's text ("5".."60", "1".."7")
    Choice,    // option buttons, index as shown
    Pin,       // up to 4 characters
};

inline constexpr int kLeaveUnchanged = -1;

struct TerminalOption {
    std::string key;
    std::string column;  // Settings column; empty when the key is not written there
    std::string caption;
    OptionKind kind = OptionKind::Check;
    int screenDefault = 0;
    int writerDefault = 0;
    int national = kLeaveUnchanged;  // "Restore ZRA Pairs Defaults"; kLeaveUnchanged = a dash
    std::vector<std::string> entries;  // list and choice texts; interval texts
    bool club = true;    // kept in the club defaults
    bool hidden = false;
    bool saved = true;   // written by SaveBSSettings (BM2BMPro and BMLetters are saved after)
};

const std::vector<TerminalOption>& terminalOptions();
const TerminalOption* findOption(std::string_view key);

inline constexpr const char* kOptionsSection = "Settings";
inline constexpr const char* kClubSection = "ClubSettings";

// Key -> stored text of every option.
using OptionValues = std::map<std::string, std::string>;

// The installation's PIN for the terminals' director menu: four random digits
// made on first use and kept in the installation's settings. Never logged.
std::string installationPin(platform::SettingsStore& settings, const std::string& dataGroup);

// The controls as the screen opens: section "Settings" with the screen defaults.
OptionValues loadOptions(const platform::SettingsStore& settings, const std::string& pin);
// "Restore Options to Club Defaults": section "ClubSettings" with the restore defaults.
OptionValues loadClubDefaults(const platform::SettingsStore& settings, const std::string& pin);
// "Restore ZRA Pairs Defaults" applied to the shown values.
void applyNationalDefaults(OptionValues& values, shell::ScoringMethod method, bool combinedSession, const std::string& pin);
// "Store Options as Club Defaults".
void storeClubDefaults(platform::SettingsStore& settings, const OptionValues& values);
// SaveBSSettings, first half: every saved option to section "Settings".
void saveOptions(platform::SettingsStore& settings, const OptionValues& values);
// BM2BMPro and BMLetters, saved last.
void saveLateOptions(platform::SettingsStore& settings, const OptionValues& values);

// The display text of a stored value (list entry, "Yes"/"No", the PIN as stored).
std::string optionDisplay(const TerminalOption& option, const std::string& value);
// A stored value the option accepts (index in range, an entry's text, a 0/1, a PIN
// of at most 4 characters).
bool validOptionValue(const TerminalOption& option, const std::string& value);

// The Settings row from section "Settings" (writer defaults for missing keys).
// A stored value that cannot be converted is an error naming its key.
Result<std::vector<std::pair<std::string, platform::DbValue>>> settingsRow(const platform::SettingsStore& settings,
                                                                           const std::string& pin);

// BMSetSettingsTable: deletes every row and writes one, in one transaction. A value
// that cannot be converted is reported naming its key and the whole "Settings"
// section is removed so the defaults apply next time; a database that is locked or
// cannot be written is reported and the club's settings are kept.
Result<void> writeSettingsTable(platform::ControlDatabase& db, platform::SettingsStore& settings, const std::string& pin,
                                shell::UserInteraction& ui);

// What OK on the options screen needs to know of the Bridgemate screen.
struct OptionsContext {
    bool combinedSession = false;  // a multi-session event
    int session = 0;               // the session chosen on the Bridgemate screen
    bool controlRunning = false;
    std::filesystem::path database;  // the scoring database; empty = none set
    std::filesystem::path logFile;
};

// OK: the multi-session member-number rule, SaveBSSettings (with the Settings row
// when a database is set), the reload code when the control software runs, then
// BM2BMPro and BMLetters. False when the screen stays open.
bool acceptOptions(OptionValues& values, const OptionsContext& context, platform::SettingsStore& settings,
                   const std::string& pin, shell::UserInteraction& ui);

} // namespace dormica::bridgemate
