// DUP reader. The file is a run of fixed records, one per board, taken as the
// first field of the file:
//
//   OFFSET  SIZE  MEANING (1-based character positions within a record)
//   1       79    data this program does not use
//   80      67    the 16 holdings, North spades first, West clubs last, ranks
//                 as letters, separated by the bytes 3, 4, 5 and 6
//   147     1     "Y" or "N" when the record carries the 10-byte trailer
//   148     1     backwards counting (not used)
//   149     3     first board of the set (first record only)
//   154     3     last board of the set (first record only)
//
// A record is 156 bytes with the trailer and 146 without it. A file without the
// trailer has no board range, so it runs from board 1 for as many records as it
// holds.

#include "interchange/deal_reader.h"
#include "interchange/internal/reader_support.h"

namespace dormica::interchange {

using namespace internal;

namespace {

constexpr std::string_view kProc = "SetDealDUP";
constexpr std::size_t kHandsAt = 79, kHandsSize = 67, kFlagAt = 146;
constexpr std::size_t kShortRecord = 146, kLongRecord = 156;

bool hasTrailer(std::string_view data, std::size_t offset)
{
    return offset + kFlagAt < data.size() && (data[offset + kFlagAt] == 'Y' || data[offset + kFlagAt] == 'N');
}

Result<void> decodeHands(std::string_view slice, std::array<std::string, kHoldings>& store)
{
    std::size_t k = 0, cards = 0;
    std::array<std::string, kHoldings> pieces{};
    for (char c : slice) {
        if (c >= 3 && c <= 6) {
            if (++k >= static_cast<std::size_t>(kHoldings))
                return makeError("The record has more than 16 holdings");
            continue;
        }
        pieces[k] += c;
        ++cards;
    }
    if (k != kHoldings - 1)
        return makeError("The record does not hold 16 holdings");
    if (cards != 52)
        return makeError("The record does not hold 52 cards");
    for (auto& p : pieces)
        if (p.empty())
            p = "-";
    if (auto holdings = checkHoldings(pieces); !holdings)
        return holdings;
    store = pieces;
    return {};
}

} // namespace

DealRead readDup(std::string_view bytes)
{
    DealRead out;
    const std::string_view data = firstField(bytes);
    if (data.size() < kShortRecord) {
        out.error = dealError(ErrorNumber::BadFormat,
                              "The file is not a DUP hand-record file: it is shorter than one record", kProc);
        return out;
    }
    int first = 1, last = 0;
    if (hasTrailer(data, 0)) {
        const auto f = data.size() >= kLongRecord ? parseField(data.substr(148, 3)) : std::nullopt;
        const auto l = data.size() >= kLongRecord ? parseField(data.substr(153, 3)) : std::nullopt;
        if (!f || !l) {
            out.error =
                dealError(ErrorNumber::TypeMismatch, "The board range of the first record is not a number", kProc);
            return out;
        }
        if (!HandSet::validBoard(*f) || !HandSet::validBoard(*l) || *f > *l) {
            out.error = dealError(
                ErrorNumber::SubscriptOutOfRange,
                "Boards " + std::to_string(*f) + " to " + std::to_string(*l) + " are not inside 1 to 200", kProc);
            return out;
        }
        first = *f;
        last = *l;
    } else {
        // Without the trailer, characters 149-156 already belong to the second
        // record and give no range.
        last = static_cast<int>(std::min<std::size_t>(data.size() / kShortRecord, kMaxBoards));
    }
    std::size_t offset = 0;
    for (int board = first; board <= last && offset < data.size(); ++board) {
        if (offset + kHandsAt + kHandsSize > data.size()) {
            out.error = dealError(ErrorNumber::InputPastEnd,
                                  "The record of board " + std::to_string(board) + " is cut short", kProc);
            break;
        }
        std::array<std::string, kHoldings> store{};
        if (auto fault = decodeHands(data.substr(offset + kHandsAt, kHandsSize), store); !fault) {
            // A first record that is no deal means the file is not a DUP file at all.
            out.error = dealError(ErrorNumber::BadFormat,
                                  board == first ? "The file is not a DUP hand-record file: " + fault.error().message
                                                 : "Board " + std::to_string(board) + ": " + fault.error().message,
                                  kProc);
            break;
        }
        out.hands.store(board, store);
        offset += hasTrailer(data, offset) ? kLongRecord : kShortRecord;
    }
    out.hands.firstBoard = first;
    out.hands.lastBoard = last;
    if (out.hands.presentCount() == 0)
        out.hands.firstBoard = out.hands.lastBoard = 0;
    return out;
}

} // namespace dormica::interchange
