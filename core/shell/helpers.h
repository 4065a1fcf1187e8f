#pragma once
// Small string, date and colour helpers shared by every screen and report.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dormica::shell {

// Membership and club numbers: NULs removed, blanks trimmed, leading "0"s
// dropped, trimmed again. " 0012" -> "12", "000" -> "".
std::string clean(std::string_view s);

// 1..12 -> "Jan".."Dec"; "" otherwise.
std::string shMonth(int month);

// Day, month and year of a dd/mm/yyyy text (characters 1-2, 4-5, 7-10); 0 where
// the characters are not a number.
int uDay(std::string_view date);
int uMonth(std::string_view date);
int uYear(std::string_view date);
// dd/mm/yyyy -> dd/mm/yy (the first six characters, then characters 9-10).
std::string shortDate(std::string_view date);

struct Date {
    int year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};
bool isValidDate(const Date& d);
// dd/mm/yyyy when it names a real date.
std::optional<Date> parseDmy(std::string_view text);
// yyyy-mm-dd when it names a real date.
std::optional<Date> parseIso(std::string_view text);
std::string formatDmy(const Date& d);  // dd/mm/yyyy
std::string formatIso(const Date& d);  // yyyy-mm-dd
// Days since 1970-01-01 (proleptic Gregorian) and back.
long daysFromCivil(const Date& d);
Date civilFromDays(long days);
// Today in local time.
Date today();

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
// "#RRGGBB" -> colour; nullopt when the text is not that form.
std::optional<Rgb> htmlColour(std::string_view text);

// "A".."Z" for 0..25 and "" for 26.
std::string sectionLetter(int index);

} // namespace dormica::shell
