/*
 * Checks deal-file names stored in events, resolves them inside the deals folder, and imports an
 * outside file into that folder. dealFileName is the gate that both existingDealFile and
 * importDeal pass through, and that setDeal uses before it reads. importDeal never overwrites a
 * file: it reuses an identical copy or picks the next numbered name.
 */
#include "interchange/deals_folder.h"

#include "interchange/deal_reader.h"

#include "platform/files.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"
#include "shell/user_interaction.h"

namespace dormica::interchange {

namespace fs = std::filesystem;

namespace {

Error importError(ErrorNumber number, const std::string& description)
{
    return makeError(shell::errorText(number, description, "ImportDeal", "frmDetails", true), number);
}

// At least 5 characters are needed, so that something comes before the 4-character extension. The
// check is case-sensitive.
bool hasDealExtension(std::string_view name)
{
    if (name.size() < 5)
        return false;
    const auto ext = name.substr(name.size() - 4);
    return ext == ".pbn" || ext == ".dlm" || ext == ".dup" || ext == ".bri";
}

} // namespace

fs::path dealsFolder(const fs::path& dataFolder) { return dataFolder / "Deals"; }

std::optional<std::string> dealFileName(std::string_view field)
{
    // Trimming happens before every check, so "a.pbn" followed by blanks and NULs is accepted as
    // "a.pbn".
    while (!field.empty() && (field.back() == ' ' || field.back() == '\0'))
        field.remove_suffix(1);
    if (field.empty() || field.size() > kMaxDealFileName || !hasDealExtension(field))
        return std::nullopt;
    // The explicit length of 4 makes the set include NUL; a plain string literal would end the set
    // before it.
    if (field.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos)
        return std::nullopt;
    if (field.find("..") != std::string_view::npos || field.front() == '.' || field.front() == ' ')
        return std::nullopt;
    // Only control bytes are refused; bytes of 0x80 and above pass as Windows-1252 characters.
    for (char c : field)
        if (static_cast<unsigned char>(c) < 0x20)
            return std::nullopt;
    return std::string(field);
}

std::optional<fs::path> existingDealFile(const fs::path& folder, std::string_view field)
{
    const auto name = dealFileName(field);
    if (!name)
        return std::nullopt;
    const fs::path path = folder / shell::toUtf8(*name);
    std::error_code ec;
    // The error_code overload reports a failed status check as false instead of throwing.
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    return path;
}

Result<std::string> importDeal(const fs::path& source, const fs::path& folder)
{
    // Lower-cased first, so "HANDS.PBN" is checked and stored as "hands.pbn".
    const std::string name = shell::lowerAscii(shell::fromUtf8(source.filename().string()));
    if (!hasDealExtension(name))
        return makeError("Filename must have file type .pbn, .dlm, .dup or .bri");
    // The length is checked before dealFileName so that a long name gets its own message.
    if (name.size() > kMaxDealFileName)
        return makeError("Filename must be no longer than " + std::to_string(kMaxDealFileName) + " characters");
    if (!dealFileName(name))
        return makeError("Filename \"" + name + "\" cannot be used for a deal file");
    auto bytes = platform::readFile(source);
    if (!bytes)
        return importError(ErrorNumber::FileNotFound, bytes.error().message);

    std::error_code ec;
    // A failure here is not checked here; it surfaces when the file is written.
    platform::makeFolder(folder);
    const std::string stem = name.substr(0, name.size() - 4), ext = name.substr(name.size() - 4);
    // Attempt 1 uses the name as it is, and attempts 2..999 add "-n". The stem is cut so the name
    // stays within 34 characters: for a 30-character stem with ".pbn", "-2" leaves 28 stem
    // characters.
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = name;
        if (n > 1) {
            const std::string suffix = "-" + std::to_string(n);
            candidate = stem.substr(0, std::min(stem.size(), kMaxDealFileName - ext.size() - suffix.size())) + suffix + ext;
        }
        const fs::path target = folder / shell::toUtf8(candidate);
        if (fs::exists(target, ec)) {
            // Importing a file that is already in the deals folder returns its name without
            // copying it.
            if (fs::equivalent(source, target, ec))
                return candidate;  // that very file
            auto existing = platform::readFile(target);
            // An unreadable target, or one with different contents, moves on to the next number.
            if (existing && *existing == *bytes)
                return candidate;
            continue;
        }
        if (auto written = platform::writeFileAtomic(target, *bytes); !written)
            return importError(ErrorNumber::PathFileAccess, written.error().message);
        return candidate;
    }
    // Reached only when all 999 names are taken by other contents.
    return importError(ErrorNumber::PathFileAccess, "No free name for " + name + " in " + folder.string());
}

} // namespace dormica::interchange
