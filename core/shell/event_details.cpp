/*
 * Moves event details between an EventRecord and the EventDetailsForm the screen edits, and
 * between the form and the settings store. loadEventDetails fills the form from the record,
 * falling back to stored defaults for blank fields, then builds the code list with loadEventCode
 * and finds the stored code in it. saveEventDetails checks every input, copies the form into the
 * record and builds the header and title strings; commitEventDetails runs it inside the store's
 * commit. storeDefaults and restoreClubDefaults write and read the same settings keys. The form's
 * loaded fields record the code's state at load, so saving can keep a code the tables no longer
 * list.
 */
#include "shell/event_details.h"

#include "shell/shell_state.h"
#include "shell/text_format.h"

#include <algorithm>
#include <functional>

namespace dormica::shell {

namespace {

// Settings section for the per-event defaults and for the session and web-site values.
constexpr const char* kDetails = "Event Details";

// Removes every '<' and '>' wherever they stand, so "<ann@club>" becomes "ann@club"; it is applied
// to the contact email both on load and on save.
std::string withoutAngles(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '<' && c != '>')
            out += c;
    return out;
}

// Only Australia, Cyprus and England have fixed tables. Scotland's list depends on the club and is
// built from the SBU table, so it gets null like every other country.
const std::vector<EventCode>* fixedTable(const std::string& country, const EventCodeTables& t)
{
    if (country == "Australia")
        return &t.abf;
    if (country == "Cyprus")
        return &t.cbf;
    if (country == "England")
        return &t.zra;
    return nullptr;
}

// The table position of the stored code: the entry equal to EventCode, or for a
// code never set ("FFFF") the stored index when it lies inside the table.
int storedCodePosition(const EventRecord& r, int tableSize, const std::function<std::string(int)>& codeAt,
                       bool& unknown)
{
    unknown = false;
    const std::string code = r.eventCode.trimmed();
    // For a code never set, the stored index is used only when it falls inside the table;
    // otherwise position 0 is used.
    if (code == "FFFF")
        return r.eventCodeIndex < tableSize ? r.eventCodeIndex : 0;
    // The first match wins. The ZRA table holds "10" at positions 0 and 6, so a stored "10" always
    // shows position 0.
    for (int i = 0; i < tableSize; ++i)
        if (codeAt(i) == code)
            return i;
    // The code is not in the table: position 0 is shown, and unknown lets saveEventDetails keep
    // the stored code untouched.
    unknown = true;
    return 0;
}

} // namespace

// Built once and shared. Loading and saving replace any country not spelled exactly as here with
// "England".
const std::vector<std::string>& countryList()
{
    static const std::vector<std::string> list = {
        "Albania", "Antigua", "Argentina", "Aruba", "Australia", "Austria", "Bahamas", "Bahrain", "Bangladesh",
        "Barbados", "Belarus", "Belgium", "Bermuda", "Bolivia", "Botswana", "Brazil", "Brunei", "Bulgaria", "Canada",
        "Channel Islands", "Chile", "China", "Chinese Taipei", "Colombia", "Costa Rica", "Croatia", "Cyprus",
        "Czech Republic", "Denmark", "Djibouti", "Dominica", "Dubai", "Ecuador", "Egypt", "Eire", "England",
        "Estonia", "Faroe Islands", "Finland", "France", "French Guyana", "French Poly", "Germany", "Greece",
        "Guadelope", "Guatemala", "Haiti", "Hong Kong", "Hungary", "Iceland", "India", "Indonesia", "Ireland",
        "Isle of Man", "Israel", "Italy", "Ivory Coast", "Jamaica", "Japan", "Jordan", "Kenya", "Korea", "Kuwait",
        "Latvia", "Lebanon", "Liechtenstein", "Lithuania", "Luxembourg", "Macau", "Madagascar", "Malaysia", "Malta",
        "Martinique", "Mauritias", "Mexico", "Monaco", "Morocco", "Nepal", "Netherlands", "New Caledonia",
        "New Zealand", "Niger", "Nigeria", "Northern Ireland", "Norway", "Not Listed", "Nth.Antilles", "Overseas",
        "Pakistan", "Palestine", "Panama", "Paraguay", "Peru", "Philippines", "Poland", "Portugal", "Qatar",
        "Republic of Korea", "Reunion", "Romania", "Russia", "San Marino", "Saudi Arabia", "Scotland", "Singapore",
        "Slovakia", "Slovenia", "South Africa", "South Korea", "Spain", "Sri Lanka", "Sultanate of Oman", "Surinam",
        "Sweden", "Switzerland", "Syria", "Tanzania", "Thailand", "Trinidad", "Tunisia", "Turkey", "UK", "Ukrainia",
        "Uruguay", "Usa", "Uzbekistan", "Vanuatu", "Venezuela", "Virgin Island", "Wales", "Yugoslavie", "Zambia",
        "Zimbabwe",
    };
    return list;
}

