#pragma once
// How a traveller line reads wherever it is shown: contract with result, declarer,
// lead, and the score split into the NS+ and NS- columns.

#include "shell/event_record.h"

#include <string>

namespace dormica::scoring {

struct TravellerText {
    std::string contract;  // "4S+1", "3NTx-2"; empty when none
    std::string declarer;  // a NUL (never written) reads as blank
    std::string lead;
    std::string nsPlus;    // "420", "Pass", "620 F", "Artf", "60%"
    std::string nsMinus;   // "100", "Out", "Score", "40%"
};

TravellerText travellerText(const shell::TravellerLine& line);

} // namespace dormica::scoring
