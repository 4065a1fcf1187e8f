#pragma once
// Small checked helpers shared by the hand-record readers.

#include "interchange/hand_set.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::interchange::internal {

// A whole number made of ASCII digits with optional blanks (and NULs) around it.
std::optional<int> parseField(std::string_view text);

// True when the data holds bytes no text file has (NUL and the other control
// characters except tab, CR, LF, form feed and a trailing Ctrl-Z).
bool looksBinary(std::string_view bytes);

// The lines of a text, split at LF with CRs removed. Unlike the plain split, the
// text after the last line feed is kept when it is not empty, so a file without
// a final line end keeps its last line.
std::vector<std::string_view> textLines(std::string_view bytes);
std::string_view stripCr(std::string_view line);

// The first field of a file as one read up to the first comma or line end takes it.
std::string_view firstField(std::string_view bytes);

// 16 pieces in store order ("" or "-" voids) -> checked holdings; refused with a
// description when a piece holds a character that is no rank or a rank twice,
// or a card is dealt twice.
Result<void> checkHoldings(std::array<std::string, kHoldings>& pieces);

} // namespace dormica::interchange::internal
