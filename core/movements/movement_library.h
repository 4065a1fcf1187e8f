#pragma once
// Movement library files and their description files.
//
// A library file is a sequence of blocks, each:
//   blank lines (empty after trimming), any number
//   title line      "[" code "]" description   (the bracketed code is optional;
//                   a trimmed title ending in "SPECIAL" marks a special movement)
//   header line     Type,Tables,Boards,BoardsPerSet,Rounds,MissingPair
//   Tables lines    NS,EW,Set for rounds 1..Rounds, all comma-separated
// Windows-1252 text with CR LF line ends. A block is known by its position in
// its file (1 = first), counted over every block, damaged ones included.
//
// In a Type 1 block EW pairs are written 1..Tables; in memory they are raised by
// Tables. Every number is range-checked: a block that fails, or whose movement
// breaks the seating rules (movement_validator.h), is refused as a whole and
// reported with its file, position and title; it still counts as a position.
//
// A description file is a sequence of sections: a line beginning "[" gives the
// code (up to the first "]"), the following lines up to the next "[" line are
// its text.

#include "movements/movement_card.h"
#include "platform/result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::movements {

namespace fs = std::filesystem;

struct LibraryBlock {
    int position = 0;
    std::string title;       // the title line as written, trimmed
    MovementCard card;       // in-memory form
    std::string fault;       // empty = usable
    bool special = false;    // the trimmed title ends in "SPECIAL"
    // Lines [firstLine, endLine) of the file belong to the block, leading blank
    // lines included, so deleting it removes exactly what it added.
    int firstLine = 0;
    int endLine = 0;

    bool usable() const { return fault.empty(); }
};

struct MovementLibrary {
    std::string fileName;               // for messages
    std::vector<std::string> lines;     // the file's lines without line ends
    std::vector<LibraryBlock> blocks;

    // The block at a position, or nullptr.
    const LibraryBlock* at(int position) const;
    // One message per refused block: file, position, title and the fault.
    std::vector<std::string> faults() const;
    // That message for one block.
    std::string faultText(const LibraryBlock& block) const;
};

// Splits a title into code and description. A title starting "[" without "]"
// has no code and the whole title is its description.
void splitTitle(std::string_view title, std::string& code, std::string& description);

// Reads a library from its text. Never fails as a whole: damaged blocks carry
// their fault.
MovementLibrary parseLibrary(std::string_view text, std::string fileName);

// Reads a library file, creating it empty when it is missing.
Result<MovementLibrary> loadLibrary(const fs::path& path);

// The text of one block as the editor appends it: an empty line, the title,
// the header and one line per table; Type 1 EW pairs written as pair - Tables.
std::string blockText(std::string_view title, const MovementCard& card);

// Appends a block to the user library. When the title starts "[" and contains
// "]" and the description is not blank, its section is appended to the user
// description file.
Result<void> addMovement(const fs::path& library, const fs::path& manual, std::string_view title,
                         const MovementCard& card, std::string_view description);

// Removes the block at a position from the user library, and its description
// section when it had a reference code. Files are replaced atomically; the
// previous version is kept beside them as ".bak".
Result<void> deleteMovement(const fs::path& library, const fs::path& manual, int position);

enum class DescribeStatus { Found = 0, NoManual = 1, BlankCode = 2, NotFound = 3 };

struct MovementDescription {
    DescribeStatus status = DescribeStatus::NotFound;
    std::string text;  // the section's lines, each followed by CR LF
};

MovementDescription describeMovement(std::string_view code, const fs::path& standardManual,
                                     const fs::path& userManual);

// The message the movement screen shows for a status other than Found.
std::string describeStatusText(DescribeStatus status);

// Appends a section. A text line that begins with "[" would start a new
// section, so it is written with a leading space.
Result<void> addReference(const fs::path& manual, std::string_view code, std::string_view text);
// Removes the section whose heading line is "[" + code + "]".
Result<void> deleteReference(const fs::path& manual, std::string_view code);

// Replaces a file's contents, keeping the previous contents as path + ".bak".
Result<void> replaceKeepingBackup(const fs::path& path, std::string_view bytes);

} // namespace dormica::movements
