#include "scoring/board_scorer.h"

#include "scoring/bridge_score.h"
#include "scoring/datum.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace dormica::scoring {

namespace {

constexpr int kScoreSpan = 2 * kMaxBridgeScore + 1;  // -7600..7600
constexpr std::int64_t kUnits = 10000;               // line results in 1/10000

// BoardPlays as stored, kept to the 30 lines a traveller has.
int boardPlays(const shell::EventRecord& r, int boardIndex)
{
    return std::clamp<int>(r.boardPlays.items[static_cast<std::size_t>(boardIndex)], 0, shell::kMaxLines);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// RoundAboutPivot on the exact value num/den (in 1/10000), with the pivot at half
// of T (the top in 1/10000): halves go away from the pivot, so a result and its
// complement T - result still add up to T.
std::int64_t roundAboutPivotUnits(std::int64_t num, std::int64_t den, std::int64_t top)
{
    if (2 * num > top * den)
        return floorDiv(2 * num + den, 2 * den);
    return -floorDiv(-2 * num + den, 2 * den);
}

// units / scale as a Single, by way of their double quotient. A whole quotient
// (most results) is the same number without a floating division.
float unitsToFloat(std::int64_t units, std::int64_t scale = kUnits)
{
    if (scale == kUnits ? units % kUnits == 0 : units % scale == 0)
        return static_cast<float>(scale == kUnits ? units / kUnits : units / scale);
    return static_cast<float>(static_cast<double>(units) / static_cast<double>(scale));
}

float rd4(double x) { return static_cast<float>(shell::roundDecimals(x, 4)); }

// RoundDecimals(num / den, 4) for a factored frequency; a value that already has
// at most 4 decimals (every unfactored one) needs no rounding.
float frequency4(std::int64_t num, std::int64_t den)
{
    if ((num * kUnits) % den == 0)
        return static_cast<float>(static_cast<double>(num * kUnits / den) / kUnits);
    return rd4(static_cast<double>(num) / static_cast<double>(den));
}

// A weighted part's side, read from its four characters ("NS  ", "EW  ", "Both").
enum class PartSide { NS, EW, Both, Other };

PartSide partSide(const shell::Text<4>& side)
{
    std::string s = side.raw();
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    if (s == "Both")
        return PartSide::Both;
    if (s == "NS")
        return PartSide::NS;
    if (s == "EW")
        return PartSide::EW;
    return PartSide::Other;
}

// Half away from zero of a sum kept in hundredths.
long long roundHundredthsAway(long long hundredths)
{
    const long long size = (hundredths < 0 ? -hundredths : hundredths) + 50;
    return hundredths < 0 ? -(size / 100) : size / 100;
}

} // namespace

// Indexed by score + 7600. Every cell a group sets is cleared again before the
// function that set it returns, so the arrays are zeroed once per thread rather
// than once per request.
struct BoardScorer::Scratch {
    std::vector<std::int32_t> weightAt = std::vector<std::int32_t>(kScoreSpan, 0);
    std::vector<std::int16_t> entryAt = std::vector<std::int16_t>(kScoreSpan, -1);
    // The scores whose weightAt cell is set, the first `tallied` of them.
    std::vector<int> touched = std::vector<int>(kScoreSpan, 0);
    int tallied = 0;

