/*
 * Works out each pair's green, local and gold points for one ranked range of pairs.
 * getMasterpoints builds a Calculator that copies the caller's totals and uses scoped Exclusions
 * to mark the pairs a run must leave out. It then sizes and checks the field, and hands over to
 * one of three paths: a country rule, a stratified series of runs, or one run of the scale named
 * by the event's code. Each run ranks the working copy, builds per-place award lists and reads
 * each pair's place into them. The free functions at the end gather the field facts and the boards
 * in play that sizing reads from the event store.
 */
#include "masterpoints/mp_awards.h"

#include "masterpoints/mp_other_rules.h"
#include "masterpoints/mp_scales.h"
#include "scoring/score_code.h"
#include "shell/event_codes.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace dormica::masterpoints {

namespace {

using shell::EventKind;
using shell::EventRecord;
using scoring::Totals;

// Totals are read through these, so a change to how Totals index their pairs
// is made here alone.
bool missingOf(const Totals& t, int p)
{
    // A pair number outside the array counts as present, so it is never skipped as missing.
    return t.missing.inRange(p) && t.missing[p];
}
void setMissing(Totals& t, int p, bool missing)
{
    // A pair outside the array is ignored rather than growing it.
    if (t.missing.inRange(p))
        t.missing[p] = missing;
}
int countOf(const scoring::PairArray<int>& v, int p)
{
    // Pairs outside the array count as zero boards, wins or draws.
    return v.inRange(p) ? v[p] : 0;
}
int boardsOf(const Totals& t, int p)
{
    return countOf(t.boards, p);
}
int winsOf(const Totals& t, int p)
{
    return countOf(t.wins, p);
}
int drawsOf(const Totals& t, int p)
{
    return countOf(t.draws, p);
}

int flagAt(const std::vector<char>& v, int p)
{
    // Index 0 and anything past the end read as 0, which callers take as not NS and, through
    // stratOf, as strat A.
    return p >= 1 && p < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(p)] : 0;
}

char stratOf(const FieldFacts& f, int p)
{
    const char c = static_cast<char>(flagAt(f.strat, p));
    // Any other byte, 0 included, is strat A, so the result is always 'A' to 'D' and stratOf(...)
    // - 'A' indexes 0..3.
    return c == 'B' || c == 'C' || c == 'D' ? c : 'A';
}

// Marks pairs left out of the next ranking runs and puts every flag back as it
// was when it leaves, on whichever path that is.
class Exclusions {
public:
    // The whole missing array is copied here, so nested Exclusions on the same totals unwind in
    // reverse order, each restoring what the one before it had set.
    explicit Exclusions(Totals& t) : m_totals(t), m_saved(t.missing) {}
    ~Exclusions() { m_totals.missing = m_saved; }
    Exclusions(const Exclusions&) = delete;
    Exclusions& operator=(const Exclusions&) = delete;
    void exclude(int p) { setMissing(m_totals, p, true); }

private:
    Totals& m_totals;
    decltype(Totals::missing) m_saved;
};

// The size of the field the award lists are made for.
struct Field {
    int boards = 0, tables = 0, pairs = 0;
};

// The level multiplier of a scale code; nothing for a code outside the table.
std::optional<double> levelMultiplier(const std::string& code)
{
    // Codes are matched whole; the last group has multiplier 0, which is still a value, unlike an
    // unknown code.
    static const std::vector<std::pair<std::vector<std::string>, double>> table = {
        {{"A", "FA", "QA", "AF"}, 1},
        {{"B", "FB", "QB", "BF"}, 1.5},
        {{"C", "FC", "QC", "CF", "I1", "I2", "I3", "NA", "NB", "NC", "ND"}, 2},
        {{"D", "FD", "QD", "DF", "PH"}, 3},
        {{"E", "FE", "QE", "EF"}, 4},
        {{"G", "CG", "CN", "SP", "ZG"}, 0},
    };
    for (const auto& [codes, u] : table)
        if (std::find(codes.begin(), codes.end(), code) != codes.end())
            return u;
    return std::nullopt;
}

// Level 0..4 for A..E of a code whose level letter is at `at`; -1 when none.
int levelOf(const std::string& code, std::size_t at)
{
    // For example "QC" at 1 gives 2, and "FA" at 0 gives -1 because F is past E.
    if (code.size() <= at || code[at] < 'A' || code[at] > 'E')
        return -1;
    return code[at] - 'A';
}

