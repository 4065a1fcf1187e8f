/*
 * Fetches the event list from the address held in the settings into the shared data folder,
 * handing the download a check that accepts only a file whose text begins with "MEMPAD".
 */
#include "publish/event_list_download.h"

#include "platform/files.h"
#include "shell/text_format.h"

namespace dormica::publish {

std::string sbuEventListUrl(const platform::SettingsStore& settings)
{
    return shell::trimSpaces(settings.get("RWT", "Internet", "SBUEventListURL", ""));
}

Result<void> downloadSbuEventList(platform::HttpClient& http, const std::string& url,
                                  const std::filesystem::path& sharedDataFolder,
                                  const platform::TransferOptions& options)
{
    // Anything that is not an http or https address is refused before any folder is made or
    // request is sent.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return makeError("The event list address is not a web address: " + url);
    platform::makeFolder(sharedDataFolder);
    const auto check = [](const std::filesystem::path& downloaded) -> Result<void> {
        auto text = platform::readFile(downloaded);
        // A file that cannot be read fails the check with the read's own error.
        if (!text)
            return text.error();
        if (text->rfind("MEMPAD", 0) != 0)
            return makeError("The downloaded event list does not begin with MEMPAD");
        return {};
    };
    return http.download(url, sharedDataFolder / kSbuEventsFile, check, options);
}

} // namespace dormica::publish
