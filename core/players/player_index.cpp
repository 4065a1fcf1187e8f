/*
 * Builds the look-up maps of a PlayerIndex straight from the raw bytes of the player file, and
 * reads a national member list of comma-separated lines. Numbers are keyed as foldKey(clean(...))
 * and tags and names as foldKey(...), both when the maps are built and when they are searched.
 * Each map keeps the first entry for a key. Text read from a list is first brought to CP1252 by
 * textAs1252, which converts only input that passes a UTF-8 structure check.
 */
#include "players/player_index.h"

#include "platform/files.h"
#include "players/player_names.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

namespace dormica::players {

namespace {

// The index, validDetails and NationalList all use this same key, so they agree on when two
// numbers match.
std::string numberKey(std::string_view number) { return foldKey(clean(number)); }

// try_emplace never replaces an existing key, so the first record in file order (the lowest PID)
// keeps a duplicated key.
template <typename Map, typename Value>
void addFirst(Map& map, std::string key, Value value)
{
    map.try_emplace(std::move(key), std::move(value));
}

// The lead byte sets how many continuation bytes follow. Leads 0xC0, 0xC1 and 0xF5 and above are
// rejected, as is any sequence cut short by the end of the text. For example, a lone 0xC3 as the
// last byte gives i + 1 >= 1 and returns false.
bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (b < 0x80)
            extra = 0;
        else if ((b & 0xE0) == 0xC0 && b >= 0xC2)
            extra = 1;
        else if ((b & 0xF0) == 0xE0)
            extra = 2;
        else if ((b & 0xF8) == 0xF0 && b <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= s.size() && extra > 0)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

// There are three cases. All bytes below 0x80: returned as is. Well-formed UTF-8, such as "Müller"
// with C3 BC: converted by fromUtf8. Anything else, such as a lone 0xFC byte: taken as CP1252
// already and returned unchanged.
std::string textAs1252(std::string_view bytes)
{
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii || !validUtf8(bytes))
        return std::string(bytes);
    return shell::fromUtf8(bytes);
}

PlayerIndex PlayerIndex::build(std::span<const std::uint8_t> fileBytes)
{
    PlayerIndex index;
    const std::size_t count = fileBytes.size() / kPlayerRecordSize;
    index.m_nameToPid.reserve(count);
    index.m_numberToName.reserve(count);
    index.m_numberToPid.reserve(count);
    // Record r, counted from 0, is PID r + 1. Free slots add nothing to any map.
    for (std::size_t r = 0; r < count; ++r) {
        const auto bytes = fileBytes.subspan(r * kPlayerRecordSize).first<kPlayerRecordSize>();
        if (bytes[field::Deleted.offset] != 'N')
            continue;
        // Only the four fields the maps need are decoded.
        auto text = [&](field::Span f) { return readTextField(bytes.subspan(f.offset, f.width)); };
        const auto pid = static_cast<std::int32_t>(r + 1);  // the record number is the PID
        // This "First Surname" form, folded, is also the key that pidOfName expects.
        const std::string name = shell::trimSpaces(text(field::FirstName)) + " " + shell::trimSpaces(text(field::Surname));
        const std::string number = numberKey(text(field::NBONo));
        addFirst(index.m_numberToName, number, name);
        addFirst(index.m_tagToName, foldKey(text(field::Tag)), name);
        addFirst(index.m_numberToPid, number, pid);
        addFirst(index.m_nameToPid, foldKey(name), pid);
    }
    // Records with no number or tag would all share the empty key. Removing it stops a blank
    // search from finding the first such record. The name map is not pruned.
    index.m_numberToName.erase("");
    index.m_tagToName.erase("");
    index.m_numberToPid.erase("");
    return index;
}

std::optional<std::string> PlayerIndex::nameOfNumber(std::string_view number) const
{
    auto it = m_numberToName.find(numberKey(number));
    if (it == m_numberToName.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::int32_t> PlayerIndex::pidOfNumber(std::string_view number) const
{
    auto it = m_numberToPid.find(numberKey(number));
    if (it == m_numberToPid.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> PlayerIndex::nameOfTag(std::string_view tag) const
{
    const std::string key = foldKey(tag);
    // A blank tag finds nothing, whatever the map holds.
    if (key.empty())
        return std::nullopt;
    auto it = m_tagToName.find(key);
    if (it == m_tagToName.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::int32_t> PlayerIndex::pidOfName(std::string_view displayName) const
{
    auto it = m_nameToPid.find(foldKey(displayName));
    if (it == m_nameToPid.end())
        return std::nullopt;
    return it->second;
}

NationalList NationalList::read(const std::filesystem::path& file)
{
    std::error_code ec;
    // A missing, non-regular or unreadable file gives an empty list, not an error.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        return {};
    auto bytes = platform::readFile(file);
    if (!bytes)
        return {};
    return parse(*bytes);
}

NationalList NationalList::parse(std::string_view contents)
{
    NationalList list;
    // Converted first, so that a UTF-8 list yields the same encoding as an ASCII or CP1252 one.
    const std::string text = textAs1252(contents);
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        // A last line without '\n' ends at size, and pos = size + 1 stops the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // At most four parts: number, first name, surname, the rest.
        std::string parts[3];
        std::size_t start = 0;
        for (int p = 0; p < 3; ++p) {
            const auto comma = line.find(',', start);
            const auto stop = comma == std::string_view::npos ? line.size() : comma;
            if (start <= line.size())
                parts[p] = shell::trimSpaces(line.substr(start, stop - start));
            // After a missing comma, start moves past the line, so later parts stay empty:
            // "123,Ann" gives "123", "Ann", "". Text after the third comma is never read.
            start = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
        }
        // Only a part quoted from end to end loses its quotes; doubled quotes inside are left as
        // they are.
        for (auto& part : parts)
            if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
                part = part.substr(1, part.size() - 2);
        const std::string key = foldKey(clean(parts[0]));
        // Blank lines and lines whose number folds to nothing are skipped.
        if (key.empty())
            continue;
        // The first line for a number wins; later lines with the same key are ignored.
        list.m_members.try_emplace(key, NationalMember{parts[1], parts[2]});
    }
    return list;
}

std::optional<NationalMember> NationalList::find(std::string_view number) const
{
    auto it = m_members.find(foldKey(clean(number)));
    if (it == m_members.end())
        return std::nullopt;
    return it->second;
}

} // namespace dormica::players
