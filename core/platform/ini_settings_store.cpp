#include "platform/ini_settings_store.h"

#include "platform/files.h"

#include <cstdint>
#include <cstdio>

namespace dormica::platform {

namespace {

std::string escape(std::string_view s, bool keyLike)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case ']': out += keyLike ? "\\x5D" : "]"; break;
        case '=': out += keyLike ? "\\x3D" : "="; break;
        case ';': out += keyLike ? "\\x3B" : ";"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[++i];
        if (n == '\\')
            out += '\\';
        else if (n == 'r')
            out += '\r';
        else if (n == 'n')
            out += '\n';
        else if (n == 'x' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += '\\';
            out += n;
        }
    }
    return out;
}

std::uint32_t fnv1a(std::string_view s)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

constexpr std::string_view kGroupKey = "; group=";

} // namespace

std::string dataGroupFileStem(std::string_view path)
{
    std::string name;
    // The last two levels of the path keep the name readable.
    std::string_view tail = path;
    while (!tail.empty() && (tail.back() == '/' || tail.back() == '\\'))
        tail.remove_suffix(1);
    const auto cut = tail.find_last_of("/\\");
    if (cut != std::string_view::npos)
        tail = tail.substr(cut + 1);
    for (char c : tail) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        name += plain ? c : '_';
    }
    if (name.size() > 40)
        name.resize(40);
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", fnv1a(path));
    return "data-" + name + "-" + hash;
}

IniSettingsStore::IniSettingsStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path IniSettingsStore::fileFor(std::string_view group) const
{
    if (group == "KX" || group == "RWT" || group == "RFCM")
        return m_folder / (std::string(group) + ".ini");
    return m_folder / (dataGroupFileStem(group) + ".ini");
}

void IniSettingsStore::load(std::string_view group) const
{
    const std::string name(group);
    if (m_loaded[name])
        return;
    m_loaded[name] = true;
    auto& g = m_groups[name];
    auto lines = setFileLines(fileFor(group), false);
    if (!lines)
        return;  // no file yet: every value takes its default
    SettingsGroup::Section* current = nullptr;
    for (const auto& raw : *lines) {
        std::string_view line(raw);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            const std::string section = unescape(line.substr(1, close == std::string_view::npos ? line.size() - 1
                                                                                                : close - 1));
            current = &g.sections[foldKey(section)];
            if (current->name.empty())
                current->name = section;
            continue;
        }
        const auto eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue;
        const std::string key = unescape(line.substr(0, eq));
        auto& e = current->entries[foldKey(key)];
        e.key = key;
        e.value = unescape(line.substr(eq + 1));
    }
}

void IniSettingsStore::changed(std::string_view group)
{
    const auto& g = m_groups[std::string(group)];
    std::string text;
    if (!(group == "KX" || group == "RWT" || group == "RFCM"))
        text += std::string(kGroupKey) + escape(group, false) + "\n";
    for (const auto& [folded, section] : g.sections) {
        if (section.entries.empty())
            continue;
        text += "[" + escape(section.name, true) + "]\n";
        for (const auto& [k, e] : section.entries)
            text += escape(e.key, true) + "=" + escape(e.value, false) + "\n";
        text += "\n";
    }
    makeFolder(m_folder);
    auto result = writeFileAtomic(fileFor(group), text, true);
    m_lastError = result ? std::string() : result.error().message;
}

} // namespace dormica::platform
