#pragma once
// The control software: where its program is, whether it runs, and its command
// line. Started with an argument list, never through a shell.

#include "platform/result.h"
#include "platform/settings_store.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dormica::bridgemate {

// "BMFile" (group RWT, section "Bridgemate"), with its default.
std::string controlProgram(const platform::SettingsStore& settings);
// "BridgeUnit", default "Bridgemate".
std::string bridgeUnit(const platform::SettingsStore& settings);

// The program's file name without its folder ("\" or "/" separate folders).
std::string programBaseName(std::string_view program);

// BCSRunning: a running process whose executable has the program's base name,
// letters compared without regard to case.
bool controlSoftwareRunning(const std::string& program);

struct LaunchRequest {
    std::string program;
    std::string unit = "Bridgemate";
    std::filesystem::path database;
    bool resetServer = false;
    bool concurrent = false;       // "BM2BMPro" = 1
    int handRecordSections = 0;    // sections given hand records; 0 = none
};

// The arguments after the program, by unit: "BridgePhone": Vantor, the path,
// Start, WLAN; "BridgePad": /f:[path] and the options; any other unit /f:"[path]"
// (one argument, quotes as the control software expects them) and the options.
// Options: /s /r with a server reset, else /r; /pi when concurrent; /h:[1,2,...]
// when the hand records are loaded.
std::vector<std::string> launchArguments(const LaunchRequest& request);

// Launch BCS: the checks and questions, then the program started. Returns true
// when it was started; false when the scorer said No; an error otherwise.
Result<bool> launchControlSoftware(const LaunchRequest& request, shell::UserInteraction& ui,
                                   const std::function<void(std::string_view)>& log);

} // namespace dormica::bridgemate
