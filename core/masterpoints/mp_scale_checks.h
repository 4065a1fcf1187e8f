#pragma once
// The "MP Scale" screen's grids as typed, their checks, and the one call that
// stores a checked scale into the event record.
//
// The checks refuse with the screen's own texts. Their limits are the stored
// fields': whole numbers up to 32767 (a 16-bit field), "Change to Green after
// Match" up to 255 (a byte), so nothing typed can overflow the record.

#include "platform/result.h"
#include "shell/event_record.h"

#include <array>
#include <string>
#include <vector>

namespace dormica::masterpoints {

// The special scale grid: 20 rows of "Low Place", "Top", "Decrement".
using SPGrid = std::array<std::array<std::string, 3>, 20>;
// The local/match grid, rows 1..9: "Match Won Local Award", "Match Drawn Local
// Award", "Match Won Green Award", "Match Drawn Green Award", "Change to Green
// after Match", "Top Local Award", "Lowest Local Award", "Number of Awards",
// "Deduct Green Awards" ("Y"/"N").
using LocalGrid = std::array<std::string, 9>;
// The GP grid: rows "Top Award", "Lowest Award", "Percent of Field"; columns strat A..D.
using GPGrid = std::array<std::array<std::string, 4>, 3>;

const std::vector<std::string>& scaleList();         // "None", "A   Club", ...
const std::vector<std::string>& localGridRows();     // the nine row captions
const std::vector<std::string>& kindOfEventList();   // MPMode 0..4
const std::vector<std::string>& boardsOverrideList();  // MPOption1 0..4

// The rows that pass, a row with Low Place 0 after the last one used.
Result<std::vector<shell::SPScaleRow>> validSP(const SPGrid& grid);
struct LocalAwards {
    std::int16_t matchWonLocal = 0, matchDrawnLocal = 0;
    float matchWonGreen = 0, matchDrawnGreen = 0;
    std::uint8_t changeToGreen = 0;
    std::int16_t topLocal = 0, lowestLocal = 0, numberOfAwards = 0;
    bool deductGreen = false;
};
Result<LocalAwards> validAwards(const LocalGrid& grid);
struct GPFields {
    std::array<float, 4> top{}, lowest{};
    std::array<std::int16_t, 4> percent{};
};
Result<GPFields> gpScaleCheck(const GPGrid& grid);

// Everything the screen shows and stores.
struct ScaleForm {
    std::string code = "No";  // first two characters of the list entry, "No" for "None"
    bool bluePointed = false, stratified = false, roundUpQuarter = false;
    int tablesOverride = 0;  // MPOption2
    int kindOfEvent = 0;     // MPMode
    int boardsOverride = 0;  // MPOption1
    int clubFactor = 4;      // Ireland only: 4, 5 or 6
    SPGrid sp{};
    LocalGrid local{};
    GPGrid gp{};
};
// The form as the event holds it (zeros left blank).
ScaleForm scaleFormOf(const shell::EventRecord& e);
// The list entry of a scale code: the entry whose first two characters,
// trimmed, equal the trimmed code; -1 when none does.
int scaleIndexOf(const std::string& code);

// The checks OK makes for the form's scale, in order: for "PH", blue points;
// for "SP" the special scale and the local grid; for "ZG" the GP grid and the
// local grid. The first failure's text.
inline constexpr const char* kHeatMustBeBlue = "England National Pairs Heat must be Blue Pointed?";
Result<void> checkHeat(const ScaleForm& form);
Result<void> checkGrids(const ScaleForm& form);

// Stores the form into the record: the grids only when `withGrids` (they were
// checked), then the scale code and the other settings. ClubFactor only for
// "Ireland".
void storeScale(shell::EventRecord& e, const ScaleForm& form, bool withGrids);

} // namespace dormica::masterpoints
