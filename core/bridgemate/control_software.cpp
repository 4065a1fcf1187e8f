/*
 * Reads the control program's path and the terminal unit from the settings, tells whether that
 * program is already running by its file name alone, and builds its argument list.
 * launchControlSoftware is the one function here that starts a process. It checks that the file
 * exists, then whether it is already running, then asks the scorer, and only after a Yes passes
 * launchArguments to the process starter.
 */
#include "bridgemate/control_software.h"

#include "platform/processes.h"

#include <system_error>

namespace dormica::bridgemate {

std::string controlProgram(const platform::SettingsStore& settings)
{
    return settings.get("RWT", "Bridgemate", "BMFile", "c:\\Program Files\\Bridgemate Pro\\BMPro.exe");
}

std::string bridgeUnit(const platform::SettingsStore& settings)
{
    return settings.get("RWT", "Bridgemate", "BridgeUnit", "Bridgemate");
}

// Cuts after the last backslash or slash, so "c:\Program Files\Bridgemate Pro\BMPro.exe" gives
// "BMPro.exe"; a name with neither separator is returned whole.
std::string programBaseName(std::string_view program)
{
    const auto cut = program.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? program : program.substr(cut + 1));
}

bool controlSoftwareRunning(const std::string& program)
{
    return platform::processRunning(programBaseName(program));
}

std::vector<std::string> launchArguments(const LaunchRequest& r)
{
    const std::string path = r.database.string();
    // BridgePhone returns here, so none of the /f, /s, /r, /pi or /h options reach it.
    if (r.unit == "BridgePhone")
        return {"Vantor", path, "Start", "WLAN"};
    std::vector<std::string> args;
    if (r.unit == "BridgePad")
        args.push_back("/f:[" + path + "]");
    else
        args.push_back("/f:\"[" + path + "]\"");
    if (r.resetServer)
        args.push_back("/s");
    // /r always follows /s, so a server reset gives "/s" then "/r", and no reset gives "/r" alone.
    args.push_back("/r");
    if (r.concurrent)
        args.push_back("/pi");
    // With 3 sections this builds "/h:[1,2,3]", and with 1 it builds "/h:[1]".
    if (r.handRecordSections > 0) {
        std::string h = "/h:[1";
        for (int s = 2; s <= r.handRecordSections; ++s)
            h += "," + std::to_string(s);
        args.push_back(h + "]");
    }
    return args;
}

Result<bool> launchControlSoftware(const LaunchRequest& r, shell::UserInteraction& ui,
                                   const std::function<void(std::string_view)>& log)
{
    std::error_code ec;
    // The error_code overload keeps an unreadable path from throwing; it is reported the same way
    // as a missing file.
    if (!std::filesystem::is_regular_file(r.program, ec))
        return makeError("BCS Program File does not exist?\nSet the File with BCS Admin Tab > BCS Control Program button");
    if (controlSoftwareRunning(r.program)) {
        log("Bridge Scorer already running");
        return makeError("BCS Program already running. \n(If BCS not visible, right-click an empty task bar area to "
                         "show running programs)");
    }
    const std::string concurrent = r.concurrent ? "Concurrent " : "";
    std::string question;
    if (r.resetServer) {
        log("Launch Bridge Scorer Software (with Server Reset)");
        question = "Launch " + concurrent + r.unit + " program with Server Reset ?\n\nThis resets the Server and uploads "
                   "it with new Movement Data. \nThe Bridge Table Top Units will start from Round 1";
    } else {
        log("Launch Bridge Scorer Software (without Server Reset)");
        question = "Launch " + concurrent + r.unit + " program without Server Reset ?\n\nThis recovers a previously "
                   "running Session without changing any Movement Data or clearing any Results. ";
    }
    // A No from the scorer is a plain false rather than an error, so the caller can tell a refusal
    // from a failure.
    if (!ui.confirm(question))
        return false;
    auto pid = platform::startProgram(r.program, launchArguments(r));
    if (!pid)
        return pid.error();
    log(concurrent + "Bridge Scorer started");
    return true;
}

} // namespace dormica::bridgemate
