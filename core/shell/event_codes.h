#pragma once
// The event-code tables offered on the event details screen by the club's
// country; the chosen position is stored in the record's EventCodeIndex.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::shell {

struct EventCode {
    std::string code;
    std::string description;
};

struct SbuEvent {
    std::string id;       // field 1
    std::string display;  // field 2 + "/" + field 3
    std::string name;     // field 2
    std::string club;     // field 3
};

struct EventCodeTables {
    std::vector<EventCode> abf;   // "Australia", "ABF Grade"
    std::vector<EventCode> cbf;   // "Cyprus", "CBF Event Id"
    std::vector<EventCode> zra;   // "England", "ZRA VRS Rate"
    std::vector<SbuEvent> sbu;    // "Scotland", "SBU Event Id"; one empty entry without a usable file
};

// The three fixed tables and an empty SBU list.
EventCodeTables initialiseEventCodes();

// Fills the SBU list from the downloaded file when it exists and its first line
// begins with "MEMPAD"; otherwise leaves one empty entry. Fields are split at
// commas (at most four); blank lines leave empty entries.
void readSbuEvents(EventCodeTables& tables, const std::filesystem::path& csv);

// The label the details screen shows for a country's table ("" when the country has none).
std::string eventCodeLabel(std::string_view country);

} // namespace dormica::shell
