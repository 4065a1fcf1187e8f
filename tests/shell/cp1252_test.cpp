/*
 * Checks the converters between UTF-8 and the single-byte code page. Known characters map both
 * ways. Characters the code page lacks, and malformed UTF-8, become a question mark. Each of the
 * 256 bytes comes back unchanged after a trip through UTF-8.
 */
#include "shell/cp1252.h"

#include <gtest/gtest.h>

using namespace dormica::shell;

TEST(Cp1252, ConvertsBothWays)
{
    struct Case {
        const char* utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"\xC2\xBD", "\xBD"},          // ½
        {"\xC3\xA9", "\xE9"},          // é
        {"\xE2\x82\xAC", "\x80"},      // €
        {"Caf\xC3\xA9 \xE2\x80\x9CX\xE2\x80\x9D", "Caf\xE9 \x93X\x94"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromUtf8(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(toUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, UnmappableBecomesQuestionMark)
{
    EXPECT_EQ(fromUtf8("\xE4\xB8\xAD"), "?");          // a CJK character
    EXPECT_EQ(fromUtf8("a\xFF" "b"), "a?b");           // not UTF-8 at all
    EXPECT_EQ(fromUtf8("\xC3"), "?");                  // cut short
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Only the byte to UTF-8 to byte direction is lossless; the other direction loses unmappable
    // text, as the test above shows.
    EXPECT_EQ(fromUtf8(toUtf8(all)), all);
}
