#pragma once
// The event details screen's logic: what it shows for an event, the checks of
// its OK button, and the club defaults it stores and restores. The screen holds
// an EventDetailsForm and calls these functions; it does no checking itself.

#include "platform/result.h"
#include "platform/settings_store.h"
#include "shell/event_codes.h"
#include "shell/event_record.h"
#include "shell/event_store.h"
#include "shell/helpers.h"

#include <string>
#include <vector>

namespace dormica::shell {

struct EventDetailsForm {
    // Club tab.
    std::string clubName, clubNumber, country = "England", contactName, contactPhone, contactEmail, webSite;
    // Event tab.
    int day = 1, month = 1, year = 2026;
    std::vector<int> years;           // the year list
    int sessionPosition = 1;          // 0 = "Multi", 1..48
    bool sessionEnabled = true;
    std::string eventName, sectionName, director, scorer;
    std::string eventCodeLabel = "Event Id";
    std::vector<std::string> eventCodes;  // the list shown
    int eventCodePosition = 0;
    std::vector<int> sbuPositions;        // Scotland: list position -> SBU table position
    std::string ecatsSession;
    // Scoring tab.
    std::vector<std::string> scoringMethods;  // 7 entries, 8 when the event holds method 7
    int scoringPosition = 0;
    int butlerDrops = 0;
    std::string maxCap, minCap;
    bool fixedDatum = false, simpleMPs = false, twoWinners = false, inSection = false;
    // Results-site log-in.
    std::string bridgeWebsClub, bridgeWebsCode;

    // Where the event code stood when the screen opened, so that a stored code the
    // tables no longer hold is kept unless the user picks another.
    int loadedCodePosition = 0;
    bool storedCodeUnknown = false;
    std::string loadedCountry;
};

const std::vector<std::string>& countryList();
const std::vector<std::string>& scoringList();      // the seven offered methods
const std::vector<std::string>& butlerDropsList();
inline constexpr const char* kSessionMulti = "Multi";

struct DetailsContext {
    const platform::SettingsStore& settings;
    std::string dataGroup;
    const EventCodeTables& tables;
    Date today;
};

// What the screen shows when it opens on a record held in `slot`.
EventDetailsForm loadEventDetails(const EventRecord& record, int slot, const DetailsContext& ctx);
// Fills the event-code list for the form's country (and, for Scotland, club name).
void loadEventCode(EventDetailsForm& form, const EventCodeTables& tables);

struct SavedDetails {
    std::string eventHeader;
    std::string reportTitle;
};

// The OK button. Every field is checked before anything is copied, so a refusal
// ("Invalid date", "Please set a Session Number", "Invalid Ecats Session", "Ecats
// Session out of range (1-32767)") leaves the record exactly as it was. On
// success the record holds the screen and the session and web-site settings are
// written; the caller then saves the record and stores the defaults.
Result<SavedDetails> saveEventDetails(const EventDetailsForm& form, EventRecord& record, int slot,
                                      platform::SettingsStore& settings, const EventCodeTables& tables);

// The OK button as one action: saveEventDetails on the store's copy of `slot`,
// the event saved, and the store's captions set from the new details. A refusal
// leaves the record and the file as they were.
Result<void> commitEventDetails(EventStore& store, const EventDetailsForm& form, int slot,
                                platform::SettingsStore& settings, const EventCodeTables& tables);

// Writes the screen (not the record) to the settings under `section`
// ("Event Details" or "Club Defaults").
void storeDefaults(const EventDetailsForm& form, platform::SettingsStore& settings, const std::string& dataGroup,
                   const std::string& section);
// Fills the screen from the "Club Defaults" section; the event name is kept.
void restoreClubDefaults(EventDetailsForm& form, const platform::SettingsStore& settings,
                         const std::string& dataGroup, const EventCodeTables& tables);

// "Club Lookup" is offered only for these countries.
bool clubLookupAvailable(const std::string& country);

// The first line of every report: club, event name and date.
std::string reportTitleOf(const EventRecord& record);

} // namespace dormica::shell
