// The double-dummy cache beside a deal file ("hands.pbn" -> "hands.pbn.dd"), one
// text line per board:
//
//   <board> TAB <deal, PBN notation, North first> TAB <20 trick counts: N C D H S NT,
//   then E, S, W> TAB <par score, North-South's side> TAB <par contracts>
//
// after the heading line "DormicaDD 1". A line is used only while its deal is the
// deal of the board in the file, so a file replaced under the same name is solved
// again; a damaged line is ignored.

#include "interchange/double_dummy.h"

#include "platform/files.h"

#include <charconv>
#include <sstream>

namespace dormica::interchange {

namespace {

constexpr std::string_view kHeading = "DormicaDD 1";

std::vector<std::string_view> split(std::string_view s, char sep)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

std::optional<int> number(std::string_view s, int low, int high)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high)
        return std::nullopt;
    return v;
}

std::optional<std::pair<int, BoardAnalysis>> parseLine(std::string_view line, const HandSet& hands)
{
    const auto f = split(line, '\t');
    if (f.size() != 5)
        return std::nullopt;
    const auto board = number(f[0], 1, kMaxBoards);
    if (!board || !hands.isPresent(*board) || f[1] != pbnDealText(hands, *board))
        return std::nullopt;
    const auto counts = split(f[2], ' ');
    if (counts.size() != 20)
        return std::nullopt;
    BoardAnalysis a;
    for (std::size_t i = 0; i < 20; ++i) {
        const auto t = number(counts[i], 0, 13);
        if (!t)
            return std::nullopt;
        a.tricks[i / kStrains][i % kStrains] = *t;
    }
    const auto par = number(f[3], -7600, 7600);
    if (!par)
        return std::nullopt;
    a.parScore = *par;
    a.parContracts = std::string(f[4]);
    return std::pair{*board, a};
}

} // namespace

std::filesystem::path analysisCachePath(const std::filesystem::path& dealFile) { return dealFile.string() + ".dd"; }

HandAnalysis loadAnalysisCache(const std::filesystem::path& cacheFile, const HandSet& hands)
{
    HandAnalysis out{};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(cacheFile, ec))
        return out;
    auto bytes = platform::readFile(cacheFile);
    if (!bytes)
        return out;
    auto lines = split(*bytes, '\n');
    if (lines.empty() || lines[0] != kHeading)
        return out;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (auto entry = parseLine(lines[i], hands))
            out[static_cast<std::size_t>(entry->first)] = entry->second;
    return out;
}

bool saveAnalysisCache(const std::filesystem::path& cacheFile, const HandSet& hands, const HandAnalysis& analysis)
{
    std::ostringstream s;
    s << kHeading << '\n';
    for (int b = 1; b <= kMaxBoards; ++b) {
        const auto& a = analysis[static_cast<std::size_t>(b)];
        if (!a || !hands.isPresent(b))
            continue;
        s << b << '\t' << pbnDealText(hands, b) << '\t';
        for (int hand = 0; hand < 4; ++hand)
            for (int strain = 0; strain < kStrains; ++strain)
                s << (hand + strain > 0 ? " " : "") << a->tricks[static_cast<std::size_t>(hand)][static_cast<std::size_t>(strain)];
        s << '\t' << a->parScore << '\t' << a->parContracts << '\n';
    }
    return platform::writeFileAtomic(cacheFile, s.str()).ok();
}

AnalyseOutcome analyseDealFile(const std::filesystem::path& dealFile, const HandSet& hands, const AnalyseOptions& options)
{
    const auto cacheFile = analysisCachePath(dealFile);
    const HandAnalysis known = loadAnalysisCache(cacheFile, hands);
    AnalyseOutcome out = analyseHands(hands, options, &known);
    if (out.solved > 0 && !saveAnalysisCache(cacheFile, hands, out.boards))
        out.warnings.push_back("The analysis could not be kept in " + cacheFile.string());
    return out;
}

std::future<AnalyseOutcome> analyseDealFileAsync(std::filesystem::path dealFile, HandSet hands, AnalyseOptions options)
{
    return std::async(std::launch::async, [dealFile = std::move(dealFile), hands = std::move(hands), options = std::move(options)] {
        return analyseDealFile(dealFile, hands, options);
    });
}

} // namespace dormica::interchange
