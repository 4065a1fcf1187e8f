/*
 * Reads and scores duplicate bridge contracts. decodeContract splits a compact typed entry such as
 * "4SX-2N" into a positional contract ("4 S x"), a signed result, a declarer and a lead;
 * readContract turns free text into that positional form and a list form. calculateScore reads the
 * positional form back, takes the declarer's vulnerability from the board and prices the deal
 * through contractScore and penalty, signed from NS's side. legal checks a score's size against
 * the legal-score sets for a vulnerability, and capMatchImps clamps a value.
 */
#include "scoring/bridge_score.h"

#include "scoring/score_tables.h"
#include "shell/text_format.h"

#include <cstdlib>
#include <optional>

namespace dormica::scoring {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Character at 0-based index i, or NUL past the end.
char at(std::string_view s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

// Formats a trick difference for display: 0 gives "=", otherwise sign and size, so -2 gives "-2"
// and 1 gives "+1".
std::string signedResult(int result)
{
    if (result == 0)
        return "=";
    return (result > 0 ? "+" : "-") + std::to_string(std::abs(result));
}

// The index order C, D, H, S, NT matters: contractScore treats 0..1 as minors, 2..3 as majors and
// 4 as notrump. A bare "N" gives -1, so calculateScore maps it to "NT" first.
int denominationIndex(const std::string& d)
{
    static const char* names[] = {"C", "D", "H", "S", "NT"};
    for (int i = 0; i < 5; ++i)
        if (d == names[i])
            return i;
    return -1;
}

// Penalty for a defeated contract, from the defenders' side.
int penalty(int down, int doubling, bool vulnerable)
{
    if (doubling == 0)
        return down * (vulnerable ? 100 : 50);
    // Doubled: the first trick, the second and third, then from the fourth on.
    int p = 0;
    for (int trick = 1; trick <= down; ++trick) {
        if (trick == 1)
            p += vulnerable ? 200 : 100;
        else if (trick <= 3)
            p += vulnerable ? 300 : 200;
        else
            p += 300;
    }
    return doubling == 2 ? 2 * p : p;
}

} // namespace

DecodedEntry decodeContract(std::string_view entry, bool usStyle)
{
    DecodedEntry out;
    // An entry under two characters returns the default DecodedEntry. A first character that is
    // not a digit counts as level 0 in the trick-count case below.
    if (entry.size() < 2)
        return out;
    const int level = isDigit(entry[0]) ? entry[0] - '0' : 0;
    out.contract = std::string(1, entry[0]) + " " + entry[1];
    std::size_t p = 2;  // 0-based: position 3
    if (entry[1] == 'N') {
        out.contract += "T";
        // A typed "NT" and a bare "N" both become "NT", and the T is skipped.
        if (at(entry, p) == 'T')
            ++p;
    }
    // Up to two X or * marks give " x" then "x", so "4SXX" reads as "4 S xx".
    for (int i = 0; i < 2 && (at(entry, p) == 'X' || at(entry, p) == '*'); ++i, ++p)
        out.contract += i == 0 ? " x" : "x";

    const char c = at(entry, p);
    if (c == '=') {
        out.result = "=";
        ++p;
    } else if (c == '+' || c == '-') {
        out.result = std::string(entry.substr(p, 2));
        p += 2;
        if (isDigit(at(entry, p))) {  // two-digit undertricks such as "-10"
            out.result = std::string(entry.substr(p - 2, 3));
            ++p;
        }
    } else if (isDigit(c)) {
        // A bare trick count is turned into a signed result. Not US style, "4S8" gives 8 - 4 - 6 =
        // -2, so "-2". US style, the count is over book, so "4S5" gives +1 and "4S3" gives -1,
        // which becomes "?".
        int count = c - '0';
        ++p;
        if (isDigit(at(entry, p))) {
            count = count * 10 + (at(entry, p) - '0');
            ++p;
        }
        const int result = usStyle ? count - level : count - level - 6;
        // US style types undertricks with "-"; a count below the contract is refused.
        out.result = usStyle && result < 0 ? "?" : signedResult(result);
    } else {
        out.result = "=";  // no result typed: made exactly
    }
    // Whatever follows the result is the declarer, one character, and the rest is the lead.
    if (p < entry.size())
        out.declarer = std::string(1, entry[p]);
    // The lead is kept only when the result is "=" or reads as an integer.
    const bool leadAllowed = out.result == "=" || shell::parseInteger(out.result).has_value();
    if (leadAllowed && p + 1 < entry.size())
        out.lead = std::string(entry.substr(p + 1));
    return out;
}

std::optional<ContractSpec> readContract(std::string_view text)
{
    // Case is ignored. Example: "3ntx" gives positional "3 NT x" and list text "3NTx". Doubling
    // must be empty, X or XX, or the text is refused.
    const std::string t = shell::upperAscii(text);
    if (t == "PASS")
        return ContractSpec{"PASS", "PASS", true};
    if (t.size() < 2 || t[0] < '1' || t[0] > '7')
        return std::nullopt;
    std::size_t p = 1;
    std::string denom;
    // "NT" is tested before the single letters so that "3NT" takes both characters and leaves
    // nothing for the doubling check.
    if (t.compare(1, 2, "NT") == 0) {
        denom = "NT";
        p = 3;
    } else if (std::string("CDHSN").find(t[1]) != std::string::npos) {
        denom = t[1] == 'N' ? "NT" : std::string(1, t[1]);
        p = 2;
    } else {
        return std::nullopt;
    }
    const std::string dbl = t.substr(p);
    if (dbl != "" && dbl != "X" && dbl != "XX")
        return std::nullopt;
    const std::string lower = dbl == "X" ? "x" : dbl == "XX" ? "xx" : "";
    ContractSpec c;
    c.positional = std::string(1, t[0]) + " " + denom + (lower.empty() ? "" : " " + lower);
    c.listText = std::string(1, t[0]) + denom + lower;
    return c;
}

int contractScore(int level, int denomination, int doubling, int overUnder, bool vulnerable)
{
    if (overUnder < 0)
        return -penalty(-overUnder, doubling, vulnerable);
    // Example: 4 S doubled, vulnerable, one over: 2 * 120 + 50 = 290, plus 200 for the overtrick,
    // plus 500 because 4 * 2 >= 4, which is 990.
    const int trickValue = denomination <= 1 ? 20 : 30;
    const int factor = doubling == 0 ? 1 : doubling == 1 ? 2 : 4;
    int contractPoints = level * trickValue + (denomination == 4 ? 10 : 0);
    int overtrickValue = trickValue;
    if (doubling == 1) {
        contractPoints = 2 * contractPoints + 50;  // the bonus for making a doubled contract
        overtrickValue = vulnerable ? 200 : 100;
    } else if (doubling == 2) {
        contractPoints = 4 * contractPoints + 100;
        overtrickValue = vulnerable ? 400 : 200;
    }
    // Game is reached on the level times the doubling factor, as the table
    // counts it: 3 in NT, 4 in a major, 5 in a minor.
    const int needed = denomination == 4 ? 3 : denomination >= 2 ? 4 : 5;
    // A contract that falls short of game earns the 50 partscore bonus.
    int bonus = level * factor >= needed ? (vulnerable ? 500 : 300) : 50;
    if (level == 6)
        bonus += vulnerable ? 750 : 500;
    else if (level == 7)
        bonus += vulnerable ? 1500 : 1000;
    return contractPoints + overUnder * overtrickValue + bonus;
}

ScoreOutcome calculateScore(int board, std::string_view contract, std::string_view declarer,
                            std::string_view result)
{
    ScoreOutcome out;
    const std::string c = shell::trimSpaces(contract);
    if (c == "PASS") {
        out.score = 0;
        return out;
    }
    // Bad input returns the default ScoreOutcome untouched. Only PASS sets a score of 0 without
    // pricing.
    if (c.empty() || c[0] < '1' || c[0] > '7')
        return out;
    const int level = c[0] - '0';
    // Positional layout: the denomination at 3..4, the doubling from 5, or from
    // 6 when the denomination is written "NT".
    const std::string raw = contract.size() >= 2 ? std::string(contract.substr(2, 2)) : std::string();
    std::string denom = shell::trimSpaces(raw);
    const std::size_t doubleAt = raw == "NT" ? 5 : 4;
    if (denom == "N")
        denom = "NT";
    const int denomIndex = denominationIndex(denom);
    if (denomIndex < 0)
        return out;
    const std::string dbl =
        contract.size() > doubleAt ? shell::trimSpaces(contract.substr(doubleAt, 2)) : std::string();
    int doubling = 0;
    if (dbl == "x")
        doubling = 1;
    else if (dbl == "xx")
        doubling = 2;
    else if (!dbl.empty())
        return out;

    const std::string r = shell::trimSpaces(result);
    int overUnder = 0;
    // The result must be "=" or a single sign followed by 1..13; "+-2" and "+0" are refused.
    if (r != "=") {
        if (r.size() < 2 || (r[0] != '+' && r[0] != '-'))
            return out;
        const auto n = shell::parseInteger(r.substr(1));
        if (!n || r[1] == '+' || r[1] == '-' || *n == 0 || *n > 13)
            return out;
        overUnder = static_cast<int>(r[0] == '-' ? -*n : *n);
    }
    // This keeps the tricks taken between 0 and 13: 7 + 1 is refused, and 1 NT eight down gives
    // -7, which is refused.
    if (level + overUnder < -6 || level + overUnder > 7)
        return out;

    const std::string d = shell::trimSpaces(declarer);
    bool nsDeclared = false;
    if (d == "N" || d == "S" || d == "NS")
        nsDeclared = true;
    else if (d != "E" && d != "W" && d != "EW")
        return out;
    const bool vulnerable = nsDeclared ? nsVulnerable(board) : ewVulnerable(board);

    const int s = contractScore(level, denomIndex, doubling, overUnder, vulnerable);
    // The declarer's score is negated for EW, so the value is always from NS's side.
    out.score = nsDeclared ? s : -s;
    out.overUnder = overUnder;
    out.denomination = denom;
    return out;
}

bool legal(int score, int board, bool anyVulnerability)
{
    const int size = std::abs(score);
    if (anyVulnerability)
        return inLegalSet(LegalSet::MadeNotVul, size) || inLegalSet(LegalSet::MadeVul, size) ||
               inLegalSet(LegalSet::DownNotVul, size) || inLegalSet(LegalSet::DownVul, size);
    int position = boardPosition(board);
    // A score to EW is tested from the side that scored: swap the one-side
    // vulnerable positions.
    if (score < 0) {
        // A negative score belongs to EW, so the positions are remapped so that vulLong reads EW's
        // vulnerability as if EW sat NS.
        if (position == 3 || position == 6 || position == 9 || position == 16)
            position = 2;
        else if (position == 2 || position == 5 || position == 12 || position == 15)
            position = 3;
    }
    const std::string& v = vulLong(position);
    bool ok = false;
    // The scoring side either made its own contract, at its own vulnerability, or defeated the
    // other side, at that side's vulnerability. So each vulLong name admits two of the four sets.
    if (v == "Love All" || v == "EW Game")
        ok = ok || inLegalSet(LegalSet::MadeNotVul, size);
    if (v == "Love All" || v == "NS Game")
        ok = ok || inLegalSet(LegalSet::DownNotVul, size);
    if (v == "NS Game" || v == "Game All")
        ok = ok || inLegalSet(LegalSet::MadeVul, size);
    if (v == "EW Game" || v == "Game All")
        ok = ok || inLegalSet(LegalSet::DownVul, size);
    return ok;
}

// A cap of 0 means no cap on that side. Example: 18.5 with maxCap 15 gives 15, and -20 with minCap
// -15 gives -15.
double capMatchImps(double value, int maxCap, int minCap)
{
    if (maxCap != 0 && value > maxCap)
        value = maxCap;
    if (minCap != 0 && value < minCap)
        value = minCap;
    return value;
}

} // namespace dormica::scoring