    std::int32_t* weightOf() { return weightAt.data() + kMaxBridgeScore; }  // indexed by score
    // Drops a tally that will not be used, leaving the arrays clean.
    void clearTally()
    {
        for (int i = 0; i < tallied; ++i)
            weightOf()[touched[static_cast<std::size_t>(i)]] = 0;
        tallied = 0;
    }
};

void BoardScorer::Group::reset()
{
    entries.clear();
    total = 0;
    lines = 0;
    firstEntry = 0;
    mpDen = 1;
    smallGroup = false;
}

BoardScorer::BoardScorer(const EventView& view, int session)
    : m_method(view.method()),
      m_simple(view.simpleMPs()),
      m_event(&view.event()),
      m_scratch(nullptr)
{
    thread_local Scratch scratch;
    m_scratch = &scratch;
    for (const auto& c : view.components())
        if (session == 0 || c.session == session) {
            m_comps.push_back(c);
            Section sec{c.record->splitScores.items.data(), {}};
            for (int b = 0; b < shell::kMaxBoards; ++b)
                sec.plays[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(boardPlays(*c.record, b));
            m_sections.push_back(sec);
        }
    m_lines.resize(m_comps.size() * shell::kMaxLines);
    m_scores.assign(m_comps.size() * shell::kMaxBoards * shell::kMaxLines, 0);
    countMaxResults(view, session);
}

void BoardScorer::countMaxResults(const EventView& view, int session)
{
    // Per session, per board: the results of every section that plays the board,
    // added up. A multi-session event takes the largest over all its sessions, so
    // every board of every session shares one top. Sessions are few: a short list
    // of per-board sums is searched by session number. The scored sections' score
    // codes are copied on the way.
    struct SessionSums {
        int session;
        std::array<int, shell::kMaxBoards> sums;
    };
    std::vector<SessionSums> sessions;
    std::size_t scored = 0;  // the scored sections met so far
    for (const auto& c : view.components()) {
        auto it = std::find_if(sessions.begin(), sessions.end(),
                               [&](const SessionSums& s) { return s.session == c.session; });
        if (it == sessions.end())
            it = sessions.insert(sessions.end(), SessionSums{c.session, {}});
        const auto& rec = *c.record;
        const bool copy = session == 0 || c.session == session;
        std::int16_t* scores = copy ? m_scores.data() + scored * shell::kMaxBoards * shell::kMaxLines : nullptr;
        const int high = std::clamp<int>(rec.highBoard, 0, shell::kMaxBoards);
        for (int b = 0; b < shell::kMaxBoards; ++b) {
            const auto& lines = rec.results.items[static_cast<std::size_t>(b)].lines.items;
            const int plays = boardPlays(rec, b);
            int n = 0;
            for (int l = 1; l <= plays; ++l) {
                const std::int16_t score = lines[static_cast<std::size_t>(l)].score;
                n += holdsResult(score) ? 1 : 0;
                if (scores != nullptr)
                    scores[b * shell::kMaxLines + l - 1] = score;
            }
            if (b < high)
                it->sums[static_cast<std::size_t>(b)] += n;
            else if (scores == nullptr)
                break;
        }
        if (copy)
            ++scored;
    }
    m_maxResults = 0;
    for (const auto& s : sessions)
        for (int sum : s.sums)
            m_maxResults = std::max(m_maxResults, sum);
}

int BoardScorer::neubergTop() const
{
    if (m_simple || m_maxResults <= 0)
        return 0;
    const int top = 2 * m_maxResults - 2;
    return m_method == Method::USPairs ? top / 2 : top;
}

void BoardScorer::gather(int board, BoardResult& out)
{
    // Counters are kept in locals and the line list written through a pointer,
    // so that the stores into `out` cannot be taken to change them.
    int results = 0, fouled = 0, mainLines = 0, weightedLines = 0, artificial = 0;
    bool sidesDiffer = false;
    const bool matchpoints = isMatchpoints(m_method);
    // Bridge lines are tallied for the main group as they are read; a board that
    // turns out to need other groups first drops the tally (scorePasses).
    std::int32_t* weightAt = m_scratch->weightOf();
    int* touched = m_scratch->touched.data();
    int tallied = 0;
    LineRef* next = m_lines.data();
    const auto b = static_cast<std::size_t>(board - 1);
    m_board = b;
    const int comps = static_cast<int>(m_comps.size());
    for (int ci = 0; ci < comps; ++ci) {
        const Section& sec = m_sections[static_cast<std::size_t>(ci)];
        const std::int16_t* scores = m_scores.data() + (static_cast<std::size_t>(ci) * shell::kMaxBoards + b) * shell::kMaxLines;
        auto& lines = out.components[static_cast<std::size_t>(ci)];
        const int plays = sec.plays[b];
        // Every line of the section is written: lines 1..plays here, the rest
        // with nothing.
        lines.lines[0] = LineResult{};
        std::fill(lines.lines.begin() + plays + 1, lines.lines.end(), LineResult{});
        int entered = 0;
        for (int l = 1; l <= plays; ++l) {
            const int score = scores[l - 1];
            const ScoreKind kind = scoreKind(score);
            LineResult& lr = lines.lines[static_cast<std::size_t>(l)];
            const bool holds = kind != ScoreKind::NoResult && kind != ScoreKind::Unknown;
            // Only matchpoints know fouled boards; the other methods ignore a fouled
            // line, and it does not count in the totals either.
            lr = LineResult{0.0f, 0.0f, kind, holds && (kind != ScoreKind::Fouled || matchpoints)};
            if (!holds)
                continue;
            ++entered;
            switch (kind) {
            case ScoreKind::Bridge: {
                ++mainLines;
                std::int32_t& cell = weightAt[score];
                if (cell == 0)
                    touched[tallied++] = score;
                cell += 100;
                break;
            }
            case ScoreKind::Weighted:
                ++mainLines;
                ++weightedLines;
                for (const auto& part : sec.splits[score - kWeightedBase - 1].parts)
                    if (part.pct > 0 && partSide(part.side) != PartSide::Both)
                        sidesDiffer = true;
                break;
            case ScoreKind::Artificial:
                ++artificial;
                break;
            case ScoreKind::Fouled:
                if (matchpoints)
                    ++fouled;
                break;
            default:
                break;
            }
            // Bridge results are read again from the score copy when they are
            // assigned; only the few other lines are listed.
            if (kind != ScoreKind::Bridge)
                *next++ = {ci, static_cast<std::int16_t>(score), static_cast<std::uint8_t>(l), kind};
        }
        lines.entered = entered;
        results += entered;
    }
    m_lineCount = static_cast<int>(next - m_lines.data());
    m_scratch->tallied = tallied;
    m_bridgeTallied = true;
    m_results = results;
    m_fouled = fouled;
    m_mainLines = mainLines;
    m_weightedLines = weightedLines;
    m_artificial = artificial;
    m_sidesDiffer = sidesDiffer;
}

// A part of a weighted set counts in a pass when it has a share and is for the
// pass's side or for both.
bool BoardScorer::partOnSide(const shell::SplitPart& part, Side side)
{
    if (part.pct == 0)
        return false;
    const PartSide ps = partSide(part.side);
    return ps == PartSide::Both || (side == Side::NS && ps == PartSide::NS) || (side == Side::EW && ps == PartSide::EW);
}

const shell::SplitScore& BoardScorer::weightedSet(const LineRef& l) const
{
    // A weighted line's score is 8001..8005 by its kind: sets 1..5.
    return m_sections[static_cast<std::size_t>(l.comp)].splits[l.score - kWeightedBase - 1];
}

template <class F>
void BoardScorer::forEachBridgeLine(F&& f) const
{
    const int comps = static_cast<int>(m_comps.size());
    for (int ci = 0; ci < comps; ++ci) {
        const std::int16_t* scores =
            m_scores.data() + (static_cast<std::size_t>(ci) * shell::kMaxBoards + m_board) * shell::kMaxLines;
        const int plays = m_sections[static_cast<std::size_t>(ci)].plays[m_board];
        for (int l = 1; l <= plays; ++l) {
            const int score = scores[l - 1];
            if (scoreKind(score) == ScoreKind::Bridge)
                f(ci, l, score);
        }
    }
}

void BoardScorer::buildGroup(Group& g, ScoreKind kind, Side side)
{
    g.reset();
    std::int32_t* weightAt = m_scratch->weightOf();
    int* touched = m_scratch->touched.data();
    int tallied = m_scratch->tallied;
    // A line's score is a bridge score by its kind (a fouled one once the offset is
    // back); a weighted part's score is whatever the set holds and is checked.
    auto add = [&](int score, std::int32_t weight) {
        std::int32_t& cell = weightAt[score];
        if (cell == 0)
            touched[tallied++] = score;
        cell += weight;
    };
    int lines = 0;
    if (m_bridgeTallied) {
        // The bridge lines, tallied as they were read, are the whole group.
        lines = m_mainLines;
        m_bridgeTallied = false;
    } else {
        if (kind != ScoreKind::Fouled)
            forEachBridgeLine([&](int, int, int score) {
                add(score, 100);
                ++lines;
            });
        for (const LineRef& l : otherLines()) {
            if (kind == ScoreKind::Fouled) {
                if (l.kind == ScoreKind::Fouled) {
                    add(l.score + kFoulOffset, 100);
                    ++lines;
                }
                continue;
            }
            if (l.kind == ScoreKind::Weighted) {
                ++lines;
                for (const auto& part : weightedSet(l).parts) {
                    // A part holding no bridge score is left out.
                    if (partOnSide(part, side) && part.score >= -kMaxBridgeScore && part.score <= kMaxBridgeScore)
                        add(part.score, part.pct);
                }
            }
        }
    }
    g.lines = lines;
    std::sort(touched, touched + tallied, std::greater<>());
    g.entries.resize(static_cast<std::size_t>(tallied));
    std::int64_t total = 0;
    for (int i = 0; i < tallied; ++i) {
        const int score = touched[i];
        std::int32_t& cell = weightAt[score];
        g.entries[static_cast<std::size_t>(i)] = {score, cell};
        total += cell;
        cell = 0;
    }
    g.total = total;
    m_scratch->tallied = 0;
}

void BoardScorer::indexGroup(const Group& g)
{
    for (std::size_t k = 0; k < g.entries.size(); ++k)
        m_scratch->entryAt[static_cast<std::size_t>(g.entries[k].score + kMaxBridgeScore)] = static_cast<std::int16_t>(k);
}

void BoardScorer::unindexGroup(const Group& g)
{
    for (const auto& e : g.entries)
        m_scratch->entryAt[static_cast<std::size_t>(e.score + kMaxBridgeScore)] = -1;
}

int BoardScorer::entryOf(int score) const
{
    if (score < -kMaxBridgeScore || score > kMaxBridgeScore)
        return -1;
    return m_scratch->entryAt[static_cast<std::size_t>(score + kMaxBridgeScore)];
}

bool BoardScorer::formFreqTable(Group& g, int board, bool fouledGroup, Side side, BoardResult& out)
{
    g.firstEntry = static_cast<int>(out.freqTable.size());
    const std::size_t count = g.entries.size();
    g.mpNum.assign(count, 0);
    g.tableNS.assign(count, 0);
    g.standing.assign(count, 0);
    g.value.assign(count, 0.0);
    const bool matchpoints = isMatchpoints(m_method);
    const bool us = m_method == Method::USPairs;

    // Factoring: w = freq x K / D. Neuberg scales each group to MaxResults. Simple
    // tops leave the weights alone, except on a fouled board, where each group is
    // scaled to the board's real count as Neuberg scales it to MaxResults.
    std::int64_t K = m_maxResults, D = g.lines;
    if (m_simple) {
        if (matchpoints && m_fouled > 0) {
            K = m_results - m_artificial;
        } else {
            K = 1;
            D = 1;
        }
    }
    if (D <= 0)
        D = 1;
    // On the scale of 2 points per result beaten; an artificial result is a tie
    // (1 point) for every real result under simple tops.
    const std::int64_t h = us ? 2 * m_top : m_top;
    const std::int64_t a = matchpoints && m_simple ? m_artificial : 0;
    const std::int64_t base = (h + 1 - a) * kUnits * D;
    g.mpDen = us ? 2 * D : D;
    g.smallGroup = matchpoints && m_fouled > 0 && g.lines <= 3 && 3 * g.lines <= m_maxResults;

    // When D divides 100 K (a full board under Neuberg, any board under simple
    // tops) each frequency and matchpoint figure of the table is a whole number of
    // 1/10000, found without a division per entry.
    const std::int64_t unitsPerWeight = (100 * K) % D == 0 ? 100 * K / D : 0;

    std::int64_t better = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t f = g.entries[k].weight;
        g.mpNum[k] = base - (2 * better + f) * 100 * K;
        g.tableNS[k] = unitsPerWeight != 0 ? (h + 1 - a) * kUnits - (2 * better + f) * unitsPerWeight
                                           : roundAboutPivotUnits(g.mpNum[k], D, h * kUnits);
        // Within the group alone: 2 per result beaten, 1 per tie other than itself.
        g.standing[k] = 2 * (g.total - better - f) + f - 100;
        better += f;
    }

    g.rounded.assign(count, 0.0f);
    if (isCrossImps(m_method) && g.lines >= 2 && m_maxResults > 1) {
        const double E = m_maxResults;
        // Each pair of scores is compared once: k gains what u loses.
        g.impSum.assign(count, 0);  // hundredths of IMPs
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t u = k + 1; u < count; ++u) {
                const int d = imps(g.entries[k].score - g.entries[u].score);
                g.impSum[k] += g.entries[u].weight * d;
                g.impSum[u] -= g.entries[k].weight * d;
            }
        // Only the entries the table can hold are ever shown or used.
        const std::size_t room = static_cast<std::size_t>(std::max(0, kMaxFreqEntries - g.firstEntry));
        for (std::size_t k = 0; k < std::min(count, room); ++k) {
            const double v = static_cast<double>(g.impSum[k]) / 100.0 * E / g.lines;
            if (m_method == Method::CrossImpsN)
                g.value[k] = v;
            else if (m_method == Method::CrossImpsC)
                g.value[k] = v / (E - 1);
            else
                g.value[k] = v / std::sqrt(E * (E - 1) / 2);
            g.rounded[k] = rd4(g.value[k]);
        }
    }

