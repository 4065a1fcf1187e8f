#pragma once
// Runs the command-line program as a user would, on a test's own data and
// settings folders, and collects what it prints.

#include "support/temp_folder.h"

#include <array>
#include <cstdio>
#include <string>

namespace dormica::test {

struct CliRun {
    int status = -1;
    std::string out;
};

inline CliRun runCli(const TempFolder& dir, const std::string& args)
{
    const std::string cmd = std::string(DORMICA_CLI) + " --data '" + (dir / "data").string() + "' --config '" +
                            (dir / "cfg").string() + "' " + args + " 2>/dev/null </dev/null";
    CliRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    r.status = ::pclose(p);
    return r;
}

} // namespace dormica::test
