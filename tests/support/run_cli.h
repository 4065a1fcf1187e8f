#pragma once
// Runs the command-line program as a user would, on a test's own data and
// settings folders, and collects what it prints. Its error output is kept in
// `err`; every run's error output is printed under a test that fails, and a
// sanitizer report in it fails the test by itself.

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace dormica::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The command lines and error output of the CLI runs of the running test.
std::string& cliRunLog();

inline CliRun runCli(const TempFolder& dir, const std::string& args)
{
    const auto errFile = dir / "cli-stderr.txt";
    const std::string cmd = std::string(DORMICA_CLI) + " --data '" + (dir / "data").string() + "' --config '" +
                            (dir / "cfg").string() + "' " + args + " 2>'" + errFile.string() + "' </dev/null";
    CliRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    r.status = ::pclose(p);
    std::ostringstream err;
    err << std::ifstream(errFile, std::ios::binary).rdbuf();
    r.err = err.str();
    std::filesystem::remove(errFile);
    cliRunLog() += "$ dormica " + args + "\n" + r.err;
    if (r.err.find("AddressSanitizer") != std::string::npos || r.err.find("runtime error:") != std::string::npos ||
        r.err.find("LeakSanitizer") != std::string::npos)
        ADD_FAILURE() << "sanitizer report from: dormica " << args << "\n" << r.err;
    return r;
}

} // namespace dormica::test
