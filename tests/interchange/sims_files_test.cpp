// Simultaneous-pairs files: written and read back give the same pairs, scores
// and ranking; one numbering in p.txt and r.txt; the score codes at the edges;
// every number of a foreign file checked with nothing saved on a fault; players
// matched before any is added.

#include "../reports/report_fixture.h"
#include "../shell/two_session_event.h"

#include "interchange/sims_files.h"
#include "platform/files.h"
#include "players/player_database.h"
#include "players/player_names.h"
#include "players/player_update.h"
#include "scoring/ranking.h"
#include "scoring/score_tables.h"
#include "support/run_cli.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"
#include "support/traveller_event.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::interchange;

namespace {

// Splits a written file into lines and each line into TAB fields, keeping empty fields, so fields
// can be checked by position (field 0 is empty because each line starts with a TAB).
std::vector<std::vector<std::string>> rows(const std::string& file)
{
    std::vector<std::vector<std::string>> out;
    for (auto line : players::textLines(file)) {
        std::vector<std::string> f;
        for (auto piece : players::splitAt(line, '\t'))
            f.emplace_back(piece);
        out.push_back(std::move(f));
    }
    return out;
}

// One temporary club: an events file and a player database in the same folder, plus scripted
// answers to any questions.
struct Club {
    test::TempFolder dir;
    shell::EventStore store{dir / "KXEvents.dat"};
    players::PlayerDatabase db{dir / "KXMembers.dat"};
    test::ScriptedInteraction ui;

    // Score tables are set up for each Club before setLine encodes contracts and before getTotals
    // ranks.
    Club() { scoring::initialiseScores(); }

    // Adds the contact phone, email and ECATs session that the export checks need. It then writes
    // the record into slot and loads it as the current event. The record is taken by value, so the
    // caller's copy keeps none of these fields.
    int put(shell::EventRecord r, int slot)
    {
        r.contactPhone.set("01234 567890");
        r.contactEmail.set("scorer@club.example.org");
        r.ecatsSession = 1234;
        EXPECT_TRUE(store.writeRecord(slot, r));
        auto loaded = store.loadNewEvent(slot);
        EXPECT_TRUE(loaded) << loaded.error().message;
        return slot;
    }
    // Builds the four texts for slot with version 1.2.3.
    SimsFiles files(int slot) { return buildSimsFiles(store, slot, 0, slot, nullptr, "1.2.3").value(); }
    // Imports into the same store, matching players against the club's database with the code ZRA
    // and answering questions from ui.
    Result<SimsImport> import(const SimsFiles& f) { return importSimsTexts(store, f, {}, &db, "ZRA", ui); }
    // The current event's percentages, compared before export and after import to show the ranking
    // survives.
    std::vector<double> percents()
    {
        auto t = scoring::getTotals(store).value();
        return std::vector<double>(t.percent.begin(), t.percent.end());
    }
    // A failed import must leave this count at 0.
    int eventsInUse()
    {
        auto used = store.slotsInUse().value();
        return static_cast<int>(std::count(used.begin(), used.end(), true));
    }
    int players()
    {
        int n = 0;
        const auto all = db.readAll().value();
        for (const auto& p : all)
            n += p.live() ? 1 : 0;
        return n;
    }
};

// Fills one traveller line through the scoring encoders, so contract and result are stored as
// codes in the record, just as the events file keeps them.
void setLine(shell::EventRecord& r, int board, int line, int score, const char* contract, const char* declarer,
             const char* result)
{
    auto& tl = r.line(board, line);
    tl.score = static_cast<std::int16_t>(score);
    tl.contract = static_cast<std::uint8_t>(scoring::encodeContract(contract));
    tl.declarer.set(declarer);
    tl.result = static_cast<std::uint8_t>(scoring::encodeResult(result));
}

} // namespace

