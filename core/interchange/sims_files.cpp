/*
 * Writes and reads the four tab-separated text files that carry one single-section pairs event to
 * and from an external results service. Export builds them from the stored records: c.txt holds
 * the event's details, p.txt one line per present pair, r.txt one line per entered result, and the
 * fourth just "End". Scores outside the bridge range go out either as artificial codes or as
 * percentages the board scorer computes. Import reads c, p and r into a detached record and checks
 * every field before any slot is claimed. It then commits that record as one unit, and only
 * afterwards adds the players the database lacks.
 */
#include "interchange/sims_files.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "players/player_names.h"
#include "players/player_update.h"
#include "scoring/board_scorer.h"
#include "scoring/ranking.h"
#include "scoring/score_code.h"
#include "scoring/score_tables.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

namespace dormica::interchange {

namespace fs = std::filesystem;

namespace {

// ---- Writing -------------------------------------------------------------

// A text field: the four characters that would break the receiver's parse
// (TAB, CR, LF and the quote) dropped, a never-written byte read as a blank.
std::string clean(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t' || c == '\r' || c == '\n' || c == '"')
            continue;
        // A NUL, as left in a fixed-width field that was never written, goes out as a blank.
        out += c == '\0' ? ' ' : c;
    }
    return out;
}

class Line {
public:
    Line& num(long long n)
    {
        // Every field starts with a TAB, so each line begins with one and, on reading, field 0 is
        // the empty text before it.
        m_text += '\t' + std::to_string(n);
        return *this;
    }
    Line& text(std::string_view t)
    {
        // Quotes are dropped from the text first, so the quote removal in fieldsOf gives back
        // exactly the cleaned text.
        m_text += "\t\"" + clean(t) + '"';
        return *this;
    }
    // A number inside the quotes, with its sign place and a blank after it.
    Line& quotedNumber(int n)
    {
        // 9 is written as " 9 " and -1 as "-1 " inside the quotes.
        m_text += std::string("\t\"") + (n < 0 ? "-" : " ") + std::to_string(std::abs(n)) + " \"";
        return *this;
    }
    // Lines end in CR LF; the reader removes the CRs.
    std::string end() const { return m_text + "\r\n"; }

private:
    std::string m_text;
};

std::string cFile(const shell::EventRecord& r, const std::string& versionText)
{
    // The field positions here are the ones readC reads back: 2 two-winner flag, 3 boards, 4
    // boards per set, 6 club, 9 country, 10 contact, 11 phone, 13 email, 15 session, 17 date, 18
    // name. Boards are counted as high - low + 1, so boards 5..12 give 8.
    return Line()
        .num(1)
        .text(r.kind() == shell::EventKind::TwoWinnerMitchell ? "true" : "false")
        .num(r.highBoard - r.lowBoard + 1)
        .num(r.boardsPerSet)
        .text("false")
        .text(r.clubName.trimmed())
        .text("")
        .text("")
        .text(r.country.trimmed())
        .text(r.contactName.trimmed())
        .text(r.contactPhone.trimmed())
        .text("")
        .text(r.contactEmail.trimmed())
        .text("false")
        .num(r.ecatsSession)
        .text("KX" + versionText)
        .text(r.eventDate.raw())
        .text(r.eventName.raw())
        .text(r.clubNumber.raw())
        .end();
}

std::string pFile(const shell::EventRecord& r, players::NameResolver* resolver)
{
    std::string out;
    // The pair count is clamped so that a bad count in the record cannot index past the name
    // table.
    const int pairs = std::clamp<int>(r.numPairs, 0, shell::kMaxPairs);
    for (int p = 1; p <= pairs; ++p) {
        if (r.pairAbsent(p))
            continue;
        std::string names[2], numbers[2];
        for (int k = 0; k < 2; ++k) {
            const std::string entry = r.pairNames.at(p, k + 1).trimmed();
            if (resolver) {
                // With a resolver, the stored entry is decoded to a name and its membership number
                // is looked up; without one, the entry goes out as stored and both number fields
                // stay empty.
                names[k] = resolver->decodeNumber(entry);
                numbers[k] = shell::trimSpaces(resolver->getNameDetails(entry).nboNo);
            } else {
                names[k] = entry;
            }
        }
        // In a two-winner event, pairs above the table count sit EW, e.g. with 8 tables pairs
        // 9..16 are EW; in every other kind each pair goes out as NS.
        const bool ew = r.kind() == shell::EventKind::TwoWinnerMitchell && p > r.numTables;
        // readP reads field 3 as the number, 5 and 6 as the names, 7 as NS/EW and 8 and 9 as the
        // membership numbers; field 4 holds both names joined by " & ".
        out += Line()
                   .num(0)
                   .num(0)
                   .num(p)
                   .text(names[0] + " & " + names[1])
                   .text(names[0])
                   .text(names[1])
                   .text(ew ? "EW" : "NS")
                   .text(numbers[0])
                   .text(numbers[1])
                   .end();
    }
    return out;
}

// Tricks taken on a line: the level + 6 + the result's number, for a line with
// a contract and a score that is neither 0 nor a weighted or artificial code.
int tricksOf(const shell::TravellerLine& tl)
{
    const std::string contract = shell::trimSpaces(scoring::contractText(tl.contract));
    // Zero for a line with no level digit, a zero score or a code of 8000 and up. Otherwise the
    // result is added to level + 6: 4S with "+1" gives 11, with "=" or a blank result 10, with
    // "-2" 8.
    if (contract.empty() || tl.score == 0 || tl.score >= 8000 || contract[0] < '1' || contract[0] > '7')
        return 0;
    const std::string& result = scoring::resultText(tl.result);
    const int made = result.empty() || result == "=" ? 0 : std::atoi(result.c_str());
    return contract[0] - '0' + 6 + made;
}

// A side's share of the top as two characters: the result over the top to two
// decimals, times 100; "99" for the whole top.
std::string percentOf(double result, int top)
{
    // 7 of a top of 10 gives 0.70 and so 70. The whole top would give 100 and is clamped to 99 so
    // that each side fits two characters; %2d right-aligns one digit, so 5 gives " 5".
    const int whole = static_cast<int>(std::lround(shell::roundDecimals(result / top, 2) * 100));
    char buf[8];
    std::snprintf(buf, sizeof buf, "%2d", std::clamp(whole, 0, 99));
    return buf;
}

std::string rFile(const shell::EventRecord& r, int slot, scoring::BoardScorer& scorer)
{
    std::string out;
    // Board and line counts are clamped to the table sizes before they index the record.
    const int high = std::clamp<int>(r.highBoard, 0, shell::kMaxBoards);
    for (int b = 1; b <= high; ++b) {
        std::optional<scoring::BoardResult> scored;
        const int plays = std::clamp<int>(r.boardPlays[b], 0, shell::kMaxLines);
        for (int l = 1; l <= plays; ++l) {
            const auto& tl = r.line(b, l);
            const int score = tl.score;
            // A line without a result is skipped, so r.txt carries one line for each entered
            // score.
            if (!scoring::holdsResult(score))
                continue;
            std::string adjusted;
            // Beyond ±7600 a score is a code. From kArtificialBase up, the four digits after its
            // first go out after an "A". Any other code is sent as each side's matchpoint share.
            if (std::abs(score) > 7600) {
                if (score >= scoring::kArtificialBase) {
                    adjusted = "A" + std::to_string(score).substr(1, 4);
                } else {
                    if (!scored)
                        scored = scorer.setMatchPoints(b);
                    const auto* lines = scored->linesOf(slot);
                    // With no top, or no lines for this section, an even "A5050" goes out.
                    // Otherwise "A" and two two-character shares make five characters, which is
                    // the length readR requires.
                    if (scored->top < 1 || !lines)
                        adjusted = "A5050";
                    else
                        adjusted = "A" + percentOf(lines->lines[static_cast<std::size_t>(l)].ns, scored->top) +
                                   percentOf(lines->lines[static_cast<std::size_t>(l)].ew, scored->top);
                }
            }
            // Only a bridge score travels in fields 7 and 8: a fouled score's
            // size is carried by the percentages of field 15.
            const bool bridge = std::abs(score) <= 7600;
            // Field order: 4 board, 5 NS pair, 6 EW pair, 7 and 8 the score, 10 contract, 11
            // tricks, 12 declarer, 15 adjusted, 16 session. A positive score is NS's and goes in
            // field 7; a negative one goes in field 8 as its size, so -420 gives 0 and 420.
            out += Line()
                       .num(0)
                       .text("")
                       .text("")
                       .num(b)
                       .num(tl.nsPair)
                       .num(tl.ewPair)
                       .num(bridge && score > 0 ? score : 0)
                       .num(bridge && score < 0 ? -score : 0)
                       .num(0)
                       .text(score > 7600 ? std::string("Artf")
                                          : shell::trimSpaces(scoring::contractText(tl.contract)))
                       .quotedNumber(tricksOf(tl))
                       .text(tl.declarer.trimmed())
                       .num(0)
                       .num(0)
                       .text(adjusted)
                       .num(r.sessionNo)
                       .num(0)
                       .num(0)
                       .end();
        }
    }
    return out;
}

// ---- Reading -------------------------------------------------------------

// A line as the reader sees it: quotes removed, split at TAB (field 0 is the
// empty text before the first TAB).
std::vector<std::string> fieldsOf(std::string_view line)
{
    // Every quote is dropped wherever it stands, and CRs with them; a TAB would still split a
    // field, which is why clean removes TABs when writing.
    std::string text;
    for (char c : line)
        if (c != '"' && c != '\r')
            text += c;
    std::vector<std::string> out;
    for (auto piece : players::splitAt(text, '\t'))
        out.emplace_back(piece);
    return out;
}

// A whole number written in a file: blanks round it, an optional minus, at most
// nine digits (so that it never overflows before it is range-checked).
std::optional<long> numberOf(std::string_view text)
{
    // Up to nine digits keeps n below 10^9, well inside long. " -42 " gives -42, while "", "-" and
    // "1.5" are refused.
    const std::string t = shell::trimSpaces(text);
    std::size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (negative)
        i = 1;
    if (i >= t.size() || t.size() - i > 9)
        return std::nullopt;
    long n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        n = n * 10 + (t[i] - '0');
    }
    return negative ? -n : n;
}

