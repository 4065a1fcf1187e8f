/*
 * Keeps groups of settings in INI files in one folder. load reads a group's file once into
 * m_groups and keeps each line it cannot place in m_kept; changed writes the whole group back from
 * memory, kept lines included, through writeFileAtomic. Three fixed group names have files of
 * their own; any other group gets a file name from dataGroupFileStem and a "; group=" line that
 * names it. escape and unescape let keys, section names and values with special characters read
 * back unchanged, and reading problems wait in m_readProblems for takeReadProblems.
 */
#include "platform/ini_settings_store.h"

#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace dormica::platform {

namespace {

// In keys and section names, ']', '=' and ';' would end a header, split a key from its value or
// start a comment, so they are escaped; values come after the first '=', so there they stay as
// they are.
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

// Undoes escape(). Only the escapes escape() writes are known: \\, \r and \n,
// and in section names and keys \x5D, \x3D and \x3B. Any other backslash is kept
// as it is, since sibling programs write plain Windows paths (C:\xfer\Results).
std::string unescape(std::string_view s, bool keyLike)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the end is copied as it is.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[i + 1];
        if (n == '\\' || n == 'r' || n == 'n') {
            out += n == '\\' ? '\\' : n == 'r' ? '\r' : '\n';
            ++i;
            continue;
        }
        if (keyLike && i + 3 < s.size() && (n == 'x' || n == 'X')) {
            // Only the second digit is uppercased, so "\x5d" and "\x5D" both read as ']', while
            // any other code falls through and stays as written.
            const std::string code{s[i + 2], static_cast<char>(s[i + 3] & ~0x20)};
            const char c = code == "5D" ? ']' : code == "3D" ? '=' : code == "3B" ? ';' : '\0';
            if (c != '\0') {
                out += c;
                i += 3;
                continue;
            }
        }
        // Only the backslash is copied here, and the next character is read on the next pass, so
        // "\q" stays "\q".
        out += '\\';
    }
    return out;
}

// A 32-bit hash over every byte; the same path always gives the same value.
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
    // Trailing separators are stripped and only the last element is kept: "C:\xfer\Results\" gives
    // "Results".
    while (!tail.empty() && (tail.back() == '/' || tail.back() == '\\'))
        tail.remove_suffix(1);
    const auto cut = tail.find_last_of("/\\");
    if (cut != std::string_view::npos)
        tail = tail.substr(cut + 1);
    for (char c : tail) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        // Each byte outside letters, digits, '-', '_' and '.' becomes '_', so "My Club" gives
        // "My_Club"; the name is then cut to 40 bytes.
        name += plain ? c : '_';
    }
    if (name.size() > 40)
        name.resize(40);
    char hash[16];
    // The hash of the whole path keeps folders with the same last name apart, giving for example
    // "data-Results-" followed by eight hex digits.
    std::snprintf(hash, sizeof hash, "%08x", fnv1a(path));
    return "data-" + name + "-" + hash;
}

IniSettingsStore::IniSettingsStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path IniSettingsStore::fileFor(std::string_view group) const
{
    // The three fixed names map to files of the same name, such as "KX.ini"; every other name goes
    // through dataGroupFileStem.
    if (group == "KX" || group == "RWT" || group == "RFCM")
        return m_folder / (std::string(group) + ".ini");
    return m_folder / (dataGroupFileStem(group) + ".ini");
}

