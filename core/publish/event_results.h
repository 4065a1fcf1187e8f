#pragma once
// What the results exports read of an event: every ranked pair of a session with
// its place, score and awards, and every played traveller line with its points.
// Worked from the totals, rankings and board results core computes on demand;
// nothing here is stored.

#include "masterpoints/mp_awards.h"
#include "reports/report_event.h"
#include "scoring/board_result.h"
#include "scoring/ranking.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <array>
#include <string>
#include <vector>

namespace dormica::publish {

struct PairResult {
    int overall = 0;       // overall pair number, index of the totals
    int pair = 0;          // the pair in its section
    int sectionIndex = 0;  // into SessionResults::sections
    std::string label;     // the printed pair number ("12", or the overall number in a combination)
    int group = 3;         // 1 North/South, 2 East/West, 3 everyone
    std::string place;     // "3" or "3="
    int rank = 0;
    double total = 0, top = 0, adjust = 0, carry = 0;
    double percent = 0;    // the ranking list's percentage
    int boards = 0;
    std::string category;
    float green = 0;       // awards: green points, local points, gold (hundredths)
    int local = 0;
    float gold = 0;
    std::array<int, 4> stratLocal{};  // the stratified awards A..D (whole points)
    char prize = ' ';      // prize code: ' ', 'P', '1'..'3' or a category letter
    std::array<std::string, 2> names, numbers;
    std::array<reports::PlayerFacts, 2> players;  // as the player database knows them
};

struct PlayedLine {
    int sectionIndex = 0;
    int board = 0;
    int line = 0;
    shell::TravellerLine tl;
    float ns = 0, ew = 0;  // the line's points (matchpoints, IMPs or points by the method)
    int top = 0;           // the board's top
    std::string nsLabel, ewLabel;
};

struct SessionResults {
    int session = 0;  // 0: the whole of an ordinary event
    std::vector<reports::ReportSection> sections;
    // Ranked pairs, group by group in rank order; pairs marked missing are left out.
    std::vector<PairResult> pairs;
    // Played lines (score code not 1), by board, section and line.
    std::vector<PlayedLine> lines;
};

struct ResultsRequest {
    int session = 0;         // 0: every session; n: that session of a multi-session event
    bool masterpoints = false;
    bool excludeAdjust = false;
    bool prizes = false;     // work out each pair's prize code
};

// The ranked results of the open event. `store` must hold it as current.
Result<SessionResults> eventResults(const shell::EventStore& store, const reports::ReportEvent& ev,
                                    const ResultsRequest& request, shell::UserInteraction& ui);

// The traveller lines of one session (all sessions' boards for a session 0 of an
// ordinary event), numbered as that session prints them.
std::vector<PlayedLine> playedLines(const reports::ReportEvent& ev, int session,
                                    const std::vector<reports::ReportSection>& sections);

// Contract level + 6 + the result's numeric part; 0 with no contract or a pass.
int tricksTaken(const shell::TravellerLine& tl);
// A value rounded to two decimals in its shortest form: "60", "12.5", "56.25".
std::string shortDecimal(double value);
// A value with exactly `places` decimals and "." ("0.00", "1.0000").
std::string fixedDecimal(double value, int places);
// "KX" + the event date's month letters ("Dec") + day (two digits) + "-" + year
// + "-" + event number: the stem of the results files' names.
std::string datedStem(const shell::EventRecord& event, int eventNumber);
// Sets a done mark (submitted, uploaded) on the event and each component of a
// combination, saved as one unit.
Result<void> markEvent(shell::EventStore& store, int slot, std::int16_t shell::EventRecord::*mark);
// The Mitchell or two-winner events rank and print North/South and East/West apart.
bool twoWinners(const shell::EventRecord& event);

} // namespace dormica::publish
