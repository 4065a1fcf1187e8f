#include "interchange/hand_set.h"

#include "shell/user_interaction.h"

#include <bitset>

namespace dormica::interchange {

namespace {

// Vulnerability by board position ((board - 1) mod 16) + 1: 0 none, 1 NS, 2 EW, 3 both.
constexpr std::array<int, 16> kVulByPosition = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2};

int vulCode(int board)
{
    if (board < 1)
        return 0;
    return kVulByPosition[static_cast<std::size_t>((board - 1) % 16)];
}

} // namespace

const std::string& HandSet::holding(int board, int hand, int suit) const
{
    if (!validBoard(board) || hand < 0 || hand > 3 || suit < 0 || suit > 3)
        throw RangeError("holding index out of range");
    return deals[static_cast<std::size_t>(board)][static_cast<std::size_t>(holdingIndex(hand, suit))];
}

void HandSet::store(int board, const std::array<std::string, kHoldings>& holdings)
{
    if (!validBoard(board))
        throw RangeError("board out of range");
    deals[static_cast<std::size_t>(board)] = holdings;
    present[static_cast<std::size_t>(board)] = true;
}

bool HandSet::isComplete(int board) const
{
    if (!isPresent(board))
        return false;
    std::bitset<52> seen;
    for (int hand = 0; hand < 4; ++hand) {
        int count = 0;
        for (int suit = 0; suit < 4; ++suit) {
            const std::string& h = holding(board, hand, suit);
            if (h.empty())
                return false;
            if (h == "-")
                continue;
            for (char c : h) {
                const auto rank = kRanks.find(c);
                if (rank == std::string_view::npos)
                    return false;
                const std::size_t card = static_cast<std::size_t>(suit) * 13 + rank;
                if (seen.test(card))
                    return false;
                seen.set(card);
                ++count;
            }
        }
        if (count != 13)
            return false;
    }
    return seen.all();
}

void HandSet::rangeFromPresent()
{
    firstBoard = lastBoard = 0;
    for (int b = 1; b <= kMaxBoards; ++b) {
        if (!present[static_cast<std::size_t>(b)])
            continue;
        if (firstBoard == 0)
            firstBoard = b;
        lastBoard = b;
    }
}

int HandSet::presentCount() const
{
    int n = 0;
    for (int b = 1; b <= kMaxBoards; ++b)
        n += present[static_cast<std::size_t>(b)] ? 1 : 0;
    return n;
}

int boardDealer(int board) { return board < 1 ? 0 : (board - 1) % 4; }
bool nsVulnerable(int board) { return (vulCode(board) & 1) != 0; }
bool ewVulnerable(int board) { return (vulCode(board) & 2) != 0; }

std::string_view vulnerabilityLong(int board)
{
    static constexpr std::array<std::string_view, 4> kLong = {"Love All", "NS Game", "EW Game", "Game All"};
    return kLong[static_cast<std::size_t>(vulCode(board))];
}

std::optional<std::string> normaliseHolding(std::string_view ranks)
{
    if (ranks.empty() || ranks == "-")
        return std::string("-");
    std::bitset<13> held;
    for (char c : ranks) {
        const auto r = kRanks.find(c);
        if (r == std::string_view::npos || held.test(r))
            return std::nullopt;
        held.set(r);
    }
    std::string out;
    for (std::size_t r = 0; r < 13; ++r)
        if (held.test(r))
            out += kRanks[r];
    return out;
}

Error dealError(int number, std::string_view description, std::string_view procedure)
{
    return makeError(shell::errorText(number, description, procedure, "modDeal", false), number);
}

std::string pbnDealText(const HandSet& hands, int board)
{
    std::string s = "N:";
    for (int hand = 0; hand < 4; ++hand) {
        if (hand > 0)
            s += ' ';
        if (hands.holding(board, hand, 0).empty()) {
            s += '-';
            continue;
        }
        for (int suit = 0; suit < 4; ++suit) {
            if (suit > 0)
                s += '.';
            const std::string& h = hands.holding(board, hand, suit);
            if (h != "-")
                s += h;
        }
    }
    return s;
}

} // namespace dormica::interchange
