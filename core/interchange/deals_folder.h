#pragma once
// The deals folder (data folder + "Deals") and the names stored in an event's
// HandRecordFile field.
//
// A stored name is a bare file name of at most 34 characters with the extension
// .pbn, .dlm, .dup or .bri. Records can come from another events file, so the
// field is never trusted: a name with a folder part, "..", or a NUL inside is
// refused wherever it is used, so that no reader or upload opens a file outside
// the deals folder.

#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dormica::interchange {

inline constexpr std::size_t kMaxDealFileName = 34;

std::filesystem::path dealsFolder(const std::filesystem::path& dataFolder);

// The name in a HandRecordFile field with trailing blanks and NULs removed, when
// it is a safe bare deal-file name (Windows-1252); nullopt otherwise.
std::optional<std::string> dealFileName(std::string_view field);

// deals folder / name when the field holds a safe name and that is a regular file.
std::optional<std::filesystem::path> existingDealFile(const std::filesystem::path& dealsFolder, std::string_view field);

// The import step of the Deals dialog: copies `source` into the deals folder
// under its lower-case name and returns the name stored (Windows-1252).
//
// Dealing programs often reuse one name ("hands.pbn"), and earlier events point
// to the file already there. When a different file of that name exists the copy
// goes under the first free name "hands-2.pbn", "hands-3.pbn" ... instead of
// replacing it; a file with the same content is used as it is.
//
// Refusals carry the program's message: "Filename must have file type .pbn,
// .dlm, .dup or .bri", or the name is longer than 34 characters; a file that
// cannot be read gives the standard error text of ImportDeal.
Result<std::string> importDeal(const std::filesystem::path& source, const std::filesystem::path& dealsFolder);

} // namespace dormica::interchange
