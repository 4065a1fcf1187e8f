#include "platform/processes.h"

#include "platform/settings_store.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace dormica::platform {

namespace fs = std::filesystem;

namespace {

bool sameName(std::string_view a, std::string_view b) { return foldKey(a) == foldKey(b); }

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
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0])))
            continue;
        std::error_code le;
        const fs::path exe = fs::read_symlink(it->path() / "exe", le);
        if (!le) {
            std::string name = baseName(exe.string());
            // A program replaced on disk while it runs shows " (deleted)".
            constexpr std::string_view kDeleted = " (deleted)";
            if (name.size() > kDeleted.size() && name.ends_with(kDeleted))
                name.resize(name.size() - kDeleted.size());
            if (sameName(name, executableBaseName))
                return true;
            continue;
        }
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
        if (!dir.empty()) {
            const fs::path candidate = fs::path(std::string(dir)) / std::string(name);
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
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, raw.data(), environ);
    if (rc != 0)
        return makeError("Cannot start " + program.string() + ": " + std::generic_category().message(rc), 75);
    return static_cast<int>(pid);
}

} // namespace dormica::platform