TEST(SimsFiles, WrittenAndReadBackGiveTheSamePairsScoresAndRanking)
{
    // Both movements go through the same round trip. The movement decides the two-winners flag in
    // c.txt and the direction written for pair 5 in p.txt.
    for (bool mitchell : {false, true}) {
        SCOPED_TRACE(mitchell ? "Mitchell" : "Howell");
        Club club;
        auto rec = mitchell ? test::mitchellFixture(1) : test::howellFixture(1);
        // Three lines are changed so that contract, declarer and result are checked both ways,
        // including one down and one overtrick.
        setLine(rec, 1, 1, 420, "4H", "N", "=");
        setLine(rec, 2, 1, 100, "3S", "E", "-1");
        setLine(rec, 4, 2, -650, "4S", "E", "+1");
        club.put(rec, 1);
        const auto before = club.percents();
        const auto files = club.files(1);

        // The made contract: a leading TAB, the score, the contract and 10 tricks in quotes.
        const auto r = rows(files.r);
        // Fields 5 and 6, the pair numbers, are taken from the row itself. The tricks field is 10
        // because 4H made exactly means 6 + 4 tricks.
        EXPECT_EQ(r.front(), (std::vector<std::string>{"", "0", "\"\"", "\"\"", "1", r[0][5], r[0][6], "420", "0", "0",
                                                       "\"4H\"", "\" 10 \"", "\"N\"", "0", "0", "\"\"", "1", "0", "0"}));
        EXPECT_NE(files.r.find("\"A6040\""), std::string::npos);  // the artificial 16040
        EXPECT_EQ(files.e, "End\r\n");
        // Field 2 of c.txt is the two-winners flag, "true" only for the Mitchell.
        EXPECT_EQ(rows(files.c)[0][2], mitchell ? "\"true\"" : "\"false\"");
        // Six pairs give six rows in p.txt.
        EXPECT_EQ(rows(files.p).size(), 6u);
        EXPECT_EQ(rows(files.p)[4][7], mitchell ? "\"EW\"" : "\"NS\"");

        auto done = club.import(files);
        ASSERT_TRUE(done) << done.error().message;
        // Slot 1 is taken, so the import goes into slot 2 and makes it current.
        EXPECT_EQ(done->slot, 2);
        EXPECT_EQ(club.store.current(), 2);
        const auto& back = club.store.record(2);
        EXPECT_EQ(back.kind(), rec.kind());
        EXPECT_EQ(back.numPairs, 6);
        EXPECT_EQ(back.highBoard, rec.highBoard);
        EXPECT_EQ(back.ecatsSession, 1234);
        EXPECT_EQ(back.clubName.trimmed(), "Riverside BC");
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(back.pairNames.at(p, 1).trimmed(), rec.pairNames.at(p, 1).trimmed());
        // Lines with score 1 are not carried through the files, so the rest are compared in order,
        // with l2 counting the lines that came back.
        for (int b = 1; b <= rec.highBoard; ++b) {
            int l2 = 0;
            for (int l = 1; l <= rec.boardPlays[b]; ++l) {
                const auto& want = rec.line(b, l);
                if (want.score == 1)
                    continue;
                const auto& got = back.line(b, ++l2);
                EXPECT_EQ(std::tie(got.nsPair, got.ewPair, got.score, got.contract, got.result),
                          std::tie(want.nsPair, want.ewPair, want.score, want.contract, want.result))
                    << "board " << b << " line " << l;
                EXPECT_EQ(got.declarer.trimmed(), want.declarer.trimmed());
            }
            // The imported board holds exactly the lines that were compared.
            EXPECT_EQ(back.boardPlays[b], l2);
        }
        // Equal percentages show that the ranking survives the round trip.
        EXPECT_EQ(club.percents(), before);
    }
}

