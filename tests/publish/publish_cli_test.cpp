// dormica publish and dormica mail on the report tests' events file.

#include "publish_fixture.h"

#include "platform/files.h"
#include "publish/xml_document.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

using namespace dormica;

TEST(PublishCli, WritesTheXmlAndResultsFilesAndRefusesAMailWithoutRecipients)
{
    test::TempFolder dir;
    std::filesystem::create_directories(dir / "data");
    {
        shell::EventStore store(dir / "data" / "KXEvents.dat");
        ASSERT_TRUE(store.writeRecord(2, test::publishFixture(2)));
    }
    auto xml = test::runCli(dir, "--yes publish xml 2 --out '" + (dir / "out.xml").string() + "'");
    ASSERT_EQ(xml.status, 0) << xml.err;
    auto doc = publish::readXml(platform::readFile(dir / "out.xml").value());
    ASSERT_TRUE(doc) << doc.error().message;
    EXPECT_EQ(doc->tag, "QUARIO");

    auto csv = test::runCli(dir, "publish results-file 2");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.out.find("KXDec08-2026-2.csv"), std::string::npos) << csv.out;

    // No player database, so nobody to send to; nothing leaves the machine.
    auto mail = test::runCli(dir, "mail results 2");
    EXPECT_NE(mail.status, 0);
    EXPECT_NE(mail.err.find("No valid Recipient Email Address found?"), std::string::npos) << mail.err;
}
