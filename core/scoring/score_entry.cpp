/*
 * Implements the score-entry logic: the scorer's options and last section kept in settings, the
 * mapping of single keystrokes to entries, and the ScoreEntry object that edits one section's
 * traveller lines. ScoreEntry holds the chosen session, section slot and board. take() parses
 * typed text through readEntry(), writes it with store(), recounts each board's entered lines and
 * writes the record with save(). Each change to the lines first takes a whole-board snapshot, so
 * undo() can restore lines and weighted sets together. view() scores the board afresh through
 * BoardScorer on every call, and boardText() prints that view.
 */
#include "scoring/score_entry.h"

#include "scoring/board_scorer.h"
#include "scoring/event_view.h"
#include "scoring/score_code.h"
#include "scoring/score_tables.h"
#include "scoring/session_sections.h"
#include "scoring/traveller_text.h"
#include "scoring/typed_number.h"
#include "shell/shell_state.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cctype>

namespace dormica::scoring {

namespace {

constexpr const char* kScoring = "Scoring";
// The form name reported, with the procedure name, when writing the record fails.
constexpr const char* kForm = "frmScores";

// Pairs a settings key with a pointer to an EntryOptions flag, so a single loop both reads and
// writes every flag.
struct OptionKey {
    const char* key;
    bool EntryOptions::*flag;
};
// A flag added to EntryOptions is kept in settings only once it has an entry here.
constexpr OptionKey kOptionKeys[] = {
    {"Autoboard", &EntryOptions::autoBoard},       {"Prompt", &EntryOptions::prompt},
    {"NoTrailZeros", &EntryOptions::noTrailZeros}, {"OmitVulCheck", &EntryOptions::omitVulCheck},
    {"NSOrder", &EntryOptions::nsOrder},           {"USStyle", &EntryOptions::usStyle},
};

// The one-letter commands that an empty box takes at once.
bool isCommandLetter(char c) { return std::string_view("RNPDWSAF").find(c) != std::string_view::npos; }

// "60/40": two digits, "/", two digits.
std::optional<int> artificialEntry(const std::string& text)
{
    // Accepts exactly five characters with the slash in the middle. For example, "60/40" gives
    // artificialCode(60, 40) = 10000 + 6000 + 40 = 16040, while "6/40" is not read as artificial.
    if (text.size() != 5 || text[2] != '/')
        return std::nullopt;
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
    return artificialCode((text[0] - '0') * 10 + (text[1] - '0'), (text[3] - '0') * 10 + (text[4] - '0'));
}

std::string illegalScoreText(const std::string& why) { return "Illegal Score: " + why; }

// Rounds to two decimals before formatting, matching the grid's two-place result columns.
std::string resultField(float value) { return shell::doubleText(shell::roundDecimals(value, 2)); }

int plays(const shell::EventRecord& rec, int board)
{
    // The number of traveller lines a board is played on, clamped to 0..kMaxLines. A board outside
    // 1..kMaxBoards counts as played zero times, so loops over its lines do nothing.
    return board >= 1 && board <= shell::kMaxBoards ? std::clamp<int>(rec.boardPlays[board], 0, shell::kMaxLines) : 0;
}

} // namespace

EntryOptions readEntryOptions(const platform::SettingsStore& settings)
{
    EntryOptions o;
    for (const auto& k : kOptionKeys)
        o.*k.flag = settings.getInt(shell::kGroupRWT, kScoring, k.key, 0) != 0;
    return o;
}

void writeEntryOptions(platform::SettingsStore& settings, const EntryOptions& options)
{
    for (const auto& k : kOptionKeys)
        settings.writeInt(shell::kGroupRWT, kScoring, k.key, options.*k.flag ? 1 : 0);
}

std::pair<int, int> readLastSection(const platform::SettingsStore& settings)
{
    // Both values are list positions for choose(), which falls back to the first entry when one is
    // past the end of the current lists.
    return {settings.getIntInRange(shell::kGroupKX, kScoring, "LastSession", 0, 0, shell::kMaxSessions),
            settings.getIntInRange(shell::kGroupKX, kScoring, "LastSection", 0, 0, shell::kMaxComponents)};
}

void writeLastSection(platform::SettingsStore& settings, int sessionIndex, int sectionIndex)
{
    settings.writeInt(shell::kGroupKX, kScoring, "LastSession", sessionIndex);
    settings.writeInt(shell::kGroupKX, kScoring, "LastSection", sectionIndex);
}

// A trailing sign is taken only when the box already parses as an integer without a leading sign.
// "100" then "-" takes "100-" at once; "-100" then "-" does not.
KeyOutcome keyTyped(std::string_view box, char key, bool lineEmpty)
{
    // A traveller often carries the sign behind the score: "100-" is 100 to EW.
    if ((key == '-' || key == '+') && !box.empty() && parseTypedInteger(box) && box.front() != '-' &&
        box.front() != '+')
        return {true, std::string(box) + key};
    // In an empty box the shorthand keys become their letters first. Enter gives "R" over a line
    // without a result, and otherwise an empty entry, which take() treats as moving on.
    if (box.empty()) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
        if (c == '.')
            c = 'R';
        else if (c == '*')
            c = 'N';
        else if (c == '/')
            c = 'P';
        else if (c == kEnterKey)
            return {true, lineEmpty ? "R" : ""};
        // Any other key in an empty box, digits included, returns take false.
        if (isCommandLetter(c))
            return {true, std::string(1, c)};
        return {};
    }
    // Once something is typed, only Enter takes the text; every other key returns take false.
    if (key == kEnterKey)
        return {true, std::string(box)};
    return {};
}

