/*
 * Carries out installation housekeeping on the events file, working folders, version file and
 * settings. Record loops run from slot 1 and never use index 0. compressEvents validates with
 * compressionOrder and the component check before any backup or write, and restoreEvents validates
 * with checkEventsFile before backing up. Replacement files go through platform::writeFileAtomic.
 * checkForUpdates downloads into a temporary file, removes it on each path after the download, and
 * passes the text to newerVersion.
 */
#include "interchange/administration.h"

#include "interchange/event_transfer.h"

#include "platform/files.h"
#include "shell/backup.h"
#include "shell/helpers.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace dormica::interchange {

namespace fs = std::filesystem;

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// YYYYMMDD of the event date, 0 when it does not read as a date.
long long dateKey(const shell::EventRecord& r)
{
    const auto d = shell::parseDmy(r.eventDate.trimmed());
    if (!d || !shell::isValidDate(*d))
        return 0;
    // For example, 5/3/2024 gives 20240305, so keys compare in date order.
    return d->year * 10000LL + d->month * 100LL + d->day;
}

} // namespace

Result<void> checkEventsFile(const fs::path& file, const shell::ShellState& state)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return makeError(file.string() + " is not a file");
    // `equivalent` with an error code yields false on failure, so an unreadable comparison does
    // not refuse the file.
    if (!state.playerDatabase.empty() && fs::exists(state.playerDatabase, ec) &&
        fs::equivalent(file, state.playerDatabase, ec))
        return makeError(file.string() + " is the player database, not an events file");
    const auto size = fs::file_size(file, ec);
    if (ec)
        return makeError("Cannot read " + file.string() + ": " + ec.message(), ec.value());
    // An empty file is accepted as an events file holding no events.
    if (size == 0)
        return {};
    if (size % shell::kEventRecordSize != 0 || size / shell::kEventRecordSize > shell::kMaxEvents)
        return makeError(file.string() + " is not an events file");
    shell::EventStore store(file);
    auto used = store.slotsInUse();
    if (!used)
        return makeError(file.string() + " is not an events file: " + used.error().message);
    for (int slot = 1; at(slot) < used->size(); ++slot) {
        if (!(*used)[at(slot)])
            continue;
        auto r = store.readRecord(slot);
        // Only the first slot in use is read; its RecordNo must equal its slot, and the loop
        // returns after it.
        if (!r || r->recordNo != slot)
            return makeError(file.string() + " is not an events file");
        return {};
    }
    return {};
}

Result<fs::path> restoreEvents(const shell::ShellState& state, const fs::path& folder)
{
    const fs::path source = folder / "KXEvents.dat";
    if (!platform::fileExists(source) || !checkEventsFile(source, state))
        return makeError(kNotABackupFolder);
    // The backup comes before the overwrite, and its folder is what the caller receives.
    auto backup = shell::backupData(state);
    if (!backup)
        return backup.error();
    auto bytes = platform::readFile(source);
    if (!bytes)
        return bytes.error();
    if (auto w = platform::writeFileAtomic(state.eventsFile, *bytes); !w)
        return w.error();
    return *backup;
}

std::vector<int> compressionOrder(const std::vector<shell::EventRecord>& records)
{
    // The key is date * 1000 + slot; with at most 400 slots, the slot only breaks ties. Slot 3 and
    // slot 7 dated 20240105 give 20240105003 and 20240105007, so slot 3 comes first, and an
    // unreadable date (0) sorts before every dated record.
    std::vector<std::pair<long long, int>> keys;
    for (int slot = 1; at(slot) < records.size(); ++slot)
        if (records[at(slot)].recordNo != 0)
            keys.emplace_back(dateKey(records[at(slot)]) * 1000 + slot, slot);
    std::sort(keys.begin(), keys.end());
    // Sized like `records` and left 0 for free slots, so it can be indexed by any old slot number.
    std::vector<int> order(records.size(), 0);
    int next = 0;
    for (const auto& [key, slot] : keys)
        order[at(slot)] = ++next;
    return order;
}

Result<CompressOutcome> compressEvents(const shell::ShellState& state, bool backupFirst)
{
    auto records = readAllRecords(state.eventsFile);
    if (!records)
        return records.error();
    const auto order = compressionOrder(*records);
    const int kept = static_cast<int>(std::count_if(order.begin(), order.end(), [](int n) { return n != 0; }));
    if (kept == 0)
        return makeError(kEventDataEmpty);
    // Every component must survive, or the combination would point nowhere.
    for (int slot = 1; at(slot) < records->size(); ++slot) {
        const auto& r = (*records)[at(slot)];
        if (r.recordNo == 0)
            continue;
        // A record's component list ends at its first zero entry or after kMaxComponents.
        for (int c = 1; c <= shell::kMaxComponents && r.components[c] > 0; ++c) {
            const int component = r.components[c];
            // The range check comes before the lookup in `order`, so a component beyond kMaxEvents
            // is refused rather than indexed.
            if (component > shell::kMaxEvents || order[at(component)] == 0)
                return makeError("Event " + std::to_string(slot) + " (" + r.eventName.trimmed() +
                                 ") lists event " + std::to_string(component) +
                                 ", which is not in the file: nothing has been compressed");
        }
    }
    CompressOutcome out;
    out.events = kept;
    // The backup is taken only after validation, so a refused compaction leaves no backup behind.
    if (backupFirst) {
        auto backup = shell::backupData(state);
        if (!backup)
            return backup.error();
        out.backup = *backup;
    }
    // The buffer is zero-filled and holds exactly the kept records; new slot n lands at offset (n
    // - 1) * kEventRecordSize, so new slot 3 starts two records in.
    std::string bytes(static_cast<std::size_t>(kept) * shell::kEventRecordSize, '\0');
    for (int slot = 1; at(slot) < records->size(); ++slot) {
        const int to = order[at(slot)];
        if (to == 0)
            continue;
        // The record is copied so that `records` keeps its old numbers for the component lookups
        // of later slots.
        auto r = (*records)[at(slot)];
        r.recordNo = static_cast<std::int16_t>(to);
        for (int c = 1; c <= shell::kMaxComponents && r.components[c] > 0; ++c)
            r.components[c] = static_cast<std::int16_t>(order[at(r.components[c])]);
        const auto raw = r.toBytes();
        std::memcpy(bytes.data() + static_cast<std::size_t>(to - 1) * shell::kEventRecordSize, raw.data(), raw.size());
    }
    if (auto w = platform::writeFileAtomic(state.eventsFile, bytes); !w)
        return w.error();
    return out;
}