std::vector<std::string_view> nonEmptyLines(std::string_view text)
{
    std::vector<std::string_view> out;
    // Lines that are empty or only blanks are left out, so a trailing blank line neither counts as
    // a pair nor fails a field check.
    for (auto line : players::textLines(text))
        if (!shell::trimSpaces(line).empty())
            out.push_back(line);
    return out;
}

struct PairLine {
    int number = 0;
    bool ew = false;
    std::string names[2];
    std::string numbers[2];
};

struct NewPlayer {
    std::string firstName, surname, number;
};

struct Parsed {
    shell::EventRecord rec;  // every field the files give; the rest set when saved
    std::vector<NewPlayer> players;
};

Error stop(std::string message) { return makeError(std::move(message)); }

Result<void> readC(std::string_view text, shell::EventRecord& r)
{
    // Only the first line of c.txt is read; an empty file yields too few fields and is refused by
    // the count check.
    const auto lines = players::textLines(text);
    const auto f = fieldsOf(lines.empty() ? std::string_view() : lines.front());
    // Field 15, the session, is the last one that must be present; the date in 17 and the name in
    // 18 are taken only when present.
    if (f.size() < 16)
        return stop("Missing fields in c.txt");
    if (f[2] != "true" && f[2] != "false")
        return stop("Invalid two_winners field in c.txt");
    for (int i : {6, 9, 11, 15})
        if (shell::trimSpaces(f[static_cast<std::size_t>(i)]).empty())
            return stop("Compulsary field empty in c.txt");
    // The session must be a non-negative number of at least four characters that fits int16:
    // "0042" passes with the value 42, while "999" is refused as too short.
    const std::string session = shell::trimSpaces(f[15]);
    const auto sessionNumber = numberOf(session);
    if (!sessionNumber || *sessionNumber < 0)
        return stop("NonNumeric Session in c.txt");
    if (session.size() <= 3)
        return stop("Session < 4 digits in c.txt");
    if (*sessionNumber > 32767)
        return stop("Session " + session + " in c.txt is too large (maximum 32767)");
    // Boards must lie between 1 and kMaxBoards, and boards per set between 0 and kMaxBoards,
    // before either is narrowed into the record.
    const auto boards = numberOf(f[3]);
    if (!boards || *boards < 1)
        return stop("Invalid number of boards in c.txt");
    if (*boards > shell::kMaxBoards)
        return stop("Number of boards " + std::to_string(*boards) + " in c.txt is too large (maximum 60)");
    const auto perSet = numberOf(f[4]);
    if (!perSet || *perSet < 0 || *perSet > shell::kMaxBoards)
        return stop("Invalid boards per round in c.txt");

    // The record is written only after every check has passed, so a refusal above leaves r as it
    // was.
    r.setKind(f[2] == "true" ? shell::EventKind::TwoWinnerMitchell : shell::EventKind::Howell);
    // The board range starts at 1 here; readR may raise highBoard when r.txt holds higher boards.
    r.lowBoard = 1;
    r.highBoard = static_cast<std::int16_t>(*boards);
    r.boardsPerSet = static_cast<std::uint8_t>(*perSet);
    r.clubName.set(shell::trimSpaces(f[6]));
    r.country.set(shell::trimSpaces(f[9]));
    r.contactName.set(shell::trimSpaces(f[10]));
    r.contactPhone.set(shell::trimSpaces(f[11]));
    r.contactEmail.set(shell::trimSpaces(f[13]));
    r.ecatsSession = static_cast<std::int16_t>(*sessionNumber);
    if (f.size() > 17)
        r.eventDate.set(shell::trimSpaces(f[17]));
    if (f.size() > 18)
        r.eventName.set(shell::trimSpaces(f[18]));
    // The event is taken as session 1 with a blank section name.
    r.sessionNo = 1;
    r.sectionName.blank();
    return {};
}

