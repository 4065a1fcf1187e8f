// Direct-credit files, the serial and certificate number files, certificates
// and vouchers.

#include "masterpoints/mp_returns.h"
#include "reports/masterpoint_returns.h"
#include "shell/user_interaction.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace dormica;
using masterpoints::CreditLine;
using masterpoints::EventCredits;

// Reads in binary so CR LF pairs reach the comparison exactly as written, with no text-mode
// translation.
std::string slurp(const fs::path& p)
{
    std::ostringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

// Splits only on "\r\n", so a lone "\n" stays inside its line. A final CR LF adds no empty
// element, because the loop stops once start reaches the end. Example: "a\r\nb\r\n" gives {"a",
// "b"}, and empty text gives an empty vector.
std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        // With no CR LF left, the rest of the text becomes the last line.
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return out;
}

// Stub that answers Yes to every question and records each inform, warn and error text in said, so
// tests can count and compare the messages.
struct Messages : shell::UserInteraction {
    std::vector<std::string> said;
    shell::Answer ask(const shell::Question&) override { return shell::Answer::Yes; }
    void inform(std::string_view t) override { said.emplace_back(t); }
    void warn(std::string_view t) override { said.emplace_back(t); }
    void error(std::string_view t) override { said.emplace_back(t); }
};

EventCredits firstEvent()
{
    EventCredits c;
    // Separators in every text field: none may shift a field.
    c.date = "08/12/2026";
    c.description = "Pairs, Monday \"Open\"\r\n";
    c.lines.push_back(CreditLine{17, "123456", "Ann", "Smith", 48, 0, 150, 0});
    // A second credit line with blank first and last names.
    c.lines.push_back(CreditLine{0, "654321", "", "", 42, 0, 0, 0});
    c.toPrint = 1;
    c.tables = 12;
    c.winners = 1;
    c.scale = "A ";
    return c;
}

EventCredits secondEvent()
{
    EventCredits c;
    c.date = "15/12/2026";
    c.description = "Heat";
    // The last name holds a quote and a comma, both CSV separators.
    c.lines.push_back(CreditLine{9, "777", "Bob", "O\"Neil, Jr", 0, 250, 525, 525});
    c.tables = 8;
    c.winners = 2;
    c.scale = "PH";
    return c;
}

TEST(MPReturns, DcFileMatchesTheHandWrittenReference)
{
    test::TempFolder dir;
    const masterpoints::ReturnsFolder folder(dir.path());
    // dcFileName pads the number to six digits and the serial to four, then adds "A" and the club
    // name up to its first blank: "1234", 7, "Acme Bridge Club" gives "KX001234-0007AAcme.csv".
    const fs::path file = dir / masterpoints::dcFileName("1234", 7, "Acme Bridge Club");
    EXPECT_EQ(file.filename(), "KX001234-0007AAcme.csv");
    ASSERT_EQ(folder.serial().value(), 1);  // made with 1
    ASSERT_TRUE(masterpoints::addToDcFile(file, firstEvent()));
    ASSERT_TRUE(masterpoints::addToDcFile(file, secondEvent()));
    // finalise returns the totals. On failure, the assertion shows the error's message.
    const auto totals = folder.finalise(file);
    ASSERT_TRUE(totals) << totals.error().message;
    EXPECT_EQ(totals->all, 4);

    // Comparing line by line first reports the line number of a mismatch. The whole-file compare
    // that follows catches what the split hides, such as a missing final CR LF or a lone LF.
    const auto got = crlfLines(slurp(file));
    const auto want = crlfLines(slurp(fs::path(DORMICA_TEST_DATA) / "masterpoints" / "data" / "dc_reference.csv"));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    EXPECT_EQ(slurp(file), slurp(fs::path(DORMICA_TEST_DATA) / "masterpoints" / "data" / "dc_reference.csv"));
    // Finalising moved the folder's serial from 1 to 2.
    EXPECT_EQ(folder.serial().value(), 2);

    // A finalised file takes no more events and is not finalised again; the serial stays.
    auto later = secondEvent();
    later.date = "22/12/2026";
    EXPECT_EQ(masterpoints::addToDcFile(file, later).error().message, masterpoints::kDcFinalisedOnAdd);
    EXPECT_EQ(folder.finalise(file).error().message, masterpoints::kDcFinalisedOnFinalise);
    EXPECT_EQ(folder.serial().value(), 2);
}

