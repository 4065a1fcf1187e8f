// The ranking list of a two-session event: all sessions with and without the
// session columns, one session alone, and sections ranked "in section". The
// expected files are in tests/reports/data/.

#include "multi_session_fixture.h"

#include "reports/ranks_report.h"
#include "version.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace dormica;
using namespace dormica::reports;

namespace {

namespace fs = std::filesystem;

std::string expected(const std::string& file) { return test::referenceText(file); }

const Stamp kStamp{"20:00:00", "08/12/2026", std::string(kProductName) + " " + kVersionText};

std::string ranks(const shell::EventStore& store, const RanksOptions& o, ReportNotes& notes, Mode mode = Mode::Text)
{
    auto ev = ReportEvent::open(store);
    EXPECT_TRUE(ev);
    return ev ? reportRanks(*ev, o, mode, {}, kStamp, notes) : std::string();
}

void expectSameLines(const std::string& want, const std::string& got, const std::string& file)
{
    const auto d = test::firstDifference(want, got);
    ASSERT_EQ(d.want, d.got) << file << " line " << d.line;
    EXPECT_EQ(want, got) << file << ": line ends differ";
}

struct Case {
    const char* file;
    int session;
    bool sessionTotals;
    Mode mode = Mode::Text;
};

} // namespace

TEST(MultiSessionRanks, MatchesReference)
{
    for (const Case c : {Case{"multi_ranks.txt", 0, false}, Case{"multi_ranks_sessions.txt", 0, true},
                         Case{"multi_ranks_sessions.htm", 0, true, Mode::Html},
                         Case{"multi_ranks_session2.txt", 2, false}}) {
        test::MultiSessionReport m;
        ASSERT_TRUE(m.ready);
        RanksOptions o;
        o.session = c.session;
        o.sessionTotals = c.sessionTotals;
        ReportNotes notes;
        expectSameLines(expected(c.file), ranks(m.store, o, notes, c.mode), c.file);
        EXPECT_TRUE(notes.warnings.empty());
    }
}

// Ranked "in section", each session's section gets its own list, and the open
// event is left exactly as it was: the combination stays current with its
// session choice, and the note printed is not stored in it.
TEST(MultiSessionRanks, InSectionLeavesTheOpenEventAlone)
{
    test::MultiSessionReport m;
    ASSERT_TRUE(m.ready);
    m.store.record(m.control).inSection = shell::kTrue;
    m.store.setSession(2);
    const shell::EventRecord before = m.store.record(m.control);
    const auto onFile = m.store.readRecord(m.control);
    ASSERT_TRUE(onFile);

    RanksOptions o;
    o.note = "Late play on table 3";
    ReportNotes notes;
    const std::string text = ranks(m.store, o, notes);

    expectSameLines(expected("multi_ranks_insection.txt"), text, "multi_ranks_insection.txt");
    EXPECT_EQ(m.store.current(), m.control);
    EXPECT_TRUE(m.store.sessionNarrowed());
    EXPECT_TRUE(m.store.record(m.control) == before);
    EXPECT_TRUE(m.store.record(m.control).note.trimmed().empty());
    EXPECT_TRUE(*m.store.readRecord(m.control) == *onFile);
}
