// TStringList: an ordered list of text lines kept as raw bytes, loaded from and saved to text files;
// TFileLock: the lock by which writers of one file take turns.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Lines are byte strings: no code page is assumed and nothing is converted, so a file read and
// written back is unchanged byte for byte (as long as its lines end in CR LF).
class TStringList {
public:
    int Count() const { return static_cast<int>(FLines.size()); }
    // Index must lie in 0 .. Count() - 1.
    const std::string& operator[](int index) const;

    void Add(std::string line);
    // Index in 0 .. Count(); Count() appends.
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear() { FLines.clear(); }

    const std::vector<std::string>& Lines() const { return FLines; }
    void Assign(std::vector<std::string> lines) { FLines = std::move(lines); }

    // Replaces the list by the lines of a text: a line ends at CR LF, at a lone CR or at a lone LF;
    // a NUL byte ends the text; a final line without a line end is still a line, and no empty line
    // follows a final line end. Lines therefore never hold CR, LF or NUL.
    void SetText(std::string_view text);
    // Every line followed by CR LF; an empty list is an empty text.
    std::string Text() const;

    // Reads the whole file and replaces the list by its lines (SetText). On any failure (no such
    // file, no access, a read error, something other than a regular file) returns false and leaves
    // the list as it was. Never blocks on a pipe or a device: those are not opened.
    bool LoadFromFile(const std::string& fileName);

    // Writes Text() to the file without ever leaving it half-written: the text goes to a new file
    // beside the file the name stands for, is flushed to the disk and is then renamed over the old
    // one, whose permission bits it keeps (always readable by its owner, so that the next load can
    // read it). The new file's name is SaveTemporaryFilePrefix and a random part, created
    // exclusively: a name some other writer holds is never opened nor removed, another one is
    // tried. A symbolic link stays a link: the file it points to is replaced, in that file's folder.
    // Only a regular file this user may write is replaced; a read-only file, a folder, pipe, device
    // or socket at the name is left alone and the save fails. On any failure returns false; the old
    // file is then untouched and the new file is removed. After a save, temporary files that an
    // earlier save of this user left behind (a crash mid-save) are removed once they are an hour old.
    bool SaveToFile(const std::string& fileName) const;

    // Whether SaveToFile could write the file now: the name stands for a regular file or for
    // nothing, and the save's own temporary file can be created beside it (it is created and
    // removed again). A real attempt, so it holds for every user, root included, and for every
    // reason a folder may refuse new files (permissions, a read-only mount). The file's own
    // permission bits are not asked: a read-only file makes each save fail, and is no reason to
    // keep results elsewhere.
    static bool CanSaveToFile(const std::string& fileName);

private:
    std::vector<std::string> FLines;
};

// The start of the names of a save's temporary files: beside the file the name stands for (links
// followed) and named after it, e.g. "Scores.tbl.tmp" for "Scores.tbl.tmpA1b2C3". Empty for a loop
// of links.
std::string SaveTemporaryFilePrefix(const std::string& fileName);
// A name a save of fileName may try for its temporary file, drawn from the random source below (with
// a test's constant source, the one name every attempt tries).
std::string SaveTemporaryFileName(const std::string& fileName);
// Temporary files older than this are leftovers of a save that never ended (no save takes longer),
// and a later save removes them.
inline constexpr int LeftoverTemporaryFileAgeSeconds = 3600;

// Where the random parts of temporary file names come from: the system's random bytes, unless a
// test sets a source of its own (to place files at the names a save will try). Gives back the
// source it replaces; an empty function means the system's.
using TRandomBits = std::function<std::uint64_t()>;
TRandomBits SetTemporaryNameRandom(TRandomBits source);

// An advisory lock (flock) that one writer at a time holds over a read, merge and write of a file,
// so that two programs saving the same file take turns. The lock file is "<file>.lock" beside the
// file the name stands for (links followed, SaveLockFileName); it is made when missing and left
// there for the next writer (removing it could let two writers hold two different files).
class TFileLock {
public:
    // Waits at most `wait` for the lock. Acquired() tells whether the writer may go on: the lock is
    // held, or the file system keeps no locks at all (then every writer goes on as before locks).
    // Not acquired when another writer keeps it longer than `wait`, or when the lock file cannot be
    // made or opened, or something other than a regular file stands at its name.
    TFileLock(const std::string& fileName, std::chrono::milliseconds wait);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Acquired() const { return FAcquired; }

private:
    int FFd = -1;
    bool FAcquired = false;
};

// The lock file of saves of fileName; empty for a loop of links.
std::string SaveLockFileName(const std::string& fileName);
