#pragma once
// The player database file: record operations, the checks made before a record
// is saved, and the look-up indexes built over the file.
//
// Each operation opens the file, does its work and closes it; nothing stays open
// between calls. A PID is the record number and must lie in 1..350000: anything
// else is refused before an offset is computed from it. Two copies of the program
// may share the file, so choosing a free slot and writing the new player into it
// happen under one exclusive lock on the file.

#include "platform/record_file.h"
#include "platform/result.h"
#include "players/player_index.h"
#include "players/player_record.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dormica::players {

// ValidDetails outcome.
enum class DetailsCheck { MissingName = -1, Ok = 0, NumberTaken = 1, TagTaken = 3 };

struct DetailsConflict {
    DetailsCheck check = DetailsCheck::Ok;
    std::string otherFirstName, otherSurname;
    std::int32_t otherPid = 0;
};

class PlayerDatabase {
public:
    explicit PlayerDatabase(std::filesystem::path file);

    const std::filesystem::path& path() const { return m_file.path(); }
    Result<std::size_t> recordCount() const { return m_file.recordCount(); }

    // The slot as it stands, free or live; nullopt past the end of the file.
    Result<std::optional<PlayerRecord>> readSlot(long pid) const;
    // GetMember: the live record at pid; nullopt for a free slot or past the end.
    Result<std::optional<PlayerRecord>> getMember(long pid) const;
    // SaveMember: marks the record live and writes it at its PID.
    Result<void> saveMember(PlayerRecord& record);
    // DeleteMember: marks an existing record free; everything else stays in place.
    Result<void> deleteMember(long pid);
    // FreeRecord: the lowest free slot, or -1 when the file is full. A slot taken
    // from the end of the file is written as a blank free record carrying its own
    // number, so the file stays well formed if the caller never saves.
    Result<long> freeRecord();
    // AddMember: a free slot and the save into it, under one lock. Returns the
    // PID, or -1 when the file is full.
    Result<long> addMember(PlayerRecord& record);
    // The live player at `from` written at `to` (whatever that slot held) and
    // `from` freed, both in one journalled write under the lock.
    Result<void> movePlayer(long from, long to);

    // The players of an import written in one go. Appended: numbered after the
    // last record of the file. Replacing: the file is rewritten whole (a new file
    // put in place of the old), the players numbered 1, 2, ... or, with their own
    // numbers, at those numbers with free records between. Refused, with nothing
    // written, when the numbers would pass 350000.
    Result<void> storeImported(std::vector<PlayerRecord>& records, bool replace, bool ownPids);

    // Every record of the file (slot n at [n - 1]).
    Result<std::vector<PlayerRecord>> readAll() const;

    // ValidDetails: the record about to be saved against every other live record.
    // The names are only checked for being blank (the caller shows the message).
    Result<DetailsConflict> validDetails(std::string_view firstName, std::string_view surname, std::string_view tag,
                                         std::string_view number, std::int32_t ownPid) const;
    // DuplicatedName: another live record with the same names, any case.
    Result<bool> duplicatedName(std::string_view firstName, std::string_view surname, std::int32_t ownPid) const;

    // The look-up index, rebuilt when this object or another program changed the file.
    const PlayerIndex& index();
    void invalidateIndex() { m_indexValid = false; }
    bool indexValid() const { return m_indexValid; }

    // Called after every write (the database screen clears its unsaved flag).
    std::function<void()> onChanged;

private:
    // Live records in file order until `stop` says true; true when it did.
    Result<bool> firstLive(const std::function<bool(const PlayerRecord&)>& stop) const;
    Result<void> writeLocked(PlayerRecord& record);
    Result<long> freeRecordLocked();
    void changed();

    platform::RecordFile m_file;
    PlayerIndex m_index;
    bool m_indexValid = false;
    std::filesystem::file_time_type m_indexStamp{};
    std::uintmax_t m_indexSize = 0;
};

// "PID n is outside 1..350000" as an error value.
Error pidError(long pid);

} // namespace dormica::players