TEST(SimsFiles, ScoreCodesAtTheEdgesAndUnsafeCharacters)
{
    Club club;
    auto rec = test::mitchellFixture(1);
    // The quote and the TAB in this name must be removed from p.txt.
    rec.pairNames.at(1, 1).set("Kay \"K\"\tKing");
    setLine(rec, 1, 1, 7600, "7NTxx", "N", "=");  // not a pass-out on the way back
    setLine(rec, 1, 2, -7600, "7NTxx", "E", "=");
    setLine(rec, 1, 3, -20420, "4H", "N", "=");   // fouled: no score in fields 7 and 8
    setLine(rec, 2, 1, 8001, "", "", "");         // weighted: the whole top to NS
    rec.splitScores[1].inUse = shell::kTrue;
    rec.splitScores[1].board = 2;
    rec.splitScores[1].line = 1;
    rec.splitScores[1].parts[1] = {100, 1000, {}};
    rec.splitScores[1].parts[1].side.set("Both");
    club.put(rec, 1);
    const auto files = club.files(1);
    const auto r = rows(files.r);
    // Looks up the r.txt row for a board and an NS pair number; an empty row is returned when none
    // matches.
    auto find = [&](const std::string& board, const std::string& ns) {
        for (const auto& f : r)
            if (f[4] == board && f[5] == ns)
                return f;
        return std::vector<std::string>{};
    };
    const int ns1 = rec.line(1, 1).nsPair, ns2 = rec.line(1, 2).nsPair, ns3 = rec.line(1, 3).nsPair;
    // A positive NS score goes to field 7. The EW side's -7600 on the next line appears as 7600 in
    // field 8.
    EXPECT_EQ(find("1", std::to_string(ns1))[7], "7600");
    EXPECT_EQ(find("1", std::to_string(ns2))[8], "7600");
    const auto fouled = find("1", std::to_string(ns3));
    // Both score fields of the fouled line are 0, and field 15 carries a code starting with A.
    EXPECT_EQ(fouled[7] + fouled[8], "00");
    EXPECT_EQ(fouled[15].substr(0, 2), "\"A");
    const auto weighted = find("2", std::to_string(rec.line(2, 1).nsPair));
    EXPECT_EQ(weighted[10], "\"Artf\"");
    // The weighted line's contract field reads Artf, and field 15 reads A99 0.
    EXPECT_EQ(weighted[15], "\"A99 0\"");
    EXPECT_EQ(rows(files.p)[0][5], "\"Kay KKing\"");  // no quote or TAB inside a text field

    auto done = club.import(files);
    ASSERT_TRUE(done) << done.error().message;
    const auto& back = club.store.record(done->slot);
    // 7NTxx comes back with its full score and not as a pass-out.
    EXPECT_EQ(back.line(1, 1).score, 7600);
    EXPECT_EQ(back.line(1, 2).score, -7600);
    // The weighted line comes back as 19900, not as the 8001 it was stored with.
    EXPECT_EQ(back.line(2, 1).score, 19900);
}

TEST(SimsFiles, OneNumberingInBothFilesOfAMultiSessionEvent)
{
    // A three-table event of two sessions, six pairs each, with travellers and names filled in for
    // both sessions.
    test::TwoSessionEvent ev(3);
    scoring::initialiseScores();
    for (int s : {ev.s1, ev.s2}) {
        auto& r = ev.store.record(s);
        test::setTravellers(r, 3, 1, 3);
        for (int b = 1; b <= 3; ++b)
            for (int t = 1; t <= 3; ++t)
                r.line(b, t).score = static_cast<std::int16_t>(10 * (b + t));
        for (int p = 1; p <= 6; ++p) {
            r.pairNames.at(p, 1).set("First" + std::to_string(p) + " Player");
            r.pairNames.at(p, 2).set("Second" + std::to_string(p) + " Player");
        }
        r.clubName.set("Riverside BC");
        r.contactPhone.set("01234");
        r.ecatsSession = 4321;
    }
    // The control event is backed up before the movement change that follows.
    ASSERT_TRUE(ev.store.backupEvent(ev.control));
    // Session 2's pairs cross over: the pair map sends pair 1 to pair 3.
    ev.ui.answers = {shell::Answer::Yes};
    (void)shell::saveLineMovement(ev.store, 1, {{1, 1, 3, 2, 1, 3}, {2, 1, 3, 1, 1, 3}}, ev.ui,
                                  [](const std::vector<std::string>&) {});

    // The files for session 2 of the control event, component s2.
    const auto files = buildSimsFiles(ev.store, ev.control, 2, ev.s2, nullptr, "1.2.3").value();
    // Collects the pair numbers of p.txt (field 3). Every NS and EW number in r.txt (fields 5 and
    // 6) must be among them, and each r.txt row must match a traveller line of s2, so both files
    // use one numbering.
    std::set<std::string> inP;
    for (const auto& f : rows(files.p))
        inP.insert(f[3]);
    const auto& s2 = ev.store.record(ev.s2);
    for (const auto& f : rows(files.r)) {
        EXPECT_TRUE(inP.count(f[5]) && inP.count(f[6]));
        const int b = std::stoi(f[4]);
        bool found = false;
        for (int l = 1; l <= 3; ++l)
            found = found || (std::to_string(s2.line(b, l).nsPair) == f[5] && std::to_string(s2.line(b, l).ewPair) == f[6]);
        EXPECT_TRUE(found) << "board " << b << " " << f[5] << " v " << f[6];
    }

    // Every section of both sessions: refused.
    test::TempFolder out;
    ev.ui.answers = {shell::Answer::Yes};
    // With choice 0, both sessions and all sections, the export is refused with
    // kSingleSectionOnly.
    EXPECT_EQ(exportSimsFiles(ev.store, 0, nullptr, "1.2.3", out.path(), ev.ui).error().message, kSingleSectionOnly);
    ev.ui.answers = {shell::Answer::Yes, shell::Answer::Yes};
    // Choosing 2 with two Yes answers writes session 2. The r.txt written to disk equals the text
    // built above, and the result names s2 as the component.
    auto done = exportSimsFiles(ev.store, 2, nullptr, "1.2.3", out.path(), ev.ui);
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(done->component, ev.s2);
    EXPECT_EQ(platform::readFile(out / "r.txt").value(), files.r);
    EXPECT_EQ(ev.store.record(ev.control).ecatsSent, 0);  // written is not sent
    // The sent flag is read back with readRecord, so it was stored in the file and not only in
    // memory.
    ASSERT_TRUE(markSimsSent(ev.store));
    EXPECT_EQ(ev.store.readRecord(ev.control)->ecatsSent, shell::kTrue);
}

