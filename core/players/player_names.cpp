/*
 * Provides the text helpers the player code shares: Windows-1252 case mapping and key folding,
 * line and field splitting, and turning a full name into first name and surname. It also holds the
 * fixed lookup tables for grade bands and county codes, and the strat and handicap rules.
 * PlayerRules::read gathers the thresholds from settings once, and stratFromRank and
 * stratFromGrade then apply them without touching settings again.
 */
#include "players/player_names.h"

#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/text_format.h"

#include <array>
#include <utility>
#include <vector>

namespace dormica::players {

std::string clean(std::string_view text) { return shell::clean(text); }

bool isNumeric(std::string_view text)
{
    // Surrounding spaces are ignored, but an empty or blank text is not numeric. A signed char
    // above 127 compares below '0', so accented bytes also fail.
    const std::string t = shell::trimSpaces(text);
    if (t.empty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// There is always at least one piece. "a,,b" gives "a", "" and "b", and an empty text gives a
// single empty piece.
std::vector<std::string_view> splitAt(std::string_view text, char sep)
{
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (true) {
        const auto end = text.find(sep, pos);
        out.push_back(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos)
            return out;
        pos = end + 1;
    }
}

std::vector<std::string_view> textLines(std::string_view text)
{
    // Only one trailing newline is dropped, so "a\nb\n" gives two lines rather than a third empty
    // one, and empty text gives no lines.
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (text.empty())
        return {};
    auto lines = splitAt(text, '\n');
    for (auto& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    return lines;
}

char upper1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 32);
    // The accented lower-case block maps 32 down to its capitals. 0xF7 is excluded here and 0xD7
    // in lower1252, so the two functions map the same pairs.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<char>(b - 32);
    switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // s caron
    case 0x9C: return static_cast<char>(0x8C);  // oe
    case 0x9E: return static_cast<char>(0x8E);  // z caron
    case 0xFF: return static_cast<char>(0x9F);  // y diaeresis
    default: return c;
    }
}

char lower1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z')
        return static_cast<char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return static_cast<char>(b + 32);
    switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
    }
}

std::string upper1252(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = upper1252(c);
    return out;
}

std::string lower1252(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lower1252(c);
    return out;
}

// The key is trimmed and then upper-cased, so "  smith" and "SMITH" fold to the same key.
std::string foldKey(std::string_view s) { return upper1252(shell::trimSpaces(s)); }

namespace {

// Splits on spaces only, and runs of spaces give no empty words. Tabs stay inside words.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ' ') {
            if (!cur.empty())
                out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(std::move(cur));
    return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

} // namespace

SplitNameResult splitName(std::string_view fullName)
{
    const auto w = words(fullName);
    SplitNameResult r;
    if (w.empty())
        return r;
    if (w.size() == 1) {
        r.surname = w[0];
        return r;
    }
    r.firstName = w[0];
    std::size_t i = 1;
    // Initials: the run of one-letter words after the first name, never the last word.
    while (i + 1 < w.size() && w[i].size() == 1) {
        r.firstName += " " + w[i];
        ++i;
    }
    r.surname = w[i];
    for (++i; i < w.size(); ++i)
        r.surname += " " + w[i];
    return r;
}

std::string properCelt(std::string_view name)
{
    std::string s(name);
    bool startOfWord = true;
    // Every word starts with a capital and the rest is lower-cased. Spaces and tabs both start a
    // new word.
    for (char& c : s) {
        if (isSpace(c)) {
            startOfWord = true;
            continue;
        }
        c = startOfWord ? upper1252(c) : lower1252(c);
        startOfWord = false;
    }
    if (s.size() <= 1)
        return s;
    // Only the part after the last space gets the prefix and hyphen rules. "mary o'brien-smith"
    // becomes "Mary O'Brien-Smith".
    const auto cut = s.rfind(' ');
    std::string front = cut == std::string::npos ? std::string() : s.substr(0, cut);
    std::string last = cut == std::string::npos ? s : s.substr(cut + 1);
    // The length check needs a third letter to raise, so a bare "Mc" is left as it is.
    if (last.size() > 2) {
        const std::string_view start(last.data(), 2);
        if (start == "Mc" || start == "O'" || start == "D'")
            last[2] = upper1252(last[2]);
    }
    const auto hyphen = last.find('-');
    if (hyphen != std::string::npos && hyphen + 1 < last.size())
        last[hyphen + 1] = upper1252(last[hyphen + 1]);
    // With no space, front is empty, and trimming removes the blank that the join adds.
    return shell::trimSpaces(front + " " + last);
}

namespace {
constexpr std::array<const char*, 17> kGrades = {"None", "Ace-S", "Ace-H", "Ace-D", "Ace-C", "King",
                                                 "Queen", "Jack", "Ten", "Nine", "Eight", "Seven",
                                                 "Six", "Five", "Four", "Three", "Two"};
}

std::string gradeBand(int index)
{
    // Index 0 also reads "None" from the table, so every value outside 1 to 16 shares that text.
    if (index < 1 || index > 16)
        return "None";
    return kGrades[static_cast<std::size_t>(index)];
}

