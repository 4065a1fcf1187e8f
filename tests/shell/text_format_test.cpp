#include "shell/text_format.h"

#include <gtest/gtest.h>

using namespace dormica::shell;

TEST(TextFormat, NumberFieldHasSignPlaceAndTrailingBlank)
{
    EXPECT_EQ(numberField(5LL), " 5 ");
    EXPECT_EQ(numberField(-3LL), "-3 ");
    EXPECT_EQ(numberField(0LL), " 0 ");
    EXPECT_EQ(numberField(1.25), " 1.25 ");
    EXPECT_EQ(numberField(-0.5), "-0.5 ");
}

TEST(TextFormat, SingleText)
{
    const std::pair<float, const char*> cases[] = {
        {1.24f, "1.24"}, {3.0f, "3"}, {-2.5f, "-2.5"}, {0.0f, "0"}, {123456.7f, "123456.7"},
        {0.1f, "0.1"},   {56.25f, "56.25"}, {1e-4f, "0.0001"},
    };
    for (auto [v, text] : cases)
        EXPECT_EQ(singleText(v), text) << v;
}

TEST(TextFormat, AtFormats)
{
    struct Case {
        const char* format;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"@@@@", "7", "   7"},
        {"!@@@@", "7", "7   "},
        {" @@@  ", "12", "  12  "},
        {"!  @@@@@@@", "Smith", "  Smith  "},
        {"@@", "12345", "12345"},
        {"!@@", "abc", "abc"},
        {"(@@@)", "5", "(  5)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatAt(c.format, c.text), c.expected) << c.format << " / " << c.text;
}

TEST(TextFormat, StrictNumberParser)
{
    EXPECT_EQ(parseNumber(" 12 "), 12.0);
    EXPECT_EQ(parseNumber("-3.5"), -3.5);
    EXPECT_EQ(parseNumber("+.5"), 0.5);
    EXPECT_EQ(parseNumber("4."), 4.0);
    for (const char* bad : {"", " ", "-", ".", "1e3", "12a", "1,5", "100-", "0x10", "1 2"})
        EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
    EXPECT_EQ(parseInteger(" 42"), 42);
    EXPECT_FALSE(parseInteger("4.2").has_value());
}

TEST(Rounding, RoundDecimalsHalvesAwayFromZero)
{
    const std::tuple<double, int, double> cases[] = {
        {2.675, 2, 2.68},   // the Single's shortest form is 2.675, which rounds up
        {-2.675, 2, -2.68}, {1.005, 2, 1.01}, {0.125, 2, 0.13}, {2.5, 0, 3.0},
        {-2.5, 0, -3.0},    {1.24, 2, 1.24},  {9.995, 2, 10.0}, {56.78125, 4, 56.7813},
    };
    for (auto [x, n, expected] : cases)
        EXPECT_DOUBLE_EQ(roundDecimals(x, n), expected) << x << " to " << n;
}

TEST(Rounding, AboutPivotKeepsResultAndComplementSummingToTop)
{
    const double top = 12;
    for (int i = 0; i <= 1200; ++i) {
        const double mp = i / 100.0 + 1.0 / 3.0 * (i % 3) / 100.0;
        const double ns = roundAboutPivot(mp, top / 2);
        const double ew = roundAboutPivot(top - mp, top / 2);
        EXPECT_NEAR(ns + ew, top, 1e-9) << mp;
    }
    EXPECT_DOUBLE_EQ(roundAboutPivot(7.00005, 6), 7.0001);
    EXPECT_DOUBLE_EQ(roundAboutPivot(4.99995, 6), 4.9999);
}
