// dormica publish upload and dormica mail results, end to end against the
// loopback servers, with the service address, the certificate authority and
// the mail server taken from the settings files.

#include "loopback.h"

#include "../publish/publish_fixture.h"

#include "platform/ini_settings_store.h"
#include "players/player_database.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

using namespace dormica;
using dormica::test::Loopback;

namespace {

// Builds the folder the CLI reads: event 2 with a BridgeWebs club and code, and one member who
// takes results by email. It also writes settings under cfg that point the service, the
// certificate authority and the mail server at the loopback servers.
void prepare(const test::TempFolder& dir)
{
    std::filesystem::create_directories(dir / "data");
    shell::EventStore store(dir / "data" / "KXEvents.dat");
    auto r = test::publishFixture(2);
    r.bridgeWebsClub.set("River Side");
    r.bridgeWebsCode.set("secret");
    ASSERT_TRUE(store.writeRecord(2, r));
    players::PlayerDatabase db(dir / "data" / "KXMembers.dat");
    players::PlayerRecord p;
    p.initialise();
    p.firstName = "Amy";
    p.surname = "Away";
    p.email = "amy@club.example";
    p.emailResults = 2;  // always
    ASSERT_TRUE(db.addMember(p));
    const auto& lb = Loopback::get();
    platform::IniSettingsStore settings(dir / "cfg");
    // An empty path gives the bare loopback HTTPS address as the service URL.
    settings.write("KX", "BridgeWebs", "ServiceURL", lb.url("https", ""));
    settings.write("RWT", "Internet", "ExtraCAFile", lb.caFile());
    settings.write("RWT", "Internet", "TimeoutSeconds", "5");
    settings.write("RWT", "Email", "FromAddress", "scorer@club.example");
    // Mail goes to the loopback SMTP port with authentication and TLS switched on, as the scorer
    // user with the secret password.
    settings.write("RWT", "Email", "SMTP", "127.0.0.1");
    settings.write("RWT", "Email", "Port", std::to_string(lb.port("SMTP_PORT")));
    settings.write("RWT", "Email", "chkRemoteServer", "1");
    settings.write("RWT", "Email", "chkAuthorisation", "1");
    settings.write("RWT", "Email", "chkSSL", "1");
    settings.write("RWT", "Email", "UserName", "scorer");
    settings.write("RWT", "Email", "Password", "secret");
}

} // namespace

TEST(PublishCliNet, UploadsTheResultsFileAndMailsTheResults)
{
    REQUIRE_LOOPBACK();
    test::TempFolder dir;
    prepare(dir);
    auto upload = test::runCli(dir, "--yes publish upload 2");
    ASSERT_EQ(upload.status, 0) << upload.err << upload.out;
    // The last recorded request is the upload, and its query string carries the club with the
    // space as %20.
    const auto request = Loopback::get().webRequests().back();
    EXPECT_NE(request.find("api.cgi?club=River%20Side"), std::string::npos) << request;
    EXPECT_EQ(request.find("secret\""), std::string::npos);  // the password only in the body
    EXPECT_NE(upload.err.find("BridgeWebs File Upload Successful"), std::string::npos) << upload.err;
    // The CLI's error stream must not echo the code either.
    EXPECT_EQ(upload.err.find("secret"), std::string::npos);

    auto mail = test::runCli(dir, "mail results 2");
    ASSERT_EQ(mail.status, 0) << mail.err;
    // The one recipient is the member added in prepare.
    EXPECT_NE(mail.out.find("Email sent successfully to 1 recipient(s)"), std::string::npos) << mail.out;
}
