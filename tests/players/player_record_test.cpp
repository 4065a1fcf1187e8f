/*
 * Pins the fixed 297-byte layout of a player record: where each field sits, that texts are
 * space-padded, that integers are stored low byte first, and that fromBytes gives back what
 * toBytes wrote. It then checks that reading cuts nothing further but drops NUL bytes. The
 * remaining tests fix, case by case, how the name helpers split and case names, clean and test
 * numbers, look up grade and county tables, and derive handicap and strat from grade or rank.
 */
#include "players/player_names.h"
#include "players/player_record.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dormica::players;

// Each field is set to a value whose bytes can be found again, so every assertion names one
// offset: county fills 0..23, deleted is 24, nboNo is 25..32, firstName starts at 94, grade is the
// single byte at 106 and handicap the four bytes at 107.
TEST(PlayerRecord, FieldsSitAtTheirOffsets)
{
    PlayerRecord r;
    // Fields the test never sets keep what initialise gives them, and the checks at 151 and
    // 282..296 rely on that.
    r.initialise();
    r.county = "KEN";
    r.deleted = 'N';
    r.nboNo = "12345";
    r.firstName = "Ann";
    r.surname = "Smith";
    r.grade = 7;
    r.handicap = -2.5f;
    // 0x1234 must come out as 0x34 at 152 and then 0x12 at 153.
    r.mpRank = 0x1234;
    // Four bytes at 215..218: 0x04 first and 0x01 last.
    r.pid = 0x01020304;
    r.strat = 'C';
    r.tag = "AS";
    r.telM = "07700";
    const auto b = r.toBytes();
    ASSERT_EQ(b.size(), 297u);
    // A three-letter county is padded with 21 spaces, not NULs, up to the field's 24 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0]), 24), "KEN" + std::string(21, ' '));
    EXPECT_EQ(b[24], 'N');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[25]), 8), "12345   ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[94]), 12), "Ann" + std::string(9, ' '));
    EXPECT_EQ(b[106], 7);
    float h = 0;
    // The bytes are copied into a float rather than read through a cast, so alignment of offset
    // 107 does not matter; -2.5 is exact in binary, so an exact compare holds.
    std::memcpy(&h, &b[107], 4);
    EXPECT_EQ(h, -2.5f);
    EXPECT_EQ(b[151], 'N');
    EXPECT_EQ(b[152], 0x34);
    EXPECT_EQ(b[153], 0x12);
    EXPECT_EQ(b[215], 0x04);  // PID little-endian
    EXPECT_EQ(b[218], 0x01);
    EXPECT_EQ(b[227], 'C');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[228]), 18), "Smith" + std::string(13, ' '));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[246]), 4), "AS  ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[266]), 5), "07700");
    // Bytes 282..294 come out as zeros in a record that set none of them, while 295 holds a space.
    for (std::size_t i = 282; i < 295; ++i)
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[295], ' ');
    EXPECT_EQ(b[296], 0);
    // The round trip compares equal even though the bytes hold padding, so reading must strip the
    // spaces that writing added.
    EXPECT_EQ(PlayerRecord::fromBytes(b), r);
}

TEST(PlayerRecord, LongTextsAreCutAndNulsDroppedOnRead)
{
    PlayerRecord r;
    r.initialise();
    // Only the first 18 bytes are kept, which cuts the name just after its hyphen.
    r.surname = "Featherstonehaugh-Smythe";  // 24 characters into 18
    auto b = r.toBytes();
    EXPECT_EQ(PlayerRecord::fromBytes(b).surname, "Featherstonehaugh-");
    // A never-written slot is all zeros: empty texts and a free slot.
    std::array<std::uint8_t, kPlayerRecordSize> zeros{};
    zeros[94] = 'J';
    // 'J' at 94, a zero at 95 and 'o' at 96 read as "Jo", so a NUL is skipped rather than taken as
    // the end of the text.
    zeros[96] = 'o';  // an embedded NUL between them
    const auto z = PlayerRecord::fromBytes(zeros);
    EXPECT_FALSE(z.live());
    EXPECT_EQ(z.firstName, "Jo");
    // An all-zero text area reads as empty, not as 18 spaces or NULs.
    EXPECT_EQ(z.surname, "");
}