    // Butler and aggregate write their IMP columns over the matchpoint ones once
    // the datum is known; a table that fills up first keeps the matchpoint ones.
    const bool mpColumns =
        matchpoints || (!isCrossImps(m_method) && static_cast<std::size_t>(g.firstEntry) + count > kMaxFreqEntries);
    for (std::size_t k = 0; k < count; ++k) {
        if (out.freqTable.size() >= static_cast<std::size_t>(kMaxFreqEntries))
            return false;
        FreqEntry e;
        e.score = fouledGroup ? g.entries[k].score - kFoulOffset : g.entries[k].score;
        e.rawFreq = unitsToFloat(g.entries[k].weight, 100);
        e.freq = unitsPerWeight != 0 ? unitsToFloat(g.entries[k].weight * unitsPerWeight)
                                     : frequency4(g.entries[k].weight * K, 100 * D);
        if (mpColumns) {
            const std::int64_t ns = g.tableNS[k];
            e.nsResult = unitsToFloat(ns, us ? 2 * kUnits : kUnits);
            e.ewResult = unitsToFloat(h * kUnits - ns, us ? 2 * kUnits : kUnits);
        } else if (isCrossImps(m_method)) {
            e.nsResult = g.rounded[k];
            e.ewResult = -e.nsResult;
        }
        out.freqTable.push_back(e);
    }

