/*
 * Builds the movement screen's list and its option texts for one number of tables. listMovements
 * first numbers the generated Mitchell kinds (under Standard, Standard + Club and Club +
 * Mitchells). It then appends usable, non-individual library blocks whose table count and special
 * flag match, through addLibrary. refusedMovements reports the unusable blocks of the same
 * libraries, so the screen can say why a movement is absent. missText and missingPairTexts share
 * one numbering: in a Mitchell, index Tables + n is EW pair n.
 */
#include "movements/movement_list.h"

namespace dormica::movements {

const std::vector<std::string>& listOptionTexts()
{
    static const std::vector<std::string> texts = {"Standard", "Standard + Club", "Club", "Club + Mitchells",
                                                   "Special"};
    return texts;
}

const std::vector<std::string>& ewOptionTexts()
{
    static const std::vector<std::string> texts = {"None", "No. of Tables", "100", "multiple of 10"};
    return texts;
}

// None gives 0. MultipleOfTen always steps past the tables, even from an exact multiple: 7 tables
// give 10, 10 give 20, 13 give 20.
int ewNumberFor(EwOption option, int tables)
{
    switch (option) {
    case EwOption::Tables: return tables;
    case EwOption::Hundred: return 100;
    case EwOption::MultipleOfTen: return (tables / 10 + 1) * 10;
    case EwOption::None: break;
    }
    return 0;
}

std::string descriptionHeading()
{
    return "Description (H = complete Howell, T = three-quarter Howell, S = scrambled one-winner Mitchell, "
           "M = Mitchell, U = club movement)";
}

// Only a Mitchell (type 1) splits the index at Tables: with 5 tables, pair 8 reads "3EW" and pair
// 4 reads "4NS". Any other type gives the plain number.
std::string missText(const MovementCard& card)
{
    // "0" leaves the sit-out to the scorer (the screen offers the missing-pair list).
    if (card.type == 1 && card.missingPair != 0) {
        if (card.missingPair > card.tables)
            return std::to_string(card.missingPair - card.tables) + "EW";
        return std::to_string(card.missingPair) + "NS";
    }
    return std::to_string(card.missingPair);
}

// With 3 tables a Mitchell list is None, 1NS..3NS, 1EW..3EW, so entry 4 is 1EW, the pair index
// that missText prints as "1EW".
std::vector<std::string> missingPairTexts(int tables, bool mitchellLine)
{
    std::vector<std::string> out{"None"};
    if (mitchellLine) {
        for (int i = 1; i <= tables; ++i)
            out.push_back(std::to_string(i) + "NS");
        for (int i = 1; i <= tables; ++i)
            out.push_back(std::to_string(i) + "EW");
    } else {
        for (int i = 1; i <= 2 * tables; ++i)
            out.push_back(std::to_string(i));
    }
    return out;
}

namespace {

// Each kept block keeps its position in its file as the row index, and `standard` records which
// library it came from.
void addLibrary(std::vector<ListLine>& out, const MovementLibrary& lib, bool standard, int tables, bool special)
{
    for (const auto& b : lib.blocks) {
        if (!b.usable() || b.card.tables != tables || b.special != special)
            continue;
        // An individual movement is no event kind of a pairs event.
        if (b.card.type == static_cast<int>(MovementType::Individual))
            continue;
        ListLine line;
        line.standard = standard;
        line.tables = tables;
        line.index = b.position;
        line.boards = b.card.boards;
        line.boardsPerSet = b.card.boardsPerSet;
        line.rounds = b.card.rounds;
        line.miss = missText(b.card);
        line.typ = typeLetter(b.card.type);
        line.ref = b.card.code;
        line.description = b.card.description;
        out.push_back(std::move(line));
    }
}

} // namespace

// A damaged block counts when it claims this table count, or any count outside 1..kMaxTables, so
// an unreadable count is reported under every table count. Usable blocks are never refused.
bool refusedFor(const LibraryBlock& block, int tables)
{
    const int t = block.card.tables;
    return !block.usable() && (t == tables || t < 1 || t > shell::kMaxTables);
}

std::vector<std::string> refusedMovements(int tables, ListOption option, const MovementLibrary& standard,
                                          const MovementLibrary& user)
{
    std::vector<std::string> out;
    auto add = [&](const MovementLibrary& lib) {
        for (const auto& b : lib.blocks)
            if (refusedFor(b, tables))
                out.push_back(lib.faultText(b));
    };
    // The standard library is skipped only for Club and Club + Mitchells, and the user library
    // only for Standard, matching the libraries listMovements reads.
    if (option != ListOption::Club && option != ListOption::ClubMitchells)
        add(standard);
    if (option != ListOption::Standard)
        add(user);
    return out;
}

std::vector<ListLine> listMovements(int tables, ListOption option, const MovementLibrary& standard,
                                    const MovementLibrary& user)
{
    std::vector<ListLine> out;
    // Generated rows are numbered 1, 2, ... in list order with miss "0"; Special never gets them.
    const bool generated =
        option == ListOption::Standard || option == ListOption::StandardClub || option == ListOption::ClubMitchells;
    if (generated) {
        int position = 0;
        for (auto kind : generatedKinds(tables)) {
            ListLine line;
            line.kind = kind;
            line.tables = tables;
            line.index = ++position;
            line.miss = "0";
            line.typ = kind == MitchellKind::Hesitation ? "S" : "M";
            line.ref = kindCode(kind, tables);
            line.description = kindDescription(kind);
            out.push_back(std::move(line));
        }
    }
    switch (option) {
    case ListOption::Standard: addLibrary(out, standard, true, tables, false); break;
    case ListOption::StandardClub:
        addLibrary(out, standard, true, tables, false);
        addLibrary(out, user, false, tables, false);
        break;
    case ListOption::Club:
    case ListOption::ClubMitchells: addLibrary(out, user, false, tables, false); break;
    case ListOption::Special:
        addLibrary(out, standard, true, tables, true);
        addLibrary(out, user, false, tables, true);
        break;
    }
    return out;
}

} // namespace dormica::movements