const std::vector<std::string>& scoringList()
{
    // The list position is what is stored: picking entry i saves r.scoringMethod = i.
    static const std::vector<std::string> list = {
        "Matchpoint Pairs", "US Matchpoint Pairs", "Cross-Imp Pairs", "Cross-Imp Pairs / Comparisons",
        "Cross-Imp Pairs / SQR(rc/2)", "Butler Pairs", "Aggregate Pairs",
    };
    return list;
}

const std::vector<std::string>& butlerDropsList()
{
    // Eight entries, positions 0..7, which matches the clamp in saveEventDetails and the range
    // read in restoreClubDefaults.
    static const std::vector<std::string> list = {
        "1/8 Dropped Scores",
        "None (No Dropped Scores)",
        "2      (1 Top and 1 Bottom score) ",
        "4      (2 Top and 2 Bottom scores)",
        "6      (3 Top and 3 Bottom scores)",
        "8      (4 Top and 4 Bottom scores)",
        "10    (5 Top and 5 Bottom scores)",
        "12    (6 Top and 6 Bottom scores)",
    };
    return list;
}

bool clubLookupAvailable(const std::string& country)
{
    return country == "England" || country == "Scotland" || country == "Wales";
}

std::string reportTitleOf(const EventRecord& r)
{
    // The date is the raw field, untrimmed, while the club and event names are trimmed.
    return r.clubName.trimmed() + " " + r.eventName.trimmed() + " " + r.eventDate.raw();
}

void loadEventCode(EventDetailsForm& f, const EventCodeTables& t)
{
    // Both lists are cleared, so calling this again after a country change replaces the list
    // instead of appending to it.
    f.eventCodes.clear();
    f.sbuPositions.clear();
    f.eventCodeLabel = eventCodeLabel(f.country);
    if (const auto* table = fixedTable(f.country, t)) {
        for (const auto& e : *table)
            f.eventCodes.push_back(e.description);
    } else if (f.country == "Scotland") {
        // Scotland offers the entries whose club equals the trimmed club name or starts with
        // "All", and skips the empty placeholder. sbuPositions records each entry's table index,
        // so list position k is tables.sbu[sbuPositions[k]].
        const std::string club = trimSpaces(f.clubName);
        for (std::size_t i = 0; i < t.sbu.size(); ++i) {
            const auto& e = t.sbu[i];
            if (e.id.empty() && e.name.empty())
                continue;
            if (e.club == club || e.club.rfind("All", 0) == 0) {
                f.eventCodes.push_back(e.name);
                f.sbuPositions.push_back(static_cast<int>(i));
            }
        }
    } else {
        // No table for this country, and eventCodeLabel gave "", so a generic caption is used.
        f.eventCodeLabel = "Event Id";
    }
    // The list is never left empty. This gives the combo a selection and keeps the clamp in
    // restoreClubDefaults valid, since its upper bound is at least 0.
    if (f.eventCodes.empty())
        f.eventCodes.push_back("Unused");
    // Reset to the first entry; loadEventDetails and restoreClubDefaults then set the real
    // position.
    f.eventCodePosition = 0;
}