    if (isButler(m_method) || m_method == Method::Aggregate) {
        int dNS = 0, dEW = 0;
        const auto rows = std::span<const FreqEntry>(out.freqTable).subspan(static_cast<std::size_t>(g.firstEntry));
        if (m_event->fixedDatum != 0 && !m_comps.empty()) {
            dNS = m_comps.front().record->datumNS[board];
            dEW = m_comps.front().record->datumEW[board];
        } else {
            dNS = scoring::formDatum(rows, m_event->butlerDrops);
            dEW = -dNS;
        }
        if (side != Side::EW)
            m_datumNS = dNS;
        if (side != Side::NS)
            m_datumEW = dEW;
        out.datumFormed = true;
        for (std::size_t k = static_cast<std::size_t>(g.firstEntry); k < out.freqTable.size(); ++k) {
            auto& e = out.freqTable[k];
            e.nsResult = static_cast<float>(imps(e.score - dNS));
            e.ewResult = static_cast<float>(imps(-e.score - dEW));
        }
    }

    entryLineResults(g, out.freqTable.data() + g.firstEntry);

    // A weighted pass whose parts differ by side: each pass's rows carry only
    // their own side's column.
    if (m_sidesDiffer && side != Side::Both)
        for (std::size_t k = static_cast<std::size_t>(g.firstEntry); k < out.freqTable.size(); ++k)
            (side == Side::NS ? out.freqTable[k].ewResult : out.freqTable[k].nsResult) = kNotApplicable;
    return true;
}

