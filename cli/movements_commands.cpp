// dormica movement ...: the movement library, generated Mitchells and the
// movement of an event.

#include "cli_context.h"

#include "movements/irregular_movement.h"
#include "movements/movement_editor.h"
#include "movements/movement_choice.h"
#include "movements/movement_library.h"
#include "movements/movement_list.h"
#include "movements/movement_selection.h"
#include "movements/movement_validator.h"
#include "shell/cp1252.h"
#include "platform/files.h"
#include "shell/event_store.h"

#include <iomanip>
#include <iostream>
#include <map>

namespace dormica::cli {

namespace {

using namespace movements;
using shell::toUtf8;


// Values of the mitchell subcommand's options; ewNumber stays text because it is passed on as
// text.
struct MitchellArgs {
    int slot = 0, tables = 0, rounds = 0, perRound = 0, firstBoard = 1, relay = 0;
    std::string kind;
    bool barometer = false, oneWinner = false, omit = false, retain = false;
    int arrowSwitch = 0, missing = 0;
    std::string ewNumber = "0";
};

// Values of the use subcommand's options; 0 in boards or rounds means as written in the library.
struct UseArgs {
    int slot = 0;
    std::string which;
    bool user = false, retain = false, barometer = false, oneWinner = false, omit = false;
    int boards = 0, rounds = 0, firstBoard = 1, missing = 0, arrowSwitch = 0;
    std::string ewNumber = "0";
};


// Loads an event, lets `build` make the working movement and stores it after the
// questions of the OK button. MovementIndex is the line's position in the
// movement screen's list, so the screen finds it again: under the saved list
// option, or under the first option that lists it, which is then saved as the
// screen saves it.
void storeInto(GlobalOptions& options, int slot, const MovementOptions& mo, const LineFinder& findLine,
               bool mitchellLine, const std::function<Result<WorkingMovement>()>& build, bool retain)
{
    OpenEvent opened = openEvent(options, slot);
    if (!opened.store)
        return;
    auto& ctx = opened.ctx;
    // Both libraries are needed to find the line's place in the screen's list.
    auto standard = loadLibrary(ctx->state.standardMovements);
    auto user = loadLibrary(ctx->state.userMovements);
    // When both fail, the standard library's error is the one reported.
    if (!standard || !user)
        return fail(options, (!standard ? standard : user).error().message);
    auto screen = readScreenOptions(*ctx->settings);
    const auto place = findListPlace(mo.tables, screen.list, *standard, *user, findLine);
    auto& store = *opened.store;
    auto& rec = store.currentRecord();
    // This check comes after the list lookup but before build, so nothing is generated for a
    // combined event.
    if (rec.isControl())
        return fail(options, "A combined event has no movement of its own");
    auto work = build();
    if (!work)
        return fail(options, work.error().message);
    StoreChoice choice;
    choice.movementIndex = place.position;
    // An arrow switch is kept only for one-winner movements; otherwise 0 is stored.
    choice.arrowSwitch = mo.oneWinner ? mo.arrowSwitch : 0;
    choice.omitRound1 = mo.omitRound1;
    choice.barometer = mo.barometer;
    choice.retain = retain;
    auto texts = missingPairTexts(mo.tables, mitchellLine);
    // The missing-pair text is used only when missingIndex is between 1 and the last text's index;
    // otherwise it is empty.
    std::string missing = work->missingIndex > 0 && work->missingIndex < static_cast<int>(texts.size())
                              ? texts[static_cast<std::size_t>(work->missingIndex)]
                              : "";
    auto stored = chooseMovement(store, slot, *work, mo, choice, missing, *ctx->ui);
    if (!stored)
        return fail(options, stored.error().message);
    // A successful call that returns false means the questions declined storing.
    if (!*stored)
        return fail(options, "Movement not stored");
    // The list option is saved only when the line was found (position above 0) under a different
    // option than the saved one.
    if (place.position > 0 && place.option != screen.list) {
        screen.list = place.option;
        saveScreenOptions(*ctx->settings, screen);
    }
    std::cout << "Movement stored in event " << slot << "\n";
}

// Maps a --kind name to a Mitchell kind. An empty or unknown name falls back on the table count: 7
// tables gives Standard, 8 gives Skip.
MitchellKind kindFor(const std::string& name, int tables)
{
    static const std::map<std::string, MitchellKind> kinds = {{"standard", MitchellKind::Standard},
                                                              {"skip", MitchellKind::Skip},
                                                              {"relay", MitchellKind::ShareRelay},
                                                              {"hesitation", MitchellKind::Hesitation}};
    if (auto it = kinds.find(name); it != kinds.end())
        return it->second;
    return tables % 2 == 1 ? MitchellKind::Standard : MitchellKind::Skip;
}

void listLibrary(GlobalOptions& options, int tables)
{
    auto ctx = startContext(options);
    if (!ctx) {
        options.exitCode = 1;
        return;
    }
    // Y marks the standard library and N the club library. A library that fails to load is
    // reported, and the other one is still listed.
    for (auto [name, path] : {std::pair{"Y", ctx->state.standardMovements}, std::pair{"N", ctx->state.userMovements}}) {
        auto lib = loadLibrary(path);
        if (!lib) {
            fail(options, lib.error().message);
            continue;
        }
        for (const auto& b : lib->blocks) {
            if (!b.usable()) {
                // A refused block is listed with its reason, not left out unseen.
                if (tables == 0 || refusedFor(b, tables))
                    std::cout << name << std::setw(4) << b.position << "  refused  " << toUtf8(b.title) << ": "
                              << toUtf8(b.fault) << "\n";
                continue;
            }
            // With tables 0, every usable block is listed.
            if (tables != 0 && b.card.tables != tables)
                continue;
            std::cout << name << std::setw(4) << b.position << "  " << typeLetter(b.card.type) << std::setw(4)
                      << b.card.tables << " tables" << std::setw(4) << b.card.rounds << " rounds" << std::setw(4)
                      << b.card.boards << " boards  " << toUtf8(b.title) << "\n";
        }
    }
}

void showMovement(GlobalOptions& options, int slot)
{
    OpenEvent opened = openEvent(options, slot);
    if (!opened.store)
        return;
    auto& store = *opened.store;
    const auto& r = store.currentRecord();
    // Only event kinds with a table movement have a grid to show.
    if (!shell::hasTableMovement(r.kind()))
        return fail(options, "Event " + std::to_string(slot) + " has no table movement");
    const bool mitchell = r.isMitchell();
    // Index 0 means nobody sits there, shown as "-". EW pairs of a Mitchell add ewAdd, so index 3
    // with ewAdd 10 shows as 13.
    auto shown = [&](int index, bool ew) -> std::string {
        if (index == 0)
            return "-";
        return std::to_string(ew && mitchell ? index + r.ewAdd : index);
    };
    std::cout << "Tables " << r.numTables << ", rounds " << int(r.numRounds) << ", boards " << r.lowBoard << " to "
              << r.highBoard << ", list line " << int(r.movementIndex) << "\n";
    // Counts are capped at the grid's maximum sizes so the loops stay inside the movement table.
    for (int t = 1; t <= std::min<int>(r.numTables, shell::kMaxTables); ++t) {
        std::cout << "Table " << t << "\n";
        for (int rd = 1; rd <= std::min<int>(r.numRounds, shell::kMaxRounds); ++rd) {
            // Slot 3 of a cell is the board set, and slots 1 and 2 are the NS and EW pairs.
            const int set = r.movement.at(t, rd, 3);
            std::string boards = "-";
            if (set != 0) {
                // Set 2 with 3 boards per set and a low board of 1 gives boards 4-6.
                const int lo = (set - 1) * r.boardsPerSet + r.lowBoard;
                boards = std::to_string(lo) + "-" + std::to_string(lo + r.boardsPerSet - 1);
            }
            std::cout << "  Round " << std::setw(2) << rd << "  NS " << std::setw(3)
                      << shown(r.movement.at(t, rd, 1), false) << "  EW " << std::setw(4)
                      << shown(r.movement.at(t, rd, 2), true) << "  boards " << boards << "\n";
        }
    }
}

} // namespace

void registerMovementCommands(CLI::App& app, GlobalOptions& options)
{
    auto* movement = app.add_subcommand("movement", "Movement library, generated Mitchells, an event's movement");
    movement->require_subcommand(1);

    auto* library = movement->add_subcommand("library", "List the standard (Y) and club (N) library movements");
    static int libraryTables = 0;
    library->add_option("--tables", libraryTables, "Only movements for this many tables");
    library->callback([&options] { listLibrary(options, libraryTables); });

    // This works on any library file and needs no data folder context.
    auto* check = movement->add_subcommand("check", "Check every movement of a library file");
    static std::string checkFile;
    check->add_option("file", checkFile)->required();
    check->callback([&options] {
        auto lib = loadLibrary(checkFile);
        if (!lib)
            return fail(options, lib.error().message);
        for (const auto& f : lib->faults())
            std::cout << toUtf8(f) << "\n";
        std::cout << lib->blocks.size() << " movements, " << lib->faults().size() << " with faults\n";
        // Any fault makes the run fail, even though the whole list is still printed.
        if (!lib->faults().empty())
            options.exitCode = 1;
    });

    // The club library edited as the movement editor does it: a block in the
    // library's own text form is checked board by board and appended; "edit"
    // appends the new form and then offers to delete the one it replaces.
    static std::string blockFile, blockName, blockDescription;
    static int blockPosition = 0;
    // Only the file's first block is used; an unusable first block is refused with its fault text.
    const auto readBlock = [](GlobalOptions& options) -> std::optional<LibraryBlock> {
        auto text = platform::readFile(blockFile);
        if (!text) {
            fail(options, text.error().message);
            return std::nullopt;
        }
        auto lib = parseLibrary(*text, blockFile);
        if (lib.blocks.empty()) {
            fail(options, "The file " + blockFile + " holds no movement");
            return std::nullopt;
        }
        if (!lib.blocks[0].usable()) {
            fail(options, lib.faultText(lib.blocks[0]));
            return std::nullopt;
        }
        return lib.blocks[0];
    };
    const auto userFiles = [](const Context& ctx) {
        return UserLibraryFiles{ctx.state.userMovements, ctx.state.userMoveManual};
    };
    // The club library with the block at blockPosition; nullopt after the message.
    const auto userLibrary = [](GlobalOptions& options, const Context& ctx) -> std::optional<MovementLibrary> {
        auto user = loadLibrary(ctx.state.userMovements);
        if (!user) {
            fail(options, user.error().message);
            return std::nullopt;
        }
        // A position with no block gives the same message the screen shows when nothing is
        // selected.
        if (!user->at(blockPosition)) {
            fail(options, "Please select a Movement");
            return std::nullopt;
        }
        return std::move(*user);
    };

    auto* add = movement->add_subcommand("add", "Add a movement to the club library (one block in the library's text form)");
    add->add_option("FILE", blockFile, "The block: title line, header line, one line per table")->required();
    add->add_option("--name", blockName, "Title (default: the block's title line)");
    add->add_option("--description", blockDescription, "Description for the club description file");
    add->callback([&options, readBlock, userFiles] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        auto block = readBlock(options);
        if (!block)
            return;
        const std::string name = blockName.empty() ? block->title : shell::fromUtf8(blockName);
        // Position 0 and an empty old title make this an addition with nothing to replace.
        if (!addEditedMovement(userFiles(*ctx), name, block->card, shell::fromUtf8(blockDescription), 0, "", *ctx->ui))
            options.exitCode = 1;
    });

