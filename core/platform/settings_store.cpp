/*
 * The typed getters parse the strings that the virtual read returns, and MemorySettingsStore holds
 * those strings in maps keyed by group name, then by folded section and folded key. Each store
 * operation calls load for its group first, and each change calls changed afterwards. Both hooks
 * do nothing here, so a derived store can fetch a group on first use and save it after a change.
 */
#include "platform/settings_store.h"

#include <charconv>

namespace dormica::platform {

// Only A to Z are lowered; bytes from 0x80 up stay as they are.
std::string foldKey(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string SettingsStore::get(std::string_view group, std::string_view section, std::string_view key,
                               std::string_view defaultValue) const
{
    auto v = read(group, section, key);
    return v ? *v : std::string(defaultValue);
}

long long SettingsStore::getInt(std::string_view group, std::string_view section, std::string_view key,
                                long long defaultValue) const
{
    auto v = read(group, section, key);
    if (!v)
        return defaultValue;
    std::string_view t = trimmed(*v);
    // from_chars rejects a leading '+', so it is dropped first: " +42 " gives 42.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    long long out = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // Blank text, trailing junk ("12abc") or a number beyond long long falls through to the word
    // check.
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) {
        // Flags written as words read as their registry numbers.
        const auto f = foldKey(t);
        // "True" reads as -1, the registry number for a set flag.
        if (f == "true")
            return -1;
        if (f == "false")
            return 0;
        return defaultValue;
    }
    return out;
}

int SettingsStore::getIntInRange(std::string_view group, std::string_view section, std::string_view key,
                                 int defaultValue, int low, int high) const
{
    // The range is tested before narrowing, so 5000000000 cannot wrap. With low 1 and high 10, "0"
    // gives the default, and the default itself is returned without a range check.
    const long long v = getInt(group, section, key, defaultValue);
    if (v < low || v > high)
        return defaultValue;
    return static_cast<int>(v);
}

bool SettingsStore::getFlag(std::string_view group, std::string_view section, std::string_view key,
                            bool defaultValue) const
{
    auto v = read(group, section, key);
    if (!v)
        return defaultValue;
    const auto f = foldKey(trimmed(*v));
    if (f == "true" || f == "-1" || f == "1" || f == "yes")
        return true;
    // A blank value counts as false, not as missing; other text, such as "2", gives the default.
    if (f == "false" || f == "0" || f == "no" || f.empty())
        return false;
    return defaultValue;
}

void SettingsStore::writeInt(std::string_view group, std::string_view section, std::string_view key,
                             long long value)
{
    write(group, section, key, std::to_string(value));
}

const SettingsGroup* MemorySettingsStore::findGroup(std::string_view group) const
{
    // load runs first so a derived store can fill m_groups on demand, which is why m_groups is
    // mutable.
    load(group);
    auto it = m_groups.find(std::string(group));
    return it == m_groups.end() ? nullptr : &it->second;
}

SettingsGroup& MemorySettingsStore::groupFor(std::string_view group)
{
    load(group);
    return m_groups[std::string(group)];
}

std::optional<std::string> MemorySettingsStore::read(std::string_view group, std::string_view section,
                                                     std::string_view key) const
{
    const auto* g = findGroup(group);
    if (!g)
        return std::nullopt;
    auto s = g->sections.find(foldKey(section));
    if (s == g->sections.end())
        return std::nullopt;
    auto e = s->second.entries.find(foldKey(key));
    if (e == s->second.entries.end())
        return std::nullopt;
    return e->second.value;
}

void MemorySettingsStore::write(std::string_view group, std::string_view section, std::string_view key,
                                std::string_view value)
{
    // The name and key are set only when empty, so the first spelling written is kept; later
    // writes in a different case change only the value.
    auto& s = groupFor(group).sections[foldKey(section)];
    if (s.name.empty())
        s.name = std::string(section);
    auto& e = s.entries[foldKey(key)];
    if (e.key.empty())
        e.key = std::string(key);
    e.value = std::string(value);
    changed(group);
}

void MemorySettingsStore::removeKey(std::string_view group, std::string_view section, std::string_view key)
{
    load(group);
    auto it = m_groups.find(std::string(group));
    // A missing group or section leaves everything unchanged and does not call changed.
    if (it == m_groups.end())
        return;
    auto s = it->second.sections.find(foldKey(section));
    if (s == it->second.sections.end())
        return;
    s->second.entries.erase(foldKey(key));
    changed(group);
}

void MemorySettingsStore::removeSection(std::string_view group, std::string_view section)
{
    load(group);
    auto it = m_groups.find(std::string(group));
    if (it == m_groups.end())
        return;
    it->second.sections.erase(foldKey(section));
    changed(group);
}

void MemorySettingsStore::removeGroup(std::string_view group)
{
    load(group);
    // The group stays in the map, emptied, and is created if it was absent.
    m_groups[std::string(group)].sections.clear();
    changed(group);
}

} // namespace dormica::platform