TEST(SimsFiles, ExportChecksAndQuestions)
{
    Club club;
    auto rec = test::howellFixture(1);
    club.put(rec, 1);
    test::TempFolder out;
    // One line has no result: the question, and Cancel writes nothing.
    club.ui.answers = {shell::Answer::No};
    // Answering No gives an empty message and leaves no c.txt behind.
    EXPECT_EQ(exportSimsFiles(club.store, 0, nullptr, "1.2.3", out.path(), club.ui).error().message, "");
    // The fixture has 30 lines and one has no result, so the question reports 29 of 30.
    EXPECT_EQ(club.ui.questions.front(), "Only Received 29 of 30 scores - Continue?");
    EXPECT_FALSE(platform::fileExists(out / "c.txt"));

    // A three-digit session is refused; the export asks for a 4-character value.
    club.store.currentRecord().ecatsSession = 123;
    club.ui.answers = {shell::Answer::Yes};
    EXPECT_EQ(exportSimsFiles(club.store, 0, nullptr, "1.2.3", out.path(), club.ui).error().message,
              "Please set ECATs Session (4-character value) in Event Details");
    // The session is still 123 here, yet the contact message comes first, so the contact check
    // runs before the session check.
    club.store.currentRecord().contactPhone.blank();
    club.ui.answers = {shell::Answer::Yes};
    EXPECT_EQ(exportSimsFiles(club.store, 0, nullptr, "1.2.3", out.path(), club.ui).error().message,
              "Please set Club Name, Contact Phone Number & Country in the Event Details");

    // rec is the fixture without the email that put() added to its own copy, so the mail is
    // refused until an address is set.
    EXPECT_EQ(simsMail(rec, out.path()).error().message, "Invalid Contact Email Address on Event Details screen");
    rec.contactEmail.set("scorer@club.example.org");
    auto mail = simsMail(rec, out.path()).value();
    // The mail goes to kSimsResultsAddress alone.
    EXPECT_EQ(mail.recipients, std::vector<std::string>{kSimsResultsAddress});
    // The club name is padded with spaces to a fixed width in the subject.
    EXPECT_EQ(mail.subject, "ECATs Submission from Riverside BC                  ");
    // One attachment for each of the four files.
    EXPECT_EQ(mail.attachments.size(), 4u);
}

