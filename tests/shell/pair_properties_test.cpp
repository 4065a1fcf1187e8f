/*
 * Tests the pair-properties grid: rows read from an EventRecord, entries checked and saved back,
 * totals carried forward from an XML results file, and the strat-level helpers. mitchell() builds
 * a 3-table Mitchell record of six pairs. Rows come out NS first, then EW, and row i saves into
 * index i + 1 of the record's arrays. A save checks every entry first; with the third argument
 * false, only the adjustment and the missing flag are saved.
 */
#include "shell/pair_properties.h"
#include "support/message_of.h"
#include "support/temp_folder.h"

#include "platform/files.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::shell;

namespace {

EventRecord mitchell()
{
    auto r = newEventRecord(1, NewEventDefaults{});
    r.eventType = 1;
    r.numTables = 3;
    r.numPairs = 6;
    // ewAdd shifts the EW labels: the first EW row reads "14 EW".
    r.ewAdd = 10;
    return r;
}

} // namespace

TEST(PairProperties, GridRoundTripWithRounding)
{
    auto r = mitchell();
    auto rows = retrieveProperties(r, nullptr);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].pair, "1 NS");
    EXPECT_EQ(rows[3].pair, "14 EW");
    // Adjustments are rounded to two places: 1.237 becomes 1.24, and -1.237 becomes -1.24.
    rows[0].adjust = "1.237";
    rows[1].adjust = "-1.237";
    // A missing pair is saved with status 99.
    rows[2].missing = true;
    // The category is cut to four characters, "bcde".
    rows[3].category = "bcdef";
    rows[3].strat = "c";
    // A lower-case strat is saved in upper case, and a blank one is saved as "A".
    rows[4].strat = "";
    rows[5].carry = "12.5";
    // An NGS-exempt pair is saved as 255.
    rows[5].ngsExempt = true;
    ASSERT_TRUE(saveProperties(rows, r, true));
    EXPECT_FLOAT_EQ(r.adjust[1], 1.24f);
    EXPECT_FLOAT_EQ(r.adjust[2], -1.24f);
    EXPECT_EQ(r.pairStatus[3], 99);
    EXPECT_EQ(r.category[4].raw(), "bcde");
    EXPECT_EQ(r.stratLevel[4].raw(), "C");
    EXPECT_EQ(r.stratLevel[5].raw(), "A");
    EXPECT_EQ(r.ngsExempt[6], 255);
    EXPECT_FLOAT_EQ(r.carry[6], 12.5f);
    const auto back = retrieveProperties(r, nullptr);
    EXPECT_EQ(back[0].adjust, "1.24");
    EXPECT_EQ(back[5].carry, "12.5");
    // An adjustment that was never set shows as empty.
    EXPECT_EQ(back[4].adjust, "");
}

TEST(PairProperties, BadEntriesChangeNothing)
{
    auto r = mitchell();
    const auto before = r;
    auto rows = retrieveProperties(r, nullptr);
    // "3" is valid, yet it is not saved, because another entry fails.
    rows[0].adjust = "3";
    rows[2].carry = "abc";
    auto saved = saveProperties(rows, r, true);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, "abc is a Non-Numeric Entry");
    // One bad entry refuses the whole save, and the record stays exactly as before.
    EXPECT_EQ(r, before);
    // 40000 is a number, but too large for an adjustment.
    EXPECT_EQ(test::messageOf(validEntry("40000")), "40000 is an Invalid Adjust");
    // Not-a-number, infinities and a digit string too long for a number are all taken as
    // non-numeric.
    EXPECT_EQ(test::messageOf(validEntry("nan")), "nan is a Non-Numeric Entry");
    EXPECT_EQ(test::messageOf(validEntry("-inf")), "-inf is a Non-Numeric Entry");
    EXPECT_EQ(test::messageOf(validEntry("1" + std::string(400, '0'))),
              "1" + std::string(400, '0') + " is a Non-Numeric Entry");
    // An empty entry is accepted.
    EXPECT_EQ(test::messageOf(validEntry("")), "");
    // Later sessions of a multi-session event: only the adjustment and missing flag.
    rows[2].carry = "abc";
    rows[2].category = "X";
    // With false, the carry and category entries are neither checked nor saved, so "abc" no longer
    // blocks the save.
    ASSERT_TRUE(saveProperties(rows, r, false));
    EXPECT_FLOAT_EQ(r.adjust[1], 3.0f);
    EXPECT_EQ(r.category[3].raw(), "    ");
}