Result<std::vector<PairLine>> readP(std::string_view text, shell::UserInteraction& ui)
{
    std::vector<PairLine> out;
    for (auto line : nonEmptyLines(text)) {
        const auto f = fieldsOf(line);
        // The pair number is field 3; a line of four fields or fewer is refused the same way as a
        // non-numeric one.
        const auto n = f.size() > 3 ? numberOf(f[3]) : std::nullopt;
        if (!n)
            return stop("Invalid NonNumeric Entry in p.txt");
        if (*n > shell::kMaxPairs)
            return stop("Too many pairs for single section (>60)");
        if (*n < 1)
            return stop("Invalid pair number " + std::to_string(*n) + " in p.txt");
        // After quote removal the side must read exactly "NS" or "EW", with no blanks around it.
        if (f.size() < 8 || (f[7] != "NS" && f[7] != "EW"))
            return stop("Missing NS/EW field in p.txt");
        PairLine p;
        p.number = static_cast<int>(*n);
        p.ew = f[7] == "EW";
        for (int k = 0; k < 2; ++k) {
            p.names[k] = shell::trimSpaces(f[static_cast<std::size_t>(5 + k)]);
            if (f.size() > static_cast<std::size_t>(8 + k))
                p.numbers[k] = players::clean(f[static_cast<std::size_t>(8 + k)]);
        }
        // A blank name is only a warning: the scorer may go on. Any answer but Yes stops the
        // import with an empty message.
        if (p.names[0].empty() || p.names[1].empty()) {
            shell::Question q{"Warning: Blank name field in p.txt", "", false, shell::Answer::Yes, shell::Icon::Warning};
            if (ui.ask(q) != shell::Answer::Yes)
                return stop("");
        }
        out.push_back(std::move(p));
    }
    // A p.txt with no pair lines is refused.
    if (out.empty())
        return stop("No pairs in p.txt");
    return out;
}

