// dormica_fuzz_replay HARNESS FOLDER: feeds every file of the folder to the
// harness, as libFuzzer would, and names each file before it runs, so a crash
// or a sanitizer report points at its input.

#include "fuzz_target.h"

#include <algorithm>
#include <map>
#include <vector>

namespace dormica::fuzz {

namespace {

std::map<std::string, Target>& targets()
{
    static std::map<std::string, Target> all;
    return all;
}

} // namespace

bool registerTarget(const char* name, Target target)
{
    targets()[name] = target;
    return true;
}

} // namespace dormica::fuzz

int main(int argc, char** argv)
{
    using namespace dormica::fuzz;
    if (argc != 3 || !targets().count(argv[1])) {
        std::fprintf(stderr, "usage: dormica_fuzz_replay HARNESS FOLDER\nharnesses:");
        for (const auto& [name, t] : targets())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(argv[2]))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no inputs in %s\n", argv[2]);
        return 1;
    }
    const Target target = targets()[argv[1]];
    for (const auto& f : files) {
        std::fprintf(stderr, "%s\n", f.filename().c_str());
        target(readBytes(f));
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}
