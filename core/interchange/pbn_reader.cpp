// PBN reader. A small tokenizer finds every tag pair [Name "value"] wherever it
// stands, so both the strict export format (one tag per line) and the free
// import format (several tags per line, free white space, tags across lines)
// read alike. A semi-empty line ends a game; each game's Board and Deal are
// stored together when the game ends, so the order of tags inside a game does
// not matter.

#include "interchange/deal_reader.h"
#include "interchange/internal/reader_support.h"

#include <cctype>

namespace dormica::interchange {

using namespace internal;

namespace {

constexpr std::string_view kProc = "SetDealPBN";

struct Game {
    std::optional<std::string> board;
    std::optional<std::string> deal;
    int boardLine = 0, dealLine = 0;
    bool empty() const { return !board && !deal; }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Splits a Deal value "<first>:<hand> <hand> <hand> <hand>" into the 16 holdings
// in store order (North first). An unknown hand "-" gives four blank holdings.
Result<void> parseDealValue(std::string_view value, std::array<std::string, kHoldings>& store)
{
    while (!value.empty() && isSpace(value.front()))
        value.remove_prefix(1);
    if (value.size() < 2 || value[1] != ':')
        return makeError(std::string("Deal \"") + std::string(value) + "\" has no first seat");
    const auto seat = kHandLetters.find(static_cast<char>(value[0] & ~0x20));
    if (seat == std::string_view::npos)
        return makeError(std::string("Deal \"") + std::string(value) + "\" has no first seat");
    std::array<std::string, kHoldings> pieces{};
    int hand = 0;
    std::size_t i = 2;
    while (true) {
        while (i < value.size() && isSpace(value[i]))
            ++i;
        if (i >= value.size())
            break;
        std::size_t end = i;
        while (end < value.size() && !isSpace(value[end]))
            ++end;
        const std::string_view token = value.substr(i, end - i);
        i = end;
        if (hand == 4)
            return makeError("Deal has more than four hands");
        if (token != "-") {
            int suit = 0;
            std::size_t start = 0;
            while (true) {
                const auto dot = token.find('.', start);
                const auto piece = token.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
                if (suit == 4)
                    return makeError("A hand of the deal has more than four suits");
                pieces[static_cast<std::size_t>(hand * 4 + suit)] = piece.empty() ? "-" : std::string(piece);
                ++suit;
                if (dot == std::string_view::npos)
                    break;
                start = dot + 1;
            }
            if (suit != 4)
                return makeError("A hand of the deal has fewer than four suits");
        }
        ++hand;
    }
    if (hand != 4)
        return makeError("Deal has fewer than four hands");
    // The hand after <first> comes first in the value: store[k] = piece[(X + k) mod 16].
    static constexpr std::array<int, 4> kShift = {0, 12, 8, 4};
    const int x = kShift[seat];
    for (int k = 0; k < kHoldings; ++k)
        store[static_cast<std::size_t>(k)] = pieces[static_cast<std::size_t>((x + k) % kHoldings)];
    return checkHoldings(store);
}

class PbnReader {
public:
    explicit PbnReader(std::string_view bytes) : m_bytes(bytes) {}

    DealRead run()
    {
        if (looksBinary(m_bytes)) {
            m_out.error = dealError(ErrorNumber::BadFormat, "The file is not a PBN text file", kProc);
            return std::move(m_out);
        }
        scan();
        if (!m_out.error)
            endGame();
        if (!m_out.error && m_tags == 0)
            m_out.error = dealError(ErrorNumber::BadFormat, "The file holds no PBN tags", kProc);
        m_out.hands.rangeFromPresent();
        return std::move(m_out);
    }

private:
    void scan()
    {
        const std::size_t n = m_bytes.size();
        bool lineBlank = true, lineStart = true;
        std::size_t i = 0;
        while (i < n && !m_out.error) {
            const char c = m_bytes[i];
            if (c == '\n') {
                if (lineBlank)
                    endGame();
                lineBlank = lineStart = true;
                ++m_line;
                ++i;
                continue;
            }
            if (isSpace(c)) {
                ++i;
                continue;
            }
            const bool escape = lineStart && c == '%';
            lineBlank = lineStart = false;
            if (escape || c == ';') {
                while (i < n && m_bytes[i] != '\n')
                    ++i;
            } else if (c == '{') {
                // Commentary runs to its "}"; one never closed would swallow every
                // game after it without a word.
                const int opened = m_line;
                while (i < n && m_bytes[i] != '}') {
                    m_line += m_bytes[i] == '\n' ? 1 : 0;
                    ++i;
                }
                if (i >= n)
                    m_out.error =
                        dealError(ErrorNumber::BadFormat,
                                  "Commentary opened on line " + std::to_string(opened) + " is never closed", kProc);
                ++i;
            } else if (c == '[') {
                i = tag(i + 1);
            } else {
                ++i;
            }
        }
    }