ScoreEntry::ScoreEntry(shell::EventStore& store, shell::UserInteraction& ui, EntryOptions options)
    : m_store(store), m_ui(ui), m_options(options), m_event(store.current())
{
    // Scoring always sees the whole event; the session is chosen here instead.
    if (m_store.sessionNarrowed())
        m_store.restoreSession();
    // Choosing the first session and section here gives the object a slot before any other call.
    // The board stays 0 until chooseBoard().
    choose(0, 0);
}

std::vector<int> ScoreEntry::sessions() const { return eventSessions(m_store, m_event); }

std::vector<int> ScoreEntry::sectionSlots(int session) const { return sessionSections(m_store, m_event, session); }

void ScoreEntry::choose(int sessionIndex, int sectionIndex)
{
    const auto list = sessions();
    // An index outside the session list falls back to 0.
    m_sessionIndex = sessionIndex >= 0 && sessionIndex < static_cast<int>(list.size()) ? sessionIndex : 0;
    const auto slots = sectionSlots(list[static_cast<std::size_t>(m_sessionIndex)]);
    // When a session lists no sections, the event's own slot is used, so section() still names a
    // record.
    if (slots.empty()) {
        m_sectionIndex = 0;
        m_slot = m_event;
    } else {
        m_sectionIndex = sectionIndex >= 0 && sectionIndex < static_cast<int>(slots.size()) ? sectionIndex : 0;
        m_slot = slots[static_cast<std::size_t>(m_sectionIndex)];
    }
    // Clearing the board, the repeat entry and the undo steps keeps steps from one section being
    // applied to another section's lines.
    m_board = 0;
    m_last = {};
    m_undo.clear();
    // The stored counts may be stale (storing the movement again with "Retain
    // Results" zeroes them): what is shown comes from the lines themselves.
    recountEntered();
}

int ScoreEntry::lowBoard() const { return std::clamp<int>(section().lowBoard, 1, shell::kMaxBoards); }
// High is clamped to at least low, so the range is never empty. For example, low 5 and high 0 give
// 5..5.
int ScoreEntry::highBoard() const { return std::clamp<int>(section().highBoard, lowBoard(), shell::kMaxBoards); }

std::string ScoreEntry::missingText(int board) const
{
    if (board < 1 || board > shell::kMaxBoards)
        return {};
    // A negative stored count is read as 0. A board played 5 times with 2 entered gives "3"; a
    // count at or above the plays gives blank.
    const int missing = plays(section(), board) - std::max<int>(section().boardEntered[board], 0);
    return missing > 0 ? std::to_string(missing) : std::string();
}

