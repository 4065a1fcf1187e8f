#pragma once
// File and folder operations. Everything that writes a file the user relies on
// writes a temporary file beside it and renames it into place, so a failure
// part-way never leaves a truncated file behind.

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::platform {

namespace fs = std::filesystem;

// The whole file as bytes, or an error naming the path.
Result<std::string> readFile(const fs::path& path);
// Replace the file's contents atomically. `ownerOnly` creates it readable by its
// owner only (files that hold a password).
Result<void> writeFileAtomic(const fs::path& path, std::string_view bytes, bool ownerOnly = false);
// Append bytes to a file, creating it; returns the length the file had before.
Result<std::uintmax_t> appendFile(const fs::path& path, std::string_view bytes);

// Appends the bytes of `source` to `target`; the length of target before.
Result<std::uintmax_t> fileMerge(const fs::path& source, const fs::path& target);

// Reads a whole text file: optionally deletes every double quote, deletes every
// carriage return and splits at line feeds (the last element may be empty).
Result<std::vector<std::string>> setFileLines(const fs::path& path, bool stripQuotes);

// A set of files that belong together (a results site's data file and page):
// every file is first written beside its target under a temporary name; only
// when all are written are the files `stale` picks removed from the folder (the
// new names excepted, errors ignored) and the new files renamed into place. A
// failure while writing removes the temporary files and leaves the folder as it
// was. `files` holds names inside `folder` and their bytes.
struct NamedFile {
    std::string name;
    std::string bytes;
};
Result<void> replaceFileSet(const fs::path& folder, const std::vector<NamedFile>& files,
                            const std::function<bool(const std::string& name)>& stale);

// Copies one file over another through a temporary name (the target is whole or untouched).
Result<void> copyFileAtomic(const fs::path& from, const fs::path& to);

// Creates every missing level; errors are ignored (the caller checks later use).
void makeFolder(const fs::path& path);

// Deletes the regular files in `folder` (not sub-folders, not recursively).
// Refuses an empty path and any folder that is not strictly inside `dataFolder`.
Result<void> clearFolder(const fs::path& folder, const fs::path& dataFolder);

// True when `inner` lies strictly inside `outer` (after resolving "." and "..").
bool isStrictlyInside(const fs::path& inner, const fs::path& outer);

bool folderExists(const fs::path& path);
bool fileExists(const fs::path& path);

// Copies every regular file of `from` that `to` lacks (shipped read-only files).
// Returns the names copied.
std::vector<std::string> copyMissingFiles(const fs::path& from, const fs::path& to);

} // namespace dormica::platform
