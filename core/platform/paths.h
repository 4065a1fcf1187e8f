#pragma once
// Where things live on this machine.

#include <filesystem>
#include <optional>
#include <string>

namespace dormica::platform {

// The value of an environment variable, when set and not empty.
std::optional<std::string> environment(const char* name);

// $XDG_CONFIG_HOME/dormica-pairs, else ~/.config/dormica-pairs.
std::filesystem::path defaultConfigFolder();
// $XDG_DATA_HOME/dormica-pairs, else ~/.local/share/dormica-pairs.
std::filesystem::path defaultDataFolder();
// The computer's network name.
std::string hostName();

} // namespace dormica::platform
