/*
 * Checks the typed cells of the MP Scale screen's three grids, turns them into the record's typed
 * fields, and turns a record back into cells for display. A blank cell reads as 0 and scaleFormOf
 * shows a stored 0 as a blank, so a form built from a record and checked again reads the same
 * values. storeScale repeats the checks rather than relying on its caller. A GP or local grid that
 * fails leaves the record's fields as they were, while a failing special scale clears all 20
 * stored rows. The list functions build their vectors once, on first call.
 */
#include "masterpoints/mp_scale_checks.h"

#include "shell/text_format.h"

#include <algorithm>
#include <cmath>

namespace dormica::masterpoints {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// An empty cell counts 0.
std::optional<double> cellValue(const std::string& text)
{
    const std::string t = shell::trimSpaces(text);
    if (t.empty())
        return 0.0;
    // A cell that does not parse as a number gives no value, and each caller turns that into its
    // own refusal text.
    return shell::parseNumber(t);
}

// Values pass through float, the width the record keeps them in, before being formatted.
std::string shown(double v) { return v == 0 ? std::string() : shell::singleText(static_cast<float>(v)); }

// The largest values a signed 16-bit field and a byte can hold, used as the upper limits of the
// checks.
constexpr int kMaxInt16 = 32767;
constexpr int kMaxByte = 255;

} // namespace

const std::vector<std::string>& scaleList()
{
    // Each entry's first two characters, trimmed, are the scale code that scaleIndexOf matches: "A
    // Club" gives "A", "None" gives "No".
    static const std::vector<std::string> list = {"None",
                                                  "A   Club",
                                                  "B   District",
                                                  "C   County",
                                                  "D   Regional",
                                                  "E   National",
                                                  "G   County Major Championship Pairs Final",
                                                  "QA  Club QualiFinal",
                                                  "QB  District QualiFinal",
                                                  "QC  County QualiFinal",
                                                  "QD  Regional QualiFinal",
                                                  "QE  National QualiFinal",
                                                  "AF  Special QualiFinal Club",
                                                  "BF  Special QualiFinal District",
                                                  "CF  Special QualiFinal County",
                                                  "DF  Special QualiFinal Regional",
                                                  "EF  Special QualiFinal National",
                                                  "PH  National Pairs Club Heat (Blue Pts)",
                                                  "SP  Special Scale (ref SP/ZG Scale Tab)",
                                                  "ZG  ZRA GP Scale (ref SP/ZG Scale Tab)"};
    return list;
}

const std::vector<std::string>& localGridRows()
{
    static const std::vector<std::string> rows = {
        "Match Won Local Award", "Match Drawn Local Award", "Match Won Green Award",
        "Match Drawn Green Award", "Change to Green after Match", "Top Local Award",
        "Lowest Local Award", "Number of Awards", "Deduct Green Awards"};
    return rows;
}

const std::vector<std::string>& kindOfEventList()
{
    // The index is the stored MPMode; scaleFormOf clamps it to 0..4, the five entries here.
    static const std::vector<std::string> list = {"Basic (or First Qualifier)", "Second or Subsequent Qualifier",
                                                  "A Final (Premier)", "B Final (Consolation)", "C Final"};
    return list;
}

const std::vector<std::string>& boardsOverrideList()
{
    // The index is the stored MPOption1, clamped by scaleFormOf to 0..4 to match these five
    // entries.
    static const std::vector<std::string> list = {"Unused", "1-11", "12-17", "18-35", "36+"};
    return list;
}