TEST(PairProperties, CarryForwardFromXml)
{
    test::TempFolder dir;
    ASSERT_TRUE(platform::writeFileAtomic(dir / "ok.xml",
                                          "<RESULTS><PARTICIPANTS>"
                                          "<PAIR><PAIR_NUMBER>2</PAIR_NUMBER><TOTAL_SCORE>10.5</TOTAL_SCORE>"
                                          "<TOTAL_SCORE>3</TOTAL_SCORE></PAIR>"
                                          "<PAIR><PAIR_NUMBER>5</PAIR_NUMBER><TOTAL_SCORE>-2</TOTAL_SCORE></PAIR>"
                                          "</PARTICIPANTS></RESULTS>"));
    // 6 is the highest pair number allowed.
    auto values = readCarryForward(dir / "ok.xml", 6);
    ASSERT_TRUE(values);
    // Two TOTAL_SCORE values in one PAIR are added: 10.5 + 3 = 13.5.
    EXPECT_DOUBLE_EQ(values->at(2), 13.5);
    EXPECT_DOUBLE_EQ(values->at(5), -2);

    // Each bad file and the start of the error it must give: no pairs, a pair without a number, a
    // negative or too-large number, a non-numeric total, a total whose sum runs out of range, an
    // over-long total, a truncated file and an entity reference.
    const std::pair<std::string, const char*> bad[] = {
        {"<R><PARTICIPANTS/></R>", "Unexpected XML format - PARTICIPANTS has no child nodes"},
        {"<R><PARTICIPANTS><PAIR><TOTAL_SCORE>1</TOTAL_SCORE></PAIR></PARTICIPANTS></R>",
         "Unexpected XML format - PAIR without PAIR_NUMBER"},
        {"<R><PARTICIPANTS><PAIR><PAIR_NUMBER>-1</PAIR_NUMBER></PAIR></PARTICIPANTS></R>",
         "Unexpected XML format - PAIR_NUMBER -1"},
        {"<R><PARTICIPANTS><PAIR><PAIR_NUMBER>9</PAIR_NUMBER></PAIR></PARTICIPANTS></R>", "Pair Number 9 too large"},
        {"<R><PARTICIPANTS><PAIR><PAIR_NUMBER>1</PAIR_NUMBER><TOTAL_SCORE>x</TOTAL_SCORE></PAIR></PARTICIPANTS></R>",
         "Unexpected XML format - TOTAL_SCORE x"},
        {"<R><PARTICIPANTS><PAIR><PAIR_NUMBER>1</PAIR_NUMBER><TOTAL_SCORE>30000</TOTAL_SCORE>"
         "<TOTAL_SCORE>30000</TOTAL_SCORE></PAIR></PARTICIPANTS></R>",
         "Unexpected XML format - TOTAL_SCORE 30000 is out of range"},
        {"<R><PARTICIPANTS><PAIR><PAIR_NUMBER>1</PAIR_NUMBER><TOTAL_SCORE>1" + std::string(308, '0') +
             "</TOTAL_SCORE></PAIR></PARTICIPANTS></R>",
         "Unexpected XML format - TOTAL_SCORE 1000"},
        {"<R><PARTICIPANTS>", "XML File Load failed"},
        {"<!DOCTYPE R [<!ENTITY e \"1\">]><R><PARTICIPANTS><PAIR><PAIR_NUMBER>&e;</PAIR_NUMBER></PAIR>"
         "</PARTICIPANTS></R>",
         "Unexpected XML format - PAIR_NUMBER "},
    };
    for (auto [xml, message] : bad) {
        ASSERT_TRUE(platform::writeFileAtomic(dir / "bad.xml", xml));
        auto v = readCarryForward(dir / "bad.xml", 6);
        ASSERT_FALSE(v) << xml;
        // rfind(message, 0) == 0 tests that the error begins with the expected text.
        EXPECT_EQ(v.error().message.rfind(message, 0), 0u) << v.error().message;
    }
}

TEST(PairProperties, StratLevels)
{
    // B with D gives B. An unknown letter gives way to the other level, while no second level, or
    // a blank first level, gives A.
    EXPECT_EQ(combinedStratLevel('B', 'D'), "B");
    EXPECT_EQ(combinedStratLevel('x', 'C'), "C");
    EXPECT_EQ(combinedStratLevel('B', std::nullopt), "A");
    EXPECT_EQ(combinedStratLevel(' ', 'B'), "A");
    // The category runs from B up to the strat level, so D gives "BCD" and A gives none.
    EXPECT_EQ(categoryForStrat("B"), "B");
    EXPECT_EQ(categoryForStrat("D"), "BCD");
    EXPECT_EQ(categoryForStrat("A"), "");
}