// Software that numbers the EW pairs from 1 as well would merge them into the
// NS pairs: when an EW number is not above the highest NS number, every EW
// pair n becomes (highest NS) + n. Returns the offset added (0 for none).
int separateEwNumbers(std::vector<PairLine>& pairs)
{
    // With NS pairs 1..7 and EW pairs 1..7, EW 1 <= 7 clashes, so the EW pairs become 8..14 and 7
    // is returned for readR to shift the r.txt EW numbers alike.
    int highestNs = 0;
    bool clash = false;
    for (const auto& p : pairs)
        if (!p.ew)
            highestNs = std::max(highestNs, p.number);
    for (const auto& p : pairs)
        clash = clash || (p.ew && p.number <= highestNs);
    if (!clash)
        return 0;
    for (auto& p : pairs)
        if (p.ew)
            p.number += highestNs;
    return highestNs;
}

Result<void> placePairs(std::vector<PairLine>& pairs, shell::EventRecord& r)
{
    int highest = 0;
    for (const auto& p : pairs) {
        // Checked again because separateEwNumbers may have pushed EW numbers past the limit that
        // readP checked.
        if (p.number > shell::kMaxPairs)
            return stop("Too many pairs for single section (>60)");
        highest = std::max(highest, p.number);
    }
    // Tables round up: a highest pair of 13 gives 7 tables and 14 pairs, and pair 14 is then
    // marked absent.
    const int tables = (highest + 1) / 2;
    r.numTables = static_cast<std::int16_t>(tables);
    r.numPairs = static_cast<std::int16_t>(2 * tables);
    // Any number from 1 to 2*tables that no p.txt line named ends up absent.
    std::vector<bool> present(static_cast<std::size_t>(2 * tables + 1), false);
    for (const auto& p : pairs) {
        present[static_cast<std::size_t>(p.number)] = true;
        for (int k = 0; k < 2; ++k)
            r.pairNames.at(p.number, k + 1).set(p.names[k]);
    }
    r.phantomPair = 0;
    // The phantom pair is the highest absent number, or 0 when every pair is present.
    for (int p = 1; p <= 2 * tables; ++p) {
        r.setPairAbsent(p, !present[static_cast<std::size_t>(p)]);
        if (!present[static_cast<std::size_t>(p)])
            r.phantomPair = static_cast<std::uint8_t>(p);
    }
    return {};
}

