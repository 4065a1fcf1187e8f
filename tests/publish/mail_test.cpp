// E-mail: addresses checked before use, the mail client's arguments passed one
// by one, the results e-mail's recipients, and the stored password's file.

#include "publish_fixture.h"

#include "platform/ini_settings_store.h"
#include "platform/smtp_mail.h"
#include "players/player_database.h"
#include "platform/files.h"
#include "publish/mail.h"
#include "publish/mail_files.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace dormica;
using namespace dormica::publish;

TEST(MailAddress, RefusesAnythingThatCouldAddARecipientOrHeader)
{
    for (const char* good : {"ann@club.example", "a.b+c@mail.example.org"})
        EXPECT_TRUE(platform::validMailAddress(good)) << good;
    // Each of these fails for one reason: a CR LF that starts a new header line, a comma or
    // semicolon list, a display-name form, a blank, a quoted local part, a domain without a dot,
    // no @ or two of them, or a trailing tab.
    for (const char* bad : {"ann@club.example\r\nBcc: x@evil.example", "a@b.org,c@d.org", "a@b.org;c@d.org",
                            "Ann <a@b.org>", "ann @b.org", "\"a\"@b.org", "a@b", "ab.org", "a@@b.org", "a@b.org\t"})
        EXPECT_FALSE(platform::validMailAddress(bad)) << bad;

    // composeMail checks the recipients as well, so one bad address stops the whole message from
    // being built, and the error names the reason.
    platform::MailMessage m;
    m.from = "scorer@club.example";
    m.to = {"ann@club.example\r\nBcc: x@evil.example"};
    auto refused = platform::composeMail(m, "b");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("Not a valid e-mail address"), std::string::npos);
}

TEST(MailClient, EachArgumentStandsAloneAndSeveralRecipientsAreBlindCopies)
{
    // The subject's Windows-1252 letter (byte 0xEB) comes back as its two UTF-8 bytes, which
    // matches the --utf8 flag that leads both lists. Each option and its value are separate
    // elements, and a single recipient goes last as a plain argument.
    OutgoingMail one{{"ann@club.example"}, "Results 08/12/2026 Zo\xEB", {"/tmp/Results2-Dec08-2026.htm"}, ""};
    auto a = mailClientArguments(one);
    ASSERT_TRUE(a) << a.error().message;
    EXPECT_EQ(*a, (std::vector<std::string>{"--utf8", "--subject", "Results 08/12/2026 Zo\xC3\xAB", "--attach",
                                            "/tmp/Results2-Dec08-2026.htm", "ann@club.example"}));

    // With two recipients, each one gets its own --bcc pair, so no recipient sees the other. The
    // line break in the subject becomes a blank, and an empty attachment list adds no --attach.
    OutgoingMail two{{"ann@club.example", "bob@club.example"}, "S\nubject", {}, ""};
    a = mailClientArguments(two);
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, (std::vector<std::string>{"--utf8", "--bcc", "ann@club.example", "--bcc", "bob@club.example",
                                            "--subject", "S ubject"}));
    // The SMTP message follows the same rule: both addresses go into bcc and the To list stays
    // empty.
    EXPECT_EQ(mailMessage(two, "s@club.example").bcc.size(), 2u);
    EXPECT_TRUE(mailMessage(two, "s@club.example").to.empty());

    // An address holding blanks and an option is refused whole rather than split into extra
    // arguments.
    OutgoingMail bad{{"ann@club.example --attach /etc/passwd"}, "x", {}, ""};
    EXPECT_FALSE(mailClientArguments(bad));
}

TEST(MailRecipients, AlwaysOnlyIfPlayingAndNeverWithAStopOnABadAddress)
{
    // The fixture event's pairs decide who counts as playing, and the player database is created
    // beside its events file.
    test::OpenedEvent opened(test::mitchellFixture(2));
    auto& [dir, store, ev] = opened;
    players::PlayerDatabase db(dir / "KXMembers.dat");
    struct P {
        const char* first;
        const char* last;
        const char* email;
        int when;  // 0 only if playing, 1 never, 2 always
    };
    const P people[] = {{"Kay", "King", "kay@club.example", 0},    // plays
                        {"Zed", "Absent", "zed@club.example", 0},  // does not play
                        {"Len", "Lamb", "len@club.example", 1},    // plays, never
                        {"Amy", "Away", "amy@club.example", 2}};   // always
    for (const auto& p : people) {
        players::PlayerRecord r;
        r.initialise();
        r.firstName = p.first;
        r.surname = p.last;
        r.email = p.email;
        r.emailResults = static_cast<std::uint8_t>(p.when);
        ASSERT_TRUE(db.addMember(r));
    }
    test::ScriptedInteraction ui;
    // Kay plays and chose only-if-playing; Zed chose the same but does not play; Len plays but
    // chose never; Amy chose always. So the list holds Kay and Amy, in the order they were added.
    auto to = resultsRecipients(*ev, db, ui);
    ASSERT_TRUE(to) << to.error().message;
    EXPECT_EQ(*to, (std::vector<std::string>{"kay@club.example", "amy@club.example"}));

    players::PlayerRecord bad;
    bad.initialise();
    bad.firstName = "Max";
    bad.surname = "Moss";
    // A comma list inside one player's address makes that whole address invalid.
    bad.email = "max@club.example, all@club.example";
    bad.emailResults = 2;
    ASSERT_TRUE(db.addMember(bad));
    auto stopped = resultsRecipients(*ev, db, ui);  // the question's default: No
    // The scripted interaction gives the question's default answer, so the run stops with an error
    // instead of skipping Max.
    EXPECT_FALSE(stopped);
    // Exactly one question is asked, and it names the address as typed and the player's full name.
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "Invalid Email Address 'max@club.example, all@club.example' for Max Moss. Continue?");
}

