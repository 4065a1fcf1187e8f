/*
 * Resolves the per-user config and data folders from the XDG variables, else under the home
 * directory, and reads the host name.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <unistd.h>

namespace dormica::platform {

namespace {

constexpr const char* kProductFolder = "dormica-pairs";

std::filesystem::path home()
{
    if (auto h = environment("HOME"))
        return *h;
    return "/tmp";
}

} // namespace

std::optional<std::string> environment(const char* name)
{
    const char* v = std::getenv(name);
    // An empty value counts as unset, so the folder functions fall back to their defaults.
    if (!v || !*v)
        return std::nullopt;
    return std::string(v);
}

std::filesystem::path defaultConfigFolder()
{
    if (auto x = environment("XDG_CONFIG_HOME"))
        return std::filesystem::path(*x) / kProductFolder;
    return home() / ".config" / kProductFolder;
}

std::filesystem::path defaultDataFolder()
{
    if (auto x = environment("XDG_DATA_HOME"))
        return std::filesystem::path(*x) / kProductFolder;
    return home() / ".local" / "share" / kProductFolder;
}

std::string hostName()
{
    char buf[256] = {};
    // One byte is left unused so the zeroed buffer stays terminated even when a long name is cut
    // short.
    if (::gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return buf;
}

} // namespace dormica::platform
