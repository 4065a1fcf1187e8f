// The results service against the recording web server: the upload marks the
// event only on "Upload Successful", and a downloaded player list replaces the
// database only when it is whole and readable, keeping dated copies.

#include "loopback.h"

#include "../publish/publish_fixture.h"

#include "platform/files.h"
#include "players/player_database.h"
#include "publish/results_service.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dormica;
using namespace dormica::publish;
using dormica::test::Loopback;

namespace {

// The club name holds a space, & and #, so the query encoding is exercised; the loopback authority
// is trusted, and the short stall limit bounds the slow case.
ServiceAccess access(const std::string& password, const std::string& scheme = "https")
{
    ServiceAccess a;
    a.baseUrl = Loopback::get().url(scheme, "");
    a.club = "River Side&#1";
    a.password = password;
    a.transfer.connectSeconds = 5;
    a.transfer.stallSeconds = 2;
    a.transfer.extraCaFile = Loopback::get().caFile();
    return a;
}

} // namespace

TEST(ResultsServiceUpload, MarksTheEventOnlyWhenTheServiceAcceptsIt)
{
    REQUIRE_LOOPBACK();
    test::TempFolder dir;
    shell::EventStore store(dir / "KXEvents.dat");
    ASSERT_TRUE(store.writeRecord(2, test::publishFixture(2)));
    ASSERT_TRUE(store.loadEvent(2));
    const auto file = dir / "KXDec08-2026-2.csv";
    std::ofstream(file, std::ios::binary) << "#Title;O'Brien & <Co>\r\n";
    const auto deal = dir / "Deals.pbn";
    std::ofstream(deal) << "[Board \"1\"]";
    auto http = platform::makeHttpClient();
    test::ScriptedInteraction ui;

    // One scripted Yes is loaded before each upload, for the question the upload may ask.
    ui.answers = {shell::Answer::Yes};
    auto refused = uploadResults(store, *http, access("wrong"), file, {{1, deal}}, ui);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Upload Failed. Invalid Password");
    // A refused password is reported with the service's message and leaves bwUploaded at 0.
    EXPECT_EQ(store.readRecord(2)->bwUploaded, 0);

    ui.answers = {shell::Answer::Yes};
    auto ok = uploadResults(store, *http, access("secret"), file, {{1, deal}}, ui);
    ASSERT_TRUE(ok) << ok.error().message;
    EXPECT_EQ(ui.informed.back(), "BridgeWebs File Upload Successful");
    EXPECT_NE(store.readRecord(2)->bwUploaded, 0);
    const auto request = Loopback::get().webRequests().back();
    // The space, & and # in the club become %20, %26 and %23.
    EXPECT_NE(request.find("api.cgi?club=River%20Side%26%231"), std::string::npos) << request;
    // The file body goes as the data field, with the apostrophe, semicolon, space, &, < and >
    // percent-encoded and CR LF as %0D%0A. The deal name follows, with its dot as %2E.
    EXPECT_NE(request.find("data=%23Title%3BO%27Brien%20%26%20%3CCo%3E%0D%0A&dealname=Deals%2Epbn"), std::string::npos)
        << request;

    // A dead or slow service: the transport's error, nothing marked.
    store.record(2).bwUploaded = 0;
    ASSERT_TRUE(store.commit(2, {}));
    auto slowAccess = access("secret");
    // The base URL points at the plain server's /slow path.
    slowAccess.baseUrl = Loopback::get().url("http", "/slow");
    ui.answers = {shell::Answer::Yes};
    auto slow = uploadResults(store, *http, slowAccess, file, {}, ui);
    ASSERT_FALSE(slow);
    EXPECT_NE(slow.error().message.find("OpenHTTP Failed"), std::string::npos) << slow.error().message;
    EXPECT_EQ(store.readRecord(2)->bwUploaded, 0);
}

TEST(ResultsServiceDownload, ReplacesThePlayerDatabaseOnlyWithAWholeReadableList)
{
    REQUIRE_LOOPBACK();
    test::TempFolder dir;
    const auto database = dir / "KXMembers.dat";
    {
        players::PlayerDatabase db(database);
        players::PlayerRecord r;
        r.initialise();
        r.firstName = "Old";
        r.surname = "Member";
        ASSERT_TRUE(db.addMember(r));
    }
    const std::string before = platform::readFile(database).value();
    auto http = platform::makeHttpClient();
    const PlayerListTransfer who{"scorer-pc", "1.0.0KX"};
    // The header names 17 columns, and the served text separates the header and each row with ~.
    const std::string head = "ZRA,FIRSTNAME,SURNAME,TAG,HOUSE,PC,PHONE,MOBILE,EMAIL,STATUS,OPTOUT_E,HCAP,STRAT,MPRANK,"
                             "PARTNER,NOTES,CID";

    // A line with a field too many (an unprotected comma): nothing changes.
    Loopback::get().serveFile("players.csv", "~" + head + "~\"1\",\"Ann\",\"Able\",,,,,,,N,0,0,A,Unranked,,a, b,7~");
    auto bad = downloadPlayerList(*http, access("secret"), who, database, dir / "Backups", "ZRA");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().message.find("18 fields"), std::string::npos) << bad.error().message;
    EXPECT_EQ(platform::readFile(database).value(), before);
    // A failed download makes no OldKXMembers.dat copy.
    EXPECT_FALSE(std::filesystem::exists(dir / "OldKXMembers.dat"));

    auto refused = downloadPlayerList(*http, access("wrong"), who, database, dir / "Backups", "ZRA");
    ASSERT_FALSE(refused);
    EXPECT_EQ(platform::readFile(database).value(), before);

    // Two whole rows; the first has a byte above 0x7F in the first name, which must come back
    // unchanged.
    Loopback::get().serveFile("players.csv", "~" + head + "~\"1\",\"Zo\xEB\",\"Smith\",,,,,,,Y,0,0,B,Unranked,,,7~"
                                                        "\"2\",\"Ann\",\"Able\",,,,,,,N,0,0,A,Unranked,,,8~");
    auto ok = downloadPlayerList(*http, access("secret"), who, database, dir / "Backups", "ZRA");
    ASSERT_TRUE(ok) << ok.error().message;
    // The result counts the players read, here 2.
    EXPECT_EQ(*ok, 2);
    // The previous database is kept as OldKXMembers.dat, one entry is made under Backups, and no
    // KXMembers.dat.new is left over.
    EXPECT_EQ(platform::readFile(dir / "OldKXMembers.dat").value(), before);
    ASSERT_TRUE(std::filesystem::exists(dir / "Backups"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Backups"), {}), 1);
    players::PlayerDatabase db(database);
    auto all = db.readAll();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0].firstName, "Zo\xEB");
    EXPECT_FALSE(std::filesystem::exists(dir / "KXMembers.dat.new"));
}
