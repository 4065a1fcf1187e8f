/*
 * Converts text between Windows-1252 bytes and UTF-8. Bytes 0x00..0x7F and 0xA0..0xFF equal their
 * own code point, and only 0x80..0x9F go through kHigh, in both directions. toUtf8 maps each byte
 * to a code point and encodes it with appendUtf8. fromUtf8 decodes each UTF-8 sequence and maps
 * the code point back, writing '?' for a malformed sequence or for a code point that has no byte.
 */
#include "shell/cp1252.h"

#include <array>

namespace dormica::shell {

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Encodes one code point as 1 to 4 bytes, picking the length from its size. For example, U+00E9
// gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte)
{
    // The table is indexed by byte - 0x80, so byte 0x80 reads kHigh[0] and byte 0x9F reads
    // kHigh[31].
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

char unicodeToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // Reverse lookup by a linear search of the 32 entries; a match at index i is byte 0x80 + i.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string toUtf8(std::string_view cp1252)
{
    std::string out;
    // Each input byte gives at least one output byte, so the input size is a lower bound.
    out.reserve(cp1252.size());
    for (char c : cp1252)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // The last continuation byte sits at i + extra, so the sequence must end inside the
        // string; a truncated tail is marked invalid.
        bool valid = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (cont & 0x3F);
        }
        // Only the lead byte is consumed, so the bytes after it are scanned again as new leads.
        // For example, "\xC3" followed by "A" gives "?A", not a single "?".
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += unicodeToCp1252(cp);
        i += 1 + extra;
    }
    return out;
}

} // namespace dormica::shell