class Calculator {
public:
    // The range is clamped to 1..t.pairs, so an empty or reversed range leaves m_last below
    // m_first and run returns empty awards.
    Calculator(const EventRecord& e, const FieldFacts& f, const Totals& t, int first, int last, int direction,
               shell::UserInteraction& ui)
        : m_event(e), m_facts(f), m_totals(t), m_work(t), m_first(std::max(first, 1)), m_last(std::min(last, t.pairs)),
          m_direction(direction), m_ui(ui), m_country(e.country.trimmed()), m_code(e.mpScale.trimmed()),
          m_twoWinner(e.isTwoWinner())
    {
        // m_size is the length of every place list: the largest of the pairs ranked, twice the
        // tables, the event's pairs, and at least 1. For example, 14 pairs, 8 tables and 15 event
        // pairs give 16.
        m_size = std::max({t.pairs, 2 * static_cast<int>(e.numTables), static_cast<int>(e.numPairs), 1});
        // Per-pair lists have an entry 0 that is never written, hence pairs + 1.
        const auto n = static_cast<std::size_t>(std::max(t.pairs, 0)) + 1;
        m_awards.green.assign(n, 0);
        m_awards.local.assign(n, 0);
        m_awards.gold.assign(n, 0);
        for (int s = 0; s < 4; ++s) {
            m_awards.stratGreen[static_cast<std::size_t>(s)].assign(n, 0);
            m_awards.stratLocal[static_cast<std::size_t>(s)].assign(n, 0);
            m_awards.stratRank[static_cast<std::size_t>(s)].assign(n, 0);
        }
    }

    Awards run()
    {
        // qualified stays false on this return and on every early return below it.
        if (m_last < m_first)
            return std::move(m_awards);
        // The other direction of a two-winner field is ranked apart.
        Exclusions direction(m_work);
        // Exclusion happens before sizeField, so its board counts see only the direction being
        // awarded; the flags come back when run returns.
        if (m_twoWinner && m_direction != 0)
            for (int p = m_first; p <= m_last; ++p)
                if (!inDirection(p))
                    direction.exclude(p);
        const auto field = sizeField();
        if (!field)
            return std::move(m_awards);
        m_awards.qualified = true;
        // These five countries go to otherOrganisation; the list must match isOtherOrganisation,
        // which sets ownRules.
        if (m_country == "Australia" || m_country == "Ireland" || m_country == "Cyprus" ||
            m_country == "Switzerland" || m_country == "South Africa")
            otherOrganisation(*field);
        else if (m_event.stratified != 0)
            stratifiedAwards(*field);
        else
            scaleAwards(*field, 0, m_awards.green, m_awards.local, m_awards.gold, nullptr);
        m_awards.ownRules = !isOtherOrganisation();
        return std::move(m_awards);
    }

private:
    // Each message is shown once a call, however many ranking runs meet it.
    void warn(const std::string& text)
    {
        if (std::find(m_shown.begin(), m_shown.end(), text) != m_shown.end())
            return;
        m_shown.push_back(text);
        m_ui.warn(text);
    }

    bool isOtherOrganisation() const
    {
        return m_country == "Australia" || m_country == "Ireland" || m_country == "Cyprus" ||
               m_country == "Switzerland" || m_country == "South Africa";
    }

    bool inDirection(int p) const
    {
        const bool ns = flagAt(m_facts.ns, p) != 0;
        // Direction 1 keeps NS pairs; any other value keeps the rest.
        return m_direction == 1 ? ns : !ns;
    }

    // Outside a two-winner direction split, every pair is awarded.
    bool awarded(int p) const { return !(m_twoWinner && m_direction != 0 && !inDirection(p)); }

