#pragma once
// Other programs: whether one runs, and starting one.

#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::platform {

// True when a running process's executable has exactly this base name, letters
// compared without regard to case. Looks at every process under /proc: the link
// to its executable, else the first word of its command line.
bool processRunning(std::string_view executableBaseName);

// Starts `program` with `arguments` (no shell: each argument reaches the program
// as given) and returns its process id without waiting for it.
// The full path of a program found on PATH, or nothing.
std::optional<std::filesystem::path> findProgram(std::string_view name);

Result<int> startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

struct ProgramOutput {
    int exitCode = 0;  // the exit status, or 128 + the signal that ended it
    std::string out;   // everything written to standard output
    std::string err;   // the first 4 KB written to standard error
};

// Runs `program` with `arguments` (no shell), standard input empty, and waits for
// it. Output beyond `outputLimit` bytes ends the program and is an error, so a
// runaway converter cannot fill the memory.
Result<ProgramOutput> runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                 std::size_t outputLimit);

} // namespace dormica::platform