// The result code of a line: tricks against the contract's level, "=", "+d" or "-d".
std::uint8_t resultCode(int contract, std::optional<long> tricks)
{
    // 4H with 9 tricks gives 9 - 10 = -1, so "-1"; 10 tricks gives "=" and 11 gives "+1". Missing
    // tricks or no level digit gives 0.
    const std::string text = shell::trimSpaces(scoring::contractText(contract));
    if (!tricks || text.empty() || text[0] < '1' || text[0] > '7')
        return 0;
    const long d = *tricks - (text[0] - '0' + 6);
    const std::string r = d > 0 ? "+" + std::to_string(d) : d == 0 ? std::string("=") : std::to_string(d);
    return static_cast<std::uint8_t>(scoring::encodeResult(r));
}

Result<void> readR(std::string_view text, shell::EventRecord& r, int ewOffset)
{
    // The entered counts are zeroed first because they number each board's lines as the file is
    // read.
    for (int b = 1; b <= shell::kMaxBoards; ++b)
        r.boardEntered[b] = 0;
    int highestBoard = 0;
    for (auto line : nonEmptyLines(text)) {
        const auto f = fieldsOf(line);
        if (f.size() < 17)
            return stop("Missing fields in r.txt");
        std::optional<long> n[17];
        // Fields 4 to 8 and 16 must all read as numbers before any of them is used.
        for (int i : {4, 5, 6, 7, 8, 16}) {
            n[i] = numberOf(f[static_cast<std::size_t>(i)]);
            if (!n[i])
                return stop("Invalid NonNumeric Entry in r.txt");
        }
        const long board = *n[4];
        if (board > shell::kMaxBoards)
            return stop("Board number " + std::to_string(board) + " in r.txt is too large (maximum 60)");
        if (board < 1)
            return stop("Invalid board number " + std::to_string(board) + " in r.txt");
        long ns = *n[5], ew = *n[6];
        // Only EW numbers in 1..offset are shifted, as p.txt's were: with offset 7, EW 3 becomes
        // 10, while EW 10 stays 10.
        if (ewOffset && ew >= 1 && ew <= ewOffset)
            ew += ewOffset;
        // Both pairs must lie in 1..numPairs as placePairs set it, so a pair outside the event
        // never reaches a traveller line.
        for (long p : {ns, ew})
            if (p < 1 || p > r.numPairs)
                return stop("Pair number " + std::to_string(p) + " in r.txt is not a pair of p.txt (1.." +
                            std::to_string(r.numPairs) + ")");
        long score;
        const std::string adjusted = shell::trimSpaces(f[15]);
        // "A60 40" gives NS 60 and EW 40, and " 0" reads as 0 after trimming; any length but five
        // is refused.
        if (!adjusted.empty() && adjusted[0] == 'A') {
            // Each side's percentage has two places, right-aligned: "A99 0".
            const auto ns = adjusted.size() == 5 ? numberOf(adjusted.substr(1, 2)) : std::nullopt;
            const auto ew = adjusted.size() == 5 ? numberOf(adjusted.substr(3, 2)) : std::nullopt;
            if (!ns || !ew || *ns < 0 || *ew < 0)
                return stop("Invalid adjusted score " + adjusted + " in r.txt");
            score = scoring::artificialCode(static_cast<int>(*ns), static_cast<int>(*ew));
        } else {
            // Otherwise field 7 holds an NS score and field 8 an EW score as a positive number;
            // the line keeps one NS-signed score, so 0 and 420 give -420.
            score = *n[7] != 0 ? *n[7] : -*n[8];
            if (score < -7600 || score > 7600)
                return stop("Invalid score " + std::to_string(score) + " in r.txt");
        }
        // Lines are numbered per board in file order; line kMaxLines + 1 is refused.
        const int lineNo = r.boardEntered[static_cast<int>(board)] + 1;
        if (lineNo > shell::kMaxLines)
            return stop("More than 30 results for board " + std::to_string(board) + " in r.txt");
        auto& tl = r.line(static_cast<int>(board), lineNo);
        // The line is reset first so that nothing of an earlier value survives in the fields not
        // set below.
        tl = shell::TravellerLine{};
        tl.nsPair = static_cast<std::uint8_t>(ns);
        tl.ewPair = static_cast<std::uint8_t>(ew);
        tl.score = static_cast<std::int16_t>(score);
        tl.contract = static_cast<std::uint8_t>(scoring::encodeContract(f[10]));
        tl.lead = 0;
        const std::string declarer = shell::trimSpaces(f[12]);
        // Only a single N, E, S or W is kept as declarer; anything else is stored blank.
        tl.declarer.set(declarer == "N" || declarer == "E" || declarer == "S" || declarer == "W" ? declarer : "");
        // A line whose tricks field is not a number has no result of its own.
        if (tl.contract != 0 && score != 0 && score < 8000)
            tl.result = resultCode(tl.contract, numberOf(f[11]));
        // The count is raised only after the line is complete, so it always matches the lines
        // written.
        r.boardEntered[static_cast<int>(board)] = static_cast<std::int16_t>(lineNo);
        highestBoard = std::max(highestBoard, static_cast<int>(board));
    }
    // Files of an event whose boards did not start at 1 keep their own board numbers.
    r.highBoard = static_cast<std::int16_t>(std::max<int>(r.highBoard, highestBoard));
    // Every board's play count is set to the lines read for it.
    for (int b = 1; b <= shell::kMaxBoards; ++b)
        r.boardPlays[b] = r.boardEntered[b];
    return {};
}

