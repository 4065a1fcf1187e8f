// The results service's files: every text field protected against its
// separator, so that the names come back field for field.

#include "publish_fixture.h"

#include "players/player_database.h"
#include "publish/results_service.h"
#include "reports/report_event.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dormica;
using namespace dormica::publish;

namespace {

// Splits on every occurrence of the separator and keeps empty fields. "a;;b" gives three parts,
// text without the separator gives one, and a trailing separator leaves an empty last part, so a
// field count catches a stray separator left in a name.
std::vector<std::string> split(const std::string& text, const std::string& by)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const auto at = text.find(by, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        // Skips the whole separator, so that no half of a two-character CR LF starts the next
        // part.
        from = at + by.size();
    }
}

} // namespace

TEST(ResultsFile, NamesComeBackFieldForFieldAndTheHalvesAreRankedApart)
{
    test::OpenedEvent opened(test::publishFixture(2));
    auto& [dir, store, ev] = opened;
    test::ScriptedInteraction ui;
    auto file = buildResultsFile(store, *ev, {}, ui);
    ASSERT_TRUE(file) << file.error().message;
    // The name is built from the event date and the slot number.
    EXPECT_EQ(resultsFileName(ev->event(), 2), "KXDec08-2026-2.csv");

    const auto lines = split(*file, "\r\n");
    // Every line ends in CR LF: no bare line break from a name.
    EXPECT_EQ(std::count(file->begin(), file->end(), '\n'), std::count(file->begin(), file->end(), '\r'));
    const auto column = std::find(lines.begin(), lines.end(), "Position;Pair;Name1;Name2;Cat;Adjust;Score;Tops;Percent;MPTS;Green");
    ASSERT_NE(column, lines.end()) << *file;
    // The two-winner event gives a single East/West comment marker and two #Scores sections.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "#Comment;EW"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "#Scores"), 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "#Movement; 1 "), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "#Boards;6"), lines.end());

    // Pair lines: as many fields as the column line, names as cleaned.
    std::vector<std::string> names;
    // Pair lines run from the column line up to the first blank or '#' line, so only the first
    // half, North/South, is read.
    for (auto it = column + 1; it != lines.end() && !it->empty() && (*it)[0] != '#'; ++it) {
        const auto f = split(*it, ";");
        // Eleven matches the column line; a separator left inside a name would raise it.
        ASSERT_EQ(f.size(), 11u) << *it;
        names.push_back(f[2]);
        names.push_back(f[3]);
    }
    EXPECT_EQ(names.size(), 6u);  // the North/South half
    EXPECT_NE(std::find(names.begin(), names.end(), "O'Brien & <Co>"), names.end());
    // The name's ";" came back as "," so it no longer splits the field, while its quotes and the
    // 0xEB byte are kept.
    EXPECT_NE(std::find(names.begin(), names.end(), "Zo\xEB \"Zed\" Smith, Jr"), names.end());
    // The CR LF typed into the name became two blanks.
    EXPECT_NE(file->find("Smith, John  Jr;"), std::string::npos);  // the line break typed: blanks

    // Traveller lines: 17 played of 18, ten fields each; a pass, the split score.
    int travellers = 0;
    bool pass = false, split6040 = false;
    // The traveller section starts at its own column line; blank and '#' lines after it are
    // skipped, not treated as its end.
    auto start = std::find(lines.begin(), lines.end(), "NS;EW;NSScore;EWScore;NSPts;EWPts;Bid;Made;By;Lead");
    ASSERT_NE(start, lines.end());
    for (auto it = start + 1; it != lines.end(); ++it) {
        if (it->empty() || (*it)[0] == '#')
            continue;
        const auto f = split(*it, ";");
        ASSERT_EQ(f.size(), 10u) << *it;
        ++travellers;
        // The recorded pass shows as North/South score 0, bid PASS and 0 made; a split score shows
        // as percentages in both score fields.
        pass = pass || (f[2] == "0" && f[6] == "PASS" && f[7] == "0");
        split6040 = split6040 || (f[2] == "60%" && f[3] == "40%");
    }
    // Eighteen lines minus board 6's unplayed one give 17.
    EXPECT_EQ(travellers, 17);
    EXPECT_TRUE(pass);
    EXPECT_TRUE(split6040);
}