int ScoreEntry::chooseBoard(int board)
{
    m_board = std::clamp(board, lowBoard(), highBoard());
    m_last = {};
    m_undo.clear();
    // Counts are refreshed first, so complete() and missingText() see the lines as they are now.
    recountEntered();
    const auto lines = rowLines();
    // Returns a row position in rowLines() order, not a line number. A line whose score is
    // NoResult or Unknown counts as empty.
    for (std::size_t r = 0; r < lines.size(); ++r)
        if (!holdsResult(section().line(m_board, lines[r]).score))
            return static_cast<int>(r);
    return 0;
}

std::vector<int> ScoreEntry::rowLines() const
{
    std::vector<int> lines;
    if (m_board == 0)
        return lines;
    for (int l = 1; l <= plays(section(), m_board); ++l)
        lines.push_back(l);
    // The sort is stable, so lines sharing an NS pair keep their play order.
    if (m_options.nsOrder)
        std::stable_sort(lines.begin(), lines.end(), [this](int a, int b) {
            return section().line(m_board, a).nsPair < section().line(m_board, b).nsPair;
        });
    return lines;
}

int ScoreEntry::lineOfRow(int row) const
{
    const auto lines = rowLines();
    return row >= 0 && row < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row)] : 0;
}

int ScoreEntry::rowOfLine(int line) const
{
    const auto lines = rowLines();
    const auto at = std::find(lines.begin(), lines.end(), line);
    // A line that is not shown maps to row 0, the same as the first row.
    return at == lines.end() ? 0 : static_cast<int>(at - lines.begin());
}

std::string ScoreEntry::pairsText(const shell::TravellerLine& line) const
{
    // Uses the pairs' labels from pairLabelOf, not their indexes on the record.
    return "NS " + std::to_string(shell::pairLabelOf(section(), line.nsPair)) + " v EW " +
           std::to_string(shell::pairLabelOf(section(), line.ewPair));
}

StoredChange ScoreEntry::scoreChange(int line, int scoreBefore) const
{
    // Reads the line's current score, so it must be called after the change has been stored.
    const auto& tl = section().line(m_board, line);
    return {"Board " + std::to_string(m_board) + ", " + pairsText(tl), scoreShown(scoreBefore), scoreShown(tl.score)};
}

// Copies all kMaxLines lines of the board, not just the played ones, and all kSplitSets weighted
// sets, because the sets belong to the record rather than to a line.
ScoreEntry::UndoStep ScoreEntry::snapshot(int line) const
{
    UndoStep step;
    step.board = m_board;
    step.line = line;
    for (int l = 1; l <= shell::kMaxLines; ++l)
        step.lines.push_back(section().line(m_board, l));
    for (int s = 1; s <= kSplitSets; ++s)
        step.splits.push_back(section().splitScores[s]);
    return step;
}

EntryResult ScoreEntry::undo()
{
    EntryResult r;
    // With nothing to undo, the result has stored false and no change.
    if (m_undo.empty())
        return r;
    const UndoStep step = std::move(m_undo.back());
    m_undo.pop_back();
    // "Auto Next Board" may have moved on since: the change's own board comes back.
    if (step.board != m_board) {
        // The step's line indexes belong to its own board, so that board is shown before the lines
        // are written back.
        m_board = step.board;
        r.boardChanged = true;
    }
    auto& sec = section();
    for (int l = 1; l <= shell::kMaxLines; ++l)
        sec.line(m_board, l) = step.lines[static_cast<std::size_t>(l - 1)];
    for (int s = 1; s <= kSplitSets; ++s)
        sec.splitScores[s] = step.splits[static_cast<std::size_t>(s - 1)];
    // Counts are derived from the restored lines, so they are recounted before the record is
    // written.
    recountEntered();
    r.stored = save("txtScore_KeyPress");
    r.row = rowOfLine(step.line);
    // Before and after are swapped, so the status line shows the restored value as `after`.
    StoredChange c = step.change;
    std::swap(c.before, c.after);
    c.undone = true;
    r.change = c;
    return r;
}