EventDetailsForm loadEventDetails(const EventRecord& r, int slot, const DetailsContext& ctx)
{
    const auto& s = ctx.settings;
    EventDetailsForm f;
    // The trimmed record value when the field is not blank, else the default stored under
    // dataGroup and "Event Details". For example, a blank club name shows the last saved one.
    auto recordOr = [&](const auto& field, const char* key) {
        const std::string v = field.trimmed();
        if (!field.isBlank())
            return v;
        return s.get(ctx.dataGroup, kDetails, key, "");
    };
    f.clubName = recordOr(r.clubName, "ClubName");
    f.clubNumber = recordOr(r.clubNumber, "ClubZRANumber");
    f.contactName = recordOr(r.contactName, "ContactName");
    f.contactPhone = recordOr(r.contactPhone, "ContactPhone");
    f.contactEmail = withoutAngles(recordOr(r.contactEmail, "ContactEmail"));
    // A blank country falls back to the RWT setting, and any name missing from countryList then
    // becomes "England".
    f.country = r.country.isBlank() ? s.get(kGroupRWT, kDetails, "Country", "England") : r.country.trimmed();
    const auto& countries = countryList();
    if (std::find(countries.begin(), countries.end(), f.country) == countries.end())
        f.country = "England";
    f.loadedCountry = f.country;
    f.webSite = s.get(kGroupRWT, kDetails, "WebSite", "");

    // Date: the stored one when it is a real date, else today.
    const Date date = parseDmy(trimSpaces(r.eventDate.raw())).value_or(ctx.today);
    f.day = date.day;
    f.month = date.month;
    f.year = date.year;
    // The list holds every year the screen may have to show, the stored one
    // included, so that opening an event and pressing OK never changes its date.
    const int firstYear = std::min({2003, date.year, ctx.today.year - 10});
    const int lastYear = std::max(date.year, ctx.today.year + 10);
    for (int y = firstYear; y <= lastYear; ++y)
        f.years.push_back(y);

    // A blank name defaults per slot, so slot 3 shows "Sect3" unless a default is stored.
    f.eventName = r.eventName.isBlank() ? s.get(ctx.dataGroup, kDetails, "EventName", "Sect" + std::to_string(slot))
                                        : r.eventName.trimmed();
    // A multi-session record shows position 0 ("Multi"). An unset session number (0) shows the
    // last saved session, 1 when none, kept within 1..kMaxSessions; any other number is clamped.
    if (r.isMultiSession())
        f.sessionPosition = 0;
    else if (r.sessionNo == 0)
        f.sessionPosition = s.getIntInRange(kGroupKX, kDetails, "Session", 1, 1, kMaxSessions);
    else
        f.sessionPosition = std::clamp<int>(r.sessionNo, 0, kMaxSessions);
    f.sessionEnabled = !r.isControl();
    f.sectionName = r.sectionName.isBlank() ? s.get(ctx.dataGroup, kDetails, "SectionName", "")
                                            : r.sectionName.trimmed();
    f.director = r.director.trimmed();
    f.scorer = r.scorer.trimmed();

    loadEventCode(f, ctx.tables);
    bool unknown = false;
    // Fixed tables: the found position is the list position, since loadEventCode copies the table
    // in order.
    if (const auto* table = fixedTable(f.country, ctx.tables)) {
        f.eventCodePosition = storedCodePosition(
            r, static_cast<int>(table->size()),
            [table](int i) { return (*table)[static_cast<std::size_t>(i)].code; }, unknown);
    } else if (f.country == "Scotland" && !f.sbuPositions.empty()) {
        // Scotland: the table position comes from the first six characters of each id, then is
        // turned into a list position through sbuPositions. A table entry not offered for this
        // club shows entry 0.
        const int tablePos = storedCodePosition(
            r, static_cast<int>(ctx.tables.sbu.size()),
            [&](int i) { return ctx.tables.sbu[static_cast<std::size_t>(i)].id.substr(0, 6); }, unknown);
        auto it = std::find(f.sbuPositions.begin(), f.sbuPositions.end(), tablePos);
        f.eventCodePosition = it == f.sbuPositions.end() ? 0 : static_cast<int>(it - f.sbuPositions.begin());
    } else {
        // No list for this country: the stored code counts as unknown unless it was never set.
        unknown = r.eventCode.trimmed() != "FFFF";
    }
    f.storedCodeUnknown = unknown;
    // Remembered so saveEventDetails can tell whether the user moved off a position shown for an
    // unknown code.
    f.loadedCodePosition = f.eventCodePosition;
    // An Ecats session of 0 is shown as an empty box.
    f.ecatsSession = r.ecatsSession == 0 ? std::string() : std::to_string(r.ecatsSession);

    f.scoringMethods = scoringList();
    // The extra entry is appended only for ButlerN, so this event's own method can be shown. Any
    // stored index beyond the list shows position 0.
    if (r.method() == ScoringMethod::ButlerN)
        f.scoringMethods.push_back("Butler Pairs (not factored)");
    f.scoringPosition = r.scoringMethod < f.scoringMethods.size() ? r.scoringMethod : 0;
    f.butlerDrops = r.butlerDrops < butlerDropsList().size() ? r.butlerDrops : 0;
    f.maxCap = std::to_string(r.maxCap);
    f.minCap = std::to_string(r.minCap);
    // Flags are stored as numbers, and any nonzero value reads as checked.
    f.fixedDatum = r.fixedDatum != 0;
    f.simpleMPs = r.simpleMPs != 0;
    f.twoWinners = r.twoWinners != 0;
    f.inSection = r.inSection != 0;

    f.bridgeWebsClub = recordOr(r.bridgeWebsClub, "BridgeWebsClub");
    f.bridgeWebsCode = recordOr(r.bridgeWebsCode, "BridgeWebsCode");
    return f;
}