TEST(ResultsFile, ServiceAddressesEncodeTheClub)
{
    // A space, & and # in the club name become %20, %26 and %23, and the base's trailing slash is
    // not doubled.
    EXPECT_EQ(serviceUrl("https://bw.example.org/", "My Club&#1"),
              "https://bw.example.org/cgi-bin/bwx/api.cgi?club=My%20Club%26%231");
    // The club page uses the lower-cased name, and a base without a trailing slash still gets one.
    EXPECT_EQ(clubPageUrl("https://bw.example.org", "Riverside"), "https://bw.example.org/cgi-bin/bwor/bw.cgi?club=riverside");
    // The message is the text after "message = " up to the line end, and it is empty when the
    // reply has no such line.
    EXPECT_EQ(serviceMessage("x\nmessage = Upload Successful\r\nmore"), "Upload Successful");
    EXPECT_EQ(serviceMessage("Internal error"), "");
}

TEST(PlayerList, EveryLineKeepsItsSeventeenFields)
{
    test::TempFolder dir;
    players::PlayerDatabase db(dir / "KXMembers.dat");
    // The third note holds a NUL byte, so it is built with an explicit length to keep all three
    // bytes.
    const std::string notes[] = {"likes 3NT, hates 7NT", "says \"hi\"\r\nnext line", std::string("x\0y", 3)};
    for (int i = 0; i < 3; ++i) {
        players::PlayerRecord r;
        r.initialise();
        r.firstName = test::kHardNames[i];
        r.surname = "Surname";
        r.notes = notes[i];
        r.partner = "Smith, J";
        ASSERT_TRUE(db.addMember(r));
    }
    auto csv = playerListCsv(db, "ZRA");
    ASSERT_TRUE(csv) << csv.error().message;
    const auto lines = split(*csv, "\r\n");
    // lines[0] comes before the header. The loop below stops before the last part, which is the
    // empty one after the final CR LF.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "ZRA,FIRSTNAME,SURNAME,TAG,HOUSE,PC,PHONE,MOBILE,EMAIL,STATUS,OPTOUT_E,HCAP,STRAT,MPRANK,PARTNER,NOTES,CID");
    for (std::size_t i = 2; i + 1 < lines.size(); ++i)
        EXPECT_EQ(split(lines[i], ",").size(), 17u) << lines[i];
    // The inner double quotes became blanks, while the field itself starts with a quote.
    EXPECT_NE(csv->find("\"Zo\xEB  Zed "), std::string::npos) << *csv;  // the quotes: blanks
    // The comma became a blank, which leaves two blanks beside the existing one.
    EXPECT_NE(csv->find(",likes 3NT  hates 7NT,"), std::string::npos);
    // Each quote became a blank, and the CR LF became two more.
    EXPECT_NE(csv->find(",says  hi   next line,"), std::string::npos);
    // The NUL byte is dropped, not blanked.
    EXPECT_NE(csv->find(",xy,"), std::string::npos);

    players::PlayerDatabase empty(dir / "Empty.dat");
    auto none = playerListCsv(empty, "ZRA");
    ASSERT_FALSE(none);
    // An empty database is refused instead of giving a list with only headers.
    EXPECT_EQ(none.error().message, "Player Database Empty!");
}

TEST(ResultsFile, HandicapsAndTheStratifiedAwardsHaveTheirColumns)
{
    auto rec = test::publishFixture(2);
    // With stratified awards and this country and scale, MPTS is followed by Red, Strat and Mptsa
    // to Mptsd instead of Green. Handicaps add hcap after Percent, which makes 17 columns.
    rec.stratified = 1;
    rec.country.set("Australia");
    rec.mpScale.set("B4");
    test::OpenedEvent opened(rec);
    auto& [dir, store, ev] = opened;
    test::ScriptedInteraction ui;
    ResultsFileOptions o;
    o.handicaps = true;
    auto file = buildResultsFile(store, *ev, o, ui);
    ASSERT_TRUE(file) << file.error().message;
    const auto lines = split(*file, "\r\n");
    const std::string columns =
        "Position;Pair;Name1;Name2;Cat;Adjust;Score;Tops;Percent;hcap;MPTS;Red;Strat;Mptsa;Mptsb;Mptsc;Mptsd";
    const auto column = std::find(lines.begin(), lines.end(), columns);
    ASSERT_NE(column, lines.end()) << *file;
    const auto f = split(*(column + 1), ";");
    ASSERT_EQ(f.size(), 17u) << *(column + 1);
    // Field 9 is hcap.
    EXPECT_EQ(f[9], "0");  // no player known to the database: no handicap
}