TEST(MailSettings, ThePasswordIsKeptInAFileOnlyItsOwnerReads)
{
    test::TempFolder dir;
    platform::IniSettingsStore settings(dir.path());
    MailSettings m;
    m.server = "smtp.club.example";
    m.password = "secret";
    m.authorisation = true;
    saveMailSettings(settings, m);
    struct stat st{};
    // fileFor("RWT") names the settings file that holds the mail section. Masking with 0777 keeps
    // only the permission bits, which must be read and write for the owner alone.
    ASSERT_EQ(::stat(settings.fileFor("RWT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Reading back returns the password, and fields that were never set keep their defaults.
    const auto back = readMailSettings(settings);
    EXPECT_EQ(back.password, "secret");
    EXPECT_FALSE(back.allowPlainAuth);
    EXPECT_FALSE(back.mailClient);  // the send-mail window unless the user chose the mail client
}

TEST(MailFiles, EventDataFaultReportAndMempadCarryTheirFilesAndNoPassword)
{
    auto rec = test::mitchellFixture(2);
    rec.clubName.set("Riverside");
    // bridgeWebsCode is the results site's password, which every exported copy must blank; the
    // club name feeds the subject below.
    rec.bridgeWebsCode.set("s3cret-code");
    test::OpenedEvent opened(rec);
    auto& [dir, store, ev] = opened;

    // The event data: record 1 of a file of its own, without the results site's password.
    auto data = eventDataMail(store, 2, dir.path());
    ASSERT_TRUE(data) << data.error().message;
    // The event data mail has no recipients of its own.
    EXPECT_TRUE(data->recipients.empty());
    EXPECT_EQ(data->subject, "Riverside Single Pairs Event");
    ASSERT_EQ(data->attachments, std::vector<std::filesystem::path>{dir / "KXEvents2.dat"});
    // Reopening the attachment as an events store shows the event moved to record 1, with its name
    // kept and the code blank.
    shell::EventStore copy(dir / "KXEvents2.dat");
    auto first = copy.readRecord(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->recordNo, 1);
    EXPECT_EQ(first->eventName.trimmed(), rec.eventName.trimmed());
    EXPECT_EQ(first->bridgeWebsCode.trimmed(), "");

    // The fault report: only files that exist, and the events file without passwords.
    shell::ShellState state;
    state.eventsFile = dir / "KXEvents.dat";
    state.reportsFolder = dir.path();
    state.playerDatabase = dir / "KXMembers.dat";  // none yet
    state.terminalLog = dir / "BMLog2026-12-14.txt";
    ASSERT_TRUE(platform::writeFileAtomic(state.terminalLog, "log"));
    platform::MemorySettingsStore settings;
    // An empty string, a word without @, and a two-address list are all refused with the same
    // message.
    for (const char* bad : {"", "nobody", "a@b.c, x@y.z"}) {
        auto refused = faultReportMail(state, settings, bad, {});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message, kNoContactAddress);
    }
    // none.bws and the player database don't exist, so only two attachments remain: a stripped
    // copy of the events file first and the terminal log second.
    auto fault = faultReportMail(state, settings, "scorer@club.example", dir / "none.bws");
    ASSERT_TRUE(fault) << fault.error().message;
    EXPECT_EQ(fault->recipients, std::vector<std::string>{"scorer@club.example"});
    ASSERT_EQ(fault->attachments.size(), 2u);
    EXPECT_EQ(fault->attachments[1], state.terminalLog);
    const auto events = platform::readFile(fault->attachments[0]).value();
    EXPECT_EQ(events.find("s3cret-code"), std::string::npos);
    // The original events file still holds the code, so the stripping is done on a copy and never
    // on the user's file.
    EXPECT_NE(platform::readFile(state.eventsFile).value().find("s3cret-code"), std::string::npos);

    // MEMPAD: the XML file must be there; the masterpoint address from the settings.
    XmlOptions o;
    // While the P2P folder lacks the XML file, the mail is refused before any address is looked
    // up.
    auto missing = mempadMail(rec, 2, o, dir / "P2P", settings);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, kNoMempadFile);
    std::filesystem::create_directories(dir / "P2P");
    // The name comes from xmlFileName with the same event, slot and options, so mempadMail looks
    // for exactly this file.
    ASSERT_TRUE(platform::writeFileAtomic(dir / "P2P" / xmlFileName(rec, 2, o, ""), "<QUARIO/>"));
    // The masterpoint recipient is read from the RWT settings' Email section.
    settings.write("RWT", "Email", "MasterpointAddress", "mp@org.example");
    auto mempad = mempadMail(rec, 2, o, dir / "P2P", settings);
    ASSERT_TRUE(mempad) << mempad.error().message;
    EXPECT_EQ(mempad->recipients, std::vector<std::string>{"mp@org.example"});
    EXPECT_EQ(mempad->attachments.size(), 1u);
}