    std::size_t skipSpace(std::size_t i)
    {
        while (i < m_bytes.size() && isSpace(m_bytes[i])) {
            m_line += m_bytes[i] == '\n' ? 1 : 0;
            ++i;
        }
        return i;
    }

    // Reads one tag pair from just after its "[". Returns the position after "]".
    std::size_t tag(std::size_t i)
    {
        const int startLine = m_line;
        i = skipSpace(i);
        const std::size_t nameStart = i;
        while (i < m_bytes.size() && (std::isalnum(static_cast<unsigned char>(m_bytes[i])) || m_bytes[i] == '_'))
            ++i;
        const std::string_view name = m_bytes.substr(nameStart, i - nameStart);
        i = skipSpace(i);
        if (name.empty() || i >= m_bytes.size() || m_bytes[i] != '"')
            return malformed(startLine);
        std::string value;
        ++i;
        while (i < m_bytes.size() && m_bytes[i] != '"') {
            if (m_bytes[i] == '\\' && i + 1 < m_bytes.size())
                ++i;
            m_line += m_bytes[i] == '\n' ? 1 : 0;
            value += m_bytes[i++];
        }
        if (i >= m_bytes.size())
            return malformed(startLine);
        i = skipSpace(i + 1);
        if (i >= m_bytes.size() || m_bytes[i] != ']')
            return malformed(startLine);
        ++m_tags;
        // Tag names are case-sensitive.
        if (name == "Board") {
            // A second Board in a game that already has its deal starts the next
            // game: some programs leave out the blank line between games.
            if (m_game.board && m_game.deal)
                endGame();
            m_game.board = std::move(value);
            m_game.boardLine = startLine;
        } else if (name == "Deal") {
            m_game.deal = std::move(value);
            m_game.dealLine = startLine;
        }
        return i + 1;
    }

    std::size_t malformed(int line)
    {
        m_out.error = dealError(ErrorNumber::BadFormat,
                                "Tag on line " + std::to_string(line) + " is not [Name \"value\"]", kProc);
        return m_bytes.size();
    }

    void endGame()
    {
        if (m_game.empty())
            return;
        Game game = std::move(m_game);
        m_game = Game{};
        // "#" takes the previous game's value; "##" on Board the previous board + 1.
        if (game.board && (*game.board == "#" || *game.board == "##")) {
            if (m_prevBoard > 0)
                game.board = std::to_string(*game.board == "#" ? m_prevBoard : m_prevBoard + 1);
            else
                game.board.reset();
        }
        if (game.deal && (*game.deal == "#" || *game.deal == "##"))
            game.deal = m_prevDeal;
        std::optional<int> board;
        if (game.board) {
            board = parseField(*game.board);
            if (!board) {
                m_out.error = dealError(ErrorNumber::TypeMismatch,
                                        "Board \"" + *game.board + "\" on line " + std::to_string(game.boardLine) +
                                            " is not a number",
                                        kProc);
                return;
            }
            if (!HandSet::validBoard(*board)) {
                m_out.error = dealError(ErrorNumber::SubscriptOutOfRange,
                                        "Board " + std::to_string(*board) + " is outside 1 to 200", kProc);
                return;
            }
            m_prevBoard = *board;
        }
        if (game.deal)
            m_prevDeal = *game.deal;
        if (!game.deal || game.deal->empty())
            return;
        if (!board) {
            m_out.warnings.push_back("The deal on line " + std::to_string(game.dealLine) + " has no board number and is ignored");
            return;
        }
        std::array<std::string, kHoldings> store{};
        if (auto fault = parseDealValue(*game.deal, store); !fault) {
            m_out.error = dealError(ErrorNumber::BadFormat,
                                    "Board " + std::to_string(*board) + ": " + fault.error().message, kProc);
            return;
        }
        m_out.hands.store(*board, store);
    }

    std::string_view m_bytes;
    DealRead m_out;
    Game m_game;
    int m_line = 1;
    int m_tags = 0;
    int m_prevBoard = 0;
    std::string m_prevDeal;
};

} // namespace

DealRead readPbn(std::string_view bytes) { return PbnReader(bytes).run(); }

} // namespace dormica::interchange