std::string ScoreEntry::pairLabel(int pair, bool nsColumn) const
{
    if (pair == 0)
        return {};
    const auto& sec = section();
    const std::string shown = std::to_string(shell::pairLabelOf(sec, pair));
    if (sec.kind() == shell::EventKind::TwoWinnerMitchell) {
        // A pair sitting out of its home direction carries its home letters.
        const bool homeNS = pair <= sec.numTables;
        if (nsColumn != homeNS)
            return std::string(shell::pairLineOf(sec, pair)) + shell::formatAt("@@", shown);
    }
    return shown;
}

BoardView ScoreEntry::view() const
{
    BoardView v;
    v.board = m_board;
    const auto& ev = m_store.record(m_event);
    const Method method = ev.method();
    v.nsHeading = std::string(nsResultHeading(method));
    v.ewHeading = std::string(ewResultHeading(method));
    v.orderLabel = m_options.nsOrder ? "Pairs listed in NS Order" : "Pairs listed in Play Order";
    // With no board chosen, the view carries only the headings and the order label.
    if (m_board == 0)
        return v;

    BoardResult scored;
    auto opened = EventView::open(ev, [this](int slot) -> const shell::EventRecord* {
        // Slots outside 1..kMaxEvents resolve to null for EventView::open.
        return slot >= 1 && slot <= shell::kMaxEvents ? &m_store.record(slot) : nullptr;
    });
    const ComponentLines* results = nullptr;
    if (opened) {
        // A multi-session event is scored for the chosen session's number; otherwise the session
        // passed is 0.
        const int session =
            opened->multiSession() ? sessions()[static_cast<std::size_t>(m_sessionIndex)] : 0;
        BoardScorer scorer(*opened, session);
        // The whole board is scored again on each view, so the results reflect every stored line.
        scored = scorer.setMatchPoints(m_board);
        // This may be null when the event could not be opened or the board result has no lines for
        // this slot. In both cases the rows' result fields stay blank.
        results = scored.linesOf(m_slot);
        v.tooManyFrequencies = scored.tooManyFrequencies;
    }

    v.info.push_back("Board " + std::to_string(m_board));
    v.info.push_back(vulLong(m_board));
    if (isMatchpoints(method)) {
        v.info.push_back(ev.simpleMPs != 0 ? "Simple MPs" : "Neuberg");
        v.info.push_back("Top = " + std::to_string(scored.top));
    } else if (isButler(method) || method == Method::Aggregate) {
        v.info.push_back("NSDatum = " + std::to_string(scored.datumNS));
        v.info.push_back("EWDatum = " + std::to_string(scored.datumEW));
    }

    for (int l : rowLines()) {
        const auto& line = section().line(m_board, l);
        const auto t = travellerText(line);
        EntryRow row;
        row.line = l;
        row.ns = pairLabel(line.nsPair, true);
        row.ew = pairLabel(line.ewPair, false);
        row.contract = t.contract;
        row.declarer = t.declarer;
        row.lead = t.lead;
        row.nsPlus = t.nsPlus;
        row.nsMinus = t.nsMinus;
        row.hasResult = holdsResult(line.score);
        if (row.hasResult && results) {
            // The component's lines are indexed by traveller line number, the same l used for the
            // section's line.
            const auto& r = results->lines[static_cast<std::size_t>(l)];
            row.nsResult = resultField(r.ns);
            row.ewResult = resultField(r.ew);
        }
        v.rows.push_back(std::move(row));
    }
    return v;
}

// Marks the result as refused and shows the message; callers return right after.
void ScoreEntry::refuse(const std::string& message, EntryResult& r)
{
    r.error = true;
    m_ui.warn(message);
}

Result<void> ScoreEntry::checkBridgeScore(int score) const
{
    // The refusal keeps its one-line name and says why, so the scorer can see
    // whether the traveller or the typing is wrong.
    const std::string typed = std::to_string(score);
    if (score > kMaxBridgeScore || score < -kMaxBridgeScore)
        return makeError(
            illegalScoreText(typed + " is more than any bridge score (" + std::to_string(kMaxBridgeScore) + ")"));
    // A score legal under the scorer's vulnerability option is accepted with no error.
    if (legal(score, m_board, m_options.omitVulCheck))
        return {};
    // A second check that ignores vulnerability only chooses the message. It separates a score
    // wrong for this board's vulnerability from one that is impossible at all.
    if (legal(score, m_board, true))
        return makeError(illegalScoreText(typed + " is not possible at the vulnerability of board " +
                                          std::to_string(m_board) + " (" + vulLong(m_board) + ")"));
    return makeError(illegalScoreText(typed + " is not a possible score on this board"));
}