// The players of p.txt not yet in the player database, matched against the
// whole database (and one another) before any is added: the same membership
// number, or with no number the same first name and surname, is the same player.
std::vector<NewPlayer> newPlayers(const std::vector<PairLine>& pairs, const std::vector<players::PlayerRecord>& known,
                                  int& skipped)
{
    // Seeded from live database entries only. Each accepted newcomer is added to the sets too, so
    // a player named twice in p.txt is added once.
    std::set<std::string> numbers, names;
    for (const auto& k : known)
        if (k.live()) {
            if (!players::clean(k.nboNo).empty())
                numbers.insert(players::foldKey(players::clean(k.nboNo)));
            names.insert(players::foldKey(k.firstName) + "\t" + players::foldKey(k.surname));
        }
    std::vector<NewPlayer> out;
    for (const auto& p : pairs)
        for (int k = 0; k < 2; ++k) {
            if (p.names[k].empty())
                continue;
            // A name that does not split into both a first name and a surname is counted as
            // skipped, not added.
            const auto split = players::splitName(p.names[k]);
            if (shell::trimSpaces(split.firstName).empty() || shell::trimSpaces(split.surname).empty()) {
                ++skipped;
                continue;
            }
            const std::string number = p.numbers[k];
            const std::string name = players::foldKey(split.firstName) + "\t" + players::foldKey(split.surname);
            // With a membership number only the number decides, so a known name under a new number
            // is still new; without one the folded name decides.
            if (number.empty() ? names.count(name) > 0 : numbers.count(players::foldKey(number)) > 0)
                continue;
            if (!number.empty())
                numbers.insert(players::foldKey(number));
            names.insert(name);
            out.push_back({split.firstName, split.surname, number});
        }
    return out;
}

} // namespace

// ---- Export --------------------------------------------------------------

Result<SimsFiles> buildSimsFiles(const shell::EventStore& store, int event, int session, int component,
                                 players::NameResolver* resolver, const std::string& versionText)
{
    // Both numbers must be slots. The lookup passed to the view returns null outside
    // 1..kMaxEvents, and the scorer is given the session only for a multi-session view.
    if (event < 1 || event > shell::kMaxEvents || component < 1 || component > shell::kMaxEvents)
        return makeError("No such event");
    const auto& rec = store.record(component);
    auto view = scoring::EventView::open(store.record(event), [&store](int slot) -> const shell::EventRecord* {
        return slot >= 1 && slot <= shell::kMaxEvents ? &store.record(slot) : nullptr;
    });
    if (!view)
        return view.error();
    scoring::BoardScorer scorer(*view, view->multiSession() ? session : 0);
    // The component record supplies every line; the event gives the scoring context for the r.txt
    // percentages.
    return SimsFiles{cFile(rec, versionText), pFile(rec, resolver), rFile(rec, component, scorer), "End\r\n"};
}