    // Returns the field size that awards are scaled by, or nothing (with a warning) when the event
    // fails the board, percentage or table conditions. Tables and pairs are set first, then
    // boards, and the checks read both.
    std::optional<Field> sizeField()
    {
        Field f;
        const int numTables = m_event.numTables;
        // mpOption2 sets tables outright and ignores absences.
        if (m_event.mpOption2 >= 1) {
            f.tables = m_event.mpOption2;
            f.pairs = 2 * f.tables;
        } else if (m_event.kind() == EventKind::TwoWinnerMitchell && m_facts.singleComponent && m_direction != 0 &&
                   (m_country == "Scotland" || m_country == "Cyprus" || m_country == "Australia")) {
            // Scotland subtracts every absent pair of the direction from the tables, the other two
            // countries half of them. For example, 10 tables with 3 absent NS give 7 in Scotland
            // and 9 elsewhere, since 3 / 2 = 1.
            const int absent = m_direction == 1 ? m_facts.absentNS : m_facts.absentEW;
            f.tables = m_country == "Scotland" ? numTables - absent : numTables - absent / 2;
            f.pairs = 2 * f.tables;
        } else {
            // Otherwise pairs are the seats less absences and tables are half that: 7 tables with
            // 1 absent give 13 pairs and 6 tables, or 7 tables when rounding up.
            f.pairs = 2 * numTables - m_facts.absentAll;
            const bool roundUp = (!m_code.empty() && m_code[0] == 'E') || m_country == "Cyprus";
            f.tables = roundUp ? (f.pairs + 1) / 2 : f.pairs / 2;
        }

        int most = 0, fewest = 0;
        // most is the largest board count of a present pair and fewest the smallest above zero;
        // fewest stays 0 when no one played, and then fails the check below.
        for (int p = m_first; p <= m_last; ++p) {
            if (missingOf(m_work, p))
                continue;
            const int b = boardsOf(m_work, p);
            most = std::max(most, b);
            if (b > 0 && (fewest == 0 || b < fewest))
                fewest = b;
        }
        static const int overrideBoards[] = {6, 15, 24, 36}, overrideFewest[] = {6, 12, 18, 36};
        // mpOption1 1..4 replaces both the boards and the fewest played with fixed pairs of values
        // from these tables.
        if (m_event.mpOption1 >= 1 && m_event.mpOption1 <= 4) {
            f.boards = overrideBoards[m_event.mpOption1 - 1];
            fewest = overrideFewest[m_event.mpOption1 - 1];
        } else {
            f.boards = most;
        }
        const int needed = m_country == "Scotland" ? 20 : 12;
        if (fewest < needed) {
            warn("Competitors must play at least " + std::string(" ") + std::to_string(needed) +
                      " boards for Masterpoints");
            return std::nullopt;
        }
        const std::string date = m_event.eventDate.trimmed();
        // The year comes from the last four characters of the trimmed date; a shorter date gives
        // year 0 and skips the England check.
        const int year = date.size() >= 4 ? std::atoi(date.substr(date.size() - 4).c_str()) : 0;
        if (m_country == "England" && year > 2015) {
            // From here England always uses the boards actually played, undoing an mpOption1
            // override.
            f.boards = most;
            // 70 per cent of the boards in play, worked in whole tenths.
            if (10 * most < 7 * m_facts.boardsInPlay) {
                // For 18 played of 27 in play, 180 < 189 and the event fails; 19 of 27 gives 190
                // and passes.
                warn("Competitors must play 70% of boards in play for Masterpoints");
                return std::nullopt;
            }
        }
        if (m_twoWinner) {
            // Scotland counts one extra table, so four complete tables suffice there.
            if (f.tables + (m_country == "Scotland" ? 1 : 0) < 5) {
                warn("Two-Winner pairs must have 5 complete tables for Masterpoints");
                return std::nullopt;
            }
        } else if (f.tables < 3) {
            warn("Single-Winner pairs must have 3 complete tables for Masterpoints");
            return std::nullopt;
        }
        return f;
    }

    // Ranks the working copy, so every pair excluded at the time of the call is left out.
    scoring::Ranking rank() const { return scoring::getRanks(m_work, m_first, m_last); }

    int placeOf(const scoring::Ranking& r, int p) const
    {
        // A pair without a tied place reads 0, which every caller treats as unplaced.
        return p >= 1 && p < static_cast<int>(r.rankTied.size()) ? r.rankTied[static_cast<std::size_t>(p)] : 0;
    }

