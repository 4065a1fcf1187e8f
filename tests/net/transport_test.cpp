// HTTP(S), FTP(S) and SMTP against the loopback servers of the CTest fixture:
// each protocol's success, a refused login, a slow answer (reported as a
// time-out, nothing half-written) and a dropped connection.

#include "loopback.h"

#include "platform/files.h"
#include "platform/ftp_upload.h"
#include "platform/http_client.h"
#include "platform/smtp_mail.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dormica;
using dormica::test::Loopback;

namespace {

// Sets short connect and 2-second stall limits; the loopback authority is trusted only when withCa
// is true.
platform::TransferOptions quick(bool withCa = true)
{
    platform::TransferOptions o;
    o.connectSeconds = 5;
    o.stallSeconds = 2;
    if (withCa)
        o.extraCaFile = Loopback::get().caFile();
    return o;
}

// A missing file reads as <missing>, so it never matches the empty or old content expected.
std::string read(const std::filesystem::path& p)
{
    auto r = platform::readFile(p);
    return r ? *r : std::string("<missing>");
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(HttpTransport, PostsEncodedFieldsOverHttpsTrustingOnlyTheNamedAuthority)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    auto http = platform::makeHttpClient();
    // "O'Brien & <Co>" and a euro sign (Windows-1252 0x80) typed into a field.
    const platform::FormFields fields{{"club", "O'Brien & <Co>"}, {"password", "secret"}, {"data", "A\x80;1\r\n"}};
    auto r = http->post(lb.url("https", "/cgi-bin/bwx/api.cgi?club=x"), fields, quick());
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->body, "message = Upload Successful\n");
    const auto requests = lb.webRequests();
    ASSERT_FALSE(requests.empty());
    // Fields keep their order. Spaces become %20 rather than +, the apostrophe %27, & %26, < and >
    // %3C and %3E, the semicolon %3B and CR LF %0D%0A, and the byte 0x80 goes out as %80.
    EXPECT_TRUE(contains(requests.back(), "club=O%27Brien%20%26%20%3CCo%3E&password=secret&data=A%80%3B1%0D%0A"))
        << requests.back();
    EXPECT_TRUE(contains(requests.back(), "application/x-www-form-urlencoded"));

    // The same server without its authority named: refused, and the message names no field.
    auto refused = http->post(lb.url("https", "/cgi-bin/bwx/api.cgi"), fields, quick(false));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(contains(refused.error().message, "certificate")) << refused.error().message;
    EXPECT_FALSE(contains(refused.error().message, "secret"));

    auto missing = quick();
    // A certificate authority file that cannot be read fails with its path named.
    missing.extraCaFile = "/nonexistent/club-ca.pem";
    auto unread = http->post(lb.url("https", "/cgi-bin/bwx/api.cgi"), fields, missing);
    ASSERT_FALSE(unread);
    EXPECT_EQ(unread.error().message, "Cannot read the certificate authority file /nonexistent/club-ca.pem");
}

TEST(HttpTransport, SlowDroppedAndRefusedAnswersAreErrorsOrReplies)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    auto http = platform::makeHttpClient();
    // /slow must be reported as a time-out under the 2-second stall limit.
    auto slow = http->post(lb.url("http", "/slow"), {{"a", "b"}}, quick());
    ASSERT_FALSE(slow);
    EXPECT_TRUE(contains(slow.error().message, "Timed out")) << slow.error().message;
    auto dropped = http->post(lb.url("http", "/drop"), {{"a", "b"}}, quick());
    EXPECT_FALSE(dropped);
    // A refused login is the server's answer, judged by the caller.
    auto refused = http->post(lb.url("http", "/cgi-bin/bwx/api.cgi"), {{"password", "wrong"}}, quick());
    ASSERT_TRUE(refused) << refused.error().message;
    EXPECT_EQ(refused->body, "message = Invalid Password\n");
}