Result<std::vector<shell::SPScaleRow>> validSP(const SPGrid& grid)
{
    std::vector<shell::SPScaleRow> rows;
    // Reads at most the 20 grid rows and stops at the first whose Low Place cell is blank; rows
    // below it are never looked at, even when filled.
    for (int r = 0; r < 20; ++r) {
        const auto& cells = grid[at(r)];
        if (shell::trimSpaces(cells[0]).empty())
            break;
        const int row = r + 1;
        double v[3] = {};
        // A blank Top or Decrement reads as 0. The error names the row counting from 1 and the
        // column counting from 0.
        for (int c = 0; c < 3; ++c) {
            const auto x = cellValue(cells[at(c)]);
            if (!x)
                return makeError("SP Scale - Non-Numeric Entry - Row " + std::to_string(row) + " Col " +
                                 std::to_string(c));
            v[c] = *x;
        }
        // Low Place must be a whole number from 1 to 32767, so the int16 cast below is exact.
        if (v[0] <= 0 || v[0] > kMaxInt16)
            return makeError("SP Scale - Invalid Low Place in Block on line " + std::to_string(row));
        if (v[0] != std::floor(v[0]))
            return makeError("SP Scale - NonInteger Low Place in Block on line " + std::to_string(row));
        if (v[1] < 0 || v[1] > 50)
            return makeError("SP Scale - Block Tops must be in range 0.00 - 50 GPs");
        if (v[2] < 0)
            return makeError("SP Scale - Decrements must be >= 0");
        // The first row has nothing to compare with, so it gets neither the order check nor the
        // block check.
        if (!rows.empty()) {
            const int previous = rows.back().lowPlace;
            if (v[0] <= previous)
                return makeError("SP Scale - Low Place in Block must be in ascending order");
            // A block covers the places after the previous low place up to this one, each one
            // Decrement below the last, so its final award is Top minus (places in block - 1) *
            // Decrement and must stay above 0. Example: previous low place 3, this row 6, Top 10:
            // with Decrement 2 places 4, 5, 6 get 10, 8, 6 and pass; with Decrement 5 the last is
            // 0 and the row is refused.
            if (v[1] - (v[0] - previous - 1) * v[2] <= 0)
                return makeError("SP Scale - Incompatible combination in Block Awards on row " + std::to_string(row));
        }
        rows.push_back({static_cast<std::int16_t>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
    }
    // A blank Low Place in the first row means there are no rows at all.
    if (rows.empty())
        return makeError("SP Scale - No entries");
    return rows;
}

Result<LocalAwards> validAwards(const LocalGrid& grid)
{
    double v[8] = {};
    // Rows 0..7 are numbers; row 8, the Y/N flag, is read separately below.
    for (int r = 0; r < 8; ++r) {
        const auto x = cellValue(grid[at(r)]);
        if (!x)
            return makeError("Non-Numeric MP Awards entry");
        // Each value goes into a 16-bit field, "Change to Green after Match" into a byte.
        const int most = r == 4 ? kMaxByte : kMaxInt16;
        if (*x < 0 || *x > most)
            return makeError("Invalid MP Awards entry " + std::to_string(r + 1));
        v[r] = *x;
    }
    // Top, Lowest and Number of Awards (rows 5, 6, 7) go together: either all three are blank or
    // zero, or all three are set.
    const bool any = v[5] != 0 || v[6] != 0 || v[7] != 0;
    if (any && (v[5] == 0 || v[6] == 0 || v[7] == 0))
        return makeError("Top, No.Places, Minimum must all be specified for Local Rank Awards");
    // The green win and draw awards may be fractional; this line tests only the limit of 50, the
    // loop above having already refused negatives.
    if (v[2] > 50 || v[3] > 50)
        return makeError("Green Win/Draw Awards must be between 0.25 - 50 GPs");
    LocalAwards a;
    // Casting to the 16-bit and byte fields drops any fraction, so a local award typed as 2.7 is
    // stored as 2.
    a.matchWonLocal = static_cast<std::int16_t>(v[0]);
    a.matchDrawnLocal = static_cast<std::int16_t>(v[1]);
    a.matchWonGreen = static_cast<float>(v[2]);
    a.matchDrawnGreen = static_cast<float>(v[3]);
    a.changeToGreen = static_cast<std::uint8_t>(v[4]);
    a.topLocal = static_cast<std::int16_t>(v[5]);
    a.lowestLocal = static_cast<std::int16_t>(v[6]);
    a.numberOfAwards = static_cast<std::int16_t>(v[7]);
    // Only an exact "Y" after trimming sets the flag; "y" or any other text clears it.
    a.deductGreen = shell::trimSpaces(grid[8]) == "Y";
    return a;
}

Result<GPFields> gpScaleCheck(const GPGrid& grid)
{
    // Rows are Top, Lowest and Percent; columns are strata A..D.
    double v[3][4] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const auto x = cellValue(grid[at(r)][at(c)]);
            if (!x)
                return makeError("Nonnumeric entry in ZRA Standard Rank Awards Table");
            v[r][c] = *x;
        }
    GPFields f;
    // Each stratum is checked on its own. A Lowest above its Top is refused, Top and Lowest keep
    // any fraction they were typed with, and Percent loses its fraction in the int16 cast.
    for (int c = 0; c < 4; ++c) {
        if (v[0][c] > kMaxInt16)
            return makeError("Error - Number of Awards > 32768");
        if (v[1][c] > v[0][c])
            return makeError("Error - Top Award less than Low Award?");
        if (v[2][c] < 0 || v[2][c] > 100)
            return makeError("Percent must be between 0 and 100");
        f.top[at(c)] = static_cast<float>(v[0][c]);
        f.lowest[at(c)] = static_cast<float>(v[1][c]);
        f.percent[at(c)] = static_cast<std::int16_t>(v[2][c]);
    }
    return f;
}

ScaleForm scaleFormOf(const shell::EventRecord& e)
{
    ScaleForm f;
    f.code = e.mpScale.trimmed();
    f.bluePointed = e.bluePointed != 0;
    f.stratified = e.stratified != 0;
    f.roundUpQuarter = e.spScaleFlag != 0;
    // Stored options are clamped to the ranges of the screen's lists and box, so an out-of-range
    // stored value still selects a valid entry. A club factor outside 4..6 shows as 5.
    f.tablesOverride = std::clamp<int>(e.mpOption2, 0, 500);
    f.kindOfEvent = std::clamp<int>(e.mpMode, 0, 4);
    f.boardsOverride = std::clamp<int>(e.mpOption1, 0, 4);
    f.clubFactor = e.clubFactor >= 4 && e.clubFactor <= 6 ? e.clubFactor : 5;
    // Stored special-scale rows are numbered 1..20 and fill grid rows 0..19. The first with Low
    // Place 0 ends the copy and leaves the rest of the grid blank.
    for (int r = 1; r <= 20; ++r) {
        const auto& row = e.spScale[r];
        if (row.lowPlace == 0)
            break;
        f.sp[at(r - 1)] = {shown(row.lowPlace), shown(row.top), shown(row.decrement)};
    }
    f.local = {shown(e.matchWonLocal), shown(e.matchDrawnLocal), shown(e.matchWonGreen), shown(e.matchDrawnGreen),
               shown(e.changeToGreen), shown(e.topLocal),      shown(e.lowestLocal),   shown(e.numberOfAwards),
               e.deductGreen != 0 ? "Y" : "N"};
    f.gp[0] = {shown(e.gpTopA), shown(e.gpTopB), shown(e.gpTopC), shown(e.gpTopD)};
    f.gp[1] = {shown(e.gpLowestA), shown(e.gpLowestB), shown(e.gpLowestC), shown(e.gpLowestD)};
    f.gp[2] = {shown(e.gpPercentA), shown(e.gpPercentB), shown(e.gpPercentC), shown(e.gpPercentD)};
    return f;
}

int scaleIndexOf(const std::string& code)
{
    // Codes compare trimmed, so "A" and "A " both find index 1; a code matching no entry gives -1.
    const std::string want = shell::trimSpaces(code);
    const auto& list = scaleList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (shell::trimSpaces(list[i].substr(0, 2)) == want)
            return static_cast<int>(i);
    return -1;
}

Result<void> checkHeat(const ScaleForm& form)
{
    if (form.code == "PH" && !form.bluePointed)
        return makeError(kHeatMustBeBlue);
    return {};
}

Result<void> checkGrids(const ScaleForm& form)
{
    if (form.code == "SP") {
        if (auto sp = validSP(form.sp); !sp)
            return sp.error();
    } else if (form.code == "ZG") {
        if (auto gp = gpScaleCheck(form.gp); !gp)
            return gp.error();
    } else {
        return {};
    }
    if (auto local = validAwards(form.local); !local)
        return local.error();
    return {};
}

void storeScale(shell::EventRecord& e, const ScaleForm& form, bool withGrids)
{
    // Grids are written only for the two scales that use them; any other code leaves the record's
    // grid fields as they were.
    if (withGrids && (form.code == "SP" || form.code == "ZG")) {
        if (form.code == "SP") {
            const auto rows = validSP(form.sp);
            // All 20 stored rows are rewritten. Rows past the valid ones, or every row when the
            // check fails, become default-constructed rows.
            for (int r = 1; r <= 20; ++r)
                e.spScale[r] = rows && at(r - 1) < rows->size() ? (*rows)[at(r - 1)] : shell::SPScaleRow{};
            // The record keeps flags as -1 for true and 0 for false.
            e.spScaleFlag = form.roundUpQuarter ? -1 : 0;
        } else if (const auto gp = gpScaleCheck(form.gp)) {
            e.gpTopA = gp->top[0], e.gpTopB = gp->top[1], e.gpTopC = gp->top[2], e.gpTopD = gp->top[3];
            e.gpLowestA = gp->lowest[0], e.gpLowestB = gp->lowest[1], e.gpLowestC = gp->lowest[2],
            e.gpLowestD = gp->lowest[3];
            e.gpPercentA = gp->percent[0], e.gpPercentB = gp->percent[1], e.gpPercentC = gp->percent[2],
            e.gpPercentD = gp->percent[3];
        }
        if (const auto a = validAwards(form.local)) {
            e.matchWonLocal = a->matchWonLocal;
            e.matchDrawnLocal = a->matchDrawnLocal;
            e.matchWonGreen = a->matchWonGreen;
            e.matchDrawnGreen = a->matchDrawnGreen;
            e.changeToGreen = a->changeToGreen;
            e.topLocal = a->topLocal;
            e.lowestLocal = a->lowestLocal;
            e.numberOfAwards = a->numberOfAwards;
            e.deductGreen = a->deductGreen ? -1 : 0;
        }
    }
    // These settings are stored whatever withGrids says.
    e.mpScale.set(form.code);
    e.bluePointed = form.bluePointed ? -1 : 0;
    e.stratified = form.stratified ? -1 : 0;
    e.mpOption2 = static_cast<std::int16_t>(std::clamp(form.tablesOverride, 0, 500));
    e.mpMode = static_cast<std::uint8_t>(std::clamp(form.kindOfEvent, 0, 4));
    e.mpOption1 = static_cast<std::uint8_t>(std::clamp(form.boardsOverride, 0, 4));
    // Only a record whose trimmed country is exactly "Ireland" takes the club factor; any other
    // record keeps its stored one.
    if (e.country.trimmed() == "Ireland")
        e.clubFactor = static_cast<std::uint8_t>(std::clamp(form.clubFactor, 4, 6));
}

} // namespace dormica::masterpoints