Result<SavedDetails> saveEventDetails(const EventDetailsForm& f, EventRecord& r, int slot,
                                      platform::SettingsStore& settings, const EventCodeTables& tables)
{
    // Every check first: a refusal changes nothing.
    const Date date{f.year, f.month, f.day};
    // The screen takes day, month and year separately, so a date such as 31/2 can arrive and is
    // refused here.
    if (!isValidDate(date))
        return makeError("Invalid date");
    // Position 0 ("Multi") is accepted only when the record is already multi-session; any other
    // position must be 1..kMaxSessions.
    if (f.sessionPosition == 0 ? !r.isMultiSession() : (f.sessionPosition < 1 || f.sessionPosition > kMaxSessions))
        return makeError("Please set a Session Number");
    long long ecats = 0;
    // An empty box means 0. A non-number or a value outside 0..32767 is refused before any field
    // is touched.
    if (!trimSpaces(f.ecatsSession).empty()) {
        auto n = parseInteger(f.ecatsSession);
        if (!n)
            return makeError("Invalid Ecats Session");
        if (*n < 0 || *n > 32767)
            return makeError("Ecats Session out of range (1-32767)");
        ecats = *n;
    }

    // Club.
    r.clubName.set(trimSpaces(f.clubName));
    // The club number is trimmed and cut to its first six characters.
    r.clubNumber.set(trimSpaces(f.clubNumber).substr(0, 6));
    const auto& countries = countryList();
    const std::string country =
        std::find(countries.begin(), countries.end(), f.country) != countries.end() ? f.country : "England";
    r.country.set(country);
    r.contactName.set(trimSpaces(f.contactName));
    r.contactPhone.set(trimSpaces(f.contactPhone));
    r.contactEmail.set(withoutAngles(trimSpaces(f.contactEmail)));
    // The web site goes to the settings, not the record, and only after every check has passed.
    settings.write(kGroupRWT, kDetails, "WebSite", trimSpaces(f.webSite));

    // Date, session, section.
    r.eventDate.set(formatDmy(date));
    // "Multi" (0) leaves both sessionNo and the saved session setting as they were.
    if (f.sessionPosition >= 1) {
        r.sessionNo = static_cast<std::int16_t>(f.sessionPosition);
        settings.writeInt(kGroupKX, kDetails, "Session", f.sessionPosition);
    }
    // A blank section name is stored as "A".
    r.sectionName.set(trimSpaces(f.sectionName).empty() ? std::string("A") : trimSpaces(f.sectionName));

    // Event.
    r.eventName.set(trimSpaces(f.eventName));
    r.director.set(trimSpaces(f.director));
    r.scorer.set(trimSpaces(f.scorer));
    // The code is kept only when it was unknown at load and the user changed neither the country
    // nor the list position. Any other case rewrites both EventCode and EventCodeIndex from the
    // lists.
    const bool keepStoredCode = f.storedCodeUnknown && f.country == f.loadedCountry &&
                                f.eventCodePosition == f.loadedCodePosition;
    if (!keepStoredCode) {
        if (const auto* table = fixedTable(country, tables)) {
            // A position past the end of the table is clamped to the last entry.
            const int pos = std::clamp(f.eventCodePosition, 0, static_cast<int>(table->size()) - 1);
            r.eventCodeIndex = static_cast<std::uint8_t>(pos);
            r.eventCode.set((*table)[static_cast<std::size_t>(pos)].code);
        } else if (country == "Scotland") {
            // "Unused" or an empty list: index 0 and the stored code kept.
            if (f.eventCodePosition >= 0 && f.eventCodePosition < static_cast<int>(f.sbuPositions.size())) {
                const int tablePos = f.sbuPositions[static_cast<std::size_t>(f.eventCodePosition)];
                // EventCode is the key looked up on reload; the Byte index only when it fits.
                r.eventCodeIndex = static_cast<std::uint8_t>(tablePos <= 255 ? tablePos : 0);
                // The id is written only when the mapped position indexes the tables passed in;
                // otherwise only the index changes.
                if (tablePos >= 0 && tablePos < static_cast<int>(tables.sbu.size()))
                    r.eventCode.set(tables.sbu[static_cast<std::size_t>(tablePos)].id);
            } else {
                r.eventCodeIndex = 0;
            }
        }
    }
    r.ecatsSession = static_cast<std::int16_t>(ecats);

    // Scoring: a method the list does not offer stays as stored.
    if (f.scoringPosition >= 0 && f.scoringPosition < static_cast<int>(f.scoringMethods.size()))
        r.scoringMethod = static_cast<std::uint8_t>(f.scoringPosition);
    // Clamped to 0..7, the positions of butlerDropsList.
    r.butlerDrops = static_cast<std::uint8_t>(std::clamp(f.butlerDrops, 0, 7));
    // Text that does not parse, or lies outside the int16 range, leaves the stored cap unchanged;
    // for example, "40000" keeps the old value.
    auto cap = [](const std::string& text, std::int16_t& field) {
        if (auto n = parseInteger(text); n && *n >= -32768 && *n <= 32767)
            field = static_cast<std::int16_t>(*n);
    };
    cap(f.maxCap, r.maxCap);
    cap(f.minCap, r.minCap);
    r.fixedDatum = f.fixedDatum ? kTrue : kFalse;
    r.simpleMPs = f.simpleMPs ? kTrue : kFalse;
    r.twoWinners = f.twoWinners ? kTrue : kFalse;
    r.inSection = f.inSection ? kTrue : kFalse;

    r.bridgeWebsClub.set(trimSpaces(f.bridgeWebsClub));
    r.bridgeWebsCode.set(trimSpaces(f.bridgeWebsCode));

    // The caption is built from the updated record. A merged record is tested before a
    // multi-session one, so it reads "MultiSection Session n" with its own session number.
    SavedDetails out;
    std::string h = "Event " + std::to_string(slot) + ": " + r.clubName.trimmed() + " " + r.eventName.trimmed() +
                    " " + r.eventDate.raw();
    if (r.isMerged())
        h += " MultiSection Session " + std::to_string(r.sessionNo);
    else if (r.isMultiSession())
        h += " MultiSession";
    else
        h += " Session " + std::to_string(r.sessionNo) + " Section " + r.sectionName.trimmed();
    h += " " + std::string(methodName(r.method()));
    // Only matchpoint methods name the matchpoint style: Simple when simpleMPs is set, else
    // Neuberg.
    if (isMatchpoints(r.method()))
        h += r.simpleMPs != 0 ? " Simple MPs" : " Neuberg MPs";
    if (r.inSection != 0)
        h += " (InSection)";
    h += " Scoring";
    out.eventHeader = h;
    out.reportTitle = reportTitleOf(r);
    return out;
}

