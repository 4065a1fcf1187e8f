#pragma once
// The in-memory look-ups that let names entry, reports and exports resolve
// hundreds of name entries without reading the player database each time.
// Keys are case-insensitive (Windows-1252 folding); membership numbers are
// normalised with clean() both when the index is built and when it is asked.

#include "players/player_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dormica::players {

class PlayerIndex {
public:
    // From the bytes of the whole file: live records in file order, the first
    // record with a key winning.
    static PlayerIndex build(std::span<const std::uint8_t> fileBytes);

    std::optional<std::string> nameOfNumber(std::string_view number) const;
    std::optional<std::int32_t> pidOfNumber(std::string_view number) const;
    std::optional<std::string> nameOfTag(std::string_view tag) const;
    std::optional<std::int32_t> pidOfName(std::string_view displayName) const;

    std::size_t size() const { return m_nameToPid.size(); }

private:
    std::unordered_map<std::string, std::string> m_numberToName;
    std::unordered_map<std::string, std::string> m_tagToName;
    std::unordered_map<std::string, std::int32_t> m_numberToPid;
    std::unordered_map<std::string, std::int32_t> m_nameToPid;
};

// A member of the national membership list.
struct NationalMember {
    std::string firstName, surname;
};

// The national membership list of the organisation: one member a line, split at
// commas into number, first name, surname and the rest. A missing file is an
// empty list. Text that is valid UTF-8 is converted to Windows-1252.
class NationalList {
public:
    static NationalList read(const std::filesystem::path& file);
    static NationalList parse(std::string_view contents);

    std::optional<NationalMember> find(std::string_view number) const;
    std::size_t size() const { return m_members.size(); }

private:
    std::unordered_map<std::string, NationalMember> m_members;
};

// The file's contents as Windows-1252: valid UTF-8 is converted, anything else
// is taken as Windows-1252 already.
std::string textAs1252(std::string_view bytes);

} // namespace dormica::players