EntryResult ScoreEntry::take(int row, std::string_view typed, const SplitBox& box)
{
    EntryResult r;
    r.row = row;
    const int line = lineOfRow(row);
    // No board, or a row with no line: the result comes back unchanged, with error and stored both
    // false.
    if (m_board == 0 || line == 0)
        return r;
    // Trimmed and upper-cased, so "4s=n" and " d " match the same forms as "4S=N" and "D".
    const std::string text = shell::upperAscii(shell::trimSpaces(typed));
    if (text.empty()) {
        moveOn(row, r);
        return r;
    }
    auto& tl = section().line(m_board, line);

    if (text == "A") {
        // The undo step is kept only after the record has been written.
        if (m_ui.confirm("Pls confirm ArrowSwitch")) {
            UndoStep step = snapshot(line);
            const std::string before = pairsText(tl);
            std::swap(tl.nsPair, tl.ewPair);
            step.change = {"Board " + std::to_string(m_board) + ", line " + std::to_string(line), before, pairsText(tl)};
            r.stored = save("txtScore_KeyPress");
            if (r.stored) {
                r.change = step.change;
                m_undo.push_back(std::move(step));
            }
        }
        return r;
    }
    // Only shows the line's weighted set in the box and stores nothing; a line without a set is
    // refused.
    if (text == "S") {
        r.split = splitScoreShow(section(), m_board, line);
        if (!r.split)
            refuse(notAssignedText(), r);
        return r;
    }
    if (text == "N" || text == "P") {
        const int low = lowBoard(), high = highBoard();
        // The board wraps around: N from the high board goes to the low board, and P from the low
        // board goes to the high board.
        int b = m_board + (text == "N" ? 1 : -1);
        if (b > high)
            b = low;
        if (b < low)
            b = high;
        r.row = chooseBoard(b);
        r.boardChanged = true;
        return r;
    }
    if (text == "F") {
        const Method method = m_store.record(m_event).method();
        if (!isMatchpoints(method)) {
            refuse("Fouled Boards only used for Pairs Scoring", r);
            return r;
        }
        // Only a plain bridge score or an already fouled one can be toggled.
        const ScoreKind kind = scoreKind(tl.score);
        if (kind != ScoreKind::Bridge && kind != ScoreKind::Fouled) {
            refuse("Pls enter a valid bridge score on the Traveller before making it 'Fouled'", r);
            return r;
        }
        UndoStep step = snapshot(line);
        const int before = tl.score;
        // Shifting by kFoulOffset toggles the kind. For example, 420 becomes -19580, which lies in
        // -27600..-12400 and reads as Fouled, and a second F gives 420 again.
        tl.score = static_cast<std::int16_t>(kind == ScoreKind::Fouled ? tl.score + kFoulOffset
                                                                       : tl.score - kFoulOffset);
        recountEntered();
        step.change = scoreChange(line, before);
        r.stored = save("txtScore_KeyPress");
        if (r.stored) {
            r.change = step.change;
            m_undo.push_back(std::move(step));
            moveOn(row, r);
        }
        return r;
    }

    // The snapshot comes before readEntry and store touch anything on the board.
    UndoStep step = snapshot(line);
    const int before = tl.score;
    auto pending = readEntry(text, line, box);
    // A refused entry has already shown its message; nothing is stored and the cursor stays on the
    // row.
    if (!pending) {
        r.error = true;
        return r;
    }
    store(line, *pending);
    step.change = scoreChange(line, before);
    r.stored = save("txtScore_KeyPress");
    if (r.stored) {
        r.change = step.change;
        m_undo.push_back(std::move(step));
        moveOn(row, r);
    }
    return r;
}

