// A settings file: whatever it holds, the program reads what it can, and after
// one value is written the file reads back to the same values, with the lines it
// could not read still there (and still unreadable).

#include "fuzz_target.h"

#include "platform/ini_settings_store.h"

using namespace dormica;

namespace {

// The store's values of one group, for comparing two reads.
struct Reader : platform::IniSettingsStore {
    using IniSettingsStore::IniSettingsStore;
    std::vector<std::string> values(const std::string& group) const
    {
        load(group);
        std::vector<std::string> out;
        const auto it = m_groups.find(group);
        if (it == m_groups.end())
            return out;
        for (const auto& [folded, section] : it->second.sections)
            for (const auto& [key, entry] : section.entries)
                out.push_back(section.name + "\x01" + entry.key + "\x01" + entry.value);
        return out;
    }
};

} // namespace

DORMICA_FUZZ_TARGET(ini_settings)
{
    const auto folder = fuzz::freshFolder();
    fuzz::writeBytes(folder / "KX.ini", input);
    Reader first(folder);
    (void)first.get("KX", "XMLFolder", "InitDirX", "");
    (void)first.getInt("KX", "Event Details", "Scoring", 0);
    const bool unreadable = !first.takeReadProblems().empty();
    first.write("KX", "Fuzz", "Written", "C:\\xfer\\x5D=;");
    FUZZ_CHECK(first.lastSave().ok());

    Reader second(folder);
    FUZZ_CHECK(second.get("KX", "Fuzz", "Written", "") == "C:\\xfer\\x5D=;");
    FUZZ_CHECK(second.values("KX") == first.values("KX"));
    FUZZ_CHECK(second.takeReadProblems().empty() == !unreadable);
}