namespace {

// A foreign c.txt line with a leading TAB. The tests below change parts of it to break one field
// at a time: "false" before 4 is the two-winners flag, 4 is the number of boards, "0123" is a
// required field and 1234 is the session.
const char* kC = "\t1\t\"false\"\t4\t2\t\"false\"\t\"Club\"\t\"\"\t\"\"\t\"England\"\t\"Ann\"\t\"0123\"\t\"\"\t\"a@b.c\""
                 "\t\"false\"\t1234\t\"KX1.0.0\"\t\"01/02/2026\"\t\"Sims Heat\"\t\"ABC123\"\r\n";

// A p.txt line: pair number in field 3, names in fields 5 and 6, direction in 7, and player
// numbers in 8 and 9.
std::string pLine(const std::string& pair, const std::string& n1, const std::string& n2, const std::string& dir = "NS",
                  const std::string& num1 = "", const std::string& num2 = "")
{
    return "\t0\t0\t" + pair + "\t\"x\"\t\"" + n1 + "\"\t\"" + n2 + "\"\t\"" + dir + "\"\t\"" + num1 + "\"\t\"" + num2 +
           "\"\r\n";
}

// An r.txt line for 2S by N: board in field 4, NS and EW pairs in 5 and 6, score in 7 and tricks
// in field 11.
std::string rLine(const std::string& board, const std::string& ns, const std::string& ew, const std::string& score = "110",
                  const std::string& tricks = " 8 ")
{
    return "\t0\t\"\"\t\"\"\t" + board + "\t" + ns + "\t" + ew + "\t" + score + "\t0\t0\t\"2S\"\t\"" + tricks +
           "\"\t\"N\"\t0\t0\t\"\"\t1\t0\t0\r\n";
}

// Four NS pairs numbered 1 to 4.
std::string fourPairs()
{
    return pLine("1", "Ann Able", "Bob Baker") + pLine("2", "Cy Cole", "Di Dunn") + pLine("3", "Ed Eyre", "Flo Fox") +
           pLine("4", "Gil Gray", "Hal Hunt");
}

} // namespace

TEST(SimsFiles, AFaultyFileStopsWithItsMessageAndSavesNothing)
{
    std::string c = kC;
    // Replaces the first match of from, so each case changes one field of kC.
    auto cWith = [&](const std::string& from, const std::string& to) {
        std::string t = c;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // 31 results for board 1, one more than the 30 allowed.
    std::string thirtyOne;
    for (int i = 0; i < 31; ++i)
        thirtyOne += rLine("1", "1", "2");
    // Each case gives c, p and r texts and the exact message expected. Cases that break c.txt or
    // p.txt leave r.txt empty.
    const struct {
        std::string c, p, r, message;
    } cases[] = {
        {"\t1\t\"maybe\"\t4\r\n", fourPairs(), "", "Missing fields in c.txt"},  // the count before field 2
        {cWith("\"false\"\t4", "\"maybe\"\t4"), fourPairs(), "", "Invalid two_winners field in c.txt"},
        {cWith("\"0123\"", "\"\""), fourPairs(), "", "Compulsary field empty in c.txt"},
        {cWith("\t1234\t", "\t12a4\t"), fourPairs(), "", "NonNumeric Session in c.txt"},
        {cWith("\t1234\t", "\t123\t"), fourPairs(), "", "Session < 4 digits in c.txt"},
        {cWith("\t1234\t", "\t40000\t"), fourPairs(), "", "Session 40000 in c.txt is too large (maximum 32767)"},
        {cWith("\t4\t2\t", "\t61\t2\t"), fourPairs(), "", "Number of boards 61 in c.txt is too large (maximum 60)"},
        {c, pLine("x", "A B", "C D"), "", "Invalid NonNumeric Entry in p.txt"},
        {c, pLine("61", "A B", "C D"), "", "Too many pairs for single section (>60)"},
        {c, pLine("0", "A B", "C D"), "", "Invalid pair number 0 in p.txt"},
        {c, pLine("1", "A B", "C D", "N"), "", "Missing NS/EW field in p.txt"},
        {c, fourPairs(), rLine("61", "1", "2"), "Board number 61 in r.txt is too large (maximum 60)"},
        {c, fourPairs(), rLine("0", "1", "2"), "Invalid board number 0 in r.txt"},
        {c, fourPairs(), rLine("1", "0", "2"), "Pair number 0 in r.txt is not a pair of p.txt (1..4)"},
        {c, fourPairs(), rLine("1", "1", "5"), "Pair number 5 in r.txt is not a pair of p.txt (1..4)"},
        {c, fourPairs(), rLine("1", "1", "300"), "Pair number 300 in r.txt is not a pair of p.txt (1..4)"},
        {c, fourPairs(), rLine("1", "1", "2", "x"), "Invalid NonNumeric Entry in r.txt"},
        {c, fourPairs(), rLine("1", "1", "2", "7610"), "Invalid score 7610 in r.txt"},
        {c, fourPairs(), rLine("1", "1", "2", "99999999999"), "Invalid NonNumeric Entry in r.txt"},
        {c, fourPairs(), thirtyOne, "More than 30 results for board 1 in r.txt"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message);
        // A fresh Club for each case, so afterwards the events file and the player database must
        // both still be empty.
        Club club;
        auto done = club.import({k.c, k.p, k.r, ""});
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().message, k.message);
        EXPECT_EQ(club.eventsInUse(), 0);
        EXPECT_EQ(club.players(), 0);
    }
}

