// The ranking list, travellers and score cards of two small events in every
// writer mode, written through the command line and compared with the
// reference files in tests/reports/data/.

#include "report_fixture.h"

#include "platform/ini_settings_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes, so line ends reach the comparison unchanged. If the file cannot
// be opened, no characters are copied and the result is an empty string.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each case has its own data folder under the temp folder, so cases may run in
// parallel and nothing is left where the tests were started.
struct Fixture {
    // Declared before root because root is built from it, and members are initialised in
    // declaration order.
    dormica::test::TempFolder temp;
    fs::path root;
    // The case's file name becomes its folder name under the temp folder, so each case gets its
    // own folder.
    explicit Fixture(const std::string& name) : root(temp / name)
    {
        // Writes the event data the command line reads. It must exist before the command is built
        // and run.
        dormica::test::writeReportFixture(root / "data");
        // Names print as typed ("Proper Case" off), so the characters every format
        // must escape reach the report exactly as the fixture spells them.
        dormica::platform::IniSettingsStore(root / "cfg").writeInt("RWT", "Names", "chkConvertPC", 0);
    }
    // Builds the shell command for one report. It passes the data and config folders, a fixed
    // printed time so the output does not depend on when the test runs, and the output file. Paths
    // are single-quoted so spaces in the temp path survive the shell.
    std::string command(const std::string& args, const fs::path& out) const
    {
        return std::string(DORMICA_CLI) + " --data '" + (root / "data").string() + "' --config '" +
               (root / "cfg").string() + "' report " + args + " --printed '20:00:00 08/12/2026' --out '" +
               out.string() + "'";
    }
};

// One golden case. The file name names the reference, the output file and the test; the arguments
// follow "report" on the command line.
struct Case {
    const char* file;
    const char* args;
};

// No state of its own: each case builds everything it needs from its parameter.
class ReportGolden : public ::testing::TestWithParam<Case> {};

TEST_P(ReportGolden, MatchesReference)
{
    const Case c = GetParam();
    // Each case has its own folder, named by its file.
    const Fixture fixture(c.file);
    // The reference and the output share a file name, so one field ties them together.
    const fs::path reference = fs::path(DORMICA_TEST_DATA) / "reports" / "data" / c.file;
    const fs::path out = fixture.root / c.file;
    const std::string cmd = fixture.command(c.args, out);
    // Output is discarded and only the exit status is checked. The assertion stops the case here,
    // so a failed run never reaches the comparison of a missing output file. The message holds the
    // command so it can be rerun by hand.
    ASSERT_EQ(std::system((cmd + " >/dev/null 2>&1").c_str()), 0) << cmd;
    if (!fs::exists(reference))
        FAIL() << "No reference " << reference << " (references are written by hand, not by the program)";
    const std::string want = readAll(reference), got = readAll(out);
    // An identical byte match ends the case without the line-by-line diagnosis.
    if (want == got)
        return;
    // Finds the first line where the texts part, so the failure shows one line pair and its number
    // instead of two whole reports.
    const auto d = dormica::test::firstDifference(want, got);
    // A difference is a fault to understand, not a reference to re-make from the
    // program's output: the reference was worked out by hand.
    ASSERT_EQ(d.want, d.got) << c.file << " line " << d.line << "\n(the report came from: " << cmd << ")";
    // Reached only when the whole texts differ and the first-difference check passed, which the
    // message reports as a difference in line ends.
    EXPECT_EQ(want, got) << c.file << ": line ends differ";
}

