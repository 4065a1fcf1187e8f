/*
 * Tests start-up: commonInitialise fills a ShellState from StartOptions, a settings store and a
 * UI, and holInitialise reads the HOL command-line arguments. Started bundles a temporary folder,
 * in-memory settings, a scripted UI and the state, and start() runs commonInitialise on a data
 * folder inside it. The tests check the files, folders and settings made for a fresh folder, and
 * the defaults used when stored paths no longer exist. They also check that a failing step is
 * reported while later steps still run, and how HOL arguments and new-event defaults are read and
 * bounded.
 */
#include "shell/shell_state.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include "platform/files.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::shell;
using test::ScriptedInteraction;

namespace {

struct Started {
    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    ScriptedInteraction ui;
    ShellState state;

    // The settings group used by start-up is the data folder's path.
    bool start(std::vector<std::string> args = {})
    {
        StartOptions o;
        o.dataFolder = dir / "data";
        o.arguments = std::move(args);
        return commonInitialise(state, o, settings, ui);
    }
};

} // namespace

TEST(CommonInitialise, FreshDataFolder)
{
    Started s;
    // Set by the initialiseTables callback, to show that start-up calls it.
    bool tablesFilled = false;
    StartOptions o;
    o.dataFolder = s.dir / "data";
    o.shareFolder = s.dir / "share";
    platform::makeFolder(o.shareFolder);
    // A file in the share folder is copied into a fresh data folder.
    ASSERT_TRUE(platform::writeFileAtomic(o.shareFolder / "KXMovements.txt", "shipped"));
    o.initialiseTables = [&] { tablesFilled = true; };
    ASSERT_TRUE(commonInitialise(s.state, o, s.settings, s.ui));

    EXPECT_TRUE(tablesFilled);
    EXPECT_TRUE(s.ui.errors.empty());
    const auto data = s.dir / "data";
    EXPECT_EQ(s.state.eventsFile, data / "KXEvents.dat");
    EXPECT_EQ(s.state.playerDatabase, data / "KXMembers.dat");
    EXPECT_TRUE(platform::fileExists(data / "KXMembers.dat"));
    // The version file holds the version text and a CRLF.
    EXPECT_EQ(*platform::readFile(data / "KXVersion.txt"), s.state.versionText + "\r\n");
    EXPECT_EQ(*platform::readFile(data / "KXMovements.txt"), "shipped");
    for (const char* f : {"Reports", "Backups", "Databases", "BridgeWebs"})
        EXPECT_TRUE(platform::folderExists(data / f)) << f;
    // The reports folder path keeps a trailing '/'.
    EXPECT_EQ(s.state.reportsFolder.string().back(), '/');
    EXPECT_EQ(s.state.sectionLetters[0], "A");
    // Index 26, past the 26 letters, is empty.
    EXPECT_EQ(s.state.sectionLetters[26], "");
    EXPECT_EQ(s.state.eventCodes.zra.size(), 18u);
    // An empty events-file setting is not written back; the player database is.
    EXPECT_FALSE(s.settings.read(s.state.dataGroup, "ChangeData", "EventsFile").has_value());
    EXPECT_EQ(s.settings.read(s.state.dataGroup, "Members", "MembersFile"), (data / "KXMembers.dat").string());
}

TEST(CommonInitialise, MissingFilesFallBackToDefaults)
{
    Started s;
    const std::string group = (s.dir / "data").string();
    s.settings.write(group, "ChangeData", "EventsFile", "/nowhere/Old.dat");
    s.settings.write(group, "Members", "MembersFile", "/nowhere/OldMembers.dat");
    ASSERT_TRUE(s.start());
    ASSERT_EQ(s.ui.informed.size(), 2u);
    // Each missing file is named in its own message.
    EXPECT_EQ(s.ui.informed[0].rfind("Data File /nowhere/Old.dat no longer exists. \r\n\r\nAll Data Files", 0), 0u);
    EXPECT_EQ(s.ui.informed[1].rfind("Player Database /nowhere/OldMembers.dat no longer exists.", 0), 0u);
    // The events-file setting is rewritten to the default path.
    EXPECT_EQ(s.settings.read(group, "ChangeData", "EventsFile"), (s.dir / "data" / "KXEvents.dat").string());
}

TEST(CommonInitialise, AFailedStepDoesNotStopTheRest)
{
    Started s;
    // A file where the reports folder should be: that step fails, the rest runs.
    platform::makeFolder(s.dir / "data");
    // A file named Reports blocks that folder from being created.
    ASSERT_TRUE(platform::writeFileAtomic(s.dir / "data" / "Reports", "not a folder"));
    ASSERT_TRUE(s.start());
    ASSERT_EQ(s.ui.errors.size(), 1u);
    EXPECT_EQ(s.ui.errors[0], "Error 1000 (Cannot create the folder " + (s.dir / "data" / "Reports/").string() +
                                  ") in procedure CommonInitialise of Module Startup");
    // failedSteps names the step that failed, "folders".
    EXPECT_EQ(s.state.failedSteps, std::vector<std::string>{"folders"});
    EXPECT_FALSE(s.state.xmlFolder.empty());
    // Steps after the failed one still set their paths.
    EXPECT_FALSE(s.state.terminalLog.empty());
}