std::optional<ScoreEntry::Pending> ScoreEntry::readEntry(const std::string& text, int line, const SplitBox& box)
{
    // refuse() needs a result to mark. Callers learn of a refusal only through the empty optional.
    EntryResult sink;
    Pending p;
    auto fail = [&](const std::string& message) -> std::optional<Pending> {
        refuse(message, sink);
        return std::nullopt;
    };
    auto weighted = [&]() -> std::optional<Pending> {
        auto set = splitScoreSet(section(), m_board, line, box);
        if (!set)
            return fail(set.error().message);
        // The set number becomes the code. For example, set 2 gives 8002, which scoreKind reads as
        // Weighted.
        p.score = kWeightedBase + *set;
        return p;
    };

    if (text == "W")
        return weighted();
    if (text == "D") {
        // A deleted line keeps no weighted set: a forgotten set would still count
        // towards the five and still print on the travellers.
        p.score = kNoResult;
        // Not remembered, so an R after a D repeats the entry made before the delete.
        p.remember = false;
        return p;
    }
    // With nothing remembered (score -1), "R" is not taken as a repeat.
    if (text == "R" && m_last.score != -1) {
        // A repeated weighted entry reads the box again rather than reusing the earlier set.
        if (scoreKind(m_last.score) == ScoreKind::Weighted)
            return weighted();
        p.score = m_last.score;
        p.contract = m_last.contract;
        p.declarer = m_last.declarer;
        p.lead = m_last.lead;
        p.result = m_last.result;
        p.computed = m_last.computed;
        // A repeated bridge score is checked again, because the current board may differ in
        // vulnerability.
        if (scoreKind(p.score) == ScoreKind::Bridge)
            if (auto legalScore = checkBridgeScore(p.score); !legalScore)
                return fail(legalScore.error().message);
        return p;
    }
    if (auto code = artificialEntry(text)) {
        p.score = *code;
        return p;
    }
    // A typed "0" is caught before the integer path, so it is stored with the contract "Pass".
    if (text == "0") {
        p.score = 0;
        p.contract = "Pass";
        return p;
    }
    if (auto number = parseTypedInteger(text)) {
        // Widening to long long keeps "Omit Last Zero" multiplication of a long typed number from
        // overflowing before the range check. For example, 42 becomes 420.
        long long score = *number;
        if (m_options.noTrailZeros)
            score *= 10;
        if (score > kMaxBridgeScore || score < -kMaxBridgeScore)
            return fail(illegalScoreText(std::to_string(score) + " is more than any bridge score (" +
                                         std::to_string(kMaxBridgeScore) + ")"));
        p.score = static_cast<int>(score);
        if (auto legalScore = checkBridgeScore(p.score); !legalScore)
            return fail(legalScore.error().message);
        return p;
    }
    // Text that looks numeric but is not a plain integer is refused with a hint about the option
    // boxes rather than read as a contract.
    if (looksNumeric(text))
        return fail("Invalid result? Pls ensure correct option [on right] is set");
    const std::string compact = withoutSpaces(text);
    // Text of more than two characters that starts with a digit is read as contract, declarer,
    // result and lead, then scored for this board. kNoResult from calculateScore marks a result
    // that cannot be scored.
    if (compact.size() > 2 && std::isdigit(static_cast<unsigned char>(compact[0]))) {
        const auto d = decodeContract(compact, m_options.usStyle);
        const auto calc = calculateScore(m_board, d.contract, d.declarer, d.result);
        if (calc.score == kNoResult)
            return fail(text + " is an invalid entry");
        if (auto legalScore = checkBridgeScore(calc.score); !legalScore)
            return fail(legalScore.error().message);
        p.score = calc.score;
        p.contract = d.contract;
        p.declarer = d.declarer;
        p.lead = d.lead;
        p.result = d.result;
        p.computed = true;
        return p;
    }
    return fail(text + " is an invalid entry");
}

void ScoreEntry::store(int line, const Pending& p)
{
    auto& tl = section().line(m_board, line);
    tl.score = static_cast<std::int16_t>(p.score);
    tl.contract = static_cast<std::uint8_t>(encodeContract(withoutSpaces(p.contract)));
    if (p.declarer.empty())
        tl.declarer.blank();
    else
        tl.declarer.set(p.declarer);
    tl.lead = static_cast<std::uint8_t>(encodeLead(p.lead));
    tl.result = static_cast<std::uint8_t>(encodeResult(p.result));
    // Any entry that is not weighted drops the line's weighted set, so no stale set stays attached
    // to the line.
    if (scoreKind(p.score) != ScoreKind::Weighted)
        splitScoreDelete(section(), m_board, line);
    if (p.remember)
        m_last = {p.score, p.computed, p.contract, p.declarer, p.lead, p.result};
    // Recounts every board of the section, not just the shown one, overwriting the stored counts.
    recountEntered();
}