std::int64_t BoardScorer::nsUnits(const Group& g, int k) const
{
    const auto i = static_cast<std::size_t>(k);
    if (g.smallGroup) {
        // Fixed percentages for a small group on a fouled board: 60 % for a lone
        // result, 5 % more or less per step of standing within the group.
        return (6000 + 5 * (g.standing[i] - 100 * (g.lines - 1))) * m_top;
    }
    return roundAboutPivotUnits(g.mpNum[i], g.mpDen, m_top * kUnits);
}

void BoardScorer::entryLineResults(Group& g, const FreqEntry* rows) const
{
    const std::size_t count = g.entries.size();
    g.lineNS.assign(count, 0.0f);
    g.lineEW.assign(count, 0.0f);
    // Matchpoints on the line's scale are the table's own columns, except in US
    // Pairs (whose table counts on the doubled scale) and in a small group.
    const bool tableColumns = m_method == Method::Pairs && !g.smallGroup;
    for (std::size_t k = 0; k < count; ++k) {
        const int s = g.entries[k].score;
        float& ns = g.lineNS[k];
        float& ew = g.lineEW[k];
        if (tableColumns) {
            ns = rows[k].nsResult;
            ew = rows[k].ewResult;
        } else if (isMatchpoints(m_method)) {
            const std::int64_t n = nsUnits(g, static_cast<int>(k));
            const std::int64_t e =
                g.smallGroup ? (6000 - 5 * (g.standing[k] - 100 * (g.lines - 1))) * m_top : m_top * kUnits - n;
            ns = unitsToFloat(n);
            ew = unitsToFloat(e);
        } else if (isCrossImps(m_method)) {
            ns = g.rounded[k];
            ew = -ns;
        } else if (isButler(m_method)) {
            ns = static_cast<float>(imps(s - m_datumNS));
            ew = static_cast<float>(imps(-s - m_datumEW));
        } else {
            ns = static_cast<float>(s);
            ew = static_cast<float>(-s);
        }
    }
}

