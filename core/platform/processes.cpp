/*
 * Looks for, locates and launches other programs through POSIX calls, never a shell. Running
 * processes are found by scanning /proc, and programs on PATH by trying each folder in turn. A
 * captured run spawns the child with its standard output and error on pipes, polls both until they
 * close, kills the child once standard output passes the limit, and then reaps it for its exit
 * status.
 */
#include "platform/processes.h"

#include "platform/settings_store.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace dormica::platform {

namespace fs = std::filesystem;

namespace {

// Names match when foldKey gives the same text for both.
bool sameName(std::string_view a, std::string_view b) { return foldKey(a) == foldKey(b); }

// The program's name and its arguments as execve wants them.
struct Argv {
    // words owns the strings and raw points into them, ending with the null pointer execve needs,
    // so words must not change once raw is built and the Argv must outlive the spawn call.
    std::vector<std::string> words;
    std::vector<char*> raw;
    Argv(const fs::path& program, const std::vector<std::string>& arguments) : words{program.string()}
    {
        words.insert(words.end(), arguments.begin(), arguments.end());
        for (auto& w : words)
            raw.push_back(w.data());
        raw.push_back(nullptr);
    }
};

std::string baseName(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

bool processRunning(std::string_view executableBaseName)
{
    if (executableBaseName.empty())
        return false;
    std::error_code ec;
    // An error opening or advancing /proc ends the scan, which then reports no match.
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0])))
            continue;
        std::error_code le;
        // Reading the link fails, for example, for another user's process when this one is not
        // permitted; such processes fall through to the command line.
        const fs::path exe = fs::read_symlink(it->path() / "exe", le);
        if (!le) {
            std::string name = baseName(exe.string());
            // A program replaced on disk while it runs shows " (deleted)".
            constexpr std::string_view kDeleted = " (deleted)";
            // "conv (deleted)" becomes "conv"; the size check leaves a name that is only the
            // suffix unchanged.
            if (name.size() > kDeleted.size() && name.ends_with(kDeleted))
                name.resize(name.size() - kDeleted.size());
            if (sameName(name, executableBaseName))
                return true;
            continue;
        }
        // cmdline holds NUL-separated arguments, so the text before the first NUL is the program
        // as invoked; an empty file matches nothing.
        std::ifstream in(it->path() / "cmdline", std::ios::binary);
        std::string cmd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto nul = cmd.find('\0');
        if (nul != std::string::npos)
            cmd.resize(nul);
        if (!cmd.empty() && sameName(baseName(cmd), executableBaseName))
            return true;
    }
    return false;
}

std::optional<fs::path> findProgram(std::string_view name)
{
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // Empty entries are skipped rather than taken as the current folder: "/a::/b" tries /a,
        // then /b.
        if (!dir.empty()) {
            const fs::path candidate = fs::path(std::string(dir)) / std::string(name);
            // The candidate must be executable by this process and a regular file, which rules out
            // searchable directories.
            if (::access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

Result<int> startProgram(const fs::path& program, const std::vector<std::string>& arguments)
{
    Argv argv(program, arguments);
    pid_t pid = 0;
    // With no file actions the child inherits this process's standard streams and environment, and
    // it is not waited for here.
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.raw.data(), environ);
    if (rc != 0)
        return makeError("Cannot start " + program.string() + ": " + std::generic_category().message(rc), 75);
    return static_cast<int>(pid);
}

namespace {

// A pipe whose ends close themselves.
struct Pipe {
    // fd[0] is the read end and fd[1] the write end; -1 marks a closed end, so closing twice does
    // nothing.
    int fd[2] = {-1, -1};
    ~Pipe() { closeBoth(); }
    void closeEnd(int i)
    {
        if (fd[i] >= 0)
            ::close(fd[i]);
        fd[i] = -1;
    }
    void closeBoth()
    {
        closeEnd(0);
        closeEnd(1);
    }
};

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

Result<ProgramOutput> runProgram(const fs::path& program, const std::vector<std::string>& arguments,
                                 std::size_t outputLimit)
{
    Pipe out;
    Pipe err;
    // Close-on-exec keeps the parent's copies of the pipes out of the child; the dup2 actions
    // below give the child descriptors 1 and 2, which dup2 leaves open across exec.
    if (::pipe2(out.fd, O_CLOEXEC) != 0 || ::pipe2(err.fd, O_CLOEXEC) != 0)
        return makeError("Cannot start " + program.string() + ": " + std::generic_category().message(errno), 75);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads from /dev/null, so a child asking for input sees end of file at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);

    Argv argv(program, arguments);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return makeError("Cannot start " + program.string() + ": " + std::generic_category().message(rc), 75);
    // The parent's write ends must close, or read would never see end of file after the child
    // exits.
    out.closeEnd(1);
    err.closeEnd(1);

    constexpr std::size_t kErrorKept = 4096;
    ProgramOutput result;
    bool tooMuch = false;
    std::array<char, 65536> buffer{};
    // The loop ends once both read ends are closed; poll ignores an entry whose descriptor is -1,
    // so a closed pipe may stay in the array.
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        std::array<pollfd, 2> fds{pollfd{out.fd[0], POLLIN, 0}, pollfd{err.fd[0], POLLIN, 0}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            Pipe& p = i == 0 ? out : err;
            const ssize_t n = ::read(p.fd[0], buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                p.closeEnd(0);
                continue;
            }
            std::string& into = i == 0 ? result.out : result.err;
            const std::size_t keep = i == 0 ? outputLimit : kErrorKept;
            // Only bytes up to the limit are kept: with a limit of 100, 90 held and 30 read, 10
            // are appended.
            if (into.size() + static_cast<std::size_t>(n) > keep) {
                into.append(buffer.data(), keep - into.size());
                // Past the limit on standard output the child is killed and both pipes dropped,
                // which ends the loop; standard error past 4 KB is discarded while reading goes
                // on, so the child never blocks on a full pipe.
                if (i == 0) {
                    tooMuch = true;
                    ::kill(pid, SIGKILL);
                    out.closeEnd(0);
                    err.closeEnd(0);
                }
                continue;
            }
            into.append(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    // The child is reaped in every case, including after the kill.
    result.exitCode = waitFor(pid);
    if (tooMuch)
        return makeError(program.filename().string() + " wrote more than " + std::to_string(outputLimit) + " bytes.");
    return result;
}

} // namespace dormica::platform