void ScoreEntry::recountEntered()
{
    auto& sec = section();
    for (int b = lowBoard(); b <= highBoard(); ++b) {
        int entered = 0;
        for (int l = 1; l <= plays(sec, b); ++l)
            entered += holdsResult(sec.line(b, l).score) ? 1 : 0;
        sec.boardEntered[b] = static_cast<std::int16_t>(entered);
    }
}

bool ScoreEntry::save(const char* procedure)
{
    // Writes only the section's own record. On failure the error names the procedure, the lines
    // stay changed in memory and false is returned.
    auto written = m_store.backupEvent(m_slot);
    if (!written) {
        m_ui.error(shell::errorText(shell::numberOf(written.error(), shell::ErrorNumber::PathFileAccess),
                                    written.error().message, procedure, kForm, true));
        return false;
    }
    return true;
}

// Compares the stored count with the plays, so it relies on a fresh recountEntered().
bool ScoreEntry::complete(int board) const { return section().boardEntered[board] == plays(section(), board); }

int ScoreEntry::nextBoard(int board) const { return board >= highBoard() ? lowBoard() : board + 1; }

void ScoreEntry::moveOn(int row, EntryResult& r)
{
    const int rows = static_cast<int>(rowLines().size());
    // The cursor wraps to the first row after the last. For example, with 4 rows, row 3 goes to
    // row 0.
    r.row = rows > 0 ? (row + 1) % rows : 0;
    if (!m_options.autoBoard)
        return;
    const int count = highBoard() - lowBoard() + 1;
    int b = m_board, passed = 0;
    // Walks from the shown board past complete boards. Passing more than count boards means every
    // board is complete, so the scorer is told and stays put.
    while (complete(b)) {
        b = nextBoard(b);
        if (++passed > count) {
            m_ui.inform("All boards in section " + section().sectionName.trimmed() + " scored");
            return;
        }
    }
    // If the shown board is still incomplete, the screen stays on it.
    if (passed == 0)
        return;
    // The question defaults to Yes, and a No keeps the current board.
    if (m_options.prompt && !m_ui.confirm("Move to next unscored board?", shell::Answer::Yes))
        return;
    // chooseBoard() puts the cursor on the new board's first line without a result.
    r.row = chooseBoard(b);
    r.boardChanged = true;
}

std::vector<PairChoice> ScoreEntry::pairChoices() const
{
    const auto& sec = section();
    std::vector<PairChoice> out;
    // Pair indexes run from 1 up to numPairs, clamped to kMaxPairs.
    const int pairs = std::clamp<int>(sec.numPairs, 0, shell::kMaxPairs);
    for (int p = 1; p <= pairs; ++p) {
        out.push_back({p, shell::pairChoiceLabel(sec, p)});
    }
    return out;
}

bool ScoreEntry::changePair(int row, bool nsSide, int pair)
{
    const int line = lineOfRow(row);
    if (line == 0 || pair < 1 || pair > std::clamp<int>(section().numPairs, 0, shell::kMaxPairs))
        return false;
    auto& tl = section().line(m_board, line);
    const int other = nsSide ? tl.ewPair : tl.nsPair;
    if (pair == other) {
        // A pair against itself would be credited with both sides of the result.
        m_ui.warn("Pair " + pairLabel(pair, nsSide) + " is already on the other side of this line: a pair cannot "
                  "play against itself");
        return false;
    }
    // Only the first other line holding the pair is found, so the scorer is asked at most once.
    for (int l = 1; l <= plays(section(), m_board); ++l) {
        const auto& o = section().line(m_board, l);
        if (l != line && (o.nsPair == pair || o.ewPair == pair)) {
            if (!m_ui.confirm("Pair " + pairLabel(pair, nsSide) + " already has a line on board " +
                              std::to_string(m_board) + ". Put it on this line as well?"))
                return false;
            break;
        }
    }
    UndoStep step = snapshot(line);
    const std::string before = pairsText(tl);
    (nsSide ? tl.nsPair : tl.ewPair) = static_cast<std::uint8_t>(pair);
    step.change = {"Board " + std::to_string(m_board) + ", line " + std::to_string(line), before, pairsText(tl)};
    if (!save("grdScores_Click"))
        return false;
    // A pair change is reported through lastPairChange(), because this call returns only a bool.
    m_pairChange = step.change;
    m_undo.push_back(std::move(step));
    return true;
}