Result<SimsExport> exportSimsFiles(shell::EventStore& store, int session, players::NameResolver* resolver,
                                   const std::string& versionText, const fs::path& folder, shell::UserInteraction& ui)
{
    const int event = store.current();
    if (event < 1)
        return makeError("No event is open");
    const auto& control = store.record(event);
    auto view = scoring::EventView::open(control, [&store](int slot) -> const shell::EventRecord* {
        return slot >= 1 && slot <= shell::kMaxEvents ? &store.record(slot) : nullptr;
    });
    if (!view)
        return view.error();
    const auto received = scoring::setReceivedScores(*view);
    // Missing scores only warn, with No as the default; any answer but Yes stops with an empty
    // message.
    if (received.received != received.expected) {
        shell::Question q{"Only Received " + std::to_string(received.received) + " of " +
                              std::to_string(received.expected) + " scores - Continue?",
                          "", false, shell::Answer::No, shell::Icon::Warning};
        if (ui.ask(q) != shell::Answer::Yes)
            return makeError("");
    }
    // Only a session made of exactly one section can be sent.
    const auto sections = shell::sessionComponentsOf(store, session);
    if (sections.size() != 1)
        return makeError(kSingleSectionOnly);
    const int component = sections.front();
    const auto& rec = store.record(component);
    if (rec.clubName.trimmed().empty() || rec.contactPhone.trimmed().empty() || rec.country.trimmed().empty())
        return makeError("Please set Club Name, Contact Phone Number & Country in the Event Details");
    // The session is checked by its decimal length, so 999 is refused and 1000 passes.
    const std::string ecats = std::to_string(rec.ecatsSession);
    if (ecats.size() <= 3)
        return makeError("Please set ECATs Session (4-character value) in Event Details");
    const int boards = rec.highBoard - rec.lowBoard + 1;
    if (boards > shell::kMaxBoards)
        return makeError("Number of boards " + std::to_string(boards) + " is too large for Ecats (maximum 60)");
    if (!ui.confirm("Confirm ECATS Session = " + ecats + " Club Session = " + std::to_string(rec.sessionNo) + "?",
                    shell::Answer::Yes))
        return makeError("");
    auto files = buildSimsFiles(store, event, control.isMultiSession() ? session : 0, component, resolver, versionText);
    if (!files)
        return files.error();
    // The folder is made before the set is written; the callback passed returns false for any name
    // it is given.
    platform::makeFolder(folder);
    const std::vector<platform::NamedFile> set = {
        {kSimsFileNames[0], files->c}, {kSimsFileNames[1], files->p}, {kSimsFileNames[2], files->r},
        {kSimsFileNames[3], files->e}};
    if (auto w = platform::replaceFileSet(folder, set, [](const std::string&) { return false; }); !w)
        return w.error();
    return SimsExport{folder, component, ecats};
}

std::string simsCreatedText(const SimsExport& done)
{
    std::string folder = done.folder.string();
    return "Session " + done.ecatsSession + " Ecats Sims files created in " + folder + ".\n\n" +
           "Email the files c.txt, p.txt, r.txt and e.txt to Ecats now?";
}

Result<SimsMail> simsMail(const shell::EventRecord& component, const fs::path& folder)
{
    const std::string email = component.contactEmail.trimmed();
    // Only a loose check: the address needs an '@' and a '.' anywhere in it.
    if (email.find('@') == std::string::npos || email.find('.') == std::string::npos)
        return makeError("Invalid Contact Email Address on Event Details screen");
    SimsMail mail;
    mail.recipients = {kSimsResultsAddress};
    mail.subject = "ECATs Submission from " + component.clubName.raw();
    // All four file names are attached from the folder the export wrote to.
    for (const char* name : kSimsFileNames)
        mail.attachments.push_back(folder / name);
    return mail;
}

std::string simsSentText(const shell::EventRecord& component)
{
    return "If Ecats received the files, a response will be returned to your Email address " +
           component.contactEmail.trimmed();
}

Result<void> markSimsSent(shell::EventStore& store)
{
    // Sets the sent flag on the current event through a commit, so the change is saved like any
    // other edit.
    return store.commit(store.current(), [](shell::EventRecord& r) -> Result<void> {
        r.ecatsSent = shell::kTrue;
        return {};
    });
}

fs::path simsFolder(const fs::path& dataFolder)
{
    // Documents under HOME when that folder exists; an unset or empty HOME, or no such folder,
    // gives the data folder.
    if (auto home = platform::environment("HOME"); home && !home->empty()) {
        const fs::path documents = fs::path(*home) / "Documents";
        if (platform::folderExists(documents))
            return documents;
    }
    return dataFolder;
}

// ---- Import --------------------------------------------------------------

