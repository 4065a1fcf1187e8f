/*
 * Converts a PlayerRecord to and from its fixed 297-byte slot. toBytes starts from an all-zero
 * array and writes each field at its field::Span offset through the put helpers. fromBytes reads
 * each field back through the get helpers, and readTextField cleans every text field. Integers are
 * assembled byte by byte in little-endian order, and the float handicap travels as its raw 32-bit
 * pattern.
 */
#include "players/player_record.h"

#include "shell/text_format.h"

#include <bit>
#include <cstring>

namespace dormica::players {

namespace {

using Bytes = std::array<std::uint8_t, kPlayerRecordSize>;

// Fills exactly f.width bytes: the text first, then blanks. Longer text is cut at the width, so
// "Smith" in the 18-byte Surname becomes 5 letters and 13 spaces.
void putText(Bytes& out, field::Span f, std::string_view text)
{
    for (std::size_t i = 0; i < f.width; ++i)
        out[f.offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

void putChar(Bytes& out, field::Span f, char c) { out[f.offset] = static_cast<std::uint8_t>(c); }

template <typename T>
void putInt(Bytes& out, field::Span f, T value)
{
    // The unsigned copy makes the right shifts well defined for negative values, so an int16 of -1
    // is written as the bytes FF FF.
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[f.offset + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}

template <typename T>
T getInt(std::span<const std::uint8_t, kPlayerRecordSize> in, field::Span f)
{
    // Rebuilds the value lowest byte first. The final cast back to T restores the sign, so FF FF
    // read as int16 gives -1 again.
    std::make_unsigned_t<T> u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(in[f.offset + i]) << (8 * i));
    return static_cast<T>(u);
}

std::string getText(std::span<const std::uint8_t, kPlayerRecordSize> in, field::Span f)
{
    return readTextField(in.subspan(f.offset, f.width));
}

} // namespace

// NULs are dropped wherever they occur, so a never-written, all-zero slot reads as an empty
// string. Only trailing blanks are trimmed; leading blanks survive.
std::string readTextField(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes)
        if (b != 0)
            out += static_cast<char>(b);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string PlayerRecord::displayName() const
{
    // With an empty first name the result starts with the joining blank, e.g. " Smith".
    return shell::trimSpaces(firstName) + " " + shell::trimSpaces(surname);
}

char PlayerRecord::stratShown() const { return strat >= 'A' && strat <= 'D' ? strat : 'A'; }

void PlayerRecord::initialise()
{
    // Default construction resets every other field, giving Deleted 'Y', ClubMember 'N' and Strat
    // 'A'. That is why the two kept values are saved first and put back afterwards.
    const auto keepPid = pid;
    const char keepDeleted = deleted;
    *this = PlayerRecord{};
    pid = keepPid;
    deleted = keepDeleted;
}

std::array<std::uint8_t, kPlayerRecordSize> PlayerRecord::toBytes() const
{
    // Zero-initialised, so Reserved1, Reserved2 and Reserved4 stay 0 without being written.
    Bytes out{};
    putText(out, field::County, county);
    putChar(out, field::Deleted, deleted);
    putText(out, field::NBONo, nboNo);
    putText(out, field::Email, email);
    out[field::EmailResults.offset] = emailResults;
    putText(out, field::FirstName, firstName);
    out[field::Grade.offset] = grade;
    // bit_cast keeps the float's exact bits; 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
    putInt<std::uint32_t>(out, field::Handicap, std::bit_cast<std::uint32_t>(handicap));
    putText(out, field::House, house);
    putChar(out, field::ClubMember, clubMember);
    putInt<std::int16_t>(out, field::MPRank, mpRank);
    putText(out, field::Notes, notes);
    putText(out, field::Partner, partner);
    putInt<std::int32_t>(out, field::PID, pid);
    putText(out, field::PostCode, postCode);
    putChar(out, field::Strat, strat);
    putText(out, field::Surname, surname);
    putText(out, field::Tag, tag);
    putText(out, field::TelH, telH);
    putText(out, field::TelM, telM);
    // Reserved fields: zeros, except the one character field, which is a blank.
    out[field::Reserved3.offset] = ' ';
    return out;
}

PlayerRecord PlayerRecord::fromBytes(std::span<const std::uint8_t, kPlayerRecordSize> in)
{
    // Reserved fields are not read. Deleted is taken raw, so a NUL byte yields '\0', which live()
    // treats as a free slot.
    PlayerRecord r;
    r.county = getText(in, field::County);
    r.deleted = static_cast<char>(in[field::Deleted.offset]);
    r.nboNo = getText(in, field::NBONo);
    r.email = getText(in, field::Email);
    r.emailResults = in[field::EmailResults.offset];
    r.firstName = getText(in, field::FirstName);
    r.grade = in[field::Grade.offset];
    r.handicap = std::bit_cast<float>(getInt<std::uint32_t>(in, field::Handicap));
    r.house = getText(in, field::House);
    r.clubMember = static_cast<char>(in[field::ClubMember.offset]);
    r.mpRank = getInt<std::int16_t>(in, field::MPRank);
    r.notes = getText(in, field::Notes);
    r.partner = getText(in, field::Partner);
    r.pid = getInt<std::int32_t>(in, field::PID);
    r.postCode = getText(in, field::PostCode);
    r.strat = static_cast<char>(in[field::Strat.offset]);
    r.surname = getText(in, field::Surname);
    r.tag = getText(in, field::Tag);
    r.telH = getText(in, field::TelH);
    r.telM = getText(in, field::TelM);
    return r;
}

} // namespace dormica::players
