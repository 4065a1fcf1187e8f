#pragma once
// What scoring one board yields. Nothing here is stored in the events file: every
// screen, report and export asks the scorer again, so a corrected traveller line
// changes every figure at once.

#include "scoring/score_code.h"

#include <array>
#include <string>
#include <vector>

namespace dormica::scoring {

inline constexpr int kMaxFreqEntries = 205;
// A result column of a frequency entry that does not apply (the other side's
// column of a weighted pass whose NS and EW parts differ).
inline constexpr float kNotApplicable = 9999.0f;

// Shown when a board's frequency table would need more than 205 entries.
std::string tooManyFrequenciesText();

struct LineResult {
    float ns = 0;  // NSResult: matchpoints, IMPs or points by the method
    float ew = 0;  // EWResult
    ScoreKind kind = ScoreKind::NoResult;
    // The line counts in the pairs' totals. False for a line without a result,
    // and for a fouled line under the IMP and aggregate methods, which ignore it.
    bool counts = false;
};

// The lines of one section record for the board.
struct ComponentLines {
    int slot = 0;
    int entered = 0;  // BoardEntered: lines holding a result, fouled lines included
    std::array<LineResult, 31> lines{};  // lines 1..30; line 0 is never used
};

// One row of the board's frequency table.
struct FreqEntry {
    int score = 0;        // the score; a fouled group's s - 20000; an artificial line's 1AABB code
    float freq = 0;       // factored frequency, 4 places
    float nsResult = 0;   // kNotApplicable where it does not apply
    float ewResult = 0;
    float rawFreq = 0;    // results at this score, or the sum of weights of weighted parts
};

struct BoardResult {
    int board = 0;
    int top = 0;            // BoardTop
    int artificialCount = 0;
    int datumNS = 0;        // BoardDatumNS (Butler and aggregate; preset or formed)
    int datumEW = 0;        // BoardDatumEW
    bool datumFormed = false;
    // Order: the fouled group by descending score, the main group (or the NS pass
    // then the EW pass) by descending score, one entry per artificial line.
    std::vector<FreqEntry> freqTable;
    std::vector<ComponentLines> components;  // the session's sections, in list order
    // The table would have needed more than 205 entries: the board is only partly
    // scored (lines not reached keep 0 and 0).
    bool tooManyFrequencies = false;

    // The lines of the section in slot `slot`, or nullptr.
    const ComponentLines* linesOf(int slot) const;
};

} // namespace dormica::scoring