Result<SimsImport> importSimsTexts(shell::EventStore& store, const SimsFiles& files,
                                   const shell::NewEventDefaults& defaults, players::PlayerDatabase* db,
                                   const std::string& organisationCode, shell::UserInteraction& ui, int slot)
{
    // Everything is read and checked before the event is made or a player added.
    shell::EventRecord rec = shell::newEventRecord(1, defaults);
    // Each step fills rec, a record not yet in the store, so a refusal here leaves the store
    // untouched; its slot of 1 is replaced by the real slot at commit.
    if (auto c = readC(files.c, rec); !c)
        return c.error();
    auto pairs = readP(files.p, ui);
    if (!pairs)
        return pairs.error();
    // EW numbers are settled before the pairs are placed, and the same offset is handed to readR
    // so that r.txt's pair numbers match.
    const int ewOffset = separateEwNumbers(*pairs);
    if (auto placed = placePairs(*pairs, rec); !placed)
        return placed.error();
    // readR must follow placePairs because it checks every pair against numPairs.
    if (auto r = readR(files.r, rec, ewOffset); !r)
        return r.error();
    rec.mpScale.set("A");
    rec.setMethod(shell::ScoringMethod::Pairs);

    SimsImport out;
    std::vector<NewPlayer> toAdd;
    if (db) {
        auto known = db->readAll();
        if (!known)
            return known.error();
        // The newcomers are chosen before a slot is claimed, but they are added only after the
        // event has been saved.
        toAdd = newPlayers(*pairs, *known, out.playersSkipped);
    }

    // Slot 0 asks the store for a new event. Any other slot must be in range and free, and it is
    // reset to a fresh record before the commit.
    if (slot == 0) {
        auto created = store.createEvent(defaults);
        if (!created)
            return makeError("Unable to create new Event for Ecats Files?");
        slot = *created;
    } else {
        auto used = store.slotsInUse();
        if (!used)
            return used.error();
        if (slot < 1 || slot > shell::kMaxEvents || (*used)[static_cast<std::size_t>(slot)])
            return makeError("Event " + std::to_string(slot) + " is in use: choose a free event number");
        store.record(slot) = shell::newEventRecord(slot, defaults);
    }
    // The commit copies rec over the slot but keeps the slot's own components and their count,
    // sets its record number and validates it before writing.
    auto saved = store.commit(slot, [&rec, slot](shell::EventRecord& r) -> Result<void> {
        auto filled = rec;
        filled.recordNo = static_cast<std::int16_t>(slot);
        filled.components = r.components;
        filled.numComponents = r.numComponents;
        if (auto ok = filled.validate(slot); !ok)
            return ok.error();
        r = filled;
        return {};
    });
    if (!saved) {
        // On failure the memory copy is cleared to an empty record, so the refused slot stays
        // free.
        store.record(slot) = shell::EventRecord{};
        return saved.error();
    }
    if (auto loaded = store.loadNewEvent(slot); !loaded)
        return loaded.error();
    out.slot = slot;

    for (const auto& p : toAdd) {
        players::PlayerRecord player;
        player.initialise();
        player.firstName = p.firstName;
        player.surname = p.surname;
        player.nboNo = p.number;
        // Each add is counted; a refused add is counted as skipped, along with the names that did
        // not split.
        if (players::addPlayer(*db, player, organisationCode))
            ++out.playersAdded;
        else
            ++out.playersSkipped;
    }
    return out;
}

Result<SimsImport> importSimsFiles(shell::EventStore& store, const fs::path& folder,
                                   const shell::NewEventDefaults& defaults, players::PlayerDatabase* db,
                                   const std::string& organisationCode, shell::UserInteraction& ui, int slot)
{
    // Only the three names inside the chosen folder are opened.
    std::string texts[3];
    // All three files must exist before any is read; the fourth text is passed empty.
    for (int i = 0; i < 3; ++i) {
        const fs::path file = folder / kSimsFileNames[i];
        if (!platform::fileExists(file))
            return makeError(kSimsFolderIncomplete);
        auto text = platform::readFile(file);
        if (!text)
            return text.error();
        texts[i] = std::move(*text);
    }
    return importSimsTexts(store, {texts[0], texts[1], texts[2], ""}, defaults, db, organisationCode, ui, slot);
}

std::string simsImportedText(const SimsImport& done)
{
    std::string text = "Ecats Files have been imported into Event " + std::to_string(done.slot);
    // The players line is added only when at least one player was added.
    if (done.playersAdded > 0)
        text += "\n" + std::to_string(done.playersAdded) + " players have been added to Player Database";
    return text;
}

} // namespace dormica::interchange