// The unrounded value of entry k for one side, on the scale of the line results:
// what a weighted line adds up over its parts.
double BoardScorer::lineValue(const Group& g, int k, bool ns) const
{
    const auto i = static_cast<std::size_t>(k);
    if (isMatchpoints(m_method)) {
        double mp;
        if (g.smallGroup) {
            const std::int64_t shift = 5 * (g.standing[i] - 100 * (g.lines - 1));
            return static_cast<double>((ns ? 6000 + shift : 6000 - shift) * m_top) / kUnits;
        }
        mp = static_cast<double>(g.mpNum[i]) / static_cast<double>(g.mpDen) / kUnits;
        return ns ? mp : m_top - mp;
    }
    if (isCrossImps(m_method))
        return ns ? g.value[i] : -g.value[i];
    return 0;
}

// A weighted line: over its parts of the pass's side, the parts' values weighed
// by their shares.
void BoardScorer::assignWeighted(const Group& g, const LineRef& l, Side side, LineResult& lr) const
{
    double sumNS = 0, sumEW = 0;
    long long impsNS = 0, impsEW = 0;  // hundredths
    for (const auto& part : weightedSet(l).parts) {
        const int k = entryOf(part.score);
        if (!partOnSide(part, side) || k < 0)
            continue;
        const double p = part.pct / 100.0;
        if (isMatchpoints(m_method) || isCrossImps(m_method)) {
            sumNS += lineValue(g, k, true) * p;
            sumEW += lineValue(g, k, false) * p;
        } else if (isButler(m_method)) {
            impsNS += part.pct * imps(part.score - m_datumNS);
            impsEW += part.pct * imps(-part.score - m_datumEW);
        } else {
            sumNS += part.score * p;
            sumEW -= part.score * p;
        }
    }
    if (isButler(m_method)) {
        sumNS = static_cast<double>(roundHundredthsAway(impsNS));
        sumEW = static_cast<double>(roundHundredthsAway(impsEW));
    } else if (m_method != Method::Aggregate) {
        sumNS = shell::roundDecimals(sumNS, 4);
        sumEW = shell::roundDecimals(sumEW, 4);
    }
    if (side != Side::EW)
        lr.ns = static_cast<float>(sumNS);
    if (side != Side::NS)
        lr.ew = static_cast<float>(sumEW);
}

