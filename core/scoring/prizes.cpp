/*
 * Turns an event's prize table into a one-character code per pair, and moves that table to and
 * from the prize screen's grid. setPrizes reads the table's rows up to the first blank kind and
 * then makes three passes over one ranking. Leading places go by rank, qualifier bands by
 * position, and category prizes only to pairs still without a code. prizeRows and storePrizeRows
 * carry the same table between the record and the screen's rows.
 */
#include "scoring/prizes.h"

#include "shell/text_format.h"

#include <algorithm>
#include <array>

namespace dormica::scoring {

namespace {

// Out-of-range indexes read as 0, which callers treat as no pair or no tie group.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0; }

// A pair beyond the rankScore array counts as in the field.
bool inField(const PrizeRanking& r, int pair)
{
    // Pairs of the other direction are ranked below the field with -30000.
    return pair >= 0 && pair < static_cast<int>(r.rankScore.size()) ? r.rankScore[static_cast<std::size_t>(pair)] > -30000
                                                                     : true;
}

} // namespace

PrizeResult setPrizes(const shell::EventRecord& event, const PrizeRanking& r)
{
    PrizeResult out;
    const int pairs = static_cast<int>(r.rankTied.size()) - 1;
    const int positions = static_cast<int>(r.compRanked.size()) - 1;
    out.codes.assign(static_cast<std::size_t>(std::max(pairs, 0)) + 1, ' ');
    auto code = [&](int pair) -> char& { return out.codes[static_cast<std::size_t>(pair)]; };

    std::vector<std::pair<char, int>> entries;
    // Table rows are read in order up to the first blank kind, so rows after a gap are ignored;
    // storePrizeRows writes them packed for that reason.
    for (int i = 1; i <= 20; ++i) {
        const char kind = event.prizes[i].kind.letter();
        if (kind == ' ')
            break;
        entries.emplace_back(kind, event.prizes[i].value);
    }

    // Leading places: ranks, so tied pairs share the award.
    int a = 0;
    // Only the first "P" row counts; with value 3, every pair ranked 1..3 gets 'P', including all
    // of a tie for third.
    for (auto [kind, value] : entries)
        if (kind == 'P') {
            a = value;
            break;
        }
    for (int p = 1; p <= pairs; ++p)
        if (inField(r, p) && r.rankTied[static_cast<std::size_t>(p)] > 0 && r.rankTied[static_cast<std::size_t>(p)] <= a)
            code(p) = 'P';

    // Qualifiers: positions, so a tie across a band's end is split by ranking order.
    std::array<int, 4> band{};
    std::array<bool, 4> seen{};
    for (auto [kind, value] : entries) {
        if (kind < '1' || kind > '3')
            continue;
        const int n = kind - '0';
        if (seen[static_cast<std::size_t>(n)]) {
            out.error = makeError(std::string("Q") + kind + " defined more than once");
            return out;
        }
        seen[static_cast<std::size_t>(n)] = true;
        band[static_cast<std::size_t>(n)] = value;
        // a ends as the value of the last qualifier row in table order, and the category prizes
        // below start after position a.
        a = value;
    }
    if ((seen[2] && !seen[1]) || (seen[3] && (!seen[1] || !seen[2]))) {
        out.error = makeError("Full qualifiers for Q1,Q2,Q3 undefined");
        return out;
    }
    // Bands become cumulative positions: Q1 3 and Q2 4 give positions 1..3 code '1' and 4..7 code
    // '2'; band[0] stays 0.
    band[2] += band[1];
    band[3] += band[2];
    for (int pos = 1; pos <= positions; ++pos) {
        const int p = at(r.compRanked, pos);
        if (p < 1 || p > pairs || !inField(r, p))
            continue;
        // A qualifier code replaces a 'P' set by the pass above.
        for (int n = 1; n <= 3; ++n)
            if (seen[static_cast<std::size_t>(n)] && pos > band[static_cast<std::size_t>(n - 1)] &&
                pos <= band[static_cast<std::size_t>(n)])
                code(p) = static_cast<char>('0' + n);
    }

    // Category prizes, in table order, one tie group at a time.
    for (auto [kind, value] : entries) {
        if (kind == 'P' || (kind >= '1' && kind <= '3'))
            continue;
        // n counts the prizes of this category left to give; a value below 1 awards nothing.
        int n = value;
        if (n < 1)
            continue;
        // Category prizes start after position a, which is 0 when the table has no P or qualifier
        // row.
        int pos = a + 1;
        // Starting inside a tie group: take the rest of that group first.
        if (pos <= positions && at(r.equalCompRank, pos) == 0) {
            int start = pos;
            while (start > 1 && at(r.equalCompRank, start) == 0)
                --start;
            // The group covers equalCompRank[start] positions from its first, at least one.
            const int end = start + std::max(at(r.equalCompRank, start), 1) - 1;
            for (int q = pos; q <= end && q <= positions; ++q) {
                const int p = at(r.compRanked, q);
                if (p >= 1 && p <= pairs && inField(r, p) && code(p) == ' ' &&
                    shell::upperAscii(r.category[static_cast<std::size_t>(p)]).find(kind) != std::string::npos) {
                    code(p) = kind;
                    --n;
                }
            }
            pos = end + 1;
        }
        // Each tie group is taken whole because n is tested only at group starts: if positions 4
        // and 5 tie for one remaining prize, both eligible pairs get it and n drops below 1.
        for (; pos <= positions && n >= 1; ++pos) {
            const int size = at(r.equalCompRank, pos);
            if (size == 0)
                continue;
            for (int q = pos; q < pos + size && q <= positions; ++q) {
                const int p = at(r.compRanked, q);
                if (p < 1 || p > pairs || !inField(r, p) || code(p) != ' ')
                    continue;
                // A pair is eligible when its upper-cased category letters contain the prize
                // letter.
                if (p < static_cast<int>(r.category.size()) &&
                    shell::upperAscii(r.category[static_cast<std::size_t>(p)]).find(kind) != std::string::npos) {
                    code(p) = kind;
                    --n;
                }
            }
        }
    }
    return out;
}

std::vector<PrizeRow> prizeRows(const shell::EventRecord& event)
{
    // Always 20 rows; rows after the first blank kind stay empty, and a value of 0 shows as a
    // blank places cell.
    std::vector<PrizeRow> rows(20);
    for (int i = 1; i <= 20; ++i) {
        const char kind = event.prizes[i].kind.letter();
        if (kind == ' ')
            break;
        rows[static_cast<std::size_t>(i - 1)].category = std::string(1, kind);
        const int v = event.prizes[i].value;
        rows[static_cast<std::size_t>(i - 1)].places = v == 0 ? std::string() : std::to_string(v);
    }
    return rows;
}

Result<void> storePrizeRows(const std::vector<PrizeRow>& rows, shell::EventRecord& event)
{
    std::vector<std::pair<char, int>> leading, others;
    // Rows past the 20th are ignored, and a row with a blank category is skipped whatever its
    // places cell holds.
    for (std::size_t i = 0; i < rows.size() && i < 20; ++i) {
        const std::string cat = shell::upperAscii(shell::trimSpaces(rows[i].category));
        if (cat.empty())
            continue;
        const std::string line = std::to_string(i + 1);
        auto n = shell::parseInteger(rows[i].places);
        if (!n)
            return makeError("NonNumeric Number of Prizes on line " + line);
        // The limit of 255 matches the one-byte value the table stores.
        if (*n < 1 || *n > 255)
            return makeError("Invalid Number of Prizes on line " + line);
        (cat == "P" ? leading : others).emplace_back(cat[0], static_cast<int>(*n));
    }
    // The table is cleared only after every row has passed, so a refusal leaves the record
    // unchanged.
    for (int i = 1; i <= 20; ++i) {
        event.prizes[i].kind.blank();
        event.prizes[i].value = 0;
    }
    int i = 1;
    // "P" rows go first, then the others in row order, packed from entry 1 with no gaps so
    // setPrizes reads them all.
    for (const auto* list : {&leading, &others})
        for (auto [kind, value] : *list) {
            event.prizes[i].kind.set(std::string(1, kind));
            event.prizes[i].value = static_cast<std::uint8_t>(value);
            ++i;
        }
    return {};
}

} // namespace dormica::scoring