TEST(HttpTransport, DownloadReplacesTheTargetOnlyWhenCompleteAndChecked)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    test::TempFolder dir;
    const auto target = dir / "KXMembers.csv";
    std::ofstream(target) << "old";
    auto http = platform::makeHttpClient();
    lb.serveFile("list.csv", "new list");
    lb.serveFile("partial.csv", "0123456789");
    auto accept = [](const std::filesystem::path&) -> Result<void> { return {}; };
    // The check runs on the complete downloaded bytes, asserted here, before the target is
    // touched, and its refusal becomes the download's error.
    auto reject = [](const std::filesystem::path& p) -> Result<void> {
        EXPECT_EQ(platform::readFile(p).value(), "new list");
        return makeError("not a player list");
    };

    struct Case {
        const char* path;
        platform::DownloadCheck check;
        const char* error;  // part of the message; "" = success
    };
    // The success case is last, so every failing case before it finds the target still holding
    // old.
    const Case cases[] = {
        {"/files/list.csv", reject, "not a player list"},
        {"/files/partial.csv", accept, "Transfer failed"},
        {"/slow", accept, "Timed out"},
        {"/drop", accept, "Transfer failed"},
        {"/files/none.csv", accept, "answered 404"},
        {"/files/list.csv", accept, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = http->download(lb.url("http", c.path), target, c.check, quick());
        if (*c.error) {
            ASSERT_FALSE(r);
            EXPECT_TRUE(contains(r.error().message, c.error)) << r.error().message;
            // A failure of any kind leaves the target's previous content.
            EXPECT_EQ(read(target), "old");
        } else {
            ASSERT_TRUE(r) << r.error().message;
            EXPECT_EQ(read(target), "new list");
        }
        // The temporary .download file beside the target never outlives the call.
        EXPECT_FALSE(std::filesystem::exists(dir / "KXMembers.csv.download"));
    }
}

namespace {

// Plain FTP to the loopback server; the user name chooses the server behaviour that the cases
// below expect.
platform::FtpServer ftpServer(const std::string& user, const std::string& password = "secret")
{
    platform::FtpServer s;
    s.host = "127.0.0.1";
    s.port = Loopback::get().port("FTP_PORT");
    s.user = user;
    s.password = password;
    s.security = platform::FtpSecurity::Plain;
    return s;
}

} // namespace

TEST(FtpTransport, UploadsAndCountsOnlyTheServersConfirmation)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    test::TempFolder dir;
    const auto page = dir / "live.htm";
    const std::string content(511, 'x');
    std::ofstream(page, std::ios::binary) << content;

    std::uint64_t lastTotal = 0, lastDone = 0;
    auto o = quick();
    o.progress = [&](std::uint64_t done, std::uint64_t total) {
        lastDone = done;
        lastTotal = total;
        return true;
    };
    // The remote name results/../live.htm is stored as live.htm at the FTP root.
    auto ok = platform::ftpUpload(ftpServer("scorer"), page, "results/../live.htm", o);
    ASSERT_TRUE(ok) << ok.error().message;
    EXPECT_EQ(read(lb.state() / "ftp" / "live.htm"), content);
    // The last progress call must report all 511 bytes as both done and total.
    EXPECT_EQ(lastTotal, 511u);
    EXPECT_EQ(lastDone, 511u);

    struct Case {
        const char* user;
        const char* password;
        const char* error;
    };
    const Case cases[] = {
        {"scorer", "wrong", "refused the user name or password"},
        {"full", "secret", "Transfer failed"},  // 552 after the data: not a success
        {"slow", "secret", "Timed out"},
        {"drop", "secret", "Transfer failed"},
    };
    // Every failure message names the fault and never the password.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        auto r = platform::ftpUpload(ftpServer(c.user, c.password), page, "other.htm", quick());
        ASSERT_FALSE(r);
        EXPECT_TRUE(contains(r.error().message, c.error)) << r.error().message;
        EXPECT_FALSE(contains(r.error().message, "secret"));
    }

    auto cancel = quick();
    // Returning false from progress cancels the transfer, which is reported as Cancelled.
    cancel.progress = [](std::uint64_t, std::uint64_t) { return false; };
    auto cancelled = platform::ftpUpload(ftpServer("scorer"), page, "cancelled.htm", cancel);
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(contains(cancelled.error().message, "Cancelled"));
}

TEST(FtpTransport, RequiredTlsIsRefusedWhereTheServerOffersNone)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    test::TempFolder dir;
    const auto page = dir / "live.htm";
    std::ofstream(page) << "page";
    auto plain = ftpServer("scorer");
    // TLS is demanded of a server that offers only plain FTP, and the call fails before any file
    // is written.
    plain.security = platform::FtpSecurity::TlsRequired;
    auto refused = platform::ftpUpload(plain, page, "insecure.htm", quick());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(contains(refused.error().message, "no encrypted connection")) << refused.error().message;
    EXPECT_FALSE(std::filesystem::exists(lb.state() / "ftp" / "insecure.htm"));
}