// Each entry becomes one test named from its file, for example
// Reports/ReportGolden.MatchesReference/howell_ranks_txt.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportGolden,
    ::testing::Values(Case{"howell_ranks.txt", "ranks 1 --format txt"}, Case{"howell_ranks.csv", "ranks 1 --format csv"},
                      Case{"howell_ranks.htm", "ranks 1 --format html"},
                      Case{"howell_options_ranks.txt", "ranks 3 --format txt --with-section --first-names --pair-order"},
                      Case{"howell_options_ranks.csv", "ranks 3 --format csv --with-section --first-names --pair-order"},
                      Case{"howell_options_ranks.htm", "ranks 3 --format html --with-section --first-names --pair-order"},
                      Case{"howell_filter_ranks.txt", "ranks 3 --format txt --category w"},
                      Case{"mitchell_lineprint_ranks.txt", "ranks 2 --format txt --line-print"},
                      Case{"howell_ximp_pairs_ranks.txt", "ranks 4 --format txt --pair-match-scores --win-draw"},
                      Case{"howell_ximp_rounds_ranks.txt", "ranks 4 --format txt --round-match-scores"},
                      Case{"howell_aggregate_ranks.txt", "ranks 5 --format txt"},
                      Case{"howell_butler_ranks.txt", "ranks 6 --format txt"},
                      Case{"howell_masterpoints_ranks.txt", "ranks 7 --format txt --masterpoints"},
                      Case{"howell_stratified_ranks.txt", "ranks 8 --format txt --masterpoints --strat-detail"},
                      Case{"howell_stratified_ranks.csv", "ranks 8 --format csv --masterpoints --strat-detail"},
                      Case{"howell_travellers.txt", "travellers 1 --format txt"},
                      Case{"howell_travellers.csv", "travellers 1 --format csv"},
                      Case{"howell_travellers.htm", "travellers 1 --format html"},
                      Case{"howell_travellers_oppnames.txt", "travellers 1 --format txt --opp-names"},
                      Case{"howell_travellers_oppnames.htm", "travellers 1 --format html --opp-names"},
                      Case{"howell_scorecards.txt", "scorecards 1 --format txt"},
                      Case{"howell_scorecards.csv", "scorecards 1 --format csv"},
                      Case{"howell_scorecards.htm", "scorecards 1 --format html"},
                      Case{"howell_scorecards_expanded.txt", "scorecards 1 --format txt --expanded"},
                      Case{"howell_scorecards_expanded.htm", "scorecards 1 --format html --expanded"},
                      Case{"howell_scorecards_condensed.txt", "scorecards 1 --format txt --condensed"},
                      Case{"howell_scorecards_condensed.htm", "scorecards 1 --format html --condensed"},
                      Case{"howell_scorecards_expanded.csv", "scorecards 1 --format csv --expanded"},
                      Case{"howell_scorecards_condensed.csv", "scorecards 1 --format csv --condensed"},
                      Case{"mitchell_ranks.txt", "ranks 2 --format txt"},
                      Case{"mitchell_ranks.csv", "ranks 2 --format csv"},
                      Case{"mitchell_ranks.htm", "ranks 2 --format html"},
                      Case{"mitchell_travellers.txt", "travellers 2 --format txt"},
                      Case{"mitchell_travellers.csv", "travellers 2 --format csv"},
                      Case{"mitchell_travellers.htm", "travellers 2 --format html"},
                      Case{"mitchell_scorecards.txt", "scorecards 2 --format txt"},
                      Case{"mitchell_scorecards.csv", "scorecards 2 --format csv"},
                      Case{"mitchell_scorecards.htm", "scorecards 2 --format html"},
                      Case{"mitchell_scorecards_expanded.txt", "scorecards 2 --format txt --expanded"},
                      Case{"mitchell_scorecards_expanded.htm", "scorecards 2 --format html --expanded"},
                      Case{"mitchell_scorecards_condensed.txt", "scorecards 2 --format txt --condensed"},
                      Case{"mitchell_scorecards_condensed.htm", "scorecards 2 --format html --condensed"},
                      Case{"mitchell_scorecards_expanded.csv", "scorecards 2 --format csv --expanded"},
                      Case{"mitchell_scorecards_condensed.csv", "scorecards 2 --format csv --condensed"}),
    [](const auto& info) {
        // Test names may not contain dots, so each dot becomes an underscore: "howell_ranks.csv"
        // gives "howell_ranks_csv". The file names in each list are distinct, so the names stay
        // distinct.
        std::string n = info.param.file;
        for (char& ch : n)
            if (ch == '.')
                ch = '_';
        return n;
    });

// The other session reports.
INSTANTIATE_TEST_SUITE_P(
    SessionReports, ReportGolden,
    ::testing::Values(Case{"howell_matchpoints.txt", "matchpoints 1 --format txt"},
                      Case{"howell_matchpoints.csv", "matchpoints 1 --format csv"},
                      Case{"howell_matchpoints.htm", "matchpoints 1 --format html"},
                      Case{"mitchell_matchpoints.txt", "matchpoints 2 --format txt --line-print"},
                      Case{"howell_ximp_matchpoints.txt", "matchpoints 4 --format txt"},
                      Case{"howell_matrices.txt", "matchpoints 1 --format txt --round-matrix --board-matrix --pair-matrix"},
                      Case{"howell_matrices.csv", "matchpoints 1 --format csv --round-matrix --pair-matrix"},
                      Case{"howell_matrices.htm", "matchpoints 1 --format html --board-matrix --from 3 --to 6"},
                      Case{"mitchell_matrices.txt", "matchpoints 2 --format txt --round-matrix"},
                      Case{"howell_ximp_matrices.txt", "matchpoints 4 --format txt --round-matrix"},
                      Case{"howell_frequencies.txt", "frequencies 1 --format txt"},
                      Case{"howell_frequencies.csv", "frequencies 1 --format csv"},
                      Case{"howell_frequencies.htm", "frequencies 1 --format html"},
                      Case{"howell_butler_frequencies.txt", "frequencies 6 --format txt --from 4 --to 9"},
                      Case{"howell_butler_frequencies.htm", "frequencies 6 --format html --from 4 --to 9"},
                      Case{"howell_lineup.txt", "lineup 1 --format txt"},
                      Case{"howell_lineup.csv", "lineup 1 --format csv"},
                      Case{"howell_lineup.htm", "lineup 1 --format html"},
                      Case{"mitchell_lineup.txt", "lineup 2 --format txt --line-print"},
                      Case{"mitchell_drawslips.txt", "lineup 2 --format txt --draw-slips"},
                      Case{"howell_tickets.txt", "tickets 1 --format txt"},
                      Case{"howell_tickets.csv", "tickets 1 --format csv"},
                      Case{"howell_tickets.htm", "tickets 1 --format html"},
                      Case{"mitchell_tickets.txt", "tickets 2 --format txt"},
                      Case{"howell_movement.txt", "movement 1 --format txt"},
                      Case{"howell_movement.htm", "movement 1 --format html"},
                      Case{"mitchell_movement.txt", "movement 2 --format txt"},
                      Case{"howell_history.txt", "history 1 --format txt"},
                      Case{"howell_history.csv", "history 1 --format csv"},
                      Case{"howell_history.htm", "history 1 --format html"},
                      Case{"howell_findplayer.txt", "findplayer 1 --player ' o'"}),
    [](const auto& info) {
        // Same naming as the first list: "howell_tickets.htm" gives "howell_tickets_htm".
        std::string n = info.param.file;
        for (char& ch : n)
            if (ch == '.')
                ch = '_';
        return n;
    });

} // namespace