std::uint8_t gradeIndex(std::string_view text)
{
    const std::string t = shell::trimSpaces(text);
    // The match is exact and case-sensitive after trimming, and an unknown text gives 0 ("None").
    for (std::size_t i = 0; i < kGrades.size(); ++i)
        if (t == kGrades[i])
            return static_cast<std::uint8_t>(i);
    return 0;
}

std::string countyName(std::string_view code)
{
    static const std::array<std::pair<const char*, const char*>, 43> counties = {{
        {"AVN", "Avon"}, {"BED", "Bedfordshire"}, {"BRB", "Berks & Bucks"}, {"CAH", "Cambridge & Hunts"},
        {"CHG", "Guernsey"}, {"CHJ", "Jersey"}, {"CRN", "Cornwall"}, {"CUM", "Cumbria"},
        {"DER", "Derbyshire"}, {"DEV", "Devon"}, {"DIO", "Direct Overseas"}, {"DIU", "Direct UK"},
        {"DOR", "Dorset"}, {"ESX", "Essex"}, {"GLO", "Gloucestershire"}, {"HIW", "Hants & I.O.W."},
        {"HIX", "Isle of Wight"}, {"HRT", "Herts"}, {"HRF", "Herefordshire"}, {"IOM", "Isle of Man"},
        {"KEN", "Kent"}, {"LEI", "Leicestershire"}, {"LAN", "Lancashire"}, {"LIN", "Lincolnshire"},
        {"LON", "London"}, {"MAN", "Manchester"}, {"MER", "Merseyside/Cheshire"}, {"MID", "Middlesex"},
        {"NFK", "Norfolk"}, {"NHM", "Northants"}, {"NOE", "North East"}, {"NOT", "Notts"},
        {"OXF", "Oxford"}, {"SOM", "Somerset"}, {"STA", "Staffs & Shropshire"}, {"SUF", "Suffolk"},
        {"SUR", "Surrey"}, {"SUS", "Sussex"}, {"WAR", "Warwickshire"}, {"WES", "Westmoreland"},
        {"WIL", "Wiltshire"}, {"WOR", "Worcester"}, {"YOR", "Yorkshire"},
    }};
    const std::string t = shell::trimSpaces(code);
    for (const auto& [c, name] : counties)
        if (t == c)
            return name;
    // An unknown code is returned unchanged and untrimmed, so "XYZ" stays "XYZ" while "KEN" gives
    // "Kent".
    return std::string(code);
}

bool validEmail(std::string_view address)
{
    // The only test is that an '@' and a '.' appear somewhere, in either order.
    return address.find('@') != std::string_view::npos && address.find('.') != std::string_view::npos;
}

PlayerRules PlayerRules::read(const platform::SettingsStore& settings, masterpoints::Organisation org)
{
    using shell::kGroupRWT;
    // The strat thresholds default to the organisation's values, and the grade bands default to 4,
    // 7 and 10.
    const auto defaults = masterpoints::stratDefaults(org);
    PlayerRules r;
    r.stratB = static_cast<int>(settings.getInt(kGroupRWT, "Members", "StratB", defaults.b));
    r.stratC = static_cast<int>(settings.getInt(kGroupRWT, "Members", "StratC", defaults.c));
    r.stratD = static_cast<int>(settings.getInt(kGroupRWT, "Members", "StratD", defaults.d));
    r.gradeBandB = static_cast<int>(settings.getInt(kGroupRWT, "Members", "GradeBandB", 4));
    r.gradeBandC = static_cast<int>(settings.getInt(kGroupRWT, "Members", "GradeBandC", 7));
    r.gradeBandD = static_cast<int>(settings.getInt(kGroupRWT, "Members", "GradeBandD", 10));
    r.byRank = settings.getFlag(kGroupRWT, "Members", "optRank", true);
    // Only a stored value of exactly 1 turns handicaps by grade on.
    r.handicapsByGrade = settings.getInt(kGroupRWT, "Members", "chkSetHandicaps", 1) == 1;
    return r;
}

char stratFromRank(const PlayerRules& rules, int rank)
{
    // The lowest threshold is tested first, which assumes stratD ≤ stratC ≤ stratB. With 10, 20
    // and 30, rank 15 gives 'C'.
    if (rank < rules.stratD)
        return 'D';
    if (rank < rules.stratC)
        return 'C';
    if (rank < rules.stratB)
        return 'B';
    return 'A';
}

char stratFromGrade(const PlayerRules& rules, int grade)
{
    // The grade is shifted down by one and compared strictly. With the default bands, grade 12
    // gives b 11 and 'D', grade 6 gives b 5 and 'B', and grade 5 gives b 4 and 'A'.
    const int b = grade - 1;
    if (b > rules.gradeBandD)
        return 'D';
    if (b > rules.gradeBandC)
        return 'C';
    if (b > rules.gradeBandB)
        return 'B';
    return 'A';
}

float handicapFromGrade(int grade)
{
    // A grade byte outside the table is no grade at all.
    if (grade > 3 && grade <= 16)
        return static_cast<float>(grade - 10);
    return -6.0f;
}

} // namespace dormica::players