Result<void> commitEventDetails(EventStore& store, const EventDetailsForm& form, int slot,
                                platform::SettingsStore& settings, const EventCodeTables& tables)
{
    SavedDetails saved;
    // Runs on the store's copy of the slot. A refusal from saveEventDetails is passed back to
    // commit unchanged, and saved is filled only on success.
    auto done = store.commit(slot, [&](EventRecord& rec) -> Result<void> {
        auto details = saveEventDetails(form, rec, slot, settings, tables);
        if (!details)
            return details.error();
        saved = std::move(*details);
        return {};
    });
    if (!done)
        return done;
    // The captions change only after commit has succeeded, using the strings built inside the
    // callback.
    store.setEventHeader(saved.eventHeader);
    store.setReportTitle(saved.reportTitle);
    return {};
}

void storeDefaults(const EventDetailsForm& f, platform::SettingsStore& s, const std::string& dataGroup,
                   const std::string& section)
{
    // Text fields go trimmed under dataGroup, country and web site under kGroupRWT, and list
    // positions under kGroupKX. The event-code position is stored as "P2PCharged", the key
    // restoreClubDefaults reads back.
    const std::pair<const char*, std::string> texts[] = {
        {"ClubName", f.clubName},         {"ClubZRANumber", f.clubNumber},   {"ContactName", f.contactName},
        {"ContactPhone", f.contactPhone}, {"ContactEmail", f.contactEmail}, {"EventName", f.eventName},
        {"SectionName", f.sectionName},   {"Director", f.director},         {"Scorer", f.scorer},
        {"BridgeWebsClub", f.bridgeWebsClub}, {"BridgeWebsCode", f.bridgeWebsCode},
    };
    for (const auto& [key, value] : texts)
        s.write(dataGroup, section, key, trimSpaces(value));
    s.write(kGroupRWT, section, "Country", f.country);
    s.write(kGroupRWT, section, "WebSite", trimSpaces(f.webSite));
    s.writeInt(kGroupKX, section, "P2PCharged", f.eventCodePosition);
    s.writeInt(kGroupKX, section, "Scoring", f.scoringPosition);
    s.writeInt(kGroupKX, section, "ButlerDrops", f.butlerDrops);
    s.writeInt(kGroupKX, section, "SimpleMPs", f.simpleMPs ? 1 : 0);
}

