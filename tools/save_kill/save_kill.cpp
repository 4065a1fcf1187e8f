/*
 * Drives a crash test of the event store. runSaveKills writes save 1 with writeFirstEvent, then
 * each iteration forks a child running actForever, kills it after a random delay and reads from a
 * pipe the numbers of the actions it finished. inspect reopens the file and reports which save the
 * records carry and whether the control record is in use, and runSaveKills checks that against the
 * last reported action. Actions are numbered across all children, so a number alone tells whether
 * it was a save or a delete.
 */
#include "save_kill.h"

#include "platform/record_file.h"
#include "shell/event_store.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dormica::tools {

namespace {

constexpr int kParts[] = {1, 2, 3};  // the control record, then its components

// Every fourth action deletes the multi-session event (which clears LinesSet in
// its components); the others save it with new names and LinesSet set.
bool isDelete(long action) { return action % 4 == 0; }

// inspect parses the number back after the five-character prefix, e.g. "Save 7" gives 7.
std::string generationName(long action) { return "Save " + std::to_string(action); }

// What one opening of the file finds.
struct Found {
    long save = -1;       // the action whose names the records carry
    bool present = false; // the control record is in use
    std::string fault;
};

// Reads slots 1 to 3 in order and stops at the first read error or inconsistency. When the control
// record is absent its name is skipped, so the save then comes from the components alone, which
// after a delete still carry the names of the save before it.
Found inspect(const std::filesystem::path& file)
{
    Found f;
    shell::EventStore store(file);
    for (int slot : kParts) {
        auto r = store.readRecord(slot);
        if (!r) {
            f.fault = r.error().message;
            return f;
        }
        if (slot == 1) {
            f.present = r->recordNo != 0;
            if (!f.present)
                continue;
        } else if ((r->linesSet != 0) != f.present) {
            f.fault = "component " + std::to_string(slot) + (f.present ? " lost its session link" : " kept the "
                                                                        "session link of a deleted event");
            return f;
        }
        const std::string name = r->eventName.trimmed();
        const long g = name.rfind("Save ", 0) == 0 ? std::stol(name.substr(5)) : -1;
        if (f.save != -1 && g != f.save) {
            f.fault = "records of different saves: " + std::to_string(f.save) + " and " + std::to_string(g);
            return f;
        }
        f.save = g;
    }
    return f;
}

// Overwrites slot 1 with a fresh control record listing slots 2 and 3 as components; used for the
// first event and to rebuild it after a delete.
void makeControl(shell::EventStore& store)
{
    auto& control = store.record(1);
    control = shell::newEventRecord(1, shell::NewEventDefaults{});
    control.eventType = 10;
    control.numComponents = 2;
    control.components[1] = 2;
    control.components[2] = 3;
}

// Runs in the forked child until killed, numbering on from `action`, so its first action is the
// parent's last done plus one. A number goes to the pipe only after the store call returned true.
// Any failure exits with 2, 3 or 4, which the parent counts as a fault.
[[noreturn]] void actForever(const std::filesystem::path& file, long action, int reportFd)
{
    shell::EventStore store(file);
    bool present = store.readRecord(1) && store.readRecord(1)->recordNo != 0;
    // With the control record in use the whole event is loaded through slot 1; otherwise the two
    // components are loaded on their own.
    for (int slot : present ? std::vector<int>{1} : std::vector<int>{2, 3})
        if (auto loaded = store.loadEvent(slot); !loaded) {
            std::fprintf(stderr, "save-kill child: %s\n", loaded.error().message.c_str());
            ::_exit(2);
        }
    for (;;) {
        ++action;
        if (isDelete(action)) {
            if (!store.deleteEvent(1))
                ::_exit(3);
            present = false;
        } else {
            if (!present)
                makeControl(store);
            for (int slot : kParts)
                store.record(slot).eventName.set(generationName(action));
            for (int slot : {2, 3})
                store.record(slot).linesSet = 1;
            if (!store.backupEvent(1))
                ::_exit(3);
            present = true;
        }
        const std::int64_t done = action;
        // An eight-byte pipe write is below PIPE_BUF and so atomic: the parent reads the whole
        // number or none of it.
        if (::write(reportFd, &done, sizeof done) != sizeof done)
            ::_exit(4);
    }
}

// Builds save 1 in slots 1 to 3 with LinesSet on both components, matching the starting value
// lastDone = 1.
void writeFirstEvent(const std::filesystem::path& file)
{
    shell::EventStore store(file);
    makeControl(store);
    for (int slot : {2, 3}) {
        store.record(slot) = shell::newEventRecord(slot, shell::NewEventDefaults{});
        store.record(slot).recordNo = static_cast<std::int16_t>(slot);
        store.record(slot).linesSet = 1;
    }
    for (int slot : kParts)
        store.record(slot).eventName.set(generationName(1));
    (void)store.backupEvent(1);
}

} // namespace

