#include "shell/text_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>

namespace dormica::shell {

std::string numberField(long long value)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    return (value < 0 ? "-" : " ") + digits + " ";
}

std::string numberField(double value)
{
    const std::string text = doubleText(std::fabs(value));
    return (value < 0 ? "-" : " ") + text + " ";
}

namespace {

std::string significant(double value, int digits)
{
    if (value == 0)
        return "0";
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%.*g", digits, value);
    std::string s(buf.data());
    // %g may choose an exponent for very large or small values; write it out.
    if (s.find('e') != std::string::npos) {
        std::snprintf(buf.data(), buf.size(), "%.*f", digits, value);
        s = buf.data();
    }
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

} // namespace

std::string singleText(float value) { return significant(static_cast<double>(value), 7); }
std::string doubleText(double value) { return significant(value, 15); }

std::string formatAt(std::string_view format, std::string_view text)
{
    bool left = false;
    if (!format.empty() && format.front() == '!') {
        left = true;
        format.remove_prefix(1);
    }
    std::size_t places = 0;
    for (char c : format)
        if (c == '@')
            ++places;
    if (text.size() >= places) {
        // Too long: the places hold the text whole, literals keep their positions
        // before the first and after the last place.
        const auto first = format.find('@');
        const auto last = format.rfind('@');
        if (first == std::string_view::npos)
            return std::string(format) + std::string(text);
        std::string out(format.substr(0, first));
        out += text;
        out += format.substr(last + 1);
        return out;
    }
    const std::size_t pad = places - text.size();
    std::string out;
    std::size_t placeNo = 0;
    for (char c : format) {
        if (c != '@') {
            out += c;
            continue;
        }
        const std::size_t textIndex = left ? placeNo : placeNo - pad;
        if ((left && placeNo < text.size()) || (!left && placeNo >= pad))
            out += text[textIndex];
        else
            out += ' ';
        ++placeNo;
    }
    return out;
}

std::optional<double> parseNumber(std::string_view text)
{
    const std::string t = trimSpaces(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0 || i != t.size())
        return std::nullopt;
    std::string_view body(t);
    if (body.front() == '+')
        body.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || ptr != body.data() + body.size())
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text)
{
    const std::string t = trimSpaces(text);
    std::string_view body(t);
    if (!body.empty() && body.front() == '+')
        body.remove_prefix(1);
    if (body.empty() || body == "-")
        return std::nullopt;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || ptr != body.data() + body.size())
        return std::nullopt;
    return value;
}

namespace {

constexpr std::int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000};

// A positive Single m x 2^e as whole numbers of 2^-shift: the value, and the ends
// of the interval of reals that read back as it (half a step either side; a
// quarter below a power of two, where the step below is half the size). Reading
// rounds ties to even, so the ends belong to the interval when m is even.
struct SingleInterval {
    std::int64_t value;
    std::int64_t low;
    std::int64_t high;
    bool closed;
    int shift;
};

// The decimals with `places` places inside the interval, as whole numbers
// first..last of 10^-places (none when first > last).
struct DecimalRange {
    std::int64_t first;
    std::int64_t last;
};

DecimalRange decimalsInside(const SingleInterval& v, int places)
{
    const std::int64_t scale = kPowersOfTen[places];
    const std::int64_t low = v.low * scale, high = v.high * scale;
    DecimalRange r{(low + (std::int64_t{1} << v.shift) - 1) >> v.shift, high >> v.shift};
    if (!v.closed) {
        if ((r.first << v.shift) == low)
            ++r.first;
        if ((r.last << v.shift) == high)
            --r.last;
    }
    return r;
}

// Of the decimals in `r` (with `places` places), the one nearest to the value,
// ties to an even last digit.
std::int64_t nearestDecimal(const SingleInterval& v, int places, DecimalRange r)
{
    const std::int64_t scaled = v.value * kPowersOfTen[places];
    const std::int64_t half = std::int64_t{1} << (v.shift - 1);
    std::int64_t k = scaled >> v.shift;
    const std::int64_t rest = scaled - (k << v.shift);
    if (rest > half || (rest == half && (k & 1) != 0))
        ++k;
    return std::clamp(k, r.first, r.last);
}

} // namespace