void IniSettingsStore::load(std::string_view group) const
{
    const std::string name(group);
    // A group is read at most once, even when its file is missing, so a later load never
    // overwrites changes held in memory.
    if (m_loaded[name])
        return;
    m_loaded[name] = true;
    auto& g = m_groups[name];
    auto& kept = m_kept[name];
    const auto path = fileFor(group);
    auto lines = setFileLines(path, false);
    if (!lines)
        return;  // no file yet: every value takes its default
    // setFileLines leaves an empty last element after a final line feed, which is dropped so it is
    // not treated as a line.
    if (!lines->empty() && lines->back().empty())
        lines->pop_back();
    SettingsGroup::Section* current = nullptr;
    std::string currentKey;      // folded name of `current`
    bool underBadHeader = false;  // lines under an unreadable header go with it
    std::size_t firstBad = 0, badCount = 0;
    for (std::size_t n = 0; n < lines->size(); ++n) {
        const std::string& raw = (*lines)[n];
        std::string_view line(raw);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // Comment and blank lines, the "; group=" line among them, are dropped here and not
        // written back.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        auto keep = [&] {
            if (badCount++ == 0)
                firstBad = n + 1;
        };
        if (line.front() == '[') {
            // The name runs to the first ']'; anything after it on the line is ignored.
            const auto close = line.find(']');
            if (close == std::string_view::npos) {
                keep();
                kept.blocks.push_back(raw);
                underBadHeader = true;
                current = nullptr;
                continue;
            }
            underBadHeader = false;
            const std::string section = unescape(line.substr(1, close - 1), true);
            currentKey = foldKey(section);
            // Sections are keyed by their folded name, so headers that fold alike merge, and the
            // first spelling is the one written back.
            current = &g.sections[currentKey];
            if (current->name.empty())
                current->name = section;
            continue;
        }
        // Lines after a header with no ']' are kept verbatim with it until the next readable
        // header; only the header itself counts as unreadable.
        if (underBadHeader) {
            kept.blocks.push_back(raw);
            continue;
        }
        const auto eq = line.find('=');
        // A line before any section, or one without '=', is kept verbatim at the top or with its
        // section and counted as unreadable.
        if (!current || eq == std::string_view::npos) {
            keep();
            (current ? kept.inSection[currentKey] : kept.top).push_back(raw);
            continue;
        }
        const std::string key = unescape(line.substr(0, eq), true);
        // A repeated key replaces the earlier value and spelling, so the last one in the file
        // wins.
        auto& e = current->entries[foldKey(key)];
        e.key = key;
        e.value = unescape(line.substr(eq + 1), false);
    }
    if (badCount > 0) {
        std::string message = "The settings file " + path.string() + " cannot be read at line " +
                              std::to_string(firstBad) + ": \"" + (*lines)[firstBad - 1] + "\"";
        if (badCount > 1)
            message += " (and " + std::to_string(badCount - 1) + " more)";
        message += ". The default values are used for what could not be read, and the lines are kept as they are.";
        m_readProblems.push_back(std::move(message));
    }
}

std::vector<std::string> IniSettingsStore::takeReadProblems()
{
    // Returns the messages collected so far and leaves the list empty.
    return std::exchange(m_readProblems, {});
}

void IniSettingsStore::changed(std::string_view group)
{
    // changed writes only what is in memory, so load must have run for the group first or the
    // file's unread lines are replaced.
    const auto& g = m_groups[std::string(group)];
    const auto& kept = m_kept[std::string(group)];
    auto keptIn = [&](const std::string& folded) -> const std::vector<std::string>* {
        const auto it = kept.inSection.find(folded);
        return it == kept.inSection.end() ? nullptr : &it->second;
    };
    std::string text;
    // Data groups start with a line naming the group, since the file name holds only part of the
    // path.
    if (!(group == "KX" || group == "RWT" || group == "RFCM"))
        text += std::string(kGroupKey) + escape(group, false) + "\n";
    for (const auto& line : kept.top)
        text += line + "\n";
    for (const auto& [folded, section] : g.sections) {
        const auto* lines = keptIn(folded);
        // A section with neither entries nor kept lines is left out.
        if (section.entries.empty() && !lines)
            continue;
        text += "[" + escape(section.name, true) + "]\n";
        for (const auto& [k, e] : section.entries)
            text += escape(e.key, true) + "=" + escape(e.value, false) + "\n";
        if (lines)
            for (const auto& line : *lines)
                text += line + "\n";
        text += "\n";
    }
    // Blocks under unreadable headers go last, so on the next load they cannot swallow the
    // sections written above them.
    for (const auto& line : kept.blocks)
        text += line + "\n";
    makeFolder(m_folder);
    // The file is created readable by its owner only; the write's result is stored in m_lastSave,
    // not returned.
    m_lastSave = writeFileAtomic(fileFor(group), text, true);
}

} // namespace dormica::platform
