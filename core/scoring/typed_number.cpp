/*
 * Reads text typed as a score. parseTypedInteger accepts only digits with a single sign at the
 * front or the back and returns the value. looksNumeric accepts a wider range of number spellings
 * so that callers can tell a refused number from plain text. Neither function skips spaces, so a
 * blank inside the text fails both.
 */
#include "scoring/typed_number.h"

#include <cctype>
#include <string>

namespace dormica::scoring {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<long long> parseTypedInteger(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    bool negative = false;
    // A front sign takes priority: "+5-" loses its "+", then the "-" left at the end is not a
    // digit and the text is refused.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    } else if (text.back() == '+' || text.back() == '-') {
        negative = text.back() == '-';
        text.remove_suffix(1);
    }
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    int digits = 0;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        // Leading zeros are not counted, so "000420" has 3 digits.
        if (value != 0 || c != '0')
            ++digits;
        // After nine significant digits the value stops growing, so a long string cannot overflow.
        if (digits <= 9)
            value = value * 10 + (c - '0');
    }
    // "1234567890" has ten digits and reads as 999999999, larger than any possible score.
    if (digits > 9)
        value = 999999999;
    return negative ? -value : value;
}

bool looksNumeric(std::string_view text)
{
    std::string s(text);
    // Brackets are removed before the sign, so "(-100)" is accepted but "-(100)" is not.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')')
        s = s.substr(1, s.size() - 2);
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s.erase(0, 1);
    else if (!s.empty() && (s.back() == '+' || s.back() == '-'))
        s.pop_back();
    std::size_t i = 0;
    int mantissa = 0;
    auto digitsAndCommas = [&] {
        // A comma is accepted only after at least one digit, so "1,000" passes and ",5" fails;
        // comma grouping is not checked.
        while (i < s.size() && (isDigit(s[i]) || (s[i] == ',' && mantissa > 0))) {
            mantissa += isDigit(s[i]) ? 1 : 0;
            ++i;
        }
    };
    digitsAndCommas();
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++mantissa;
            ++i;
        }
    }
    // At least one digit is needed before any exponent: ".", "e5" and "+" all fail.
    if (mantissa == 0)
        return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        int exponent = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++exponent;
            ++i;
        }
        // An exponent marker needs a digit after it, so "1e" and "1e+" fail.
        if (exponent == 0)
            return false;
    }
    // Any character left over, such as "12a", makes the text non-numeric.
    return i == s.size();
}

} // namespace dormica::scoring