    static double at(const PlaceAwards& a, int place)
    {
        // Places outside the list pay 0.
        return place >= 1 && place < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(place)] : 0.0;
    }

    static std::int16_t storeLocal(double v)
    {
        // Rounded to the nearest point and clamped to 0..kMaxLocalPoints, so negative or overlarge
        // values never wrap in the 16-bit field.
        return static_cast<std::int16_t>(std::clamp(std::llround(v), 0LL, static_cast<long long>(kMaxLocalPoints)));
    }

    // Green points hold two decimals, so green x 100 rounded up is their count of
    // hundredths; worked from the decimal form so a Single 1.1 never gives 111.
    static float goldOf(double green)
    {
        // Below 5 green points no gold is given.
        return green >= 5 ? static_cast<float>(std::ceil(shell::roundDecimals(green * 100, 4))) : 0.0F;
    }

    // One ranking run of the organisation's scale. Returns false when the scale
    // gave nothing (its message shown).
    bool scaleAwards(const Field& field, char strat, std::vector<float>& green, std::vector<std::int16_t>& local,
                     std::vector<float>& gold, std::vector<std::int16_t>* rankOut)
    {
        const auto u0 = levelMultiplier(m_code);
        // The sister programs' individual, league and teams codes carry a level but
        // no scale of places here.
        static const std::vector<std::string> noPlaces = {"I1", "I2", "I3", "NA", "NB", "NC", "ND", "CG", "CN"};
        if (!u0 || std::find(noPlaces.begin(), noPlaces.end(), m_code) != noPlaces.end()) {
            warn("Warning - No Masterpoint Scale specified");
            return false;
        }
        const auto ranking = rank();
        // f is the pair count per winner taken from the sized field; g is the same taken from the
        // event's own table count, so g ignores absences and overrides. For example, 8 tables give
        // 16 single-winner and 8 two-winner.
        const int f = m_twoWinner ? field.tables : 2 * field.tables;
        const int g = m_twoWinner ? m_event.numTables : 2 * m_event.numTables;
        // Both lists start at zero for every place, so a scale that fills neither pays only match
        // awards.
        auto greenBy = placeAwards(m_size), localBy = placeAwards(m_size);
        double m = 0;
        bool matchAwards = false;
        const auto ties = ranking.equalCompRank;

        if (m_code == "G") {
            // Green awards follow a curve whose top grows with the tables and is capped at 7
            // below. Places are two thirds of the tables under 36 boards (9 tables give 6) and all
            // the tables from 36 boards.
            const double h = roundUpTo(2.5 + field.tables / 10.0, 0.25);
            int places = field.boards < 36 ? static_cast<int>(roundUpTo(field.tables * 2.0 / 3.0, 1)) : field.tables;
            // Places never exceed the event's pairs or the list length.
            places = std::min({places, static_cast<int>(m_event.numPairs), m_size});
            gpCurve(greenBy, places, std::min(h, 7.0), 0.25);
            if (places > 0)
                adjustForTies(greenBy, places, at(greenBy, places), 0.01, ties);
        } else if (m_code == "SP" || m_code == "ZG") {
            if (m_code == "SP") {
                const auto sp = setAwardsSP(greenBy, m_event.spScale, f);
                if (!sp.error.empty()) {
                    warn(sp.error);
                    return false;
                }
                adjustForTies(greenBy, sp.places, at(greenBy, sp.places), m_event.spScaleFlag != 0 ? 0.25 : 0.001,
                              ties);
            } else if (!zgAwards(field, strat, greenBy, ties)) {
                // A ZG scale without rank awards still pays its local and match awards; only its
                // green list is reset to zero.
                greenBy = placeAwards(m_size);
            }
            // Local awards come from the event's own top, lowest and number of places; asking for
            // more places than the list holds fails the whole run.
            if (m_event.numberOfAwards > 0) {
                const auto lr = setAwardsLocal(localBy, f, m_event.topLocal, m_event.lowestLocal,
                                               std::min<int>(m_event.numberOfAwards, m_size));
                if (!lr.error.empty() || m_event.numberOfAwards > m_size) {
                    warn(kNumPlacesTooLarge);
                    return false;
                }
                adjustForTies(localBy, lr.places, m_event.lowestLocal, 1, ties);
            }
            // Match wins and draws pay only on SP and ZG scales with an IMP method.
            matchAwards = shell::isImpMethod(m_event.method());
        } else {
            // Every other code gets local place awards only; m is the minimum local award a placed
            // pair can get.
            m = plainAwards(field, strat, *u0, f, g, localBy, ties);
        }

        for (int p = m_first; p <= m_last; ++p) {
            if (!awarded(p))
                continue;
            const auto i = static_cast<std::size_t>(p);
            const int place = placeOf(ranking, p);
            // The place is recorded even for a pair that earns nothing.
            if (rankOut)
                (*rankOut)[i] = static_cast<std::int16_t>(place);
            double gr = place > 0 ? at(greenBy, place) : 0;
            long long lo = place > 0 ? std::llround(at(localBy, place)) : 0;
            if (matchAwards) {
                gr = round2(gr + winsOf(m_work, p) * static_cast<double>(m_event.matchWonGreen) +
                            drawsOf(m_work, p) * static_cast<double>(m_event.matchDrawnGreen));
                lo += static_cast<long long>(winsOf(m_work, p)) * m_event.matchWonLocal +
                      static_cast<long long>(drawsOf(m_work, p)) * m_event.matchDrawnLocal;
            }
            // A positive local award below the minimum is raised to it: with m at 9, 5 becomes 9.
            // m is 0 except after plainAwards.
            if (lo > 0 && lo < m)
                lo = std::llround(std::ceil(m));
            // The green award is taken off the local one in hundredths, never going below zero:
            // green 1.25 against local 300 leaves 175, and against 100 leaves 0.
            if (m_event.deductGreen != 0) {
                const long long greenHundredths = std::llround(gr * 100);
                lo = lo > greenHundredths ? lo - greenHundredths : 0;
            }
            green[i] = static_cast<float>(gr);
            local[i] = storeLocal(static_cast<double>(lo));
            gold[i] = goldOf(gr);
        }
        return true;
    }

    // Fills the ZG scale's green awards from the event's GP settings for the strat; strat 0 and
    // strat A use the A settings. gpPercentA must be set even when a lower strat is run.
    bool zgAwards(const Field& field, char strat, PlaceAwards& greenBy, const std::vector<int>& ties)
    {
        const auto& e = m_event;
        if (e.gpPercentA < 1) {
            warn("Warning: No GP Rank Awards set for ZRA scale");
            return false;
        }
        int percent = e.gpPercentA;
        double top = e.gpTopA, lowest = e.gpLowestA;
        if (strat == 'B')
            percent = e.gpPercentB, top = e.gpTopB, lowest = e.gpLowestB;
        else if (strat == 'C')
            percent = e.gpPercentC, top = e.gpTopC, lowest = e.gpLowestC;
        else if (strat == 'D')
            percent = e.gpPercentD, top = e.gpTopD, lowest = e.gpLowestD;
        // Places are that percentage of the pairs, rounded up, so 30% of 20 pairs gives 6; a strat
        // percent below 1 gives no places.
        int places = percent < 1 ? 0 : static_cast<int>(roundUpTo(field.pairs * std::min(percent, 100) / 100.0, 1));
        places = std::min(places, m_size);
        gpCurve(greenBy, places, top, lowest);
        if (places > 0)
            adjustForTies(greenBy, places, at(greenBy, places), 0.01, ties);
        return true;
    }

    // The plain, qualifying-final and special-final scales: local awards by place.
    // Returns the minimum local award m.
    double plainAwards(const Field& field, char strat, double u, int f, int g, PlaceAwards& localBy,
                       const std::vector<int>& ties)
    {
        const bool two = m_twoWinner;
        const bool subsequent = m_event.mpMode == 1;
        const int s = strat == 0 ? -1 : strat - 'A';  // 0..3 for A..D
        const int boards = field.boards;
        double decrement = 0, t = 0, o = 0;
        int places = 0;
        // Special finals are two-letter codes ending in F with a level letter first, "AF" to "EF";
        // qualifying finals are any two-letter code starting with Q.
        const bool special = m_code.size() == 2 && m_code[1] == 'F' && levelOf(m_code, 0) >= 0;
        const bool qualifying = m_code.size() == 2 && m_code[0] == 'Q';
        if (special) {
            decrement = (two ? 40 : 24) * u;
            places = (f + 7) / 8;
            // subsequent (mpMode 1) lowers both the base top t and the table count o above which t
            // grows.
            t = subsequent ? 180 : 300;
            o = subsequent ? (two ? 36 : 30) : (two ? 60 : 50);
        } else if (qualifying) {
            const int level = levelOf(m_code, 1);
            // For mpMode 2..4 the multiplier follows the level letter and the board count; 18 to
            // 35 boards keep the scale's own multiplier.
            if (m_event.mpMode >= 2 && m_event.mpMode <= 4 && level >= 0) {
                static const double long36[] = {1.5, 2, 3, 4, 6}, short17[] = {0.75, 1, 1.5, 2, 3};
                if (boards >= 36)
                    u = long36[level];
                else if (boards <= 17)
                    u = short17[level];
            }
            static const double perStrat[] = {10, 8, 6, 4}, perStratTwo[] = {15, 12, 9, 6};
            decrement = (s < 0 ? (two ? 18 : 11) : (two ? perStratTwo[s] : perStrat[s])) * u;
            places = (f + 3) / 4;
            // When a quarter of the pair count exceeds g, places shrink to g and the step grows,
            // so the top award stays at the old places x step.
            if (f / 4.0 > g && g > 0) {
                decrement = places * decrement / g;
                places = g;
            }
            t = subsequent ? 180 : 300;
            o = subsequent ? (two ? 40 : 33) : (two ? 65 : 55);
        } else {
            // At 72 boards or more the multiplier follows the level letter, read from the second
            // character of a two-letter code; PH keeps its own.
            if (boards >= 72 && m_code != "PH") {
                static const double long72[] = {1.5, 2, 3, 4, 6};
                const int level = levelOf(m_code, m_code.size() == 2 ? 1 : 0);
                if (level >= 0)
                    u = long72[level];
            }
            static const double perStrat[] = {5, 4, 3, 2}, perStratTwo[] = {9, 7, 5, 3};
            decrement = (s < 0 ? (two ? 10 : 6) : (two ? perStratTwo[s] : perStrat[s])) * u;
            if (boards <= 17) {
                places = (f + 3) / 4, t = 75, o = two ? 30 : 25;
            } else if (boards <= 35) {
                places = (f + 2) / 3, t = 100, o = two ? 30 : 25;
            } else if (subsequent) {
                places = (f + 1) / 2, t = 180, o = two ? 36 : 30;
            } else {
                places = (f + 1) / 2, t = 300, o = two ? 60 : 50;
            }
        }
        // Only an unstratified run has a minimum: 6 x u, for example 9 for a B scale.
        const double m = s < 0 ? 6 * u : 0;
        places = std::min(places, m_size);
        if (places <= 0)
            return m;
        // Larger fields raise t by the square root of tables over o; 36 tables against an o of 25
        // give 100 x 1.2 = 120.
        if (o < field.tables)
            t = roundUpTo(t * std::sqrt(field.tables / o), 1);
        // The top award is places x step unless that passes the cap t x u, in which case the cap
        // is spread evenly over the places.
        const double cap = roundUpTo(t * u, 1);
        double top = places * decrement;
        if (cap < top) {
            top = cap;
            decrement = cap / places;
        }
        // For example, an unstratified B scale (u 1.5) with 24 boards and 8 tables single-winner
        // gives f 16, step 9, 6 places and cap 150. The places pay 54, 45, 36, 27, 18 and 9, with
        // m at 9.
        for (int j = 1; j <= places; ++j)
            localBy[static_cast<std::size_t>(j)] = roundUpTo(top - (j - 1) * decrement, 1);
        adjustForTies(localBy, places, m, 1, ties);
        return m;
    }

    // Runs the scale once per strat from A down, each run on the pairs of that strat and lower,
    // then gives each pair its best green and best local over the runs.
    void stratifiedAwards(const Field& field)
    {
        // Counts by strat and direction of the pairs not left out.
        int count[2][4] = {};
        // Both directions are counted, whichever is awarded: the pairs left out
        // here are those the totals leave out, not the other direction.
        for (int p = m_first; p <= m_last; ++p) {
            if (missingOf(m_totals, p))
                continue;
            // d is 1 for the EW pairs of a two-winner event, otherwise 0.
            const int d = m_twoWinner && flagAt(m_facts.ns, p) == 0 ? 1 : 0;
            ++count[d][stratOf(m_facts, p) - 'A'];
        }
        // mine picks the direction whose counts size a run: EW when awarding direction 2,
        // otherwise NS, which also holds every pair of a single-winner event.
        const int mine = m_twoWinner && m_direction == 2 ? 1 : 0;
        // from(d, s) counts the pairs of strat s or any lower strat in direction d.
        const auto from = [&](int d, int s) {
            int n = 0;
            for (int k = s; k < 4; ++k)
                n += count[d][k];
            return n;
        };
        // higher saves the flags with run's direction exclusions already set, so on leaving it
        // restores those and drops only the strat exclusions.
        Exclusions higher(m_work);
        for (int s = 0; s < 4; ++s) {
            const int counted = m_twoWinner ? from(0, s) + from(1, s) : from(mine, s);
            // A lower strat is run only with more than 4 pairs across both directions in a
            // two-winner event, or more than 2 in the awarded direction otherwise; the first strat
            // that is too small stops every lower one.
            if (s > 0 && counted <= (m_twoWinner ? 4 : 2))
                break;
            // Exclusions accumulate, so by strat C both A and B pairs are left out.
            if (s > 0)
                for (int p = m_first; p <= m_last; ++p)
                    if (stratOf(m_facts, p) == 'A' + s - 1)
                        higher.exclude(p);
            Field run = field;
            // Tables are the smaller direction's count in a two-winner event and half the pairs
            // otherwise, so 7 pairs give 3.
            if (m_twoWinner)
                run.tables = std::min(from(0, s), from(1, s));
            else
                run.tables = from(mine, s) / 2;
            run.pairs = from(mine, s);
            const auto si = static_cast<std::size_t>(s);
            // Each run's gold is thrown away; gold is worked from the best green below.
            std::vector<float> gold(m_awards.gold.size(), 0);
            // A failed run stops the lower strats; strat A's run records no ranks.
            if (!scaleAwards(run, static_cast<char>('A' + s), m_awards.stratGreen[si], m_awards.stratLocal[si], gold,
                             s > 0 ? &m_awards.stratRank[si] : nullptr))
                break;
        }
        for (int p = m_first; p <= m_last; ++p) {
            const auto i = static_cast<std::size_t>(p);
            for (int s = 0; s < 4; ++s) {
                const auto si = static_cast<std::size_t>(s);
                // Green and local are maximised separately, so a pair's best green and best local
                // may come from different strats.
                m_awards.green[i] = std::max(m_awards.green[i], m_awards.stratGreen[si][i]);
                m_awards.local[i] = std::max(m_awards.local[i], m_awards.stratLocal[si][i]);
            }
            m_awards.gold[i] = goldOf(m_awards.green[i]);
        }
    }

    // Applies the five countries' own scales: each builds green and local lists by place, and a
    // placed pair gets them, with local scaled by the list's multiplier. No minimum, match award
    // or green deduction applies here.
    void otherOrganisation(const Field& field)
    {
        const auto ranking = rank();
        const auto& ties = ranking.equalCompRank;
        const bool twoMitchell = m_event.kind() == EventKind::TwoWinnerMitchell;
        PlaceLists lists;
        if (m_country == "Australia") {
            std::string grade;
            const auto codes = shell::initialiseEventCodes();
            // An index outside the event codes leaves the grade empty.
            if (m_event.eventCodeIndex < codes.abf.size())
                grade = codes.abf[m_event.eventCodeIndex].code;
            lists = abfAwards(field.tables, twoMitchell, grade, m_size, ties);
        } else if (m_country == "Ireland") {
            lists = irishAwards(field.tables, twoMitchell, m_event.clubFactor, m_size, ties);
        } else if (m_country == "Cyprus") {
            lists = cbfAwards(field.tables, twoMitchell, m_event.eventCodeIndex, m_size, ties);
        } else if (m_country == "Switzerland") {
            // This scale is read by players, two per pair.
            lists = fsbAwards(2 * field.pairs, m_size, ties);
        } else {
            // For a two-winner Mitchell the tables are halved, rounding up, so 7 gives 4.
            lists = sabfAwards(twoMitchell ? (field.tables + 1) / 2 : field.tables, m_size, ties);
        }
        if (!lists.any) {
            warn("Warning - No Masterpoint Scale specified");
            return;
        }
        for (int p = m_first; p <= m_last; ++p) {
            if (!awarded(p))
                continue;
            const int place = placeOf(ranking, p);
            if (place <= 0)
                continue;
            const auto i = static_cast<std::size_t>(p);
            m_awards.green[i] = static_cast<float>(round2(at(lists.green, place)));
            m_awards.local[i] = storeLocal(at(lists.local, place) * lists.localMultiplier);
            m_awards.gold[i] = goldOf(m_awards.green[i]);
        }
    }

    const EventRecord& m_event;
    const FieldFacts& m_facts;
    const Totals& m_totals;  // as the caller ranked them
    Totals m_work;           // a copy, free to leave pairs out of a run
    int m_first, m_last, m_direction;
    shell::UserInteraction& m_ui;
    std::string m_country, m_code;
    bool m_twoWinner;
    // Length of every place list, set in the constructor.
    int m_size = 1;
    Awards m_awards;
    // Messages warn has already shown.
    std::vector<std::string> m_shown;
};

} // namespace