double roundDecimals(double x, int decimals)
{
    // The text of a Single is its shortest decimal form: the fewest places that
    // read back as the same Single, and of those the decimal nearest to it. That
    // form is found here in whole numbers, and rounded half up on its own digits,
    // so that 2.675f (whose binary value is 2.67499995...) gives 2.68 as its text
    // does. Sizes from 2^-16 to 2^23 are done so, which covers every result and
    // total the scoring rounds; below 2^-16 every form rounds to zero.
    const float single = static_cast<float>(x);
    if (decimals < 0 || decimals > 4)
        return roundDecimalsByText(x, decimals);
    const auto bits = std::bit_cast<std::uint32_t>(single);
    const bool negative = (bits >> 31) != 0;
    const int exponent = static_cast<int>((bits >> 23) & 0xff);  // biased by 127
    const std::uint32_t fraction = bits & 0x7fffff;
    if (exponent < 127 - 16)
        return negative ? -0.0 : 0.0;
    if (exponent >= 127 + 23)
        return roundDecimalsByText(x, decimals);
    // The Single is (2^23 + fraction) x 2^(exponent - 150); in quarter steps, so
    // that both ends of its interval are whole.
    const std::int64_t quarters = std::int64_t{fraction | 0x800000} << 2;
    const SingleInterval v{quarters, quarters - (fraction == 0 ? 1 : 2), quarters + 2, (fraction & 1) == 0,
                           152 - exponent};
    std::int64_t units;  // the result in 10^-decimals
    DecimalRange inside = decimalsInside(v, decimals + 1);
    if (inside.first > inside.last) {
        // The shortest form has more than decimals + 1 places, so no rounding
        // boundary lies between it and the Single: round the Single's own value.
        units = (v.value * kPowersOfTen[decimals] + (std::int64_t{1} << (v.shift - 1))) >> v.shift;
    } else {
        // A decimal with p places is one with p + 1 places too: step down while
        // the interval still holds a shorter one.
        int places = decimals + 1;
        while (places > 0) {
            const DecimalRange shorter = decimalsInside(v, places - 1);
            if (shorter.first > shorter.last)
                break;
            inside = shorter;
            --places;
        }
        const std::int64_t shortest = nearestDecimal(v, places, inside);
        units = places <= decimals ? shortest * kPowersOfTen[decimals - places] : (shortest + 5) / 10;
    }
    const double value = static_cast<double>(units) / static_cast<double>(kPowersOfTen[decimals]);
    return negative ? -value : value;
}

double roundDecimalsByText(double x, int decimals)
{
    // Take the shortest decimal form of the Single, so that the value the user
    // sees (2.675) is the one rounded, not its binary neighbour 2.67499995...
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<float>(x),
                                   std::chars_format::fixed);
    std::string s(buf.data(), res.ptr);
    const bool negative = !s.empty() && s.front() == '-';
    if (negative)
        s.erase(0, 1);
    auto dot = s.find('.');
    std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    if (static_cast<int>(frac.size()) <= decimals) {
        double exact = 0;
        std::from_chars(s.data(), s.data() + s.size(), exact);
        return negative ? -exact : exact;
    }
    const bool roundUp = frac[static_cast<std::size_t>(decimals)] >= '5';
    std::string digits = whole + frac.substr(0, static_cast<std::size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    if (decimals > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return negative ? -value : value;
}

double roundAboutPivot(double x, double pivot)
{
    if (x > pivot)
        return std::floor(x * 10000.0 + 0.5) / 10000.0;
    return -(std::floor(-x * 10000.0 + 0.5) / 10000.0);
}

std::string trimSpaces(std::string_view s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && upperAscii(a) == upperAscii(b);
}

} // namespace dormica::shell