void BoardScorer::assignLines(const Group& g, ScoreKind kind, Side side, BoardResult& out)
{
    indexGroup(g);
    const bool setNS = side != Side::EW;
    const bool setEW = side != Side::NS;
    const bool fouled = kind == ScoreKind::Fouled;
    // Read once, so that the stores into the line results cannot be taken to
    // change them.
    ComponentLines* comps = out.components.data();
    const std::int16_t* entryAt = m_scratch->entryAt.data() + kMaxBridgeScore;  // indexed by score
    const float* lineNS = g.lineNS.data();
    const float* lineEW = g.lineEW.data();
    // A bridge line's score is a bridge score (its kind says so), and its group
    // holds it.
    auto assign = [&](LineResult& lr, int score) {
        const int k = entryAt[score];
        assert(k >= 0);
        if (setNS)
            lr.ns = lineNS[k];
        if (setEW)
            lr.ew = lineEW[k];
    };
    if (!fouled)
        forEachBridgeLine([&](int ci, int line, int score) { assign(comps[ci].lines[static_cast<std::size_t>(line)], score); });
    for (const LineRef& l : otherLines()) {
        LineResult& lr = comps[l.comp].lines[l.line];
        if (fouled && l.kind == ScoreKind::Fouled)
            assign(lr, l.score + kFoulOffset);
        else if (!fouled && l.kind == ScoreKind::Weighted)
            assignWeighted(g, l, side, lr);
    }
    unindexGroup(g);
}

void BoardScorer::assignArtificial(int board, BoardResult& out)
{
    for (const auto& l : otherLines()) {
        if (l.kind != ScoreKind::Artificial)
            continue;
        const int aa = artificialNS(l.score), bb = artificialEW(l.score);
        float ns = 0, ew = 0;
        const double E = m_maxResults;
        auto crossImps = [&](int pct) -> double {
            const double base = (pct - 50) / 5.0;
            switch (m_method) {
            case Method::CrossImpsN:
                // Scaled to the comparisons of the whole field, as real results are.
                return E >= 1 ? base * (E - 1) : 0.0;
            case Method::CrossImpsC:
                return base;
            default: {
                const double e = m_maxResults > 1 ? E : m_sections[static_cast<std::size_t>(l.comp)].plays[static_cast<std::size_t>(board - 1)];
                return e > 1 ? base * (e - 1) / std::sqrt(e * (e - 1) / 2) : 0.0;
            }
            }
        };
        if (isMatchpoints(m_method)) {
            ns = unitsToFloat(static_cast<std::int64_t>(aa) * m_top * 100);
            ew = unitsToFloat(static_cast<std::int64_t>(bb) * m_top * 100);
        } else if (isCrossImps(m_method)) {
            ns = rd4(crossImps(aa));
            ew = rd4(crossImps(bb));
        } else if (isButler(m_method)) {
            ns = static_cast<float>(roundHundredthsAway((aa - 50) * 20));
            ew = static_cast<float>(roundHundredthsAway((bb - 50) * 20));
        } else {
            ns = static_cast<float>(m_datumNS + 12 * aa - 600);
            ew = static_cast<float>(m_datumEW + 12 * bb - 600);
        }
        LineResult& lr = out.components[static_cast<std::size_t>(l.comp)].lines[static_cast<std::size_t>(l.line)];
        lr.ns = ns;
        lr.ew = ew;
        if (out.freqTable.size() >= static_cast<std::size_t>(kMaxFreqEntries)) {
            out.tooManyFrequencies = true;
            return;
        }
        out.freqTable.push_back({l.score, 1.0f, ns, ew, 1.0f});
    }
}