// Each call gets a fresh Calculator, so repeated warnings are merged only within one call.
Awards getMasterpoints(const EventRecord& event, const FieldFacts& facts, const Totals& totals, int first, int last,
                       int direction, shell::UserInteraction& ui)
{
    return Calculator(event, facts, totals, first, last, direction, ui).run();
}

// Sums, over the sessions, the widest board span of any section in each. Sections of 1-24 and
// 1-27, then a session of 1-24, give 27 + 24 = 51. Null records are skipped and reversed spans
// count 0.
int boardsInPlay(const std::vector<std::vector<const EventRecord*>>& sessions)
{
    int total = 0;
    for (const auto& sections : sessions) {
        int most = 0;
        for (const auto* r : sections)
            if (r)
                most = std::max(most, std::max(r->highBoard - r->lowBoard + 1, 0));
        total += most;
    }
    return total;
}

int boardsInPlay(const shell::EventStore& store)
{
    // A non-control event is a single session of one section.
    const auto& e = store.record(store.current());
    if (!e.isControl())
        return boardsInPlay({{&e}});
    std::vector<std::vector<const EventRecord*>> sessions;
    // A multi-session control walks every session up to kMaxSessions; an empty session adds
    // nothing.
    for (int s = 1; s <= (e.isMultiSession() ? shell::kMaxSessions : 1); ++s) {
        auto& sections = sessions.emplace_back();
        // Component numbers outside 1..kMaxEvents are skipped.
        for (int c : shell::sessionComponentsOf(store, s))
            if (c >= 1 && c <= shell::kMaxEvents)
                sections.push_back(&store.record(c));
    }
    return boardsInPlay(sessions);
}

