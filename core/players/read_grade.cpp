#include "players/read_grade.h"

#include "players/player_names.h"
#include "shell/cp1252.h"
#include "shell/shell_state.h"
#include "shell/text_format.h"

#include <pugixml.hpp>

namespace dormica::players {

namespace {

constexpr const char* kDefaultHost = "www.zra.org.uk";

} // namespace

std::string membersServiceHost(const platform::SettingsStore& settings)
{
    std::string host = shell::trimSpaces(settings.get(shell::kGroupKX, "Members", "GradeServiceHost", kDefaultHost));
    for (const char* scheme : {"https://", "http://"})
        if (host.starts_with(scheme))
            host.erase(0, std::string_view(scheme).size());
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (host.empty())
        host = kDefaultHost;
    return host;
}

std::string gradeServiceUrl(const platform::SettingsStore& settings, std::string_view number)
{
    // The service keys members by the eight-digit number with leading zeros.
    std::string padded(number);
    if (padded.size() < 8)
        padded.insert(0, 8 - padded.size(), '0');
    return "https://" + membersServiceHost(settings) + "/members/api/api-2.0.php?ngr=" + padded;
}

GradeReply gradeFromDocument(std::string_view xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        return makeError(kGradeLoadFailed);
    const pugi::xml_node response = doc.select_node("//response").node();
    if (!response || !response.first_child())
        return makeError(kUnexpectedXml);
    for (const pugi::xml_node child : response.children()) {
        const std::string_view name = child.name();
        if (name == "error") {
            // An empty error element says no more than no grade at all.
            std::string text = shell::fromUtf8(shell::trimSpaces(child.text().get()));
            if (text.empty())
                return text;
            return makeError(std::move(text));
        }
        if (name == "GradeBand")
            return shell::fromUtf8(shell::trimSpaces(child.text().get()));
    }
    return std::string();
}

GradeReply readGrade(platform::HttpClient& http, const platform::SettingsStore& settings, std::string_view number)
{
    const std::string digits = shell::trimSpaces(number);
    // Only digits go into the address: a number from another organisation's
    // list or an import could otherwise add parameters of its own.
    if (!isNumeric(digits))
        return makeError("Membership number \"" + digits + "\" is not a number");
    auto reply = http.get(gradeServiceUrl(settings, digits));
    if (!reply || reply->status != 200)
        return makeError(kGradeLoadFailed);
    return gradeFromDocument(reply->body);
}

} // namespace dormica::players