namespace {

// Authenticated SMTP with TLS on, as user scorer, against the fixture's SMTP port.
platform::MailServer mailServer(const std::string& password = "secret")
{
    platform::MailServer s;
    s.host = "127.0.0.1";
    s.port = Loopback::get().port("SMTP_PORT");
    s.authenticate = true;
    s.user = "scorer";
    s.password = password;
    s.useTls = true;
    return s;
}

// Counts .eml files in the state folder's mail directory, giving 0 when that directory does not
// exist yet.
int storedMails()
{
    int n = 0;
    const auto dir = Loopback::get().state() / "mail";
    if (std::filesystem::exists(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir))
            n += e.path().extension() == ".eml";
    return n;
}

} // namespace

TEST(SmtpTransport, SendsOverStartTlsWithAuthAndBlindCopiesOnlyInTheEnvelope)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    test::TempFolder dir;
    std::ofstream(dir / "Results3-Dec-2026.htm") << "<html>results</html>";
    platform::MailMessage m;
    m.from = "scorer@club.example";
    m.to = {"one@example.org"};
    m.bcc = {"two@example.org", "three@example.org"};
    m.subject = "Results 14/12/2026 Zo\xEB";
    // The body holds a line of only a dot, which SMTP takes as the end of the data unless the
    // client doubles it.
    m.body = "See the attachment.\n.\nEnd";
    m.attachments = {dir / "Results3-Dec-2026.htm"};
    const int before = storedMails();
    auto r = platform::sendMail(mailServer(), m, quick());
    ASSERT_TRUE(r) << r.error().message;
    ASSERT_EQ(storedMails(), before + 1);
    // The server stores each message under its sequence number, with the envelope in .json and the
    // text in .eml, so the new one is before + 1.
    const auto stem = lb.state() / "mail" / std::to_string(before + 1);
    const std::string envelope = read(stem.string() + ".json");
    EXPECT_TRUE(contains(envelope, "\"to\": [\"one@example.org\", \"two@example.org\", \"three@example.org\"]"))
        << envelope;
    EXPECT_TRUE(contains(envelope, "\"tls\": true, \"authenticated\": true")) << envelope;
    const std::string mail = read(stem.string() + ".eml");
    EXPECT_FALSE(contains(mail, "two@example.org"));
    // The subject is Q-encoded in windows-1252: spaces become _, each / becomes =2F and the 0xEB
    // byte becomes =EB.
    EXPECT_TRUE(contains(mail, "Subject: =?windows-1252?Q?Results_14=2F12=2F2026_Zo=EB?="));
    EXPECT_TRUE(contains(mail, "filename=\"Results3-Dec-2026.htm\""));
    EXPECT_TRUE(contains(mail, "PGh0bWw+cmVzdWx0czwvaHRtbD4="));  // the attachment in base64
}

TEST(SmtpTransport, RefusalsSlowAndDroppedServersSendNothing)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    platform::MailMessage m;
    m.from = "scorer@club.example";
    m.to = {"one@example.org"};
    m.subject = "Results";

    // plainAuth authenticates without TLS on the plain port, and noStartTls asks for TLS there,
    // where none is offered.
    auto plainAuth = mailServer();
    plainAuth.useTls = false;
    plainAuth.port = lb.port("SMTP_PLAIN_PORT");
    auto noStartTls = mailServer();
    noStartTls.port = lb.port("SMTP_PLAIN_PORT");
    struct Case {
        const char* name;
        platform::MailServer server;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {"wrong password", mailServer("wrong"), "one@example.org", "refused the user name or password"},
        {"auth without TLS", plainAuth, "one@example.org", "unencrypted"},
        {"server without STARTTLS", noStartTls, "one@example.org", "no encrypted connection"},
        {"slow", mailServer(), "slow@example.org", "Timed out"},
        {"dropped", mailServer(), "drop@example.org", "Transfer failed"},
    };
    // The slow and dropped cases are chosen by recipient address rather than by server settings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.to = {c.to};
        const int before = storedMails();
        auto r = platform::sendMail(c.server, m, quick());
        ASSERT_FALSE(r);
        EXPECT_TRUE(contains(r.error().message, c.error)) << r.error().message;
        EXPECT_FALSE(contains(r.error().message, "secret"));
        // No case may store a message.
        EXPECT_EQ(storedMails(), before);
    }
}