    auto* del = movement->add_subcommand("delete", "Delete a movement of the club library");
    del->add_option("POSITION", blockPosition, "Its position in the club library (movement library shows it)")->required();
    del->callback([&options, userFiles, userLibrary] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        if (!userLibrary(options, *ctx))
            return;
        if (!deleteUserMovement(userFiles(*ctx), true, blockPosition, *ctx->ui))
            options.exitCode = 1;
    });

    auto* edit = movement->add_subcommand(
        "edit", "Print a club movement in the library's text form, or replace it by the block in FILE");
    edit->add_option("POSITION", blockPosition, "Its position in the club library")->required();
    edit->add_option("FILE", blockFile, "The edited block; without it the block is printed");
    edit->add_option("--name", blockName, "Title (default: the block's title line)");
    edit->add_option("--description", blockDescription, "Description for the club description file");
    edit->callback([&options, readBlock, userFiles, userLibrary] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        auto user = userLibrary(options, *ctx);
        if (!user)
            return;
        const LibraryBlock* old = user->at(blockPosition);
        // userLibrary already made sure the block exists, so old is not null here. Only usable
        // blocks of type 3 or more are refused, which lets a faulty block still be replaced.
        if (old->usable() && old->card.type > 2)
            return fail(options, "An individual movement cannot be edited here");
        // Without FILE the block is printed in library text form, which can be edited and passed
        // back as FILE.
        if (blockFile.empty()) {
            if (!old->usable())
                return fail(options, user->faultText(*old));
            std::cout << toUtf8(blockText(old->title, old->card));
            return;
        }
        auto block = readBlock(options);
        if (!block)
            return;
        const std::string name = blockName.empty() ? block->title : shell::fromUtf8(blockName);
        if (!addEditedMovement(userFiles(*ctx), name, block->card, shell::fromUtf8(blockDescription), blockPosition,
                               old->title, *ctx->ui))
            options.exitCode = 1;
    });

    // Static for the same reason as the option variables above: the callbacks read it after
    // registration has returned.
    static MitchellArgs m;
    auto* mitchell = movement->add_subcommand("mitchell", "Generate a Mitchell and store it in an event");
    mitchell->add_option("event", m.slot)->required();
    mitchell->add_option("--tables", m.tables)->required();
    mitchell->add_option("--rounds", m.rounds)->required();
    mitchell->add_option("--boards-per-round", m.perRound)->required();
    mitchell->add_option("--first-board", m.firstBoard);
    mitchell->add_option("--kind", m.kind, "standard, skip, relay or hesitation (default: standard or skip)");
    mitchell->add_option("--relay", m.relay, "Relay table (default Tables / 2)");
    mitchell->add_flag("--barometer", m.barometer);
    mitchell->add_flag("--one-winner", m.oneWinner);
    mitchell->add_option("--switch", m.arrowSwitch, "Arrow switch: 1..7 last rounds, 8..10 first 1..3 rounds");
    mitchell->add_flag("--omit-first-round", m.omit);
    mitchell->add_option("--ew-number", m.ewNumber, "EW add-on number");
    mitchell->add_option("--missing", m.missing, "Missing pair: 1..T NS pair, T+1..2T EW pair");
    mitchell->add_flag("--retain", m.retain, "Retain results where the pairs are unchanged");
    mitchell->callback([&options] {
        const auto kind = kindFor(m.kind, m.tables);
        MovementOptions o;
        o.tables = m.tables;
        o.rounds = m.rounds;
        // The set count decides the board count: 7 tables with 3 boards per round gives 21 boards
        // standard, 24 for a hesitation (8 sets), and rounds × 3 with a barometer.
        const int sets = m.barometer ? m.rounds : (kind == MitchellKind::Hesitation ? m.tables + 1 : m.tables);
        o.boards = m.perRound * sets;
        o.firstBoard = m.firstBoard;
        // Without --relay, 9 tables relay at table 4.
        o.relay = m.relay != 0 ? m.relay : m.tables / 2;
        o.barometer = m.barometer;
        o.oneWinner = m.oneWinner;
        o.arrowSwitch = m.arrowSwitch;
        o.omitRound1 = m.omit;
        // A one-winner Mitchell left at the default "0" numbers EW from the table count, so 8
        // tables gives "8".
        o.ewNumber = m.oneWinner && m.ewNumber == "0" ? std::to_string(m.tables) : m.ewNumber;
        o.missingPosition = m.missing;
        auto kinds = generatedKinds(m.tables);
        // The kind must be one that can be generated for this table count; otherwise nothing is
        // opened or stored.
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            return fail(options, "No such Mitchell for " + std::to_string(m.tables) + " tables");
        storeInto(options, m.slot, o, [kind](const auto& lines) { return listPosition(lines, kind); },
                  kind != MitchellKind::Hesitation, [&] { return createMoveCards(kind, o); }, m.retain);
    });

    static UseArgs u;
    auto* use = movement->add_subcommand("use", "Store a library movement in an event");
    use->add_option("event", u.slot)->required();
    use->add_option("movement", u.which, "Position in the library file, reference code or title")->required();
    use->add_flag("--user", u.user, "From the club library");
    use->add_option("--boards", u.boards, "Boards in play (default: as written)");
    use->add_option("--rounds", u.rounds, "Rounds played (default: as written)");
    use->add_option("--first-board", u.firstBoard);
    use->add_flag("--barometer", u.barometer);
    use->add_flag("--one-winner", u.oneWinner);
    use->add_option("--switch", u.arrowSwitch);
    use->add_flag("--omit-first-round", u.omit);
    use->add_option("--ew-number", u.ewNumber);
    use->add_option("--missing", u.missing);
    use->add_flag("--retain", u.retain);
    use->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx) {
            options.exitCode = 1;
            return;
        }
        auto lib = loadLibrary(u.user ? ctx->state.userMovements : ctx->state.standardMovements);
        if (!lib)
            return fail(options, lib.error().message);
        const LibraryBlock* block = nullptr;
        // The loop does not stop at the first hit, so when several blocks match, the last one is
        // used.
        for (const auto& b : lib->blocks)
            if (std::to_string(b.position) == u.which || b.card.code == u.which || b.title == u.which)
                block = &b;
        if (!block)
            return fail(options, "Movement Not Found");
        MovementOptions o;
        o.tables = block->card.tables;
        o.boards = u.boards != 0 ? u.boards : block->card.boards;
        o.rounds = u.rounds != 0 ? u.rounds : block->card.rounds;
        o.firstBoard = u.firstBoard;
        o.barometer = u.barometer;
        o.oneWinner = u.oneWinner;
        o.arrowSwitch = u.arrowSwitch;
        o.omitRound1 = u.omit;
        o.ewNumber = u.ewNumber;
        o.missingPosition = u.missing;
        const LibraryBlock chosen = *block;
        const bool standard = !u.user;
        storeInto(options, u.slot, o,
                  [standard, at = chosen.position](const auto& lines) { return listPosition(lines, standard, at); },
                  chosen.card.type == 1, [&] { return readMoveCards(chosen, o); }, u.retain);
    });

    static int irregularSlot = 0;
    static std::string irregularFile;
    auto* irregular = movement->add_subcommand(
        "irregular", "Store who played which board (CSV: board,NS pair,EW pair) as the event's travellers");
    irregular->add_option("event", irregularSlot)->required();
    irregular->add_option("FILE", irregularFile, "The entries, read three values at a time")->required();
    irregular->callback([&options] {
        OpenEvent opened = openEvent(options, irregularSlot);
        if (!opened.store)
            return;
        const auto bytes = platform::readFile(irregularFile);
        if (!bytes)
            return fail(options, bytes.error().message);
        const auto imported = readIrregularCsv(*bytes);
        // A file with too many entries is refused as a whole, before anything is applied.
        if (imported.tooMany)
            return fail(options, "Too many Board Entries");
        // On success, the count printed is the number of rows read from the file.
        if (!applyIrregularMovement(*opened.store, irregularSlot, imported.rows, *opened.ctx->ui))
            options.exitCode = 1;
        else
            std::cout << imported.rows.size() << " entries stored\n";
    });

    static int showSlot = 0;
    auto* show = movement->add_subcommand("show", "Show an event's movement table by table");
    show->add_option("event", showSlot)->required();
    show->callback([&options] { showMovement(options, showSlot); });
}

} // namespace dormica::cli
