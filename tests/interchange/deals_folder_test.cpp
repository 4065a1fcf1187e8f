/*
 * Tests the rules for deal file names kept in the deals folder. It checks which stored name fields
 * count as bare deal file names, and how importDeal copies a chosen file in under a lowercase name
 * without overwriting a different file. It also checks which files are refused and with which
 * messages. Each test works in its own temporary folder, and dealsFolder gives the deals folder
 * under it.
 */
#include "deal_fixtures.h"

#include "interchange/deals_folder.h"
#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dormica;
using namespace dormica::interchange;

namespace {

// Writes in binary mode so the file holds exactly the given bytes, with no newline translation.
void writeFile(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

} // namespace

TEST(InterchangeDealsFolder, StoredNamesMustBeBareDealFileNames)
{
    // field is the raw stored text; name is what dealFileName must return, or nullopt where the
    // field must be refused.
    struct Case { std::string field; std::optional<std::string> name; };
    // Trailing spaces and NULs are trimmed away. 30 characters plus .bri makes 34, the longest
    // name allowed, and 35 is refused. Folder parts with either slash, an embedded NUL, upper
    // case, other extensions, and empty or all-NUL fields are all refused.
    const Case cases[] = {
        {"hands.pbn", "hands.pbn"},
        {std::string("hands.dup   \0\0\0\0", 15), "hands.dup"},
        {std::string(30, 'a') + ".bri", std::string(30, 'a') + ".bri"},
        {std::string(31, 'a') + ".bri", std::nullopt},
        {"../../.ssh/id_rsa", std::nullopt},
        {"../hands.pbn", std::nullopt},
        {"sub/hands.pbn", std::nullopt},
        {"sub\\hands.pbn", std::nullopt},
        {std::string("ha\0nds.pbn", 10), std::nullopt},
        {"HANDS.PBN", std::nullopt},
        {"hands.txt", std::nullopt},
        {"", std::nullopt},
        {std::string(50, '\0'), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, dealFileName(c.field)) << c.field;
}

TEST(InterchangeDealsFolder, ImportCopiesUnderTheLowerCaseNameWithoutReplacingAnotherFile)
{
    test::TempFolder root;
    const auto deals = dealsFolder(root.path());
    // Two source files whose names become the same lowercase name, in different folders, to force
    // a clash in the deals folder.
    std::filesystem::create_directories(root / "in" / "b");
    writeFile(root / "in" / "Hands.PBN", "first");
    writeFile(root / "in" / "b" / "hands.pbn", "second");

    auto first = importDeal(root / "in" / "Hands.PBN", deals);
    ASSERT_TRUE(first.ok()) << first.error().message;
    // Hands.PBN is stored as hands.pbn.
    EXPECT_EQ("hands.pbn", *first);
    EXPECT_EQ("first", *platform::readFile(deals / "hands.pbn"));
    // The same file again keeps its name; a different file of that name gets its own.
    EXPECT_EQ("hands.pbn", *importDeal(root / "in" / "Hands.PBN", deals));
    // A different file with a name already taken gets -2 before the extension, and the earlier
    // hands.pbn keeps its content.
    EXPECT_EQ("hands-2.pbn", *importDeal(root / "in" / "b" / "hands.pbn", deals));
    EXPECT_EQ("first", *platform::readFile(deals / "hands.pbn"));
    EXPECT_EQ("second", *platform::readFile(deals / "hands-2.pbn"));
    // Choosing the file already in the deals folder stores its name.
    EXPECT_EQ("hands-2.pbn", *importDeal(deals / "hands-2.pbn", deals));
    ASSERT_TRUE(existingDealFile(deals, "hands-2.pbn").has_value());
    // existingDealFile finds only names that are present in the folder.
    EXPECT_FALSE(existingDealFile(deals, "hands-3.pbn").has_value());
}

TEST(InterchangeDealsFolder, ImportRefusesWhatCannotBeStored)
{
    test::TempFolder root;
    // 31 characters plus .dlm makes 35, one over the 34-character limit in the expected message.
    const std::string longName = std::string(31, 'x') + ".dlm";
    writeFile(root / "notes.txt", "x");
    writeFile(root / longName, "x");
    const auto deals = dealsFolder(root.path());

    // The extension is checked, and a .txt file is refused with the list of allowed types.
    auto wrongType = importDeal(root / "notes.txt", deals);
    ASSERT_FALSE(wrongType.ok());
    EXPECT_EQ("Filename must have file type .pbn, .dlm, .dup or .bri", wrongType.error().message);
    auto tooLong = importDeal(root / longName, deals);
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ("Filename must be no longer than 34 characters", tooLong.error().message);
    auto missing = importDeal(root / "gone.bri", deals);
    ASSERT_FALSE(missing.ok());
    // The message for a missing source starts with an error number in the form shown and names the
    // procedure and form.
    EXPECT_EQ(0u, missing.error().message.find("Error 53 ("));
    EXPECT_NE(std::string::npos, missing.error().message.find(") in procedure ImportDeal of Form frmDetails"));
    // The over-long file is refused before anything is copied into the deals folder.
    EXPECT_FALSE(std::filesystem::exists(deals / longName));
}
