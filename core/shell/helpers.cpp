/*
 * Free functions for cleaning number text, reading fixed positions of a dd/mm/yyyy text, parsing
 * and formatting dates, converting between dates and day counts, parsing html colours and naming
 * sections. None of them throw: parsers return nullopt, and the accessors return 0 or an empty
 * string, so callers test the result. Date parsing checks the layout first, then the numbers, then
 * the calendar through isValidDate. daysFromCivil and civilFromDays are exact inverses over the
 * same March-based count.
 */
#include "shell/helpers.h"

#include "shell/text_format.h"

#include "platform/clock.h"

#include <array>

namespace dormica::shell {

std::string clean(std::string_view s)
{
    // NULs are dropped first, so padding left inside fixed-width fields does not stop the
    // trimming.
    std::string out;
    for (char c : s)
        if (c != '\0')
            out += c;
    out = trimSpaces(out);
    std::size_t i = 0;
    while (i < out.size() && out[i] == '0')
        ++i;
    // Trimming again removes blanks that followed the zeros, so "00 7" gives "7".
    return trimSpaces(std::string_view(out).substr(i));
}

std::string shMonth(int month)
{
    static constexpr std::array<const char*, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return {};
    return names[static_cast<std::size_t>(month - 1)];
}

namespace {

int field(std::string_view date, std::size_t start, std::size_t length)
{
    // A text too short for the field gives 0, the same as a non-number.
    if (date.size() < start + length)
        return 0;
    auto v = parseInteger(date.substr(start, length));
    return v ? static_cast<int>(*v) : 0;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

} // namespace

int uDay(std::string_view date) { return field(date, 0, 2); }
int uMonth(std::string_view date) { return field(date, 3, 2); }
int uYear(std::string_view date) { return field(date, 6, 4); }

std::string shortDate(std::string_view date)
{
    // Texts shorter than six characters are returned whole; the two year digits are added only for
    // texts of 10 or more characters.
    std::string out(date.substr(0, date.size() < 6 ? date.size() : 6));
    if (date.size() >= 10)
        out += date.substr(8, 2);
    return out;
}

bool isValidDate(const Date& d)
{
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year is limited to 1..9999 so it fits the four-digit formats.
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    // February gains a day in leap years: year 400 is a leap year, year 100 is not.
    const int limit = days[static_cast<std::size_t>(d.month - 1)] + (d.month == 2 && isLeap(d.year) ? 1 : 0);
    return d.day <= limit;
}

std::optional<Date> parseDmy(std::string_view t)
{
    // The layout is checked before the numbers, so a 9-character text fails on length alone.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/')
        return std::nullopt;
    auto d = parseInteger(t.substr(0, 2)), m = parseInteger(t.substr(3, 2)), y = parseInteger(t.substr(6, 4));
    if (!d || !m || !y)
        return std::nullopt;
    Date date{static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
    if (!isValidDate(date))
        return std::nullopt;
    return date;
}

std::optional<Date> parseIso(std::string_view t)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    auto y = parseInteger(t.substr(0, 4)), m = parseInteger(t.substr(5, 2)), d = parseInteger(t.substr(8, 2));
    if (!d || !m || !y)
        return std::nullopt;
    Date date{static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
    if (!isValidDate(date))
        return std::nullopt;
    return date;
}

std::string formatDmy(const Date& d)
{
    char buf[16];
    // Modulo keeps each field within its width so the text always fits buf; year 12345 prints as
    // 2345.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day % 100, d.month % 100, d.year % 10000);
    return buf;
}

std::string formatIso(const Date& d)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
    return buf;
}

// Howard Hinnant's civil-date algorithms.
long daysFromCivil(const Date& date)
{
    int y = date.year;
    const int m = date.month, d = date.day;
    // Counting years from March puts February's leap day at the end of the year, so January and
    // February count in the previous year.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Tracing 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080; 4 * 146097 + 135080
    // = 719468, so the result is 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

Date civilFromDays(long z)
{
    // Moves day 0 back to the start of the March-based era, so the same era arithmetic applies in
    // reverse.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 belong to the next calendar year in the March-based count.
    return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Date today()
{
    const platform::LocalTime now = platform::now();
    return Date{now.year, now.month, now.day};
}

std::optional<Rgb> htmlColour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    // Hex digits are accepted in either case; anything else returns -1 and rejects the whole text.
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::array<int, 3> v{};
    for (int i = 0; i < 3; ++i) {
        const int hi = hex(text[1 + 2 * i]), lo = hex(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // "#FF8000" gives 255, 128, 0.
        v[static_cast<std::size_t>(i)] = hi * 16 + lo;
    }
    return Rgb{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2])};
}

std::string sectionLetter(int index)
{
    // Negative indexes and any index of 26 or more both give an empty string.
    if (index < 0 || index >= 26)
        return {};
    return std::string(1, static_cast<char>('A' + index));
}

} // namespace dormica::shell
