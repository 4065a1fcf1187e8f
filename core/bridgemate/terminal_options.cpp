/*
 * Defines the fixed list of terminal options and moves their values between the settings store
 * (group KX), the options screen and the control database's Settings row. buildOptions runs once
 * behind terminalOptions, and every other function walks that list. The list order therefore fixes
 * the order of store writes and of Settings columns. load reads a section with a default for each
 * key and replaces invalid text with that default. saveOptions and saveLateOptions split the
 * writes by the saved flag, and settingsRow turns stored text into column values for
 * writeSettingsTable. acceptOptions orders these steps for the screen's OK.
 */
#include "bridgemate/terminal_options.h"

#include "bridgemate/control_schema.h"
#include "bridgemate/session_export.h"
#include "shell/activity_log.h"
#include "shell/user_interaction.h"

#include <random>

namespace dormica::bridgemate {

namespace {

constexpr const char* kKX = "KX";

// numbers(5, 60, 5) gives "5", "10", … "60" (12 texts); numbers(1, 7) gives "1" to "7". An
// Interval option's stored value must match one of these texts exactly.
std::vector<std::string> numbers(int low, int high, int step = 1)
{
    std::vector<std::string> out;
    for (int n = low; n <= high; n += step)
        out.push_back(std::to_string(n));
    return out;
}

// The defaults come in the order screen, writer, national. entries stays empty, and club, hidden
// and saved keep the struct defaults (true, false, true).
TerminalOption check(std::string key, std::string column, std::string caption, int screen, int writer, int national)
{
    TerminalOption o;
    o.key = std::move(key);
    o.column = std::move(column);
    o.caption = std::move(caption);
    o.kind = OptionKind::Check;
    o.screenDefault = screen;
    o.writerDefault = writer;
    o.national = national;
    return o;
}

TerminalOption listOf(OptionKind kind, std::string key, std::string caption, std::vector<std::string> entries, int screen,
                      int writer, int national)
{
    // List-like options use the key as the Settings column name too.
    TerminalOption o = check(key, key, std::move(caption), screen, writer, national);
    o.kind = kind;
    o.entries = std::move(entries);
    return o;
}

std::vector<TerminalOption> buildOptions()
{
    using K = OptionKind;
    // An option whose national value is dash is left as shown by applyNationalDefaults.
    const int dash = kLeaveUnchanged;
    std::vector<TerminalOption> o;
    // For Interval options the default number doubles as entry text, so 20 loads as "20", which is
    // one of the entries.
    o.push_back(listOf(K::Interval, "AutopoweroffTime", "Autopower-off period", numbers(5, 60, 5), 20, 20, 25));
    o.push_back(check("AutoShutDownBPC", "AutoShutDownBPC",
                      "Automatically close BCS at end of session  (Not allowed in Swiss Events)", 0, 0, 0));
    // Where key and column differ, the settings store uses the key and the Settings row the
    // column. Here "BoardOrder" is stored but written to BoardOrderVerification.
    o.push_back(check("BoardOrder", "BoardOrderVerification", "Board order verification", 1, 1, 1));
    o.push_back(listOf(K::List, "EnterResultsMethod", "Enter results as:",
                       {"Up/Down Tricks", "Number of total tricks won", "American Style"}, 0, 0, 0));
    o.push_back(check("GroupSections", "GroupSections", "Group sections for results", 0, 0, 1));
    // An empty column keeps this option out of settingsRow. It lives only in the settings store.
    auto home = check("HomeTableEntry", "", "Entry at Home Table (Teams only)", 0, 0, 0);
    home.hidden = true;
    o.push_back(home);
    o.push_back(check("LeadCard", "LeadCard", "Lead card", 1, 0, 1));
    // "Unlimited" sits at index 0, so stored index n means n results for 1 to 127, across 128
    // entries in all.
    std::vector<std::string> maxResults{"Unlimited"};
    for (int n = 1; n <= 127; ++n)
        maxResults.push_back(std::to_string(n));
    o.push_back(listOf(K::List, "MaximumResults", "Maximum results to show:", maxResults, 0, 0, 0));
    o.push_back(check("MemberNumbers", "MemberNumbers", "Member Numbers", 1, 1, 1));
    o.push_back(check("NoBlankEntry", "MemberNumbersNoBlankEntry", "Blank entry not allowed", 0, 1, 0));
    o.push_back(check("RepeatResults", "RepeatResults", "Repeat results (BMPro only)", 0, 1, dash));
    o.push_back(listOf(K::Choice, "ShowContract", "Show contracts using:", {"Symbols", "Characters"}, 0, 0, 1));
    o.push_back(check("ShowOwnResult", "ShowOwnResult", "Show own result", 0, 1, 1));
    o.push_back(check("ShowPercentage", "ShowPercentage", "Show percentage of own result", 1, 1, 1));
    o.push_back(check("ShowResults", "ShowResults", "Show previous results", 1, 1, 1));
    o.push_back(listOf(K::Choice, "ScorePoints", "Show score points from perspective of:", {"North - South", "Declarer"},
                       0, 0, 0));
    o.push_back(listOf(K::Interval, "VerificationTime", "Verification message", numbers(1, 7), 1, 1, 1));
    o.push_back(check("BM2AutoBoardNumber", "BM2AutoBoardNumber", "Automatic Entry of Board Number", 1, 1, 1));
    o.push_back(check("BM2AutoShowScoreRecap", "BM2AutoShowScoreRecap", "Show score recap automatically", 0, 0, 1));
    o.push_back(check("BM2ConfirmNP", "BM2ConfirmNP", "'No Play' requires TD confirmation", 0, 0, 1));
    o.push_back(check("BM2EnterHandRecord", "BM2EnterHandRecord", "Enter Hand Records", 0, 0, 0));
    o.push_back(listOf(K::Choice, "BM2EnterHandRecordWhen", "Hand Records", {"End of Round", "End of Board"}, 0, 0, 0));
    o.push_back(check("BM2FirstBoardManually", "BM2FirstBoardManually", "Enter first board in round manually", 0, 0, 0));
    o.push_back(check("BM2GameSummary", "BM2GameSummary", "Show summary at end of session", 0, 1, 1));
    // A national default of 3 selects the fourth entry, the one nameSourceText calls "Scorer and
    // <code> Databases".
    o.push_back(listOf(K::List, "BM2NameSource", "Name Source (Used by BCS to decode number)",
                       {"Player Names Table", "%C Names Table", "Preset or Updated by Program", "Player & %C Names Table"},
                       0, 0, 3));
    o.push_back(check("BM2NextSeatings", "BM2NextSeatings", "Next seatings at end of round (Not in Swiss Teams)", 1, 1, 1));
    o.push_back(listOf(K::List, "BM2NumberValidation", "Validate number using rules of:",
                       {"No validation", "ACBL (North America)", "FFB (Federation Francais de Bridge)"}, 0, 0, 0));
    o.push_back(listOf(K::Choice, "BM2PairNumberEntry", "Pair number entry as part of  declarer",
                       {"No entry", "Optional entry", "Entry required"}, 0, 0, 0));
    // For a Pin option the numeric defaults are ignored. defaultText and applyNationalDefaults use
    // the installation PIN text instead.
    auto pin = check("BM2PINcode", "BM2PINcode", "PIN Code:", 0, 0, 0);
    pin.kind = K::Pin;
    o.push_back(pin);
    o.push_back(listOf(K::List, "BM2Ranking", "Ranking:",
                       {"Don't show ranking", "Show ranking after each round", "Show ranking at end of session only"}, 1,
                       0, 1));
    o.push_back(check("BM2RecordBidding", "BM2RecordBidding", "Record Bidding", 0, 0, 0));
    o.push_back(check("BM2RecordPlay", "BM2RecordPlay", "RecordPlay", 0, 0, 0));
    o.push_back(check("BM2RemainingBoards", "BM2RemainingBoards", "Remaining number of boards to be played", 1, 1, 0));
    o.push_back(check("BM2ResetFunctionKey", "BM2ResetFunctionKey", "Enable RESET Function Key", 1, 1, 0));
    o.push_back(listOf(K::List, "BM2ResultsOverview", "Results",
                       {"Frequency list, 6 lines, 1 score column", "Frequency list, 6 lines, 2 score columns",
                        "Frequency list, 4 lines, 1 score column", "Traveller, 6 lines, 1 score column",
                        "Traveller, 6 lines, 2 score columns", "Traveller, 4 lines, 1 score column"},
                       1, 0, 1));
    o.push_back(check("BM2ScoreCorrection", "BM2ScoreCorrection", "Allow players to erase scores", 1, 0, 0));
    o.push_back(check("BM2ScoreRecap", "BM2ScoreRecap", "Score recap", 1, 0, 1));
    o.push_back(check("BM2ShowHands", "BM2ShowHands", "Allow viewing hand records", 0, 0, 0));
    o.push_back(listOf(K::List, "BM2ShowPlayerNames", "Player names",
                       {"Don't show player names", "Show player names at each round",
                        "Show player names only at first round"},
                       1, 1, 1));
    o.push_back(listOf(K::Choice, "BM2SummaryPoints", "Ranking and game summary", {"Matchpoints", "Percentage"}, 1, 1, 1));
    o.push_back(check("BM2TextBasedNumber", "BM2TextBasedNumber", "Text based number search (allow for leading zeros)", 0,
                      0, 0));
    o.push_back(check("BM2ValidateRecording", "BM2ValidateRecording", "Validate entry with hand records", 0, 0, 0));
    o.push_back(check("BM2ViewHandRecord", "BM2ViewHandRecord", "View Hand Records", 0, 0, 0));
    // This option is hidden, kept out of club defaults and left alone by national defaults.
    // loadOptions also forces it to "0".
    auto lineUp = check("BM2NumberEntryEachRound", "BM2NumberEntryEachRound", "Allow for changes in line-up (Teams only)",
                        0, 0, dash);
    lineUp.hidden = true;
    lineUp.club = false;
    o.push_back(lineUp);
    // saved = false makes only saveLateOptions write this, after the Settings row and reload. The
    // empty column keeps it out of the row itself.
    auto bmPro = check("BM2BMPro", "",
                       "Allow for BM Pro's and BMII's to run simultaneously [requires 2 Bridgemate Servers connected to "
                       "same PC]",
                       0, 0, dash);
    bmPro.club = false;
    bmPro.saved = false;
    o.push_back(bmPro);
    auto letters = check("BMLetters", "",
                         "BMII Only - Use Section Names as BM Section Letters (A-Z, AA-ZZ, AAA-ZZZ) if possible", 0, 0,
                         dash);
    letters.club = false;
    letters.saved = false;
    o.push_back(letters);
    return o;
}

// Keys are compared after platform::foldKey on both sides, not as raw text.
bool sameKey(std::string_view a, std::string_view b) { return platform::foldKey(a) == platform::foldKey(b); }

// This accepts an optional leading '-' followed by at least one digit, in nine characters at most.
// The length cap keeps std::stoi and std::stoll in range. "" and "-" fail.
bool isWhole(const std::string& s)
{
    if (s.empty() || s.size() > 9)
        return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// A Pin option's default is the PIN text. Any other option's default is its number as text.
std::string defaultText(const TerminalOption& o, int value, const std::string& pin)
{
    if (o.kind == OptionKind::Pin)
        return pin;
    return std::to_string(value);
}

// Restoring club defaults that were never stored: these few keys default to
// another value than the screen's.
int clubRestoreDefault(const TerminalOption& o)
{
    // For example, ShowPercentage has screen default 1 but restores to 0, and
    // BM2AutoShowScoreRecap has screen default 0 but restores to 1.
    for (const char* k : {"BoardOrder", "ShowPercentage", "ShowResults", "BM2ResultsOverview"})
        if (sameKey(o.key, k))
            return 0;
    if (sameKey(o.key, "BM2AutoShowScoreRecap"))
        return 1;
    return o.screenDefault;
}

// With clubOnly set, options that are not club options are skipped, so the returned map has no
// entry for them.
OptionValues load(const platform::SettingsStore& settings, const char* section, bool clubOnly, const std::string& pin)
{
    OptionValues v;
    for (const auto& o : terminalOptions()) {
        if (clubOnly && !o.club)
            continue;
        const int def = clubOnly ? clubRestoreDefault(o) : o.screenDefault;
        std::string value = settings.get(kKX, section, o.key, defaultText(o, def, pin));
        // Invalid stored text falls back to the default. For example, ShowContract stored as "5"
        // has only two entries, so it loads as "0".
        if (!validOptionValue(o, value))
            value = defaultText(o, def, pin);
        v[o.key] = value;
    }
    return v;
}

} // namespace

const std::vector<TerminalOption>& terminalOptions()
{
    // The list is built once on first call, and C++ makes that initialisation thread-safe.
    // Pointers into it from findOption stay valid for the rest of the run.
    static const std::vector<TerminalOption> options = buildOptions();
    return options;
}

// Returns nullptr when no key matches after folding.
const TerminalOption* findOption(std::string_view key)
{
    for (const auto& o : terminalOptions())
        if (sameKey(o.key, key))
            return &o;
    return nullptr;
}

std::string installationPin(platform::SettingsStore& settings, const std::string& dataGroup)
{
    const auto stored = settings.read(dataGroup, "Bridgemate", "PINCode");
    // Only exactly four digits are kept. Text such as "12a4" or "-123" is replaced by a new random
    // PIN, which is written back.
    if (stored && stored->size() == 4 && isWhole(*stored) && (*stored)[0] != '-')
        return *stored;
    std::random_device rd;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string pin;
    for (int i = 0; i < 4; ++i)
        pin += static_cast<char>('0' + digit(rd));
    settings.write(dataGroup, "Bridgemate", "PINCode", pin);
    return pin;
}

OptionValues loadOptions(const platform::SettingsStore& settings, const std::string& pin)
{
    // The screen defaults apply here, and every option is loaded, including those that are not
    // club options.
    auto v = load(settings, kOptionsSection, false, pin);
    // "Allow for changes in line-up" is hidden and always unticked when the screen opens.
    v["BM2NumberEntryEachRound"] = "0";
    return v;
}

OptionValues loadClubDefaults(const platform::SettingsStore& settings, const std::string& pin)
{
    return load(settings, kClubSection, true, pin);
}

// Pin options get the PIN, and ShowPercentage follows the scoring method. BM2Ranking and
// BM2GameSummary are set to "1" only for a single-session matchpoint event and otherwise keep
// their shown value. Every other option takes its national value unless that value is dash.
void applyNationalDefaults(OptionValues& values, shell::ScoringMethod method, bool combinedSession, const std::string& pin)
{
    const bool pairsScoring = shell::isMatchpoints(method);
    for (const auto& o : terminalOptions()) {
        if (o.kind == OptionKind::Pin) {
            values[o.key] = pin;
            continue;
        }
        if (sameKey(o.key, "ShowPercentage")) {
            values[o.key] = pairsScoring ? "1" : "0";
            continue;
        }
        if (sameKey(o.key, "BM2Ranking") || sameKey(o.key, "BM2GameSummary")) {
            if (!combinedSession && pairsScoring)
                values[o.key] = "1";
            continue;
        }
        if (o.national != kLeaveUnchanged)
            values[o.key] = std::to_string(o.national);
    }
}

// Only club options that have a value in the map are written. Keys missing from values keep their
// stored text.
void storeClubDefaults(platform::SettingsStore& settings, const OptionValues& values)
{
    for (const auto& o : terminalOptions())
        if (o.club)
            if (auto it = values.find(o.key); it != values.end())
                settings.write(kKX, kClubSection, o.key, it->second);
}

// Together with saveLateOptions this covers every option once, split by the saved flag.
void saveOptions(platform::SettingsStore& settings, const OptionValues& values)
{
    for (const auto& o : terminalOptions())
        if (o.saved)
            if (auto it = values.find(o.key); it != values.end())
                settings.write(kKX, kOptionsSection, o.key, it->second);
}

void saveLateOptions(platform::SettingsStore& settings, const OptionValues& values)
{
    for (const auto& o : terminalOptions())
        if (!o.saved)
            if (auto it = values.find(o.key); it != values.end())
                settings.write(kKX, kOptionsSection, o.key, it->second);
}

// Check accepts only the exact text "0" or "1". List and Choice need a whole number inside the
// entry range: "-1" fails, while "01" passes as 1. Interval needs an exact entry text, so "05"
// fails. Pin checks only length, so "" and any four characters pass.
bool validOptionValue(const TerminalOption& o, const std::string& value)
{
    switch (o.kind) {
    case OptionKind::Check:
        return value == "0" || value == "1";
    case OptionKind::List:
    case OptionKind::Choice: {
        if (!isWhole(value))
            return false;
        const int n = std::stoi(value);
        return n >= 0 && n < static_cast<int>(o.entries.size());
    }
    case OptionKind::Interval:
        for (const auto& e : o.entries)
            if (e == value)
                return true;
        return false;
    case OptionKind::Pin:
        return value.size() <= 4;
    }
    // Reached only for a kind not covered by the switch.
    return false;
}

std::string optionDisplay(const TerminalOption& o, const std::string& value)
{
    switch (o.kind) {
    case OptionKind::Check:
        // Any text other than "1" shows as "No".
        return value == "1" ? "Yes" : "No";
    case OptionKind::List:
    case OptionKind::Choice:
        // An index out of range is shown as its raw text rather than indexing entries.
        if (validOptionValue(o, value))
            return o.entries[static_cast<std::size_t>(std::stoi(value))];
        return value;
    default:
        return value;
    }
}

// Options with no column, or whose column findColumn does not list for Settings, are skipped. The
// PIN goes through columnText as text. Every other option becomes a number: its stored text if
// present, otherwise writerDefault.
Result<std::vector<std::pair<std::string, platform::DbValue>>> settingsRow(const platform::SettingsStore& settings,
                                                                           const std::string& pin)
{
    std::vector<std::pair<std::string, platform::DbValue>> row;
    for (const auto& o : terminalOptions()) {
        if (o.column.empty())
            continue;
        const auto* c = findColumn("Settings", o.column);
        if (!c)
            continue;
        if (o.kind == OptionKind::Pin) {
            const std::string value = settings.get(kKX, kOptionsSection, o.key, pin);
            row.emplace_back(o.column, columnText("Settings", o.column, value));
            continue;
        }
        const auto stored = settings.read(kKX, kOptionsSection, o.key);
        long long n = o.writerDefault;
        if (stored) {
            // Non-numeric stored text aborts the whole row with a General error naming the key.
            if (!isWhole(*stored))
                return makeError("Invalid value \"" + *stored + "\" for the option " + o.key, shell::ErrorNumber::General);
            n = std::stoll(*stored);
        }
        // Yes/No columns turn any non-zero value into kDbTrue. Other columns must fit -32768 to
        // 32767, so a stored "40000" gives an Overflow error.
        if (c->type == ColumnType::YesNo)
            n = n != 0 ? kDbTrue : kDbFalse;
        else if (n < -32768 || n > 32767)
            return makeError("Invalid value \"" + *stored + "\" for the option " + o.key, shell::ErrorNumber::Overflow);
        row.emplace_back(o.column, static_cast<std::int64_t>(n));
    }
    // Fixed values.
    row.emplace_back("HandRecordValidation", kDbTrue);
    row.emplace_back("IntermediateResults", kDbFalse);
    row.emplace_back("ShowPairNumbers", kDbTrue);
    row.emplace_back("BM2NumberEntryPreloadValues", kDbTrue);
    return row;
}

Result<void> writeSettingsTable(platform::ControlDatabase& db, platform::SettingsStore& settings, const std::string& pin,
                                shell::UserInteraction& ui)
{
    auto row = settingsRow(settings, pin);
    // On a conversion error the database is not touched. The whole "Settings" section is removed,
    // so the next load falls back on defaults.
    if (!row) {
        ui.error(shell::errorText(row.error().code, row.error().message, "BMSetSettingsTable", "modBridgemate", false));
        settings.removeSection(kKX, kOptionsSection);
        return row.error();
    }
    std::vector<std::string> columns;
    std::vector<platform::DbValue> values;
    for (auto& [column, value] : *row) {
        columns.push_back(column);
        values.push_back(value);
    }
    // Each step runs only while r holds, so any failure skips the commit. The error is shown and
    // also returned.
    platform::DbTransaction tx(db);
    Result<void> r = tx.begin();
    if (r)
        r = db.execute("DELETE FROM [Settings]");
    if (r)
        r = db.execute(insertStatement("Settings", columns), values);
    if (r)
        r = tx.commit();
    if (!r)
        ui.error(shell::errorText(r.error().code, r.error().message, "BMSetSettingsTable", "modBridgemate", false));
    return r;
}

bool acceptOptions(OptionValues& values, const OptionsContext& context, platform::SettingsStore& settings,
                   const std::string& pin, shell::UserInteraction& ui)
{
    auto log = [&](std::string_view text) {
        if (!context.logFile.empty())
            (void)shell::appendActivityLog(context.logFile, text);
    };
    // From the second session of a combined event, member numbers are switched off unless line-up
    // changes are allowed. Cancel returns false with MemberNumbers already "0" in values, and
    // nothing saved.
    if (context.combinedSession && context.session != 1 && values["MemberNumbers"] == "1" &&
        values["BM2NumberEntryEachRound"] != "1") {
        values["MemberNumbers"] = "0";
        if (ui.ask(shell::Question{"Warning - Member Number has been unset. It is not needed for Multissesion 2 or later!",
                                   "", false, shell::Answer::Cancel, shell::Icon::Warning}) == shell::Answer::Cancel)
            return false;
    }
    // The store is updated before the database is opened, so the options are kept even when the
    // database cannot be opened.
    saveOptions(settings, values);
    std::unique_ptr<platform::ControlDatabase> db;
    if (!context.database.empty()) {
        auto opened = openControlDatabase(context.database, platform::DbOpenMode::ReadWrite);
        // An open failure is reported but does not stop OK. db stays empty, so the reload code
        // below is skipped.
        if (!opened) {
            ui.error(shell::errorText(opened.error().code, opened.error().message, "SaveBSSettings", "frmBMOptions", true));
        } else {
            db = std::move(*opened);
            (void)writeSettingsTable(*db, settings, pin, ui);
        }
    }
    // This is written on every path that gets past the member-number rule, before the running
    // check.
    settings.write("RFCM", "Settings", "OverrideDBSettings", "No");
    // Returning false on either branch leaves the screen open. saveOptions has already run, but
    // the late options are not saved.
    if (context.controlRunning) {
        if (context.database.empty()) {
            ui.inform("BCS running but no Database exists?");
            return false;
        }
        if (!ui.confirm("BCS Running - Confirm you wish to update BCS Settings?\n\n(If so, wait for BCS screen "
                        "\"REPORT\" before any further action)?",
                        shell::Answer::No, shell::Icon::Warning))
            return false;
        log("Update Settings");
        if (db) {
            // Sent only when the database opened. A send failure is reported, tidyDatabases runs,
            // and OK still completes.
            if (auto r = sendTablesCode(*db, kReloadSettings); !r) {
                ui.error(shell::errorText(r.error().code, r.error().message, "BMUpdateSettingsTable", "modBridgemate",
                                          false));
                tidyDatabases();
            }
        }
    }
    // BM2BMPro and BMLetters are written only here, after any reload, and only when OK gets this
    // far.
    saveLateOptions(settings, values);
    return true;
}

} // namespace dormica::bridgemate