TEST(HolInitialise, CommandLines)
{
    test::TempFolder dir;
    const std::string base = (dir / "Hol Base").string();
    struct Case {
        std::vector<std::string> args;
        std::deque<Answer> answers;
        HolOutcome outcome;
        const char* said;  // first question or message, "" for none
    };
    // Cases in order: no arguments, a missing hol answered Yes or No, an unknown argument, a
    // repeated hol, a non-numeric session, sessions 0 and 49 out of range, a path in the event
    // name, and upper-case keys with a new folder.
    const Case cases[] = {
        {{}, {}, HolOutcome::Normal, ""},
        {{"event=Week", "session=2"}, {Answer::Yes}, HolOutcome::Normal, "Warning: Missing Parameter"},
        {{"event=Week", "session=2"}, {Answer::No}, HolOutcome::Quit, "Warning: Missing Parameter"},
        {{"junk", "event=Week", "session=2", "hol=" + base}, {Answer::Yes}, HolOutcome::Normal, "Warning: Missing"},
        {{"event=A", "hol=" + base, "hol=" + base}, {Answer::Yes}, HolOutcome::Normal, "Warning: Missing"},
        {{"event=Week", "session=two", "hol=" + base}, {}, HolOutcome::Normal, "NonNumeric Session specified?"},
        {{"event=Week", "session=0", "hol=" + base}, {}, HolOutcome::Normal, "Session 0 is out of range"},
        {{"event=Week", "session=49", "hol=" + base}, {}, HolOutcome::Normal, "Session 49 is out of range"},
        {{"event=../x", "session=1", "hol=" + base}, {}, HolOutcome::Normal, "Invalid argument: event=../x"},
        {{"EVENT=Week 1", "Session=3", "HOL=" + base}, {Answer::Yes}, HolOutcome::Hol, "Folder "},
    };
    for (const auto& c : cases) {
        ScriptedInteraction ui;
        ui.answers = c.answers;
        const auto r = holInitialise(c.args, ui);
        EXPECT_EQ(r.outcome, c.outcome) << (c.args.empty() ? "" : c.args[0]);
        // Checks the first question if one was asked, otherwise the first message.
        std::string said = !ui.questions.empty() ? ui.questions[0] : !ui.informed.empty() ? ui.informed[0] : "";
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    }
}

TEST(HolInitialise, ValuesKeepTheirCaseAndTheFolderIsMade)
{
    test::TempFolder dir;
    ScriptedInteraction ui;
    ui.answers = {Answer::Yes};
    // An argument without '=' is joined to the event name with a space, giving "Week One".
    const auto r = holInitialise({"event=Week", "One", "session=12", "hol=" + (dir / "Base").string()}, ui);
    ASSERT_EQ(r.outcome, HolOutcome::Hol);
    EXPECT_EQ(r.settings.event, "Week One");
    EXPECT_EQ(r.settings.session, 12);
    EXPECT_EQ(r.settings.base, (dir / "Base").string());
    // Answering Yes makes the folder Base/Week One/Data.
    EXPECT_TRUE(platform::folderExists(dir / "Base" / "Week One" / "Data"));

    // With the folder there, nothing is asked; the reports go into it.
    Started s;
    s.ui.answers = {};
    ASSERT_TRUE(s.start({"event=Week One", "session=12", "hol=" + (dir / "Base").string()}));
    // With the folder already there, no question is asked.
    EXPECT_TRUE(s.ui.questions.empty());
    EXPECT_TRUE(s.state.hol.active);
    EXPECT_EQ(s.state.reportsFolder, (dir / "Base" / "Week One" / "Data").string() + "/");
}

TEST(NewEventDefaults, ByteSettingsStayInRange)
{
    platform::MemorySettingsStore s;
    // 300 does not fit in a byte.
    s.write("KX", "Event Details", "P2PCharged", "300");
    // A Scoring value of 9 falls back to method 0.
    s.write("KX", "Event Details", "Scoring", "9");
    s.write("KX", "Event Details", "SimpleMPs", "1");
    // ClubFactor is read from the "RWT" group, not "KX".
    s.write("RWT", "MasterPoints", "ClubFactor", "12");
    s.write("KX", "MasterPoints", "Stratified", "True");
    // The scorer's name is trimmed of blanks.
    s.write("/data", "Event Details", "Scorer", "  Ann  ");
    const auto d = readNewEventDefaults(s, "/data");
    EXPECT_EQ(d.eventCodeIndex, 0);
    EXPECT_EQ(d.scoringMethod, 0);
    EXPECT_TRUE(d.simpleMPs);
    EXPECT_EQ(d.clubFactor, 12);
    EXPECT_TRUE(d.stratified);
    EXPECT_EQ(d.scorer, "Ann");
    // With no country set, England is used.
    EXPECT_EQ(d.country, "England");
}
