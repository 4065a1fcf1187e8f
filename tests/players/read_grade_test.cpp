/*
 * Tests readGrade against a fake HTTP client that answers every request with one set reply and
 * records the addresses asked for. A number must be all digits once spaces are trimmed, or nothing
 * is sent; numbers shorter than 8 digits are zero-padded to 8, and the request always goes over
 * https, even when the host in the settings says http. Every reply ends as a grade, as no grade,
 * or as one of a few error texts.
 */
#include "platform/settings_store.h"
#include "players/read_grade.h"
#include "shell/shell_state.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::players;

namespace {

// Answers every request with one canned reply and remembers the addresses.
struct FakeHttp : platform::HttpClient {
    // The default reply is a 200 with an empty body.
    Result<platform::HttpResponse> reply = platform::HttpResponse{200, ""};
    std::vector<std::string> asked;
    Result<platform::HttpResponse> get(const std::string& url) override
    {
        asked.push_back(url);
        return reply;
    }
};

} // namespace

TEST(ReadGrade, OnlyDigitsAreSentAndAlwaysOverHttps)
{
    platform::MemorySettingsStore settings;
    FakeHttp http;
    http.reply = platform::HttpResponse{200, "<response><GradeBand>Queen</GradeBand></response>"};
    for (const char* bad : {"12&ngr=1", "1e3", "-5", "", "12 34"}) {
        const auto r = readGrade(http, settings, bad);
        EXPECT_FALSE(r) << bad;
    }
    // Every bad number was refused before any address was built.
    EXPECT_TRUE(http.asked.empty());

    // " 12345 " is trimmed and sent as 00012345, while a 9-digit number goes unpadded.
    EXPECT_EQ(*readGrade(http, settings, " 12345 "), "Queen");
    // An http host in the settings is still called over https, with the configured host in place
    // of the default.
    settings.write(shell::kGroupKX, "Members", "GradeServiceHost", "http://grades.example.net/");
    EXPECT_EQ(*readGrade(http, settings, "123456789"), "Queen");
    ASSERT_EQ(http.asked.size(), 2u);
    EXPECT_EQ(http.asked[0], "https://www.zra.org.uk/members/api/api-2.0.php?ngr=00012345");
    EXPECT_EQ(http.asked[1], "https://grades.example.net/members/api/api-2.0.php?ngr=123456789");
}

TEST(ReadGrade, EveryReplyBecomesAGradeOrAnErrorText)
{
    platform::MemorySettingsStore settings;
    struct Case {
        Result<platform::HttpResponse> reply;
        const char *grade, *error;
    };
    // Whichever of GradeBand and error comes first decides: in the first case the grade wins, and
    // its spaces are trimmed. A blank error or no tags at all gives neither a grade nor a message.
    // A wrong or empty root gives kUnexpectedXml, and HTML, a 500 or a failed request gives
    // kGradeLoadFailed.
    const Case cases[] = {
        {platform::HttpResponse{200, "<?xml version=\"1.0\"?><api><response><GradeBand> Ace-S </GradeBand>"
                                     "<error>later</error></response></api>"},
         "Ace-S", ""},
        {platform::HttpResponse{200, "<response><error>No such member</error><GradeBand>Two</GradeBand></response>"},
         "", "No such member"},
        {platform::HttpResponse{200, "<response><status>ok</status></response>"}, "", ""},
        {platform::HttpResponse{200, "<response><error> </error><GradeBand>Two</GradeBand></response>"}, "", ""},
        {platform::HttpResponse{200, "<response/>"}, "", kUnexpectedXml},
        {platform::HttpResponse{200, "<other><GradeBand>Two</GradeBand></other>"}, "", kUnexpectedXml},
        {platform::HttpResponse{200, "<html><body>Service down"}, "", kGradeLoadFailed},
        {platform::HttpResponse{500, "<response><GradeBand>Two</GradeBand></response>"}, "", kGradeLoadFailed},
        {makeError("Could not resolve host"), "", kGradeLoadFailed},
    };
    for (const auto& c : cases) {
        FakeHttp http;
        http.reply = c.reply;
        const auto r = readGrade(http, settings, "12345");
        // Each side is compared with "" when the result is of the other kind, so one loop checks
        // successes and failures.
        EXPECT_EQ(r ? *r : "", c.grade) << c.error;
        EXPECT_EQ(r ? "" : r.error().message, c.error) << c.grade;
    }
}