TEST(SimsFiles, PairsOfAForeignFile)
{
    // Pairs 1..13: 7 tables, pair 14 sits out; a blank tricks field gives no result.
    Club club;
    std::string p;
    for (int n = 1; n <= 13; ++n)
        p += pLine(std::to_string(n), "A" + std::to_string(n) + " Smith", "B" + std::to_string(n) + " Jones");
    // The second result's tricks field is two spaces, which counts as blank.
    auto done = club.import({kC, p, rLine("1", "1", "2") + rLine("2", "3", "4", "110", "  "), ""});
    ASSERT_TRUE(done) << done.error().message;
    const auto& r = club.store.record(done->slot);
    EXPECT_EQ(r.numTables, 7);
    // The sitting-out pair 14 is counted in numPairs and marked absent as the phantom.
    EXPECT_EQ(r.numPairs, 14);
    EXPECT_TRUE(r.pairAbsent(14));
    EXPECT_EQ(r.phantomPair, 14);
    EXPECT_EQ(scoring::resultText(r.line(1, 1).result), "=");
    // A blank tricks field leaves result 0, but the score 110 is kept.
    EXPECT_EQ(r.line(2, 1).result, 0);
    EXPECT_EQ(r.line(2, 1).score, 110);

    // EW pairs numbered from 1 by other software are put after the NS pairs.
    Club other;
    std::string twoWay = std::string(kC);
    // Seven characters cover only the quoted false, so only the two-winners flag becomes true.
    twoWay.replace(twoWay.find("\"false\"\t4"), 7, "\"true\"");
    const std::string ew = pLine("1", "A B", "C D") + pLine("2", "E F", "G H") + pLine("1", "I J", "K L", "EW") +
                           pLine("2", "M N", "O P", "EW");
    // EW pairs 1 and 2 become pairs 3 and 4. The first line's EW 2 therefore maps to 4 and the
    // second line's EW 1 to 3.
    auto mapped = other.import({twoWay, ew, rLine("1", "1", "2") + rLine("1", "2", "1"), ""});
    ASSERT_TRUE(mapped) << mapped.error().message;
    const auto& m = other.store.record(mapped->slot);
    EXPECT_EQ(m.numPairs, 4);
    EXPECT_EQ(m.pairNames.at(3, 1).trimmed(), "I J");
    EXPECT_EQ(m.line(1, 1).ewPair, 4);
    EXPECT_EQ(m.line(1, 2).ewPair, 3);
}