TEST(MPReturns, RefusalsAndFailuresChangeNothing)
{
    test::TempFolder dir;
    const masterpoints::ReturnsFolder folder(dir.path());
    // Named directly rather than through dcFileName.
    const fs::path file = dir / "KX000001-0001AClub.csv";
    ASSERT_TRUE(masterpoints::addToDcFile(file, firstEvent()));
    const std::string before = slurp(file);

    // The same date and description again.
    auto again = firstEvent();
    // With no credit lines at all the event is still refused, so the duplicate check rests on date
    // and description alone.
    again.lines.clear();
    EXPECT_EQ(masterpoints::addToDcFile(file, again).error().message, masterpoints::kDcAlreadyHasEvent);
    // An event not in the file.
    EXPECT_EQ(masterpoints::deleteFromDcFile(file, "01/01/2026", "Nothing").error().message,
              masterpoints::kDcEventNotFound);
    // Neither refusal touched a byte of the file.
    EXPECT_EQ(slurp(file), before);

    // A write that fails (its temporary file cannot be made) leaves the file
    // and the serial number as they were.
    ASSERT_TRUE(folder.setSerial(41));
    // A directory at the path the writer uses for its temporary file: the file name plus ".tmp"
    // plus the process id.
    const fs::path blocker = file.string() + ".tmp" + std::to_string(::getpid());
    fs::create_directory(blocker);
    EXPECT_FALSE(folder.finalise(file));
    EXPECT_FALSE(masterpoints::addToDcFile(file, secondEvent()));
    fs::remove(blocker);
    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(folder.serial().value(), 41);

    // The last serial number cannot move on.
    ASSERT_TRUE(folder.setSerial(9999));
    EXPECT_EQ(folder.finalise(file).error().message, masterpoints::kDcSerialAtEnd);
    EXPECT_EQ(slurp(file), before);
    EXPECT_FALSE(folder.setSerial(10000));
    EXPECT_EQ(folder.serial().value(), 9999);
}

TEST(MPReturns, DeletingTheMiddleEventKeepsTheOthersWhole)
{
    test::TempFolder dir;
    const fs::path file = dir / "KX000001-0001AClub.csv";
    auto third = secondEvent();
    third.date = "22/12/2026";
    third.description = "Christmas";
    ASSERT_TRUE(masterpoints::addToDcFile(file, firstEvent()));
    ASSERT_TRUE(masterpoints::addToDcFile(file, secondEvent()));
    ASSERT_TRUE(masterpoints::addToDcFile(file, third));
    ASSERT_TRUE(masterpoints::deleteFromDcFile(file, "15/12/2026", "Heat"));
    // Each event is its own block. Deleting the middle one leaves exactly the first and third
    // blocks, back to back and unchanged.
    EXPECT_EQ(slurp(file), masterpoints::dcBlock(firstEvent()) + masterpoints::dcBlock(third));
    const auto contents = masterpoints::readDcFile(file);
    // readDcFile parses the remaining events back in file order.
    ASSERT_EQ(contents->events.size(), 2u);
    EXPECT_EQ(contents->events[1].description, "Christmas");
}

TEST(MPReturns, FileNamesStayInTheirFolder)
{
    struct Case {
        const char *number, *club, *want;
        int serial;
    };
    // The club name is cut at its first blank, and any '.', '/', '\\', ':', quote or control
    // character becomes '_'. A number that is not all digits, such as "12/3", is not zero-padded.
    // Serial 0 is written as "0000".
    const Case cases[] = {
        {"1234", "Acme Bridge Club", "KX001234-0007AAcme.csv", 7},
        {"1234", "AcmeBridgeClub", "KX001234-0007AAcmeBridgeClub.csv", 7},  // no blank: the whole name
        {"42", "../O'Neil/\"x\" Club", "KX000042-0012A___O_Neil__x_.csv", 12},
        {"12/3", "C:\\evil\x01", "KX12_3-0000AC__evil_.csv", 0},
    };
    for (const auto& c : cases) {
        const std::string name = masterpoints::dcFileName(c.number, c.serial, c.club);
        EXPECT_EQ(name, c.want) << c.club;
        // The name has no directory part, so the file stays in the returns folder.
        EXPECT_EQ(fs::path(name).filename().string(), name);
    }
}

TEST(MPReturns, CertificateNumberFile)
{
    test::TempFolder dir;
    const masterpoints::ReturnsFolder folder(dir.path());
    Messages ui;
    EXPECT_EQ(folder.certificateNumber(ui).value(), 0);  // made with 0
    // An empty file still reads as 0 but produces exactly one kEmptyCertificateFile message
    // through ui.
    std::ofstream(dir / "MPCertNo.txt") << "";
    EXPECT_EQ(folder.certificateNumber(ui).value(), 0);
    ASSERT_EQ(ui.said.size(), 1u);
    EXPECT_EQ(ui.said[0], masterpoints::kEmptyCertificateFile);
    // 32767 is the highest accepted certificate number, and 32768 is refused.
    ASSERT_TRUE(folder.setCertificateNumber(32767));
    EXPECT_EQ(folder.certificateNumber(ui).value(), 32767);
    EXPECT_FALSE(folder.setCertificateNumber(32768));
    // As typed in the screen's boxes.
    EXPECT_EQ(folder.setCertificateNumber(std::string_view("12a")).error().message,
              "Requested Next Certificate Number is Non-Numeric or not in range 0 - 32767!");
    EXPECT_EQ(folder.setSerial(std::string_view("10000")).error().message,
              "Requested Serial Number is Non-Numeric or not in range 0 - 9999!");
    EXPECT_EQ(folder.setSerial(std::string_view(" 12 ")).value(), 12);
    // A stored number with trailing text makes certificateNumber fail.
    std::ofstream(dir / "MPCertNo.txt") << "12x\r\n";
    EXPECT_FALSE(folder.certificateNumber(ui));
}