bool ScoreEntry::clearScores()
{
    if (m_board == 0 || !m_ui.confirm("Clear all the displayed scores on this board?"))
        return false;
    UndoStep step = snapshot(1);
    step.change = {"Board " + std::to_string(m_board), "scores", "cleared"};
    // Only the played lines are cleared; the pairs on each line are kept.
    for (int l = 1; l <= plays(section(), m_board); ++l) {
        auto& tl = section().line(m_board, l);
        tl.score = static_cast<std::int16_t>(kNoResult);
        tl.contract = 0;
        tl.declarer.blank();
        tl.lead = 0;
        tl.result = 0;
        splitScoreDelete(section(), m_board, l);
    }
    recountEntered();
    if (!save("cmdClear_Click"))
        return false;
    m_undo.push_back(std::move(step));
    return true;
}

std::string ScoreEntry::boardText() const
{
    // Builds the full view, so printing also scores the board again.
    const auto v = view();
    const int session = sessions()[static_cast<std::size_t>(m_sessionIndex)];
    std::string out = "Session " + std::to_string(session) + " Section " + section().sectionName.trimmed() +
                      " Board " + std::to_string(m_board) + "\r\n";
    for (std::size_t i = 0; i < v.info.size(); ++i)
        out += (i ? "   " : "") + v.info[i];
    out += "\r\n\r\n";
    // Each space-separated group is one column's format for formatAt; the header and every row use
    // the groups in order.
    const char* widths = "!@@@@@ !@@@@@ !@@@@@@@ !@ !@@@@ @@@@@@ @@@@@@ @@@@@@@ @@@@@@@";
    auto rowText = [&](const std::vector<std::string>& cells) {
        std::string line;
        std::string_view fmt(widths);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto space = fmt.find(' ');
            line += shell::formatAt(fmt.substr(0, space), cells[i]) + " ";
            // After the last group the format is empty, so any extra cells get an empty format.
            fmt = space == std::string_view::npos ? std::string_view() : fmt.substr(space + 1);
        }
        // Trimmed so no row ends in spaces; lines end in "\r\n".
        return shell::trimSpaces(line) + "\r\n";
    };
    out += rowText({"NS", "EW", "Contract", "D", "Lead", "NS+", "NS-", v.nsHeading, v.ewHeading});
    for (const auto& r : v.rows)
        out += rowText({r.ns, r.ew, r.contract, r.declarer, r.lead, r.nsPlus, r.nsMinus, r.nsResult, r.ewResult});
    // The assigned weighted scores of this board are appended only when there are any.
    const std::string assigned = assignedScoresText(section(), m_board, m_board);
    if (!assigned.empty())
        out += "\r\n" + assigned;
    return out;
}

std::string scoreShown(int score)
{
    switch (scoreKind(score)) {
    case ScoreKind::NoResult:
        return "no result";
    case ScoreKind::Bridge:
        return std::to_string(score);
    case ScoreKind::Weighted:
        return "weighted score " + std::to_string(score - kWeightedBase);
    case ScoreKind::Artificial: {
        // Each percentage is padded to two places. For example, 16005 reads as 60 and 5 and shows
        // as "60/05".
        auto twoPlaces = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        return twoPlaces(artificialNS(score)) + "/" + twoPlaces(artificialEW(score));
    }
    case ScoreKind::Fouled:
        // The offset is added back to show the bridge score. For example, -19580 shows as "420
        // fouled".
        return std::to_string(score + kFoulOffset) + " fouled";
    case ScoreKind::Unknown:
        break;
    }
    // A score of Unknown kind is shown as its raw number.
    return std::to_string(score);
}

} // namespace dormica::scoring
