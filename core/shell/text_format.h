#pragma once
// Number and text formats of the files the program writes, and the two rounding
// rules all matchpoint, percentage and total arithmetic uses.

#include <optional>
#include <string>
#include <string_view>

namespace dormica::shell {

// A number written into a text file: one blank before it (the sign place, taken by
// "-" when negative) and one blank after it. 5 -> " 5 ", -3 -> "-3 ".
std::string numberField(long long value);
std::string numberField(double value);

// A Single as text: up to 7 significant digits, no trailing zeros, "." as the
// decimal point whatever the locale. 1.24f -> "1.24", 3.0f -> "3".
std::string singleText(float value);
// A double written the same way with up to 15 significant digits.
std::string doubleText(double value);

// Fixed-width "@" format: each "@" is one character place; the text is
// right-aligned in the places, or left-aligned when the format starts with "!".
// Other characters of the format are written as they stand. A text longer than
// the places is written whole.  (" @@@  ", "7") -> "   7  ".
std::string formatAt(std::string_view format, std::string_view text);

// Strict number parser: optional blanks, optional sign, digits, optional "."
// fraction, optional blanks. Anything else (and an empty text) is not a number.
std::optional<double> parseNumber(std::string_view text);
// The same for whole numbers only.
std::optional<long long> parseInteger(std::string_view text);

// x rounded to n decimals, halves away from zero, worked on the shortest
// decimal form of the Single x so that 2.675f rounds to 2.68. The result is the
// double nearest the rounded decimal, with the sign of x (so -0.00001 gives -0).
// Done in whole numbers for 0..4 decimals; it gives exactly what
// roundDecimalsByText gives.
double roundDecimals(double x, int decimals);
// The same rounding worked on the text of the Single: the reference for
// roundDecimals, which hands it the calls it does not cover (more than 4
// decimals, sizes of 2^23 and more, infinities and NaN).
double roundDecimalsByText(double x, int decimals);
// Rounds to 4 decimals with halves away from the pivot: above the pivot
// Int(x*10000 + 0.5)/10000, otherwise -(Int(-x*10000 + 0.5)/10000). With the pivot
// at half the top, a result and its complement still add up to the top exactly.
double roundAboutPivot(double x, double pivot);

// Leading and trailing blanks removed (spaces only).
std::string trimSpaces(std::string_view s);
// Upper and lower case of ASCII letters only (the 1252 bytes above 127 are kept).
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace dormica::shell
