#include "players/national_lists.h"

#include "platform/files.h"
#include "platform/zip_archive.h"
#include "players/player_index.h"
#include "players/player_names.h"
#include "shell/shell_state.h"
#include "shell/text_format.h"

#include <cctype>
#include <cstdio>

namespace dormica::players {

namespace fs = std::filesystem;
using masterpoints::Organisation;

namespace {

constexpr const char* kSection = "Members";

// The setting, forced onto HTTPS.
std::string httpsSetting(const platform::SettingsStore& settings, const std::string& key, const std::string& fallback)
{
    // A setting holding only spaces counts as unset.
    std::string url = shell::trimSpaces(settings.get(shell::kGroupKX, kSection, key, fallback));
    if (url.empty())
        url = fallback;
    for (const char* scheme : {"https://", "http://"})
        if (url.starts_with(scheme))
            url.erase(0, std::string_view(scheme).size());
    // An empty result stays empty rather than becoming a bare scheme.
    return url.empty() ? url : "https://" + url;
}

std::string defaultListUrl(Organisation org)
{
    // Organisations without an entry get an empty address, which nationalListUrl passes on as no
    // list.
    switch (org) {
    case Organisation::ZRA: return "https://www.zra.org.uk/downloads/ZRAMembersList.exe";
    case Organisation::WBU: return "https://www.wbu.org.uk/downloads/WBUMembersList.csv";
    case Organisation::SBU: return "https://www.sbu.org.uk/downloads/SBUMembersList.csv";
    case Organisation::CBF: return "https://www.cbf.org.uk/downloads/CBFMembersList.csv";
    default: return {};
    }
}

Result<void> checkListFile(const fs::path& file)
{
    auto text = platform::readFile(file);
    if (!text)
        return text.error();
    // Passed to the downloads as their check of the received file.
    return checkMemberList(*text);
}

// The packed download's list, unpacked in memory.
Result<std::string> unpackedList(const fs::path& archive)
{
    auto bytes = platform::readFile(archive);
    if (!bytes)
        return bytes.error();
    // The list is the archive's .csv member, checked like a plain download.
    auto csv = platform::unzipMember(*bytes, ".csv");
    if (!csv)
        return csv.error();
    if (auto ok = checkMemberList(*csv); !ok)
        return ok.error();
    return csv;
}

} // namespace

std::string nationalListUrl(const platform::SettingsStore& settings, Organisation org)
{
    const std::string fallback = defaultListUrl(org);
    if (fallback.empty())
        return {};
    return httpsSetting(settings, "ListURL" + masterpoints::organisationCode(org), fallback);
}

bool listIsPacked(Organisation org) { return org == Organisation::ZRA; }

std::string listDateUrl(const platform::SettingsStore& settings)
{
    return httpsSetting(settings, "ListDateURL", "https://www.zra.org.uk/downloads/ZRAListDate.txt");
}

Result<void> checkMemberList(std::string_view text)
{
    if (text.empty())
        return makeError("The membership list is empty");
    // The whole text passes when any single line has a numeric first comma-separated part after
    // trimming, so a header line alone is not enough.
    for (const auto line : textLines(text)) {
        const auto parts = splitAt(line, ',');
        if (!parts.empty() && isNumeric(shell::trimSpaces(parts[0])))
            return {};
    }
    return makeError("The download holds no membership numbers");
}

Result<DownloadedList> downloadNationalList(platform::HttpClient& http, const platform::SettingsStore& settings,
                                            Organisation org, const fs::path& folder, bool appendWbu,
                                            const platform::TransferOptions& options)
{
    const std::string name = masterpoints::nationalListFileName(org);
    const std::string url = nationalListUrl(settings, org);
    if (name.empty() || url.empty())
        return makeError("There is no membership list to download for " + masterpoints::organisationCode(org));
    std::error_code ec;
    // A folder that cannot be created is not reported here; the download then fails on its own.
    fs::create_directories(folder, ec);
    DownloadedList out;
    out.file = folder / name;
    // A plain list downloads straight to its final name under checkListFile.
    if (!listIsPacked(org)) {
        if (auto got = http.download(url, out.file, checkListFile, options); !got)
            return got.error();
        return out;
    }
    // The archive is checked whole (unpacked, a list inside) before it replaces
    // the archive kept from last time; the list is then written from it.
    fs::path archive = out.file;
    archive.replace_extension(".zip");
    // This check only unpacks and tests the archive; the text is discarded and unpacked again from
    // the saved archive below.
    if (auto got = http.download(url, archive, [](const fs::path& f) -> Result<void> {
            auto list = unpackedList(f);
            if (!list)
                return list.error();
            return {};
        }, options);
        !got)
        return got.error();
    auto list = unpackedList(archive);
    if (!list)
        return list.error();
    // A WBU failure is recorded in wbuProblem rather than returned, so the main list is still
    // written.
    if (appendWbu) {
        const fs::path wbu = folder / masterpoints::nationalListFileName(Organisation::WBU);
        if (auto got = http.download(nationalListUrl(settings, Organisation::WBU), wbu, checkListFile, options); !got) {
            out.wbuProblem = got.error().message;
        } else if (auto text = platform::readFile(wbu); !text) {
            out.wbuProblem = text.error().message;
        } else {
            // A line break is added when the list does not end in one, so the first WBU line does
            // not join the last list line.
            if (!list->empty() && list->back() != '\n')
                *list += "\r\n";
            *list += *text;
            out.wbuAppended = true;
        }
    }
    // The list is written atomically, so a failed write leaves any earlier CSV in place.
    if (auto written = platform::writeFileAtomic(out.file, *list); !written)
        return written.error();
    return out;
}

std::optional<std::string> parseListDate(std::string_view page)
{
    const std::string text = shell::trimSpaces(page);
    int y = 0, m = 0, d = 0;
    char tail = 0;
    auto valid = [&] { return y >= 1900 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31; };
    // Only the first ten characters are read, so a full year-month-day date followed by more text
    // still parses.
    const std::string head = text.substr(0, 10);
    // Exactly three conversions are required: in the day-first form, a short date followed by
    // another character within the ten fills tail and gives four, so it is rejected.
    if ((std::sscanf(head.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3 && valid()) ||
        (std::sscanf(head.c_str(), "%2d/%2d/%4d%c", &d, &m, &y, &tail) == 3 && valid())) {
        char buf[16];
        // Both forms come out as zero-padded year-month-day, so comparing them as strings orders
        // the dates correctly.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
        return std::string(buf);
    }
    return std::nullopt;
}

std::string listDateWarning(std::string_view stored, std::string_view fetched)
{
    const auto was = parseListDate(stored);
    const auto now = parseListDate(fetched);
    // No warning when the fetched date cannot be read or the stored one is the same or later; an
    // unreadable stored date with a readable fetched one does warn.
    if (!now || (was && *was >= *now))
        return {};
    return "Warning:\r\nZRA Member List out of date \r\nDownloaded " + std::string(stored) + "\r\n Updated " + *now;
}

std::optional<ClubsCountry> clubsCountry(std::string_view country)
{
    // Country names are compared after foldKey.
    const std::string c = foldKey(country);
    if (c == "ENGLAND")
        return ClubsCountry::England;
    if (c == "SCOTLAND")
        return ClubsCountry::Scotland;
    if (c == "WALES")
        return ClubsCountry::Wales;
    return std::nullopt;
}

std::string clubsFileName(ClubsCountry country)
{
    switch (country) {
    case ClubsCountry::England: return "ClubsZRA.csv";
    case ClubsCountry::Scotland: return "ClubsSBU.csv";
    // Wales falls through to the WBU file name, as does any value outside the enum.
    case ClubsCountry::Wales: break;
    }
    return "ClubsWBU.csv";
}

std::string clubsListUrl(const platform::SettingsStore& settings, ClubsCountry country)
{
    switch (country) {
    case ClubsCountry::England:
        return httpsSetting(settings, "ClubsURLZRA", "https://www.zra.org.uk/downloads/ClubsZRA.csv");
    case ClubsCountry::Scotland:
        return httpsSetting(settings, "ClubsURLSBU", "https://www.sbu.org.uk/downloads/ClubsSBU.csv");
    // Wales has no clubs address, so loadClubs only reads the file already in the folder.
    case ClubsCountry::Wales: break;
    }
    return {};
}

std::vector<Club> parseClubs(std::string_view bytes, ClubsCountry country)
{
    const std::string text = textAs1252(bytes);
    std::vector<Club> out;
    for (const auto line : textLines(text)) {
        auto parts = splitAt(line, ',');
        if (parts.size() > 4)
            parts.resize(4);  // the fourth part keeps the rest of the line
        auto part = [&](std::size_t i) { return i < parts.size() ? shell::trimSpaces(parts[i]) : std::string(); };
        // Scottish lines carry the code first and the name second, while the others carry the name
        // first and the code in the third part; lines without a name, blank ones included, are
        // skipped.
        Club c = country == ClubsCountry::Scotland ? Club{part(1), clean(part(0))} : Club{part(0), clean(part(2))};
        if (!c.name.empty())
            out.push_back(std::move(c));
    }
    return out;
}

Result<std::vector<Club>> loadClubs(platform::HttpClient* http, const platform::SettingsStore& settings,
                                    ClubsCountry country, const fs::path& folder)
{
    const fs::path file = folder / clubsFileName(country);
    const std::string url = clubsListUrl(settings, country);
    std::string problem;
    // Without a client or an address, the file already in the folder is used as it stands.
    if (http && !url.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // The download check rejects a file that parses to no clubs.
        auto got = http->download(url, file, [country](const fs::path& f) -> Result<void> {
            auto text = platform::readFile(f);
            if (!text)
                return text.error();
            if (parseClubs(*text, country).empty())
                return makeError("The clubs list holds no clubs");
            return {};
        });
        if (!got)
            problem = got.error().message;
    }
    // The file is read even after a failed download, so an older copy still loads; when none can
    // be read, the download's error is reported in preference to the read error.
    auto text = platform::readFile(file);
    if (!text)
        return makeError(problem.empty() ? text.error().message : problem);
    return parseClubs(*text, country);
}

std::optional<Club> completeClub(const std::vector<Club>& clubs, std::string_view typed)
{
    // A case-insensitive prefix match, where the first matching club in list order wins.
    const std::string key = upper1252(typed);
    for (const auto& c : clubs)
        if (upper1252(c.name).starts_with(key))
            return c;
    return std::nullopt;
}

} // namespace dormica::players
