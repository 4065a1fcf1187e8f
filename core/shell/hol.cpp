// The holiday-event command line: "event=NAME session=N hol=FOLDER" starts the
// program directly on one event whose reports go to FOLDER/NAME/Data.

#include "shell/shell_state.h"
#include "shell/text_format.h"

#include "platform/files.h"

namespace dormica::shell {

namespace {

// The keys are lower case and include their '=', so a prefix match also checks for the '='.
constexpr std::array<std::string_view, 3> kKeys = {"event=", "session=", "hol="};

bool askMissingParameter(UserInteraction& ui)
{
    Question q;
    q.text = "Warning: Missing Parameter (one of Event=,Session=,Hol=).  Continue?";
    q.icon = Icon::Warning;
    q.defaultButton = Answer::Yes;
    // Yes, which is also the default button, continues normally; any other answer makes the caller
    // quit.
    return ui.ask(q) == Answer::Yes;
}

// An event name becomes a folder name; it must stay one level.
bool safeFolderName(std::string_view name)
{
    // Rejects empty names, names with either kind of slash, and "." or "..".
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name != "." && name != "..";
}

} // namespace

// hol=base with event=Spring gives base/Spring/Data.
fs::path holDataFolder(const HolSettings& hol) { return fs::path(hol.base) / hol.event / "Data"; }

HolResult holInitialise(const std::vector<std::string>& arguments, UserInteraction& ui)
{
    HolResult result;
    std::string line;
    // Arguments are joined with single blanks, so a value split across several arguments is
    // rejoined.
    for (const auto& a : arguments) {
        if (!line.empty())
            line += ' ';
        line += a;
    }
    // With no arguments, result is returned as it was default-constructed.
    if (trimSpaces(line).empty())
        return result;

    // Split before every key; keys match in any case, values keep theirs.
    const std::string lower = lowerAscii(line);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < lower.size(); ++i)
        for (auto key : kKeys)
            if (lower.compare(i, key.size(), key) == 0 && (i == 0 || lower[i - 1] == ' ')) {
                starts.push_back(i);
                break;
            }
    std::vector<std::string> parameters;
    for (std::size_t n = 0; n < starts.size(); ++n) {
        const std::size_t end = n + 1 < starts.size() ? starts[n + 1] : line.size();
        // Each parameter runs up to the next key, so "event=Spring Pairs session=2 hol=base" gives
        // "event=Spring Pairs", "session=2" and "hol=base".
        parameters.push_back(trimSpaces(line.substr(starts[n], end - starts[n])));
    }

    // Complete: each of the three keys exactly once and only blanks before the first.
    std::array<int, 3> seen{};
    for (const auto& p : parameters)
        for (std::size_t k = 0; k < kKeys.size(); ++k)
            if (lowerAscii(p).rfind(kKeys[k], 0) == 0)
                ++seen[k];
    const bool leadingText = starts.empty() || !trimSpaces(line.substr(0, starts.front())).empty();
    // Text before the first key, or a missing or repeated key, leads to the question.
    if (leadingText || parameters.size() != 3 || seen != std::array<int, 3>{1, 1, 1}) {
        result.outcome = askMissingParameter(ui) ? HolOutcome::Normal : HolOutcome::Quit;
        return result;
    }

    HolSettings hol;
    for (const auto& p : parameters) {
        // The key is everything up to and including the first '='; the value keeps its original
        // case.
        const std::string key = lowerAscii(p.substr(0, p.find('=') + 1));
        const std::string value = trimSpaces(p.substr(key.size()));
        if (key == "event=") {
            hol.event = value;
        } else if (key == "session=") {
            const auto n = parseInteger(value);
            if (!n) {
                ui.inform("NonNumeric Session specified?");
                return result;
            }
            // A session outside 1..48 stops here, before any folder is touched.
            if (*n < 1 || *n > 48) {
                ui.inform("Session " + value + " is out of range - sessions are numbered 1 to 48");
                return result;
            }
            hol.session = static_cast<int>(*n);
        } else if (key == "hol=") {
            hol.base = value;
        } else {
            ui.inform("Invalid argument: " + p);
        }
    }
    // Checked once all parameters are read, because the event name becomes a folder name.
    if (!safeFolderName(hol.event)) {
        ui.inform("Invalid argument: event=" + hol.event);
        return result;
    }
    const fs::path folder = holDataFolder(hol);
    if (!platform::folderExists(folder)) {
        Question q;
        q.text = "Folder " + folder.string() + " does not exist - Create it now ?";
        q.defaultButton = Answer::Yes;
        // Declining leaves the folder uncreated, but hol mode still starts.
        if (ui.ask(q) == Answer::Yes)
            platform::makeFolder(folder);
    }
    hol.active = true;
    result.outcome = HolOutcome::Hol;
    result.settings = hol;
    return result;
}

} // namespace dormica::shell
