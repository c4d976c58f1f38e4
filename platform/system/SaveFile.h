// The save of one file as one unit: the atomic write, the lock that writers of one file take turns
// by (tried once, never waited for), the links the save follows, the names of its temporary and
// pending files, and the leftovers it clears. The system's side lives in SaveFilePosix.cpp (a
// Windows side implements the same declarations); the names, their order and what a pending file
// is live in SaveFile.cpp, the same on every system. No system type appears here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Why a save failed: the file the system refused, and its reason in its own words (the text the
// system gives for its error code), for the player and for the error output.
struct TSaveFailure {
    std::string FileName;
    std::string Reason;
};

// The path a file name stands for once the symbolic links at its end are followed, each relative
// link read from the folder it stands in; the name itself when it is no link. The result may name
// nothing yet (a link to a file still to be made). Empty when the links do not end (a loop).
std::string ResolveFileLinks(const std::string& fileName);

// Writes `bytes` as the whole new content of the file without ever leaving it half-written: the
// bytes go to a temporary file beside the file the name stands for (links followed), are flushed to
// the disk, and the temporary file is renamed over the old one, whose permission bits it keeps
// (always readable by its owner, so that the next load can read it). The temporary file's name is
// SaveTemporaryFilePrefix and a random part, created exclusively: a name some other writer holds is
// never opened nor removed, another one is tried. Only a regular file this user may write is
// replaced, and never one without any write permission bit, whoever the user is (root included);
// a folder, pipe, device or socket at the name is left alone and the save fails. On failure answers
// false and, when `failure` is given, says which file and why; the old file is then untouched and
// the temporary file removed. After a save, temporary files that an earlier save of this user left
// behind (a crash mid-save) are removed once they are LeftoverTemporaryFileAgeSeconds old.
bool SaveFileBytes(const std::string& fileName, std::string_view bytes, TSaveFailure* failure = nullptr);

// Whether SaveFileBytes could write the file now: the name stands for a regular file or for
// nothing, and the save's own temporary file can be created beside it (it is created and removed
// again). A real attempt, so it holds for every user, root included, and for every reason a folder
// may refuse new files. The file's own permission bits are not asked.
bool CanSaveFile(const std::string& fileName);

// The start of the names of a save's temporary files: beside the file the name stands for (links
// followed) and named after it, e.g. "Scores.tbl.tmp" for "Scores.tbl.tmpA1b2C3". Empty for a loop
// of links.
std::string SaveTemporaryFilePrefix(const std::string& fileName);
// A name a save of fileName may try for its temporary file, drawn from the random source below.
std::string SaveTemporaryFileName(const std::string& fileName);
// Temporary files older than this are leftovers of a save that never ended, and a later save
// removes them.
inline constexpr int LeftoverTemporaryFileAgeSeconds = 3600;

// Where the random parts of names come from: the system's random bytes, unless a test sets a source
// of its own. Gives back the source it replaces; an empty function means the system's.
using TRandomBits = std::function<std::uint64_t()>;
TRandomBits SetTemporaryNameRandom(TRandomBits source);

// The lock file of saves of fileName, "<file>.lock" beside the file the name stands for (links
// followed); empty for a loop of links.
std::string SaveLockFileName(const std::string& fileName);

// The lock one writer at a time holds over a read, merge and write of a file, so that two programs
// saving the same file take turns. It is tried once and never waited for: a writer that finds it
// taken keeps its change in a pending file instead (WritePendingFile), for the next writer that
// takes it. The lock is the lock file (SaveLockFileName), made when missing and left there for the
// next writer. Where anything but a regular file this user can open stands at that name (a folder,
// a symbolic link of any kind, a pipe, a device, a socket, a file the user may not open), it is
// neither opened nor followed: the folder that holds the file is locked instead, so writers who
// find the same stranger there still take turns. Where that folder cannot be locked either, or the
// file system keeps no locks, the writer goes on unlocked (each file is still replaced whole).
class TSaveLock {
public:
    explicit TSaveLock(const std::string& fileName);
    ~TSaveLock();
    TSaveLock(const TSaveLock&) = delete;
    TSaveLock& operator=(const TSaveLock&) = delete;
    // The writer may go on: the lock is held (or there is no lock to be had).
    bool Acquired() const { return FAcquired; }
    // Another writer holds the lock at this moment.
    bool Busy() const { return !FAcquired; }
    // The lock stands on the folder because the lock file's name holds a stranger.
    bool OnFolder() const { return FOnFolder; }

private:
    std::intptr_t FHandle = -1; // the system's handle of the locked file or folder, -1 for none
    bool FAcquired = false;
    bool FOnFolder = false;
};

// Pending files: a change a writer could not bring into the file because another held the lock,
// kept beside the file in a file of the writer's own ("Scores.tbl.pending-<copy>-<n>", written once
// and never again, atomically), until a writer holding the lock takes it in and removes it. What
// the bytes mean is the caller's; this unit only names, writes, lists and removes them.
struct TPendingFile {
    std::string Name;
    std::string Bytes;
};

// The start of the names of fileName's pending files (links followed); empty for a loop of links.
std::string SavePendingFilePrefix(const std::string& fileName);

// Writes a new pending file of this copy beside fileName and answers its name; empty on failure
// (and `failure`, when given, says why).
std::string WritePendingFile(const std::string& fileName, std::string_view bytes, TSaveFailure* failure = nullptr);

// The pending files beside fileName, whoever wrote them, in the order they are to be taken in: the
// oldest first (by modification time, then by name). Only regular files of the pending name
// pattern, at most maxBytes each, are read; any other is left where it is and not listed.
std::vector<TPendingFile> ReadPendingFiles(const std::string& fileName, std::size_t maxBytes);

// Whether any pending file stands beside fileName.
bool PendingFilesExist(const std::string& fileName);

// Removes a pending file once its change is in the file.
void RemovePendingFile(const std::string& name);

// Between the two sides of the unit; nothing outside it calls these.
namespace save_system {
struct TFolderEntry {
    std::string Name;            // the whole path
    std::int64_t ModifiedNs = 0; // the modification time, in nanoseconds since the epoch
    bool Own = false;            // this user's file
};
// The system's side: random bits from the system, this process's id, the regular files (never a
// link, whatever it points to) whose whole path starts with a prefix, and the removal of a name.
std::uint64_t SystemRandomBits();
std::uint64_t ProcessId();
std::vector<TFolderEntry> FilesStartingWith(const std::string& pathPrefix);
void RemoveFile(const std::string& name);
// The portable side: a random part of a name (six characters of [0-9A-Za-z]), and the removal of
// temporary files that saves of this user left beside `target` and that are old enough to be
// leftovers.
std::string RandomPart();
void RemoveLeftoverTemporaryFiles(const std::string& target);
} // namespace save_system
