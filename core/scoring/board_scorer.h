#pragma once
// Scores boards across the field: every section of the session is pooled, each
// board gets its frequency table, and every traveller line its NS and EW result
// (matchpoints with Neuberg factoring or simple tops, cross-IMPs, Butler or
// aggregate).
//
// A scorer is made for one view and one session and scores any board of it on
// demand. It keeps its working arrays between boards, so scoring every board of
// an event costs one pass over its lines per board. It is cheap to make and is
// never kept beyond the request that made it: results are always recomputed.

#include "scoring/board_result.h"
#include "scoring/event_view.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dormica::scoring {

class BoardScorer {
public:
    // `session` picks the sections of a multi-session event; 0 takes every section
    // (a simple or merged-sections event).
    BoardScorer(const EventView& view, int session = 0);

    // MaxResults: the largest count of results on any one board, the expected
    // number of results that Neuberg factoring scales every board to.
    int maxResults() const { return m_maxResults; }
    // NeubergTop: the top that MaxResults gives (halved for US Pairs); 0 with simple tops.
    int neubergTop() const;

    // SetMatchPoints: scores board 1..60. Every line's result starts at 0, so no
    // value of an earlier pass survives.
    BoardResult setMatchPoints(int board);
    // The same into `out`, whose storage is reused: the way to walk every board.
    void setMatchPoints(int board, BoardResult& out);

private:
    // A section as the scorer reads it: its travellers and weighted sets, and
    // every board's line count, clamped here once so that the board passes index
    // the record's arrays directly.
    struct Section {
        const shell::SplitScore* splits;     // set k (score 8000 + k) at [k - 1]
        std::array<std::uint8_t, shell::kMaxBoards> plays;  // BoardPlays, 0..30
    };
    struct LineRef {
        std::int32_t comp;   // index into m_comps
        std::int16_t score;  // the stored score code
        std::uint8_t line;
        ScoreKind kind;
    };
    struct Entry {
        int score;
        std::int64_t weight;  // hundredths of a result
    };
    // One group of results scored together, with what FormFreqTable gives per entry.
    struct Group {
        std::vector<Entry> entries;  // descending score
        std::int64_t total = 0;      // weight of all entries
        int lines = 0;               // n: results in the group, a weighted line counting once
        int firstEntry = 0;          // index of its first row in the frequency table
        // Per entry: matchpoints as mpNum/mpDen in 1/10000 on the line's scale,
        // the within-group standing (hundredths) for the small-group rule, and the
        // IMP or datum value of the other methods.
        std::vector<std::int64_t> mpNum;
        std::vector<std::int64_t> tableNS;  // the table's NS column, 1/10000 on its own scale
        std::vector<std::int64_t> standing;
        std::vector<double> value;
        std::vector<float> rounded;          // cross-IMP value to 4 places
        std::vector<std::int64_t> impSum;    // cross-IMPs against the group, hundredths
        std::int64_t mpDen = 1;
        bool smallGroup = false;  // fouled board: fixed percentages instead of matchpoints
        // The result of a bridge line holding the entry's score, NS and EW.
        std::vector<float> lineNS, lineEW;

        void reset();
    };
    struct Scratch;
    enum class Side { NS, EW, Both };

    void countMaxResults(const EventView& view, int session);
    void gather(int board, BoardResult& out);
    bool scorePasses(int board, BoardResult& out);
    static bool partOnSide(const shell::SplitPart& part, Side side);
    const shell::SplitScore& weightedSet(const LineRef& l) const;
    // The board's lines other than plain bridge results: weighted, artificial
    // and fouled lines, which are few.
    std::span<const LineRef> otherLines() const { return {m_lines.data(), static_cast<std::size_t>(m_lineCount)}; }
    // Calls f(component index, line, score) for every bridge result of the board
    // being scored, read from the compact score copy.
    template <class F>
    void forEachBridgeLine(F&& f) const;
    void buildGroup(Group& g, ScoreKind kind, Side side);
    bool formFreqTable(Group& g, int board, bool fouledGroup, Side side, BoardResult& out);
    int entryOf(int score) const;
    void indexGroup(const Group& g);
    void unindexGroup(const Group& g);

    // Line results of one pass.
    std::int64_t nsUnits(const Group& g, int k) const;
    void entryLineResults(Group& g, const FreqEntry* rows) const;
    double lineValue(const Group& g, int k, bool ns) const;
    void assignWeighted(const Group& g, const LineRef& l, Side side, LineResult& lr) const;
    void assignLines(const Group& g, ScoreKind kind, Side side, BoardResult& out);
    void assignArtificial(int board, BoardResult& out);

    Method m_method;
    bool m_simple;
    int m_maxResults = 0;
    std::vector<Component> m_comps;
    std::vector<Section> m_sections;  // one per entry of m_comps
    // Every line's score code, copied once while the results are counted, so the
    // board passes read a compact array rather than the records again: section
    // c, board b (0-based), line l (1-based) at [(c * 60 + b) * 30 + l - 1].
    std::vector<std::int16_t> m_scores;
    const shell::EventRecord* m_event;

    // Per board.
    std::size_t m_board = 0;       // the board being scored, 0-based
    std::vector<LineRef> m_lines;  // room for every line; the board's first m_lineCount
    int m_lineCount = 0;
    bool m_bridgeTallied = false;  // the scratch holds the board's bridge lines, weighed
    int m_results = 0;      // r: lines with a result of any kind
    int m_fouled = 0;       // f
    int m_mainLines = 0;    // n: bridge and weighted lines
    int m_weightedLines = 0;
    bool m_sidesDiffer = false;
    int m_top = 0;
    int m_artificial = 0;
    int m_datumNS = 0, m_datumEW = 0;

    Group m_group;
    // Working arrays indexed by score, shared by the scorers of one thread and
    // left clean after each use.
    Scratch* m_scratch;
};

// Every board 1..60 of the session, scored.
std::vector<BoardResult> getMatchPoints(const EventView& view, int session = 0);

} // namespace dormica::scoring
