/*
 * Turns one stored traveller line into its display strings: the contract and result texts decoded
 * from their codes, the declarer letter, the lead text, and the score placed in the NS+ or NS-
 * column according to its kind.
 */
#include "scoring/traveller_text.h"

#include "scoring/score_code.h"
#include "scoring/score_tables.h"
#include "shell/text_format.h"

namespace dormica::scoring {

TravellerText travellerText(const shell::TravellerLine& line)
{
    TravellerText t;
    // A blank contract (" ") with an empty result trims to the empty text; a 4S code with result
    // code 15 reads "4S+1".
    t.contract = shell::trimSpaces(contractText(line.contract) + resultText(line.result));
    t.declarer = line.declarer.letter() == ' ' ? "" : std::string(1, line.declarer.letter());
    t.lead = shell::trimSpaces(leadText(line.lead));
    const int s = line.score;
    switch (scoreKind(s)) {
    case ScoreKind::Bridge:
        // A zero bridge score is a passed-out board and reads "Pass" / "Out".
        if (s == 0) {
            t.nsPlus = "Pass";
            t.nsMinus = "Out";
        } else {
            (s > 0 ? t.nsPlus : t.nsMinus) = std::to_string(s > 0 ? s : -s);
        }
        break;
    case ScoreKind::Fouled: {
        // Adding kFoulOffset back gives the real score, whose sign picks the column; the size is
        // shown with " F".
        const int restored = s + kFoulOffset;
        (restored >= 0 ? t.nsPlus : t.nsMinus) = std::to_string(restored >= 0 ? restored : -restored) + " F";
        break;
    }
    case ScoreKind::Weighted:
        t.nsPlus = "Artf";
        t.nsMinus = "Score";
        break;
    case ScoreKind::Artificial:
        t.nsPlus = std::to_string(artificialNS(s)) + "%";
        t.nsMinus = std::to_string(artificialEW(s)) + "%";
        break;
    // Any other kind leaves both score columns empty.
    default:
        break;
    }
    return t;
}

} // namespace dormica::scoring