std::vector<std::string> clearFolders(const shell::ShellState& state, const std::vector<fs::path>& keep,
                                      bool databasesInUse)
{
    std::vector<std::string> failed;
    // The folders as start-up made them; P2P is the data folder's own, never the
    // XML folder setting, which may name a folder of the club's.
    const fs::path folders[] = {state.backupsFolder, state.resultsSiteFolder, state.dataFolder / "P2P",
                                state.databasesFolder, state.reportsFolder};
    for (const auto& folder : folders) {
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec) || (databasesInUse && folder == state.databasesFolder))
            continue;
        // Only top-level entries are visited, each removed whole with remove_all; an error opening
        // the folder yields no entries.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            bool kept = false;
            for (const auto& k : keep)
                kept = kept || fs::equivalent(entry.path(), k, ec);
            if (kept)
                continue;
            // A failed removal is collected and the sweep carries on.
            fs::remove_all(entry.path(), ec);
            if (ec)
                failed.push_back(entry.path().string() + ": " + ec.message());
        }
    }
    return failed;
}

Result<bool> newerVersion(const std::string& fetched, const std::string& own)
{
    auto parse = [](const std::string& text) -> std::optional<long long> {
        const std::string t = shell::trimSpaces(text);
        int major = 0, minor = 0, revision = 0;
        char tail = 0;
        // The `%c` makes sscanf return 4 when anything follows the revision, and
        // `find_first_not_of` rejects signs and spaces, so only plain "d.d.d" passes; "2.10.3"
        // gives 200000 + 10000 + 30 = 210030.
        if (t.empty() || t.size() > 10 ||
            std::sscanf(t.c_str(), "%d.%d.%d%c", &major, &minor, &revision, &tail) != 3 || major < 0 ||
            minor < 0 || revision < 0 || t.find_first_not_of("0123456789.") != std::string::npos)
            return std::nullopt;
        return major * 100000LL + minor * 1000LL + revision * 10LL;
    };
    std::string cleaned = fetched;
    // Line breaks are removed from the fetched text only; `own` goes through trimSpaces alone.
    std::erase(cleaned, '\r');
    std::erase(cleaned, '\n');
    const auto theirs = parse(cleaned);
    const auto ours = parse(own);
    if (!theirs || !ours)
        return makeError("Unable to download Version file");
    // Equal versions give false.
    return *ours < *theirs;
}

Result<std::optional<std::string>> checkForUpdates(platform::HttpClient& http, const std::string& url,
                                                  const std::string& own, const platform::TransferOptions& options)
{
    std::string address = shell::trimSpaces(url);
    if (address.empty())
        return makeError("No address is set for the version file (VersionURL).");
    // `rfind(..., 0) == 0` tests the prefix; the scheme is swapped and the rest is kept.
    if (address.rfind("http://", 0) == 0)
        address = "https://" + address.substr(7);
    if (address.rfind("https://", 0) != 0)
        return makeError("The version file's address must be a web address: " + address);

    // The file is a few bytes; anything longer is not a version file.
    constexpr std::uintmax_t kLongest = 64;
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (ec)
        return makeError("No temporary folder: " + ec.message());
    // The process id in the name keeps two running copies from sharing one temporary file.
    const fs::path target = folder / ("dormica-version-" + std::to_string(::getpid()) + ".txt");
    bool tooLong = false;
    auto fetched = http.download(
        address, target,
        [&](const fs::path& file) -> Result<void> {
            std::error_code sizeError;
            // Sets `tooLong` so that a download failure caused by the size limit can be told apart
            // afterwards.
            tooLong = fs::file_size(file, sizeError) > kLongest;
            if (sizeError || tooLong)
                return makeError("Unable to download Version file");
            return {};
        },
        options);
    if (!fetched) {
        fs::remove(target, ec);
        // A reply that is no version file, against no reply at all.
        if (tooLong || fetched.error().message.find(" answered ") != std::string::npos)
            return makeError("Unable to download Version file");
        return makeError(kNoConnectionForUpdates);
    }
    auto text = platform::readFile(target);
    fs::remove(target, ec);
    if (!text)
        return makeError("Unable to download Version file");
    auto newer = newerVersion(*text, own);
    if (!newer)
        return newer.error();
    if (!*newer)
        return std::optional<std::string>{};
    // Cleaned as in newerVersion, so the version returned is the text that was compared.
    std::string version = *text;
    std::erase(version, '\r');
    std::erase(version, '\n');
    return std::optional<std::string>{shell::trimSpaces(version)};
}

void resetSettings(platform::SettingsStore& settings, const std::string& dataGroup)
{
    // An empty data group is skipped; the KX and RWT groups are always removed.
    if (!dataGroup.empty())
        settings.removeGroup(dataGroup);
    settings.removeGroup(shell::kGroupKX);
    settings.removeGroup(shell::kGroupRWT);
}

} // namespace dormica::interchange
