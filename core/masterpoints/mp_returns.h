#pragma once
// Direct-credit returns: the comma-separated files that credit each member's
// awards to the national organisation, and the two number files kept beside
// them in the masterpoints folder.
//
// A DC file is text, CR LF line ends, fields separated by commas and never
// quoted (the organisation's reader is not known to understand quotes), so
// every text field is written with its separators taken out: "," becomes ";",
// a double quote becomes "'", CR, LF and other control characters become a
// blank. For each event added, one block, appended whole:
//
//   C,Date,Description,Club No,ZRA No,Forename,Surname,Local,Blue,Green,Gold,Net,MPYear
//   A,date,description,PID,national no,forename,surname, local , blue ,green,gold,0,year
//   ... one "A" line per member credited
//   C,Date,Description,All Awards,Awards Sent,Awards Pnted,Tables,Winners,Scale,Event Type
//   E,date,description,all awards,awards sent,awards to print,tables,winners,scale,P
//
// "local" and "blue" are numbers with a blank each side (the sign place and a
// trailing blank); every other number is plain digits. Finalising appends
//
//   C,Total Awards,Total Sent,Total Printed
//   T, all , sent , printed
//
// after which the file takes no more events. Every change rewrites the file
// through a temporary file renamed into place, so a failure leaves the file as
// it was; the serial number moves on only once the finalised file is in place.
//
// File names: "KX" + club number "000000" + "-" + serial "0000" + "A" + the
// club name up to its first blank + ".csv", the name part kept to letters,
// digits, "-" and "_" (anything else, a path separator or a dot among them,
// becomes "_"), so a club name can never lead the file out of its folder.

#include "platform/result.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::masterpoints {

// One member's credit: an "A" line.
struct CreditLine {
    long pid = 0;
    std::string nationalNo, firstName, surname;
    int local = 0;  // LocalPoints as stored, or 0 when blue-pointed
    int blue = 0;   // LocalPoints when the event is blue-pointed, else 0
    int green = 0;  // hundredths of green points
    int gold = 0;   // hundredths of gold points
};

// One event's block.
struct EventCredits {
    std::string date;         // EventDate, dd/mm/yyyy
    std::string description;  // EventName
    std::vector<CreditLine> lines;
    int toPrint = 0;          // players of awarded pairs with a name but no number
    int tables = 0;
    int winners = 1;
    std::string scale;
};

// The text of a field as the file holds it: separators taken out, trimmed.
std::string dcText(std::string_view text);
// The block of one event, CR LF line ends.
std::string dcBlock(const EventCredits& credits);

// The DC file's name for a club number, serial number and club name.
std::string dcFileName(std::string_view clubNumber, int serial, std::string_view clubName);

// The events of a DC file: the date and description of each "E" line.
struct DcEvent {
    std::string date, description;
};
struct DcContents {
    std::vector<DcEvent> events;
    bool finalised = false;  // a "T" line is there
};
DcContents readDcText(std::string_view text);
Result<DcContents> readDcFile(const std::filesystem::path& file);

// "Add to DC File": refuses an event already there (same date and description)
// and a finalised file; otherwise the block goes on the end of the file (made
// when missing) in one atomic write.
Result<void> addToDcFile(const std::filesystem::path& file, const EventCredits& credits);
// "Delete from DC File": the block of the event with this date and description
// (headings, award lines and event line) goes as one; an event not in the
// file is refused and nothing changes.
Result<void> deleteFromDcFile(const std::filesystem::path& file, std::string_view date, std::string_view description);

// The totals of a finalised file.
struct DcTotals {
    int all = 0, sent = 0, printed = 0;
};

// The masterpoints folder: the DC files and the two number files.
class ReturnsFolder {
public:
    explicit ReturnsFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    const std::filesystem::path& path() const { return m_folder; }

    // "MPSerialNo.txt": the serial number of the current DC file, 0..9999;
    // made with 1 when missing. A value that is not a number in range is refused.
    Result<int> serial() const;
    Result<void> setSerial(int serial) const;
    // "MPCertNo.txt": the next certificate number, 0..32767; made with 0 when
    // missing; an empty file says so through `ui` and is written with 0.
    Result<int> certificateNumber(shell::UserInteraction& ui) const;
    Result<void> setCertificateNumber(int number) const;
    // The numbers as typed in the screen's boxes: refused unless whole and in range.
    Result<int> setSerial(std::string_view typed) const;
    Result<int> setCertificateNumber(std::string_view typed) const;

    // The "KX*.csv" files, sorted by name.
    std::vector<std::string> dcFiles() const;

    // "Finalise DC File": the total heading and line go on the end of `file` in
    // one atomic write, then the serial number moves on by one. A missing file,
    // a finalised one, or a serial number that cannot move on (9999) is refused
    // and nothing changes.
    Result<DcTotals> finalise(const std::filesystem::path& file) const;

private:
    std::filesystem::path m_folder;
};

inline constexpr int kMaxSerial = 9999;
inline constexpr int kMaxCertificate = 32767;

inline constexpr const char* kDcAlreadyHasEvent = "Direct Credit File already includes an Event with this Date and Name?";
inline constexpr const char* kDcFinalisedOnAdd =
    "Direct Credit File is already finalised? Reset MPSerialno.txt to the next (unused) value!";
inline constexpr const char* kDcFinalisedOnFinalise =
    "Direct Credit File already finalised? Reset mpserialno.txt to the next (unused) value!";
inline constexpr const char* kDcEmpty = "Direct Credit File is empty";
inline constexpr const char* kDcEventNotFound = "This Event is not in the Direct Credit File";
inline constexpr const char* kDcSerialAtEnd =
    "Serial Number 9999 is the last: set a new Serial Number before finalising";
inline constexpr const char* kEmptyCertificateFile = "Empty MP Certificate File (MPCertNo.txt) - Resetting to 0";

} // namespace dormica::masterpoints
