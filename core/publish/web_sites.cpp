/*
 * Checks the web addresses the Internet Functions screen reads from settings before they are
 * opened, and probes the connection. Each site reader refuses a blank setting with its own
 * message, then passes the text through webAddress.
 */
#include "publish/web_sites.h"

#include "shell/text_format.h"

namespace dormica::publish {

Result<std::string> webAddress(const std::string& typed)
{
    const std::string address = shell::trimSpaces(typed);
    // The scheme test is case-sensitive and made on the trimmed text.
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0)
        return makeError("Not a web address: " + address);
    // A byte at or below space, or DEL, anywhere inside refuses the address, so no blank or line
    // break can split it.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7F)
            return makeError("Not a web address: " + address);
    return address;
}

Result<std::string> clubWebSite(const platform::SettingsStore& settings)
{
    const std::string typed = settings.get("RWT", "Event Details", "WebSite", "");
    if (shell::trimSpaces(typed).empty())
        return makeError(kNoClubWebSite);
    return webAddress(typed);
}

Result<std::string> organisationWebSite(const platform::SettingsStore& settings)
{
    const std::string typed = settings.get("RWT", "Internet", "NBOWebSite", "");
    if (shell::trimSpaces(typed).empty())
        return makeError("Please set the organisation's web address (NBOWebSite)");
    return webAddress(typed);
}

bool internetConnected(platform::HttpClient& http, const platform::SettingsStore& settings)
{
    // The probe address must pass webAddress too; an unusable setting gives false without any
    // request.
    auto probe = webAddress(settings.get("RWT", "Internet", "ProbeURL", "https://www.wikipedia.org"));
    return probe && http.get(*probe).ok();
}

} // namespace dormica::publish
