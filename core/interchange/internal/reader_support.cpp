/*
 * Small parsing and checking helpers for the hand-record readers: a numeric field, a test for
 * binary content, line splitting and the checking of a deal's sixteen holdings. The split
 * functions return string_views into the caller's bytes, so those views live only as long as that
 * buffer does.
 */
#include "interchange/internal/reader_support.h"

#include <bitset>

namespace dormica::interchange::internal {

std::optional<int> parseField(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // At most six digits keeps value*10 far from int overflow; " 12 " gives 12, while "1234567"
    // and "-3" are both refused.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool looksBinary(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 || c == '\t' || c == '\r' || c == '\n' || c == '\f')
            continue;
        // Ctrl-Z is let through only as the very last byte, where it is an end-of-file marker;
        // anywhere else it counts as binary.
        if (c == 0x1A && i + 1 == bytes.size())
            continue;
        return true;
    }
    return false;
}

std::string_view stripCr(std::string_view line)
{
    // Every trailing CR goes, so "a\r\r" gives "a".
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::vector<std::string_view> textLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto nl = bytes.find('\n', start);
        // With no final LF the tail is kept as the last line; a text that ends in LF adds no empty
        // line after it.
        if (nl == std::string_view::npos) {
            lines.push_back(stripCr(bytes.substr(start)));
            break;
        }
        lines.push_back(stripCr(bytes.substr(start, nl - start)));
        start = nl + 1;
    }
    return lines;
}

std::string_view firstField(std::string_view bytes)
{
    const auto end = bytes.find_first_of(",\r\n");
    return end == std::string_view::npos ? bytes : bytes.substr(0, end);
}

Result<void> checkHoldings(std::array<std::string, kHoldings>& pieces)
{
    std::bitset<52> seen;
    for (int k = 0; k < kHoldings; ++k) {
        auto& piece = pieces[static_cast<std::size_t>(k)];
        // An unknown hand ("-" in PBN) is kept blank in all four suits.
        if (k % 4 == 0 && piece.empty() && pieces[static_cast<std::size_t>(k + 1)].empty() &&
            pieces[static_cast<std::size_t>(k + 2)].empty() && pieces[static_cast<std::size_t>(k + 3)].empty()) {
            k += 3;
            continue;
        }
        auto sorted = normaliseHolding(piece);
        if (!sorted)
            return makeError("Holding \"" + piece + "\" is not a set of card ranks");
        // The piece is replaced in place by its sorted form, so the caller's holdings come back in
        // ace-down order.
        piece = *sorted;
        if (piece == "-")
            continue;
        for (char c : piece) {
            // Same card index as HandSet::isComplete, suit*13 + rank position; find cannot miss
            // here because normaliseHolding has already accepted every letter.
            const std::size_t card = static_cast<std::size_t>(k % 4) * 13 + kRanks.find(c);
            if (seen.test(card))
                return makeError(std::string("Card ") + kSuitLetters[static_cast<std::size_t>(k % 4)] + c +
                                 " is dealt twice");
            seen.set(card);
        }
    }
    return {};
}

} // namespace dormica::interchange::internal
