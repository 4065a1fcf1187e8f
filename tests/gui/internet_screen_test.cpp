// The Internet Functions screen: opened from the Reports screen, the XML file
// written and the event marked, the results-service file uploaded only after
// the question, the club's page, and the results e-mail refused without
// recipients.

#include "screen_fixture.h"
#include "publish/publish_fixture.h"

#include "gui/reports/internet_screen.h"

#include "platform/files.h"
#include "platform/http_client.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace dormica;

namespace {

struct FakeService : platform::HttpClient {
    std::vector<std::string>* urls;
    explicit FakeService(std::vector<std::string>* u) : urls(u) {}
    Result<platform::HttpResponse> get(const std::string&) override { return makeError("not used"); }
    Result<platform::HttpResponse> post(const std::string& url, const platform::FormFields&,
                                        const platform::TransferOptions&) override
    {
        urls->push_back(url);
        return platform::HttpResponse{200, "message = Upload Successful\n"};
    }
};

// Stores event 2 from the publish fixture with club settings, loads it, walks Event Menu, Reports
// and Internet, then swaps the screen's network, browser and mail hooks for recorders.
struct InternetFixture : test::ScreenFixture {
    std::vector<std::string> posted;
    std::vector<QString> opened;
    int mails = 0;

    InternetFixture()
    {
        auto r = test::publishFixture(2);
        r.bridgeWebsClub.set("River Side");
        r.bridgeWebsCode.set("secret");
        (void)nav->store().writeRecord(2, r);
        // Throwing stops the test if the event cannot be loaded, since the clicks after it need a
        // current event.
        if (!nav->store().loadNewEvent(2))
            throw std::runtime_error("event not loaded");
        nav->showEventMenu();
        click("cmdReports");
        click("cmdInternet");
        // The hooks are set only when the Internet screen was reached; otherwise the tests' screen
        // checks fail.
        if (auto* s = screen()) {
            s->setHttpClient(std::make_unique<FakeService>(&posted));
            s->setUrlOpener([this](const QString& url) {
                opened.push_back(url);
                return true;
            });
            s->setMailer([this](const publish::OutgoingMail&) -> Result<void> {
                ++mails;
                return {};
            });
        }
    }
    gui::InternetScreen* screen() const { return qobject_cast<gui::InternetScreen*>(nav->currentScreen()); }
};

} // namespace

class InternetScreenTest : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheReportsScreenAndWritesTheXmlFile()
    {
        InternetFixture f;
        QCOMPARE(f.screenName(), QStringLiteral("frmInternet"));
        QCOMPARE(f.find<QPushButton>("cmdCreateXML")->text(), QStringLiteral("Create ZRA VRS File"));
        QVERIFY(f.find<QCheckBox>("chkQuarioV12")->isChecked());
        f.snapshot("internet_functions");
        std::vector<std::filesystem::path> shown;
        f.nav->showTextFile = [&](const QString&, const std::filesystem::path& file) { shown.push_back(file); };
        f.find<QCheckBox>("chkPrizeAwards")->setChecked(true);
        f.ui.answers = {shell::Answer::Yes};  // one line is not played: go on
        QVERIFY(f.click("cmdCreateXML"));
        // The submission report is shown beside the file.
        QCOMPARE(shown.size(), std::size_t{1});
        // The report and the XML file share a name built from the event, with 2 as the event
        // number, and differ only in extension.
        QCOMPARE(shown[0].filename().string(), std::string("KXDec08-2026-2.txt"));
        QVERIFY(platform::fileExists(f.screen()->lastFile()));
        QCOMPARE(f.screen()->lastFile().filename().string(), std::string("KXDec08-2026-2.xml"));
        // Writing the file marks the event by setting xmlWritten in the stored record.
        QVERIFY(f.stored(2).xmlWritten != 0);
        QVERIFY(f.find<QLabel>("lblStatus")->text().startsWith(QStringLiteral("VRS FILE created in ")));
        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.screenName(), QStringLiteral("frmReports"));
    }

    void uploadsOnlyAfterTheQuestionAndOpensTheClubPage()
    {
        InternetFixture f;
        // Answering No still writes the file, but posts nothing and leaves bwUploaded at zero.
        f.ui.answers = {shell::Answer::No};
        QVERIFY(f.click("cmdCreateBW"));
        QVERIFY(platform::fileExists(f.screen()->lastFile()));
        QVERIFY(f.posted.empty());
        QCOMPARE(f.stored(2).bwUploaded, std::int16_t{0});

        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdCreateBW"));
        QCOMPARE(f.posted.size(), std::size_t{1});
        // The club name is percent-encoded in the upload URL, with its case kept.
        QCOMPARE(f.posted[0], std::string("https://www.bridgewebs.com/cgi-bin/bwx/api.cgi?club=River%20Side"));
        QVERIFY(f.stored(2).bwUploaded != 0);

        QVERIFY(f.click("cmdBWSite"));
        QCOMPARE(f.opened.size(), std::size_t{1});
        // The club page URL uses the club name in lower case.
        QCOMPARE(f.opened[0], QStringLiteral("https://www.bridgewebs.com/cgi-bin/bwor/bw.cgi?club=river%20side"));
    }

    void theResultsMailNeedsRecipients()
    {
        InternetFixture f;
        // Event 2 has no recipient addresses, so the results mail is refused before the mailer is
        // called.
        QVERIFY(f.click("cmdEmailResults"));
        QCOMPARE(f.mails, 0);
        QCOMPARE(f.ui.informed.back(), std::string("No valid Recipient Email Address found?"));
        // The event data: a copy of the event as an events file of its own.
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdEmailEventData"));
        QCOMPARE(f.mails, 1);
        // The event data mail uses an events file named after event 2.
        QCOMPARE(f.screen()->lastFile().filename().string(), std::string("KXEvents2.dat"));
        // The club's site: only an http(s) address, and only after the question.
        f.settings.write("RWT", "Event Details", "WebSite", "file:///usr/bin/xterm");
        QVERIFY(f.click("cmdClubSite"));
        // A non-web scheme is refused with a message, and no question is asked.
        QCOMPARE(f.ui.informed.back(), std::string("Not a web address: file:///usr/bin/xterm"));
        f.settings.write("RWT", "Event Details", "WebSite", "https://club.example/results");
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdClubSite"));
        QCOMPARE(f.opened.back(), QStringLiteral("https://club.example/results"));
        // The club's web pages, then shown by the system's browser.
        QVERIFY(f.click("cmdCreateJS"));
        QVERIFY(platform::fileExists(f.screen()->lastFile()));
        QVERIFY(f.click("cmdDisplayJS"));
        // The created page is opened as a local file URL built from its path.
        QCOMPARE(f.opened.back(), QUrl::fromLocalFile(QString::fromStdString(f.screen()->lastFile().string())).toString());
        // MEMPAD is the Scottish organisation's alone.
        QVERIFY(!f.find<QPushButton>("cmdEmailMEMPAD")->isVisibleTo(f.screen()));
    }
};

QTEST_MAIN(InternetScreenTest)
#include "internet_screen_test.moc"
