#pragma once
// The writers of a deal diagram: plain text (or comma-separated) rows of boards,
// the HTML diagram of one board for the travellers report, and the hand-set
// elements of the XML results file. Pure functions: hand set in, lines out.

#include "interchange/board_analysis.h"
#include "interchange/hand_set.h"

#include <string>
#include <string_view>
#include <vector>

namespace dormica::interchange {

struct TextDiagramOptions {
    int firstBoard = 0;
    int lastBoard = 0;
    int boardsPerRow = 3;
    bool wide = false;          // 59 columns per board instead of 40
    bool commaSeparated = false;
    // When given, each board's double-dummy table and par follow its diagram.
    const HandAnalysis* analysis = nullptr;
};

// PrintDealTXT: boards first..last in rows, absent boards skipped without
// reserving their space. One string per output line, without line ends.
std::vector<std::string> dealDiagramText(const HandSet& hands, const TextDiagramOptions& options);

// PrintDealHTM: the diagram of one board as the lines of an HTML table that closes
// the heading cell the travellers report opened.
std::vector<std::string> dealDiagramHtml(const HandSet& hands, int board, const BoardAnalysis* analysis = nullptr);

// The double-dummy table of one board as text lines: a heading, one line per hand
// N, E, S, W with the tricks in C, D, H, S, NT, and the par line.
std::vector<std::string> analysisTableText(const BoardAnalysis& analysis);
// "Par 420 4S N", "Par -50 5Dx EW -1", "Par 0 Pass".
std::string parText(const BoardAnalysis& analysis);

// One element event of the XML results file's writer.
struct XmlNode {
    enum class Kind { Open, Leaf, Close };
    Kind kind = Kind::Leaf;
    std::string name;
    std::string value;      // Leaf: the text; Open: an attribute "NAME = \"value\"" or ""
};

// PrintDealXML: the HANDSET element with its legend (event name already cleaned,
// the event date) and one BOARD per present board from the first to the last.
std::vector<XmlNode> handSetXml(const HandSet& hands, std::string_view eventName, std::string_view eventDate);

} // namespace dormica::interchange
