#include "shell/text_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <random>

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

// roundDecimals works in whole numbers; roundDecimalsByText rounds the text of
// the Single. They must agree to the bit (the sign of a zero included) on every
// value the scoring can round: cross-IMP and matchpoint figures, weighted sums and
// totals, all well inside 2^23.
namespace {

bool sameDouble(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

void expectSameRounding(float x, int decimals)
{
    const double fast = roundDecimals(x, decimals), text = roundDecimalsByText(x, decimals);
    if (!sameDouble(fast, text))
        ADD_FAILURE() << std::setprecision(9) << x << " to " << decimals << " places: " << std::setprecision(17)
                      << fast << ", the text gives " << text;
}

} // namespace

TEST(Rounding, WholeNumberRoundingMatchesTheTextRounding)
{
    std::mt19937_64 rng(25);
    for (int decimals = 0; decimals <= 4; ++decimals) {
        // Any Single from 2^-18 to 2^24, either sign: its whole-number path, the
        // edges of that path and the text's beyond them.
        std::uniform_int_distribution<std::uint32_t> exponent(127 - 18, 127 + 24), fraction(0, 0x7fffff);
        for (int i = 0; i < 300000; ++i) {
            const std::uint32_t bits = (static_cast<std::uint32_t>(rng() & 1) << 31) | (exponent(rng) << 23) | fraction(rng);
            expectSameRounding(std::bit_cast<float>(bits), decimals);
        }
        // The Singles nearest a rounding boundary n + 1/2 and a decimal n of one
        // more place, with their neighbours: where the shortest form and the
        // binary value fall on different sides.
        std::uniform_int_distribution<std::int64_t> whole(0, 99999999);
        for (int i = 0; i < 20000; ++i) {
            const std::int64_t n = whole(rng) >> (rng() % 24);
            const double scale = std::pow(10.0, decimals + 1);
            for (double target : {(10 * n + 5) / scale, n / scale}) {
                float x = static_cast<float>(target);
                for (int step = 0; step < 3; ++step)
                    x = std::nextafter(x, 0.0f);
                for (int step = 0; step < 7; ++step, x = std::nextafter(x, 1e30f)) {
                    expectSameRounding(x, decimals);
                    expectSameRounding(-x, decimals);
                }
            }
        }
    }
    // The figures the scorer rounds: cross-IMP values S x E / n and their scaled
    // kin, and matchpoint sums with 1/10000 steps.
    for (int s = -6000; s <= 6000; s += 7)
        for (int n = 2; n <= 60; ++n) {
            expectSameRounding(static_cast<float>(s / 100.0 * 15 / n), 4);
            expectSameRounding(static_cast<float>(s / 100.0 * 15 / n / std::sqrt(15.0 * 14 / 2)), 4);
        }
    for (int units = 0; units <= 5000000; units += 13)
        expectSameRounding(static_cast<float>(units / 10000.0 * 0.35 + units / 10000.0 * 0.65), 4);
    for (float x : {0.0f, -0.0f, 1e-30f, -1e-30f, 0.00005f, -0.00005f, 0.03125f, 8388607.5f, 8388608.0f, 3e9f})
        for (int decimals = 0; decimals <= 5; ++decimals)
            expectSameRounding(x, decimals);
}

// Every Single below 2^23 at 4 places, about 1.2 billion values: a few minutes.
// Run with --gtest_also_run_disabled_tests after changing either rounding.
TEST(Rounding, DISABLED_WholeNumberRoundingMatchesTheTextOnEverySingle)
{
    for (std::uint32_t bits = 0; bits < 0x4b000000u; ++bits) {
        const float x = std::bit_cast<float>(bits);
        if (!sameDouble(roundDecimals(x, 4), roundDecimalsByText(x, 4)))
            expectSameRounding(x, 4);
    }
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
