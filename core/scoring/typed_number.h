#pragma once
// Numbers typed by the scorer: a whole score with its sign in front ("-100",
// "+420") or behind, as a traveller is often written ("100-", "420+").

#include <optional>
#include <string_view>

namespace dormica::scoring {

// A whole number written [+-]digits or digits[+-]; a trailing "-" makes it
// negative. Anything else (decimals, exponents, separators, brackets, blanks
// inside) is not one. More than nine digits read as a size no score can have.
std::optional<long long> parseTypedInteger(std::string_view text);

// True for text that reads as a number of any form: a decimal, an exponent,
// thousands separators, a sign at either end, or brackets around it. A score
// typed like that is refused rather than read as some other whole number.
bool looksNumeric(std::string_view text);

} // namespace dormica::scoring
