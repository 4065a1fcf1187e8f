#pragma once
// Windows-1252, the single-byte code page of every stored text (event records,
// the player database, the movement library). Core keeps text as these bytes;
// the GUI and formats that need Unicode convert at their edge.
//
// The five code points 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map
// to U+0081 ... so that any byte string survives a round trip through UTF-8.
// A character 1252 lacks becomes "?".

#include <string>
#include <string_view>

namespace dormica::shell {

std::string toUtf8(std::string_view cp1252);
std::string fromUtf8(std::string_view utf8);
char32_t cp1252ToUnicode(unsigned char byte);
// The 1252 byte for a code point, or '?' when there is none.
char unicodeToCp1252(char32_t codePoint);

} // namespace dormica::shell