void restoreClubDefaults(EventDetailsForm& f, const platform::SettingsStore& s, const std::string& dataGroup,
                         const EventCodeTables& tables)
{
    const char* section = "Club Defaults";
    auto text = [&](const char* key) { return s.get(dataGroup, section, key, ""); };
    f.clubName = text("ClubName");
    f.clubNumber = text("ClubZRANumber");
    f.contactName = text("ContactName");
    f.contactPhone = text("ContactPhone");
    f.contactEmail = text("ContactEmail");
    f.sectionName = text("SectionName");
    f.director = text("Director");
    f.scorer = text("Scorer");
    f.bridgeWebsClub = text("BridgeWebsClub");
    f.bridgeWebsCode = text("BridgeWebsCode");
    f.country = s.get(kGroupRWT, section, "Country", "England");
    f.webSite = s.get(kGroupRWT, section, "WebSite", "");
    // The list for the restored country, and for Scotland the restored club, is built first so the
    // saved position can be clamped to it. For example, a saved 12 with a three-entry list gives
    // 2.
    loadEventCode(f, tables);
    f.eventCodePosition = std::clamp<int>(s.getIntInRange(kGroupKX, section, "P2PCharged", 0, 0, 255), 0,
                                          static_cast<int>(f.eventCodes.size()) - 1);
    // Range 0..6 covers the seven offered methods.
    f.scoringPosition = s.getIntInRange(kGroupKX, section, "Scoring", 0, 0, 6);
    f.butlerDrops = s.getIntInRange(kGroupKX, section, "ButlerDrops", 0, 0, 7);
    // Only a stored 1 counts as set; any other value reads as unchecked.
    f.simpleMPs = s.getInt(kGroupKX, section, "SimpleMPs", 0) == 1;
}

} // namespace dormica::shell