// ns and strat are sized at pairs + 1 and default to not NS and strat A.
FieldFacts fieldFacts(const std::vector<FieldSection>& entrants, int boardsInPlay, int pairs)
{
    FieldFacts f;
    const auto n = static_cast<std::size_t>(std::max(pairs, 0)) + 1;
    f.ns.assign(n, 0);
    f.strat.assign(n, 'A');
    f.boardsInPlay = boardsInPlay;
    // Counts entrants, null records included.
    f.singleComponent = entrants.size() <= 1;
    for (const auto& sec : entrants) {
        if (!sec.record)
            continue;
        const auto& r = *sec.record;
        // Pairs numbered up to the section's table count are NS; absences count for every pair,
        // even one with no overall number.
        for (int p = 1; p <= std::min<int>(r.numPairs, shell::kMaxPairs); ++p) {
            const bool absent = r.pairAbsent(p);
            const bool ns = p <= r.numTables;
            if (absent) {
                ++f.absentAll;
                ++(ns ? f.absentNS : f.absentEW);
            }
            const int o = sec.overallPair ? sec.overallPair(p) : 0;
            // Pairs with no overall number in 1..pairs are not flagged; a later section that maps
            // to the same overall pair overwrites the earlier flags.
            if (o < 1 || o > pairs)
                continue;
            f.ns[static_cast<std::size_t>(o)] = ns ? 1 : 0;
            const char s = r.stratLevel[p].letter();
            f.strat[static_cast<std::size_t>(o)] = s == 'B' || s == 'C' || s == 'D' ? s : 'A';
        }
    }
    return f;
}

FieldFacts fieldFacts(const shell::EventStore& store, int pairs)
{
    // The lambdas hold map by reference; it outlives them because they are only used inside the
    // fieldFacts call at the end.
    const auto map = shell::buildPairMap(store);
    std::vector<FieldSection> entrants;
    // Only session 1's components are read, so absences and flags come from the first session.
    for (int c : shell::sessionComponentsOf(store, 1))
        if (c >= 1 && c <= shell::kMaxEvents)
            entrants.push_back({&store.record(c), [&map, c](int p) { return map.sessionPairNumber(c, p); }});
    return fieldFacts(entrants, boardsInPlay(store), pairs);
}

} // namespace dormica::masterpoints
