// BRI reader. Each board is 78 digits: 39 two-digit card numbers, 13 each for
// North, East and South; West holds the 13 cards not listed. Card numbers run
// 1..13 spades A..2, 14..26 hearts, 27..39 diamonds, 40..52 clubs. The file has
// no board numbers: the boards are 1, 2, 3 ... in the order they stand.
//
// Files written as 128-byte records (78 digits and padding) are read record by
// record; otherwise every digit of the first field is taken in turn.

#include "interchange/deal_reader.h"
#include "interchange/internal/reader_support.h"

#include <bitset>

namespace dormica::interchange {

using namespace internal;

namespace {

constexpr std::string_view kProc = "SetDealBRI";
constexpr std::size_t kDigits = 78, kRecord = 128;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Result<void> decodeBoard(std::string_view digits, std::array<std::string, kHoldings>& store)
{
    std::array<std::string, kHoldings> h{};
    std::bitset<52> dealt;
    for (std::size_t i = 0; i < 39; ++i) {
        const int number = (digits[i * 2] - '0') * 10 + (digits[i * 2 + 1] - '0');
        if (number < 1 || number > 52)
            return makeError("Card number " + std::to_string(number) + " is outside 1 to 52");
        const auto card = static_cast<std::size_t>(number - 1);
        if (dealt.test(card))
            return makeError("Card number " + std::to_string(number) + " is dealt twice");
        dealt.set(card);
        h[(i / 13) * 4 + card / 13] += kRanks[card % 13];
    }
    for (std::size_t card = 0; card < 52; ++card)
        if (!dealt.test(card))
            h[12 + card / 13] += kRanks[card % 13];
    // North, East and South keep their cards in the order the file lists them.
    for (auto& holding : h)
        if (holding.empty())
            holding = "-";
    store = h;
    return {};
}

bool recordLayout(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() % kRecord != 0)
        return false;
    for (std::size_t at = 0; at < bytes.size(); at += kRecord)
        for (std::size_t i = 0; i < kDigits; ++i)
            if (!isDigit(bytes[at + i]))
                return false;
    return true;
}

} // namespace

DealRead readBri(std::string_view bytes)
{
    DealRead out;
    std::string digits;
    if (recordLayout(bytes)) {
        for (std::size_t at = 0; at < bytes.size(); at += kRecord)
            digits.append(bytes.substr(at, kDigits));
    } else {
        for (char c : firstField(bytes)) {
            if (isDigit(c))
                digits += c;
            else if (c != ' ' && c != '\0' && c != '\t') {
                out.error = dealError(ErrorNumber::BadFormat, "The file is not a BRI hand-record file", kProc);
                return out;
            }
        }
        if (digits.size() % kDigits != 0)
            out.warnings.push_back("The last " + std::to_string(digits.size() % kDigits) +
                                   " digits of the file make no whole board and are ignored");
    }
    if (digits.size() < kDigits && !out.error) {
        out.error = dealError(ErrorNumber::BadFormat, "The file holds no BRI board", kProc);
        return out;
    }
    int board = 0;
    for (std::size_t at = 0; at + kDigits <= digits.size(); at += kDigits) {
        if (++board > kMaxBoards) {
            out.error = dealError(ErrorNumber::SubscriptOutOfRange, "The file holds more than 200 boards", kProc);
            --board;
            break;
        }
        std::array<std::string, kHoldings> store{};
        if (auto fault = decodeBoard(std::string_view(digits).substr(at, kDigits), store); !fault) {
            out.error = dealError(ErrorNumber::BadFormat,
                                  "Board " + std::to_string(board) + ": " + fault.error().message, kProc);
            --board;
            break;
        }
        out.hands.store(board, store);
    }
    out.hands.firstBoard = board > 0 ? 1 : 0;
    out.hands.lastBoard = board;
    return out;
}

} // namespace dormica::interchange
