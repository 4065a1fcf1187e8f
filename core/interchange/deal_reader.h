#pragma once
// The readers of the four hand-record formats, and the one place that picks the
// reader by the file name's extension.
//
// Every reader checks each board number (1..200), card and field before it uses
// it. A file whose first unit is not of the format its extension claims is
// refused whole; a fault further on stops the read with the standard error text
// and keeps the boards read before it.

#include "interchange/hand_set.h"

#include <filesystem>
#include <string_view>

namespace dormica::interchange {

enum class DealFormat { Pbn, Dlm, Dup, Bri };

// By the last three characters of a stored (lower-case) name: "pbn", "dlm",
// "dup", "bri"; nullopt for any other name.
std::optional<DealFormat> formatOfName(std::string_view fileName);

// PBN, export and import format: tags anywhere on a line, games separated by
// semi-empty lines, "%" and ";" comments, "{...}" commentary, "#" values, "-"
// for an unknown hand, ranks in any order.
DealRead readPbn(std::string_view bytes);
// DLM: "From board=", "To board=" and "Board NN=" lines of 26 letters a..p.
DealRead readDlm(std::string_view bytes);
// DUP: fixed records of 156 bytes (with the Y/N trailer) or 146 bytes.
DealRead readDup(std::string_view bytes);
// BRI: 78 digits per board (North, East, South by card number); West gets the rest.
DealRead readBri(std::string_view bytes);

DealRead readDeals(DealFormat format, std::string_view bytes);

// SetDeal: reads deals folder / file name with the reader of its extension. The
// name must be a bare deal-file name (see dealFileName); any other name reads
// nothing. When both overrides are non-zero they replace the first and last board.
DealRead setDeal(const std::filesystem::path& dealsFolder, std::string_view fileName, int firstOverride = 0,
                 int lastOverride = 0);

} // namespace dormica::interchange