TEST(SimsFiles, PlayersAreMatchedBeforeAnyIsAddedAndNeverTwice)
{
    Club club;
    players::PlayerRecord known;
    known.initialise();
    known.firstName = "Ann";
    known.surname = "Able";
    // Ann Able is in the database before the import, so she must be matched and not added again.
    ASSERT_TRUE(players::addPlayer(club.db, known, "ZRA"));
    const std::string p = pLine("1", "Ann Able", "Bob Baker") + pLine("2", "Cy Cole", "Cher") +
                          pLine("3", "Ed Eyre", "Flo Fox", "NS", "0", "777") +
                          pLine("4", "Bob Baker", "Edward Eyre", "NS", "", "777");
    auto first = club.import({kC, p, "", ""});
    ASSERT_TRUE(first) << first.error().message;
    // Bob Baker, Cy Cole, Ed Eyre, Flo Fox (777); Ann Able is known, the second
    // Bob Baker and 777 are the same players, Cher has no first name.
    EXPECT_EQ(first->playersAdded, 4);
    EXPECT_EQ(first->playersSkipped, 1);
    // Matching settled every name without asking a question.
    EXPECT_TRUE(club.ui.questions.empty());
    EXPECT_EQ(simsImportedText(*first),
              "Ecats Files have been imported into Event 1\n4 players have been added to Player Database");
    // A second import of the same texts adds nobody, leaving 5 players: Ann Able plus the 4 added.
    auto again = club.import({kC, p, "", ""});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->playersAdded, 0);
    EXPECT_EQ(club.players(), 5);
}

TEST(SimsFiles, ReadFromAFolderOnlyWithAllThreeFiles)
{
    Club club;
    test::TempFolder folder;
    ASSERT_TRUE(platform::writeFileAtomic(folder / "c.txt", kC));
    ASSERT_TRUE(platform::writeFileAtomic(folder / "p.txt", fourPairs()));
    // With r.txt missing, the folder import fails with kSimsFolderIncomplete.
    EXPECT_EQ(importSimsFiles(club.store, folder.path(), {}, &club.db, "ZRA", club.ui).error().message,
              kSimsFolderIncomplete);
    ASSERT_TRUE(platform::writeFileAtomic(folder / "r.txt", rLine("1", "1", "2")));
    // Once all three files are present, the import goes into the free event 7 asked for, here with
    // no player database.
    auto done = importSimsFiles(club.store, folder.path(), {}, nullptr, "ZRA", club.ui, 7);
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(done->slot, 7);
    EXPECT_EQ(club.store.readRecord(7)->eventName.trimmed(), "Sims Heat");
    // Importing again into 7 is refused because that event is now in use.
    EXPECT_EQ(importSimsFiles(club.store, folder.path(), {}, nullptr, "ZRA", club.ui, 7).error().message,
              "Event 7 is in use: choose a free event number");
}

TEST(SimsCli, WriteThenReadGivesTheSameRanking)
{
    test::TempFolder dir;
    std::filesystem::create_directories(dir / "data");
    {
        // The store is closed at the end of this block, before the command line opens the same
        // file.
        shell::EventStore store(dir / "data" / "KXEvents.dat");
        auto r = test::mitchellFixture(1);
        r.contactPhone.set("01234");
        r.ecatsSession = 2345;
        ASSERT_TRUE(store.writeRecord(1, r));
    }
    const std::string out = (dir / "sims").string();
    // --yes answers the export's questions; the sims folder is not created beforehand.
    auto written = test::runCli(dir, "--yes sims write 1 --out '" + out + "'");
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "Session 2345 Ecats Sims files created in " + out + ".\n");
    for (const char* name : kSimsFileNames)
        EXPECT_TRUE(platform::fileExists(dir / "sims" / name)) << name;

    auto read = test::runCli(dir, "sims read '" + out + "'");
    ASSERT_EQ(read.status, 0) << read.err;
    // Event 1 holds the exported event, so the folder import goes into event 2.
    EXPECT_EQ(read.out, "Ecats Files have been imported into Event 2\n12 players have been added to Player Database\n");
    const auto ranks = test::runCli(dir, "rank 1 --csv").out;
    // The CSV rankings of events 1 and 2 must match exactly.
    EXPECT_EQ(test::runCli(dir, "rank 2 --csv").out, ranks);

    // The files named one by one, into a chosen free event; r.txt missing is refused.
    auto named = test::runCli(dir, "sims read '" + out + "/c.txt' '" + out + "/p.txt' '" + out + "/r.txt' 9");
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(test::runCli(dir, "rank 9 --csv").out, ranks);
    // With only two files named, the command exits non-zero and reports kSimsFolderIncomplete on
    // stderr.
    auto missing = test::runCli(dir, "sims read '" + out + "/c.txt' '" + out + "/p.txt'");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find(kSimsFolderIncomplete), std::string::npos) << missing.err;
}
