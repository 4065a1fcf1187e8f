/*
 * Implements the checked accessors of a hand set and the helpers shared around it. Holdings are
 * read and stored per board with range checks that throw, and completeness is judged by marking
 * each card in a 52-bit set. The present flags give the board range and the count. The free
 * functions turn a board into its dealer index, sort a holding into rank order, build the module's
 * standard error and write a deal as PBN text. pbnDealText reads through the checked accessor, so
 * a board outside 1..200 throws rather than reading past the array.
 */
#include "interchange/hand_set.h"

#include "scoring/score_tables.h"
#include "shell/user_interaction.h"

#include <bitset>

namespace dormica::interchange {

const std::string& HandSet::holding(int board, int hand, int suit) const
{
    // Hand and suit must each lie in 0..3 because holdingIndex packs them as hand*4+suit; hand 4
    // with suit 0 would give index 16, one past the board's 16 holdings.
    if (!validBoard(board) || hand < 0 || hand > 3 || suit < 0 || suit > 3)
        throw RangeError("holding index out of range");
    return deals[static_cast<std::size_t>(board)][static_cast<std::size_t>(holdingIndex(hand, suit))];
}

void HandSet::store(int board, const std::array<std::string, kHoldings>& holdings)
{
    if (!validBoard(board))
        throw RangeError("board out of range");
    deals[static_cast<std::size_t>(board)] = holdings;
    // The flag is set only after the copy, and a refused board throws before either is touched.
    present[static_cast<std::size_t>(board)] = true;
}

bool HandSet::isComplete(int board) const
{
    if (!isPresent(board))
        return false;
    // Card index = suit*13 + position in kRanks, so the king of hearts is 1*13+1 = 14; meeting an
    // index a second time refuses the board.
    std::bitset<52> seen;
    for (int hand = 0; hand < 4; ++hand) {
        int count = 0;
        for (int suit = 0; suit < 4; ++suit) {
            const std::string& h = holding(board, hand, suit);
            // An empty holding marks a hand the file left unknown, so a board with any unknown
            // hand is never complete.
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
        // Each hand must hold exactly 13; once all four pass with no repeat, all 52 bits are set.
        if (count != 13)
            return false;
    }
    return seen.all();
}

void HandSet::rangeFromPresent()
{
    // Both are reset first, so a set with no present board reports 0, 0; board 0 is never scanned.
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

int boardDealer(int board)
{
    // A dealer letter that is not in "NESW" falls back to 0, North.
    const auto hand = kHandLetters.find(scoring::dealer(board));
    return hand == std::string_view::npos ? 0 : static_cast<int>(hand);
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
    // Reading the bitset from 0 up gives the ace-down order, so "2TA" becomes "AT2".
    for (std::size_t r = 0; r < 13; ++r)
        if (held.test(r))
            out += kRanks[r];
    return out;
}

Error dealError(ErrorNumber number, std::string_view description, std::string_view procedure)
{
    return makeError(shell::errorText(number, description, procedure, "modDeal", false), number);
}

std::string pbnDealText(const HandSet& hands, int board)
{
    // A hand whose spade holding is empty is written as one "-" without looking at its other
    // suits; a void inside a known hand leaves nothing between its dots, e.g. "AKQ..JT9.8765".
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
