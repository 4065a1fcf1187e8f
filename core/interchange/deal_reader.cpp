/*
 * Picks a hand-record reader from a file name's extension and runs it on the file's bytes. setDeal
 * first checks a stored name with dealFileName, maps it to a format, and reports a missing or
 * unreadable file under that format's procedure name. It then hands the bytes to readDeals and
 * finally may replace the board range that the reader found.
 */
#include "interchange/deal_reader.h"

#include "interchange/deals_folder.h"
#include "interchange/internal/reader_support.h"

#include "platform/files.h"
#include "shell/cp1252.h"

namespace dormica::interchange {

using namespace internal;

std::optional<DealFormat> formatOfName(std::string_view fileName)
{
    if (fileName.size() < 3)
        return std::nullopt;
    // The comparison is case-sensitive, so "HANDS.PBN" gives nullopt; only the lower-case names
    // that importDeal stores are matched.
    const auto ext = fileName.substr(fileName.size() - 3);
    if (ext == "pbn")
        return DealFormat::Pbn;
    if (ext == "dlm")
        return DealFormat::Dlm;
    if (ext == "dup")
        return DealFormat::Dup;
    if (ext == "bri")
        return DealFormat::Bri;
    return std::nullopt;
}

DealRead readDeals(DealFormat format, std::string_view bytes)
{
    switch (format) {
    case DealFormat::Pbn: return readPbn(bytes);
    case DealFormat::Dlm: return readDlm(bytes);
    case DealFormat::Dup: return readDup(bytes);
    case DealFormat::Bri: return readBri(bytes);
    }
    // Reached only for a value outside the enum; that gives an empty DealRead with no error.
    return {};
}

namespace {

// Names the procedure for errors raised before the reader runs, so that they read like the
// reader's own faults.
std::string_view procedureOf(DealFormat format)
{
    switch (format) {
    case DealFormat::Pbn: return "SetDealPBN";
    case DealFormat::Dlm: return "SetDealDLM";
    case DealFormat::Dup: return "SetDealDUP";
    case DealFormat::Bri: return "SetDealBRI";
    }
    return "SetDeal";
}

} // namespace

DealRead setDeal(const std::filesystem::path& dealsFolder, std::string_view fileName, int firstOverride, int lastOverride)
{
    DealRead out;
    const auto name = dealFileName(fileName);
    const auto format = name ? formatOfName(*name) : std::nullopt;
    // A refused name or an unknown extension returns an empty result with no error.
    if (!format)
        return out;
    const auto path = dealsFolder / shell::toUtf8(*name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        out.error = dealError(ErrorNumber::FileNotFound, "File not found: " + path.string(), procedureOf(*format));
        return out;
    }
    auto bytes = platform::readFile(path);
    if (!bytes) {
        out.error = dealError(ErrorNumber::FileNotFound, bytes.error().message, procedureOf(*format));
        return out;
    }
    // Replaces the whole result, including any fault the reader reported.
    out = readDeals(*format, *bytes);
    // Only both overrides together take effect; a single non-zero override is ignored.
    if (firstOverride != 0 && lastOverride != 0) {
        if (!HandSet::validBoard(firstOverride) || !HandSet::validBoard(lastOverride)) {
            // A fault from the reader takes priority. Out-of-range overrides, such as 5 to 250,
            // leave the range from the file unchanged.
            if (!out.error)
                out.error = dealError(ErrorNumber::SubscriptOutOfRange,
                                      "Boards " + std::to_string(firstOverride) + " to " +
                                          std::to_string(lastOverride) + " are not inside 1 to 200",
                                      "SetDeal");
        } else {
            out.hands.firstBoard = firstOverride;
            out.hands.lastBoard = lastOverride;
        }
    }
    return out;
}

} // namespace dormica::interchange