// One pair of two players: one a member, the other known by name only.
reports::EventAwards onePair(int local, float green)
{
    // Local and green awards belong to the pair, so both players carry the same values.
    reports::EventAwards a;
    a.qualified = true;
    reports::AwardedPair p;
    p.pair = 3;
    p.local = local;
    p.green = green;
    p.players[0] = {"Ann Smith", 17, "123456", "Ann", "Smith"};
    p.players[1] = {"Joe Bloggs", 0, "", "Joe", "Bloggs"};
    a.fields.push_back({p});
    return a;
}

shell::EventRecord clubEvent()
{
    shell::EventRecord e;
    // Cleared first so that fields not set below start from their defaults.
    e.clear();
    e.eventDate.set("08/12/2026");
    e.eventName.set("Pairs");
    e.clubName.set("Acme");
    e.mpScale.set("A");
    e.country.set("England");
    return e;
}

TEST(MPReturns, CreditsCountMembersAndNamesToPrint)
{
    auto e = clubEvent();
    e.bluePointed = -1;
    const auto c = reports::dcCredits(e, onePair(45, 1.1f));
    ASSERT_EQ(c.lines.size(), 1u);
    // Although the pair has two players, there is one credit line, and toPrint is 1.
    EXPECT_EQ(c.toPrint, 1);
    EXPECT_EQ(c.lines[0].local, 0);  // blue-pointed: the award goes in the blue field
    EXPECT_EQ(c.lines[0].blue, 45);
    EXPECT_EQ(c.lines[0].green, 110);  // never 111 from the binary fraction
    // 1.5 is exact in binary and gives 150 hundredths.
    EXPECT_EQ(reports::dcCredits(e, onePair(0, 1.5f)).lines[0].green, 150);
}

TEST(MPReturns, CertificatesAndVouchers)
{
    auto e = clubEvent();
    reports::CertificateOptions o;
    // The single certificate is numbered KX000041, and nextNumber moves on to 42.
    o.firstNumber = 41;
    // "Non ZRA " ticked: only the player without a number gets a certificate.
    auto set = reports::certificates(e, onePair(45, 0), o);
    ASSERT_EQ(set.certificates.size(), 1u);
    EXPECT_EQ(set.nextNumber, 42);
    const std::string text = reports::certificateReport(set, o, reports::Mode::Text);
    // The certificate is framed by rules of 34 underscores, and the club name is padded to 30
    // columns.
    EXPECT_EQ(text, std::string(34, '_') + "\n"
                    "  ZORANIA MPsKX000041\n"
                    "Acme                          \n"
                    "Joe Bloggs\n"
                    "Local Points    45\n"
                    "08/12/2026\n"
                    "Valid for THREE years only\n" +
                        std::string(34, '_') + "\n");
    // Both players, side by side, with the notice lines of the printed form.
    o.nonZra = false;
    o.printer = true;
    // A green award of 2.5 is printed with two decimals on every certificate.
    set = reports::certificates(e, onePair(45, 2.5f), o);
    ASSERT_EQ(set.certificates.size(), 2u);
    const std::string both = reports::certificateReport(set, o, reports::Mode::Text);
    EXPECT_NE(both.find("Ann Smith" + std::string(30, ' ') + "Joe Bloggs\n"), std::string::npos) << both;
    EXPECT_NE(both.find("Green Points  2.50" + std::string(21, ' ') + "Green Points  2.50\n"), std::string::npos);
    EXPECT_NE(both.find("ZRA,these points will"), std::string::npos);
    const std::string csv = reports::certificateReport(set, o, reports::Mode::Csv);
    // In CSV the second certificate, numbered KX000042, goes to the non-member.
    EXPECT_NE(csv.find("KX000042,Joe Bloggs,Acme,08/12/2026,2.50,45"), std::string::npos) << csv;

    // Vouchers: the award capped at 30, numbered on; scale "A" only.
    reports::ReportWriter w(reports::Mode::Text);
    // The starting number given is 100, yet the first voucher is KX000101, so numbering begins one
    // past it. The result is the count of vouchers written, one per player.
    const auto n = reports::writeVouchers(w, e, onePair(45, 0), 100, "KX", false);
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, 2);
    EXPECT_NE(w.output().find("ANN SMITH" + std::string(20, ' ') + "   30 POINTS"), std::string::npos) << w.output();
    EXPECT_NE(w.output().find("KX000101"), std::string::npos);
    reports::ReportWriter html(reports::Mode::Html);
    ASSERT_TRUE(reports::writeVouchers(html, e, onePair(45, 0), 100, "KX", false));
    // The HTML form writes the pound sign as an entity.
    EXPECT_NE(html.output().find("UK(up to &pound;15)"), std::string::npos);
    // Any scale other than "A" is refused, with kVouchersScaleA.
    e.mpScale.set("B");
    reports::ReportWriter refused(reports::Mode::Text);
    EXPECT_EQ(reports::writeVouchers(refused, e, onePair(45, 0), 1, "KX", false).error().message,
              reports::kVouchersScaleA);
}

} // namespace
