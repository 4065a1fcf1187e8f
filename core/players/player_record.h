#pragma once
// One player of the player database file (KXMembers.dat).
//
// The file is a sequence of 297-byte records with no header; record n (from 1)
// is the player whose PID is n. Integers are little-endian, the float is IEEE
// single precision, character fields are Windows-1252 padded with spaces.
//
//  OFFSET SIZE  FIELD         MEANING
//       0   24  County        three-letter county code or free text
//      24    1  Deleted       "N" = live; anything else ("Y", " ", NUL) = free slot
//      25    8  NBONo         national membership number, normally without leading zeros
//      33   60  Email
//      93    1  EmailResults  0 only if player, 1 never, 2 always (unsigned byte)
//      94   12  FirstName     may carry initials
//     106    1  Grade         grading band 0..16 (unsigned byte)
//     107    4  Handicap      float, normally -6..6
//     111   40  House         address line
//     151    1  ClubMember    "Y" member of the club, "N" not
//     152    2  MPRank        rank index of the organisation's table (int16)
//     154   30  Notes
//     184   31  Partner       usual partner
//     215    4  PID           player id = record number (int32)
//     219    8  PostCode
//     227    1  Strat         "A".."D"
//     228   18  Surname
//     246    4  Tag           short code typed in names entry
//     250   16  TelH
//     266   16  TelM
//     282    2  reserved      int16, written as 0
//     284   11  reserved      bytes, written as zeros
//     295    1  reserved      char, written as a space
//     296    1  reserved      byte, written as 0
//
// Slots never written hold zeros; readers drop trailing spaces and NULs and
// remove embedded NULs. A text longer than its field is cut to the field's
// width in Windows-1252 bytes (the only text core holds), never mid-character.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dormica::players {

inline constexpr std::size_t kPlayerRecordSize = 297;
// Highest PID that may be set by hand; FreeRecord hands out at most one fewer.
inline constexpr long kMaxPid = 350000;
inline constexpr long kMaxFreeRecord = 349999;
// The membership number several players share as a placeholder. It names no one
// member: it is never stored as a pair's entry, and two players may both hold it.
inline constexpr std::string_view kSharedMemberNumber = "88888888";

namespace field {
struct Span {
    std::size_t offset, width;
};
inline constexpr Span County{0, 24}, Deleted{24, 1}, NBONo{25, 8}, Email{33, 60}, EmailResults{93, 1},
    FirstName{94, 12}, Grade{106, 1}, Handicap{107, 4}, House{111, 40}, ClubMember{151, 1}, MPRank{152, 2},
    Notes{154, 30}, Partner{184, 31}, PID{215, 4}, PostCode{219, 8}, Strat{227, 1}, Surname{228, 18},
    Tag{246, 4}, TelH{250, 16}, TelM{266, 16}, Reserved1{282, 2}, Reserved2{284, 11}, Reserved3{295, 1},
    Reserved4{296, 1};
} // namespace field

struct PlayerRecord {
    std::string county;
    char deleted = 'Y';
    std::string nboNo;
    std::string email;
    std::uint8_t emailResults = 0;
    std::string firstName;
    std::uint8_t grade = 0;
    float handicap = 0;
    std::string house;
    char clubMember = 'N';
    std::int16_t mpRank = 0;
    std::string notes;
    std::string partner;
    std::int32_t pid = 0;
    std::string postCode;
    char strat = 'A';
    std::string surname;
    std::string tag;
    std::string telH;
    std::string telM;

    bool operator==(const PlayerRecord&) const = default;

    bool live() const { return deleted == 'N'; }
    bool isClubMember() const { return clubMember == 'Y'; }
    // FirstName and Surname, each trimmed, joined by one blank.
    std::string displayName() const;
    // Strat as shown: anything outside "A".."D" is "A".
    char stratShown() const;

    // A fresh record: texts empty, ClubMember "N", Strat "A", numbers 0. PID and
    // Deleted are kept.
    void initialise();

    // The 297 bytes, field by field.
    std::array<std::uint8_t, kPlayerRecordSize> toBytes() const;
    static PlayerRecord fromBytes(std::span<const std::uint8_t, kPlayerRecordSize> bytes);
};

// A stored text field as read: NULs removed, trailing blanks dropped.
std::string readTextField(std::span<const std::uint8_t> bytes);

} // namespace dormica::players