TEST(PlayerNames, SplitName)
{
    struct Case {
        const char *in, *first, *last;
    };
    // The cases fix the rules: the last word is the surname unless lower-case words such as "van
    // der" come before it, a single word is a surname with no first name, runs of spaces are
    // collapsed, and empty input gives two empty parts.
    for (const auto& c : std::initializer_list<Case>{{"John A Smith", "John A", "Smith"},
                                                    {"Mary van der Berg", "Mary", "van der Berg"},
                                                    {"J R R Tolkien", "J R R", "Tolkien"},
                                                    {"Smith", "", "Smith"},
                                                    {"  Ann   B  ", "Ann", "B"},
                                                    {"Ann B C van Dyke", "Ann B C", "van Dyke"},
                                                    {"", "", ""}}) {
        const auto r = splitName(c.in);
        EXPECT_EQ(r.firstName, c.first) << c.in;
        EXPECT_EQ(r.surname, c.last) << c.in;
    }
}

TEST(PlayerNames, ProperCeltAndCaseMapping)
{
    // Capitals follow an apostrophe, a hyphen and a leading "Mc"; a bare "mc" with nothing after
    // it stays "Mc".
    EXPECT_EQ(properCelt("mary o'brien-smith"), "Mary O'Brien-Smith");
    EXPECT_EQ(properCelt("ian mcdonald"), "Ian McDonald");
    EXPECT_EQ(properCelt("mcx"), "McX");
    EXPECT_EQ(properCelt("mc"), "Mc");
    // Input in capitals is lowered first, so only the letters the rules pick stay capital.
    EXPECT_EQ(properCelt("ANNE D'ARCY"), "Anne D'Arcy");
    // Bytes above 0x7F are case-mapped as Windows-1252 letters, so the text must be single-byte
    // 1252, not UTF-8.
    EXPECT_EQ(properCelt("\xC9LODIE \xC0\xC7" "A"), "\xC9lodie \xC0\xE7" "a");  // 1252 accented letters
    // Some 1252 pairs are not 0x20 apart: 0x9A goes to 0x8A and 0xFF to 0x9F.
    EXPECT_EQ(upper1252("\x9A\xFF"), "\x8A\x9F");
}

TEST(PlayerNames, NumbersTablesAndDerivedFields)
{
    // Leading zeros are dropped, and so is an embedded NUL (next line), so numbers compare by
    // their digits.
    EXPECT_EQ(clean("00012345"), "12345");
    EXPECT_EQ(clean(std::string("12\0" "3", 4)), "123");
    for (const char* yes : {"12345", " 12 ", "0"})
        EXPECT_TRUE(isNumeric(yes)) << yes;
    // Only plain digits with optional surrounding spaces count: no sign, exponent, separator, hex
    // prefix or letter, and empty text is not a number.
    for (const char* no : {"", "1e3", "1,000", "-5", "&H1F", "12a"})
        EXPECT_FALSE(isNumeric(no)) << no;
    EXPECT_EQ(gradeBand(0), "None");
    EXPECT_EQ(gradeBand(16), "Two");
    // A grade past the table's end maps to "None", like grade 0.
    EXPECT_EQ(gradeBand(17), "None");
    EXPECT_EQ(gradeIndex(" King "), 5);
    // The lookup trims spaces but is case-sensitive, and an unknown name gives index 0.
    EXPECT_EQ(gradeIndex("king"), 0);
    EXPECT_EQ(countyName("KEN"), "Kent");
    // Either the county code or its full name gives the full name.
    EXPECT_EQ(countyName("Kent"), "Kent");
    // Within the table the handicap is grade minus 10, so 5 gives -5 and 16 gives 6; grade 0 and
    // out-of-range grades both give -6.
    EXPECT_EQ(handicapFromGrade(5), -5.0f);
    EXPECT_EQ(handicapFromGrade(10), 0.0f);
    EXPECT_EQ(handicapFromGrade(16), 6.0f);
    EXPECT_EQ(handicapFromGrade(0), -6.0f);
    EXPECT_EQ(handicapFromGrade(200), -6.0f);
    PlayerRules rules;
    // With default rules, 12/13 is the D/C edge and 47/48 the B/A edge.
    EXPECT_EQ(stratFromRank(rules, 12), 'D');
    EXPECT_EQ(stratFromRank(rules, 13), 'C');
    EXPECT_EQ(stratFromRank(rules, 47), 'B');
    EXPECT_EQ(stratFromRank(rules, 48), 'A');
    EXPECT_EQ(stratFromGrade(rules, 12), 'D');  // b = 11 > 10
    EXPECT_EQ(stratFromGrade(rules, 6), 'B');   // b = 5 > 4
    EXPECT_EQ(stratFromGrade(rules, 5), 'A');
}