BoardResult BoardScorer::setMatchPoints(int board)
{
    BoardResult out;
    setMatchPoints(board, out);
    return out;
}

void BoardScorer::setMatchPoints(int board, BoardResult& out)
{
    // Everything starts from nothing, whatever `out` held before.
    out.board = board;
    out.top = out.artificialCount = out.datumNS = out.datumEW = 0;
    out.datumFormed = out.tooManyFrequencies = false;
    out.freqTable.clear();
    out.components.resize(m_comps.size());
    for (std::size_t i = 0; i < m_comps.size(); ++i) {
        out.components[i].slot = m_comps[i].slot;
        out.components[i].entered = 0;
    }
    if (board < 1 || board > shell::kMaxBoards) {
        for (auto& c : out.components)
            c.lines.fill(LineResult{});
        return;
    }

    gather(board, out);
    if (m_simple)
        m_top = m_results > 0 ? 2 * m_results - 2 : 0;
    else
        m_top = m_maxResults > 0 ? 2 * m_maxResults - 2 : 0;
    if (m_method == Method::USPairs)
        m_top /= 2;  // 2r - 2 and 2N - 2 are even: exact
    m_datumNS = m_datumEW = 0;
    out.top = m_top;
    out.artificialCount = m_artificial;

    const bool played = m_results > 0 || (m_event->fixedDatum != 0 && (isButler(m_method) || m_method == Method::Aggregate));
    if (played && !scorePasses(board, out))
        out.tooManyFrequencies = true;
    out.datumNS = m_datumNS;
    out.datumEW = m_datumEW;
}

bool BoardScorer::scorePasses(int board, BoardResult& out)
{
    Group& g = m_group;
    if (m_fouled > 0 || m_weightedLines > 0) {
        // The tally of bridge lines is the main group only when it is the first and
        // only group.
        m_scratch->clearTally();
        m_bridgeTallied = false;
    }
    if (m_fouled > 0) {
        buildGroup(g, ScoreKind::Fouled, Side::Both);
        if (!formFreqTable(g, board, true, Side::Both, out))
            return false;
        assignLines(g, ScoreKind::Fouled, Side::Both, out);
    }
    if (m_weightedLines == 0) {
        buildGroup(g, ScoreKind::Bridge, Side::Both);
        if (!formFreqTable(g, board, false, Side::Both, out))
            return false;
        assignLines(g, ScoreKind::Bridge, Side::Both, out);
    } else {
        // Weighted lines: an NS pass over the NS parts and an EW pass over the EW
        // parts. When every part is for both sides the two tables are the same and
        // the EW pass writes over the NS pass's rows.
        buildGroup(g, ScoreKind::Bridge, Side::NS);
        if (!formFreqTable(g, board, false, Side::NS, out))
            return false;
        assignLines(g, ScoreKind::Bridge, Side::NS, out);
        const int nsFirst = g.firstEntry;
        if (!m_sidesDiffer)
            out.freqTable.resize(static_cast<std::size_t>(nsFirst));
        buildGroup(g, ScoreKind::Bridge, Side::EW);
        if (!formFreqTable(g, board, false, Side::EW, out))
            return false;
        assignLines(g, ScoreKind::Bridge, Side::EW, out);
    }
    if (m_artificial > 0)
        assignArtificial(board, out);
    return !out.tooManyFrequencies;
}

std::vector<BoardResult> getMatchPoints(const EventView& view, int session)
{
    BoardScorer scorer(view, session);
    std::vector<BoardResult> out;
    out.reserve(shell::kMaxBoards);
    for (int b = 1; b <= shell::kMaxBoards; ++b)
        out.push_back(scorer.setMatchPoints(b));
    return out;
}

} // namespace dormica::scoring
