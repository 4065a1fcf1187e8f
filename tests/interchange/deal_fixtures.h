#pragma once
// Hand-record files made by the tests themselves: deals dealt from a fixed seed,
// written in each of the four formats the program reads.

#include "interchange/hand_set.h"

#include <random>
#include <string>

namespace dormica::test {

using interchange::HandSet;
using interchange::kRanks;

// Card c (0..51): suit c / 13 (spades first), rank c % 13 (ace first).
inline HandSet dealtHands(int boards, unsigned seed = 7)
{
    HandSet h;
    std::mt19937 rng(seed);
    for (int b = 1; b <= boards; ++b) {
        std::array<int, 52> deck{};
        for (int c = 0; c < 52; ++c)
            deck[static_cast<std::size_t>(c)] = c;
        for (int i = 51; i > 0; --i)  // Fisher-Yates on the generator's own numbers
            std::swap(deck[static_cast<std::size_t>(i)], deck[rng() % static_cast<unsigned>(i + 1)]);
        std::array<int, 52> owner{};
        for (int i = 0; i < 52; ++i)
            owner[static_cast<std::size_t>(deck[static_cast<std::size_t>(i)])] = i / 13;
        std::array<std::string, 16> holdings{};
        for (int c = 0; c < 52; ++c)
            holdings[static_cast<std::size_t>(owner[static_cast<std::size_t>(c)] * 4 + c / 13)] += kRanks[static_cast<std::size_t>(c % 13)];
        for (auto& s : holdings)
            if (s.empty())
                s = "-";
        h.store(b, holdings);
    }
    h.rangeFromPresent();
    return h;
}

// The hand (0..3) holding card c of a board.
inline int ownerOf(const HandSet& h, int board, int c)
{
    for (int hand = 0; hand < 4; ++hand)
        if (h.holding(board, hand, c / 13).find(kRanks[static_cast<std::size_t>(c % 13)]) != std::string::npos)
            return hand;
    return -1;
}

inline std::string handText(const HandSet& h, int board, int hand)
{
    std::string s;
    for (int suit = 0; suit < 4; ++suit) {
        const auto& x = h.holding(board, hand, suit);
        s += (suit ? "." : "") + (x == "-" ? std::string() : x);
    }
    return s;
}

// PBN export format, games separated by blank lines, CR LF line ends.
inline std::string writePbn(const HandSet& h, char first = 'N')
{
    const std::string order = "NESW";
    const int start = static_cast<int>(order.find(first));
    std::string s = "% PBN 2.1\r\n% EXPORT\r\n\r\n";
    for (int b = h.firstBoard; b <= h.lastBoard; ++b) {
        if (!h.isPresent(b))
            continue;
        s += "[Event \"Club pairs\"]\r\n[Board \"" + std::to_string(b) + "\"]\r\n[Dealer \"N\"]\r\n[Deal \"";
        s += first;
        s += ':';
        for (int i = 0; i < 4; ++i)
            s += (i ? " " : "") + handText(h, b, (start + i) % 4);
        s += "\"]\r\n\r\n";
    }
    return s;
}

inline std::string writeDlm(const HandSet& h)
{
    std::string s = "[Document]\r\nHeadline=Test\r\nStatus=Show\r\nDuplicates=1\r\n";
    s += "From board=" + std::to_string(h.firstBoard) + "\r\nTo board=" + std::to_string(h.lastBoard) + "\r\n";
    s += "NextBoardDealt=0\r\nCrypto key=0\r\n";
    for (int b = h.firstBoard; b <= h.lastBoard; ++b) {
        s += "Board " + std::string(b < 10 ? "0" : "") + std::to_string(b) + "=";
        for (int j = 0; j < 26; ++j)
            s += static_cast<char>('a' + ownerOf(h, b, 2 * j) * 4 + ownerOf(h, b, 2 * j + 1));
        s += "\r\n";
    }
    return s;
}

// 156-byte records with the Y/N trailer, or 146-byte records without it.
inline std::string writeDup(const HandSet& h, bool trailer = true)
{
    auto three = [](int n) {
        std::string t = std::to_string(n);
        return std::string(3 - t.size(), ' ') + t;
    };
    std::string s;
    for (int b = h.firstBoard; b <= h.lastBoard; ++b) {
        std::string rec(79, ' ');
        for (int k = 0; k < 16; ++k) {
            if (k > 0)
                rec += static_cast<char>(3 + (k - 1) % 4);
            const auto& x = h.holding(b, k / 4, k % 4);
            if (x != "-")
                rec += x;
        }
        if (trailer)
            rec += "YN" + three(h.firstBoard) + "  " + three(h.lastBoard);
        s += rec;
    }
    return s;
}

// 78 digits per board, in 128-byte records padded with `pad` when `records`.
inline std::string writeBri(const HandSet& h, bool records = true, char pad = ' ')
{
    std::string s;
    for (int b = h.firstBoard; b <= h.lastBoard; ++b) {
        std::string rec;
        for (int hand = 0; hand < 3; ++hand)
            for (int c = 0; c < 52; ++c)
                if (ownerOf(h, b, c) == hand)
                    rec += (c + 1 < 10 ? "0" : "") + std::to_string(c + 1);
        if (records)
            rec.resize(128, pad);
        s += rec;
    }
    return s;
}

} // namespace dormica::test
