#pragma once
// One fuzz harness per reader of outside input. A harness is written once with
// DORMICA_FUZZ_TARGET(name) and built two ways: with clang's libFuzzer as its own
// program (scripts/fuzz), or into dormica_fuzz_replay, which feeds it every file
// of its corpus folder as an ordinary test.
//
// A harness calls the entry point the program uses and checks what must hold;
// FUZZ_CHECK aborts, so libFuzzer keeps the input that broke it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                          \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);  \
            std::abort();                                                                              \
        }                                                                                              \
    } while (0)

namespace dormica::fuzz {

using Target = void (*)(std::string_view input);

// Registers a harness with the replay program.
bool registerTarget(const char* name, Target target);

// A folder of this process for the files a harness writes, emptied on each call.
std::filesystem::path freshFolder();
// Writes bytes to a file, replacing it.
void writeBytes(const std::filesystem::path& path, std::string_view bytes);
// A file's bytes ("" when it is missing).
std::string readBytes(const std::filesystem::path& path);

} // namespace dormica::fuzz

#ifdef DORMICA_LIBFUZZER
#define DORMICA_FUZZ_TARGET(name)                                                                      \
    static void fuzz_##name(std::string_view input);                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                  \
    {                                                                                                  \
        fuzz_##name(std::string_view(reinterpret_cast<const char*>(data), size));                      \
        return 0;                                                                                      \
    }                                                                                                  \
    static void fuzz_##name(std::string_view input)
#else
#define DORMICA_FUZZ_TARGET(name)                                                                      \
    static void fuzz_##name(std::string_view input);                                                   \
    [[maybe_unused]] static const bool registered_##name = dormica::fuzz::registerTarget(#name, fuzz_##name); \
    static void fuzz_##name(std::string_view input)
#endif
