/*
 * Gives fuzz harnesses a scratch folder and whole-file byte reads and writes; the folder is fixed
 * per process and emptied before each use.
 */
#include "fuzz_target.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace dormica::fuzz {

std::filesystem::path freshFolder()
{
    // Static, so worked out once; the process id keeps fuzzing processes running at the same time
    // apart.
    static const auto folder = std::filesystem::temp_directory_path() /
                               ("dormica-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    return folder;
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

} // namespace dormica::fuzz
