/*
 * Builds the event-code tables a country's details screen offers. There are three fixed code lists
 * and a Scotland list read from a downloaded CSV. initialiseEventCodes and readSbuEvents both
 * leave the SBU list with at least one entry, so an index into it always has something to land on.
 * eventCodeLabel gives the caption matching each table.
 */
#include "shell/event_codes.h"

#include "platform/files.h"
#include "shell/text_format.h"

namespace dormica::shell {

EventCodeTables initialiseEventCodes()
{
    EventCodeTables t;
    t.abf = {
        {"0E", "0E Basic Duplicates (Green Points)"},
        {"0F", "0F Supervised Duplicates (Blue/Green Points)"},
        {"B4", "B4 Special Duplicates (Red Points)"},
        {"B5", "B5 InterClub Tournaments (Red Points)"},
    };
    t.cbf = {
        {"00", "00 Normal Club Game"},      {"01", "01 Open Pairs Final"},     {"02", "02 Open Pairs Qualifier"},
        {"03", "03 Swiss Pairs"},           {"04", "04 Open Teams Round Robin"}, {"05", "05 Open Teams Knockout"},
        {"06", "06 Open Teams Swiss"},      {"07", "07 Open Teams BAM"},       {"08", "08 Festival Pairs"},
        {"09", "09 Festival Teams"},        {"10", "10 Mixed Pairs"},          {"11", "11 InterClub League"},
        {"12", "12 Club Gold Point Event"},
    };
    // Positions 0 and 6 carry the same entry; 0 is the default of a new event.
    t.zra = {
        {"10", "10 Normal Club Session"},
        {"02", "02 Null Session"},
        {"03", "03 Annual Club Free Session"},
        {"04", "04 Teaching / Supervised Play (No MPs, No NGS)"},
        {"06", "06 Children In Need Sim Pairs"},
        {"07", "07 Special Sim Pairs (Non-ZRA Clubs only)"},
        {"10", "10 Normal Club Session"},
        {"11", "11 Charged Novice Event, no MPs or NGS"},
        {"20", "20 County Event"},
        {"21", "21 League/Knockout Event"},
        {"22", "22 Approved Novice Session"},
        {"30", "30 Licensed Affiliated Event"},
        {"40", "40 Licensed Affiliated Charity Event"},
        {"50", "50 Blue Point Event"},
        {"60", "60 Licensed County Green Point Event"},
        {"70", "70 Commercial Event in England"},
        {"71", "71 Commercial Event outside of England"},
        {"99", "99 ZRA Event (ZRA Staff use only)"},
    };
    // One default SbuEvent, so the list is never empty; loadEventCode skips entries whose id and
    // name are both empty.
    t.sbu = {SbuEvent{}};
    return t;
}

void readSbuEvents(EventCodeTables& tables, const std::filesystem::path& csv)
{
    // The list is reset first, so a missing file or a wrong header never leaves an earlier list in
    // place.
    tables.sbu = {SbuEvent{}};
    auto lines = platform::setFileLines(csv, false);
    // rfind with position 0 is a prefix test: the first line must start with "MEMPAD", and that
    // header line is not an entry.
    if (!lines || lines->empty() || lines->front().rfind("MEMPAD", 0) != 0)
        return;
    // One slot per line after the header. Line n goes to slot n - 1, so table positions follow
    // line order; a file with only a header gives one empty slot.
    std::vector<SbuEvent> list(lines->size() > 1 ? lines->size() - 1 : 1);
    for (std::size_t n = 1; n < lines->size(); ++n) {
        const std::string& line = (*lines)[n];
        // A blank line leaves its slot default-constructed rather than closing the gap, so later
        // lines keep their positions.
        if (trimSpaces(line).empty())
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        // The line is split at its first three commas only, and the rest of the line, further
        // commas included, becomes the fourth field. For example, "X1,Pairs,Club,a,b" gives "X1",
        // "Pairs", "Club" and "a,b".
        while (fields.size() < 3) {
            const auto comma = line.find(',', start);
            if (comma == std::string::npos)
                break;
            fields.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        fields.push_back(line.substr(start));
        // Pads short lines with empty fields. For example, "X1,Pairs" gets an empty club, and its
        // display is "Pairs/".
        fields.resize(4);
        auto& e = list[n - 1];
        e.id = fields[0];
        e.name = fields[1];
        e.club = fields[2];
        e.display = fields[1] + "/" + fields[2];
    }
    tables.sbu = std::move(list);
}

// Exact, case-sensitive matches only; any other country gets "", which loadEventCode replaces with
// "Event Id".
std::string eventCodeLabel(std::string_view country)
{
    if (country == "Australia")
        return "ABF Grade";
    if (country == "Cyprus")
        return "CBF Event Id";
    if (country == "England")
        return "ZRA VRS Rate";
    if (country == "Scotland")
        return "SBU Event Id";
    return {};
}

} // namespace dormica::shell