SaveKillOutcome runSaveKills(const std::filesystem::path& folder, int iterations, unsigned seed, int maxDelayMs)
{
    SaveKillOutcome out;
    const auto file = folder / "KXEvents.dat";
    writeFirstEvent(file);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, maxDelayMs * 1000);
    long lastDone = 1;  // the last action a child reported finished
    for (int i = 0; i < iterations; ++i) {
        int fds[2];
        if (::pipe(fds) != 0)
            break;
        const pid_t child = ::fork();
        if (child < 0)
            break;
        if (child == 0) {
            ::close(fds[0]);
            actForever(file, lastDone, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::int64_t done = 0;
        while (::read(fds[0], &done, sizeof done) == sizeof done) {
            lastDone = static_cast<long>(done);
            ++out.savesFinished;
        }
        ::close(fds[0]);
        ++out.iterations;
        // A killed child ends by signal; a normal exit means actForever met a failure.
        if (WIFEXITED(status)) {
            if (out.faults++ == 0)
                out.firstFault = "iteration " + std::to_string(i + 1) + ": the saving process failed with exit " +
                                 std::to_string(WEXITSTATUS(status));
            break;
        }

        // Checked before inspect reopens the file; a journal present now was left by the kill.
        if (std::filesystem::exists(platform::RecordFile(file, shell::kEventRecordSize).journalPath()))
            ++out.replays;
        Found found = inspect(file);
        // The last finished action must be on disk: a save with its names (or a
        // later one), a delete with the control record gone (or a later save).
        const long lastSave = isDelete(lastDone) ? lastDone - 1 : lastDone;
        if (found.fault.empty() && found.save < lastSave)
            found.fault = "action " + std::to_string(lastDone) + " was reported done but the file holds save " +
                          std::to_string(found.save);
        // Names cannot tell a delete from the save before it, so a reported delete also needs the
        // control record gone.
        if (found.fault.empty() && isDelete(lastDone) && found.save == lastSave && found.present)
            found.fault = "the delete of action " + std::to_string(lastDone) + " was reported done but the event is "
                                                                               "still there";
        if (!found.fault.empty()) {
            if (out.faults++ == 0)
                out.firstFault = "iteration " + std::to_string(i + 1) + ": " + found.fault;
            break;
        }
        // An action that reached the disk just before the kill counts as done.
        lastDone = std::max(lastDone, found.save);
        // Control absent after a known save: only the delete right after it explains that, e.g.
        // save 3 then delete 4; an absent control after save 5 is a fault because 6 is no delete.
        if (!found.present && !isDelete(lastDone)) {
            if (!isDelete(lastDone + 1)) {
                if (out.faults++ == 0)
                    out.firstFault = "iteration " + std::to_string(i + 1) + ": save " + std::to_string(lastDone) +
                                     " is on disk without its control record";
                break;
            }
            ++lastDone;  // the delete right after that save landed
        }
    }
    return out;
}

} // namespace dormica::tools
