// DLM reader. The file is a settings-style text: "From board=N", "To board=N"
// and one "Board NN=" line per board whose 26 letters carry two cards each.

#include "interchange/deal_reader.h"
#include "interchange/internal/reader_support.h"

#include "shell/text_format.h"

namespace dormica::interchange {

using namespace internal;

namespace {

constexpr std::string_view kProc = "SetDealDLM";

// Letter j (1..26) of a board line carries cards 2j-1 and 2j of the order spades
// A..2, hearts A..2, diamonds A..2, clubs A..2; with v = letter - 'a' (0..15) the
// first card goes to hand v div 4, the second to hand v mod 4.
Result<void> decodeBoard(std::string_view letters, std::array<std::string, kHoldings>& store)
{
    std::array<std::string, kHoldings> h{};
    for (std::size_t j = 0; j < 26; ++j) {
        const char c = letters[j];
        if (c < 'a' || c > 'p')
            return makeError(std::string("Character \"") + c + "\" is not a letter a to p");
        const int v = c - 'a';
        const std::size_t card1 = j * 2, card2 = j * 2 + 1;
        for (const auto& [card, hand] : {std::pair{card1, v / 4}, std::pair{card2, v % 4}})
            h[static_cast<std::size_t>(hand * 4) + card / 13] += kRanks[card % 13];
    }
    for (auto& holding : h)
        if (holding.empty())
            holding = "-";
    store = h;
    return {};
}

} // namespace

DealRead readDlm(std::string_view bytes)
{
    DealRead out;
    if (looksBinary(bytes)) {
        out.error = dealError(ErrorNumber::BadFormat, "The file is not a DLM text file", kProc);
        return out;
    }
    std::optional<int> from, to;
    bool recognised = false;
    int lineNo = 0;
    for (std::string_view line : textLines(bytes)) {
        ++lineNo;
        if (line == "[Document]")
            recognised = true;
        if (shell::equalsNoCase(line.substr(0, 10), "Crypto key")) {
            const auto eq = line.find('=');
            const auto key = eq == std::string_view::npos ? std::optional<int>{} : parseField(line.substr(eq + 1));
            if (!key || *key != 0) {
                out.error = dealError(ErrorNumber::BadFormat,
                                      "The deals are encrypted (Crypto key is not 0); the file cannot be read", kProc);
                break;
            }
            continue;
        }
        const std::string_view head = line.substr(0, 5);
        if (head == "From " || head == "To bo") {
            const std::size_t at = head == "From " ? 11 : 9;
            const auto value = line.size() > at ? parseField(line.substr(at)) : std::nullopt;
            if (!value || !HandSet::validBoard(*value)) {
                out.error = dealError(
                    value ? ErrorNumber::SubscriptOutOfRange : ErrorNumber::TypeMismatch,
                    "Line " + std::to_string(lineNo) + " \"" + std::string(line) + "\" gives no board 1 to 200", kProc);
                break;
            }
            (head == "From " ? from : to) = value;
            recognised = true;
        } else if (line.substr(0, 6) == "Board ") {
            const auto board = line.size() >= 8 ? parseField(line.substr(6, 2)) : std::nullopt;
            if (!board || !HandSet::validBoard(*board)) {
                out.error = dealError(board ? ErrorNumber::SubscriptOutOfRange : ErrorNumber::TypeMismatch,
                                      "Line " + std::to_string(lineNo) + " has no board number 1 to 200", kProc);
                break;
            }
            if (line.size() < 35) {
                out.error = dealError(ErrorNumber::InputPastEnd,
                                      "Board " + std::to_string(*board) + " has fewer than 26 letters", kProc);
                break;
            }
            std::array<std::string, kHoldings> store{};
            if (auto fault = decodeBoard(line.substr(9, 26), store); !fault) {
                out.error = dealError(ErrorNumber::BadFormat,
                                      "Board " + std::to_string(*board) + ": " + fault.error().message, kProc);
                break;
            }
            out.hands.store(*board, store);
            recognised = true;
        }
    }
    if (!recognised && !out.error)
        out.error = dealError(ErrorNumber::BadFormat, "The file holds no DLM board lines", kProc);
    // The range comes from the From and To lines; a file without them takes the
    // boards it holds.
    out.hands.rangeFromPresent();
    if (from && to) {
        out.hands.firstBoard = *from;
        out.hands.lastBoard = *to;
    }
    return out;
}

} // namespace dormica::interchange
