// TResultsTable: the eight best results, best first, with the rank of the last entered result and
// the results file they persist in; TResultsPlace: where that file lives.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/system/StringList.h"

inline constexpr int MaxResults = 8;
inline constexpr const char* ResultsFileName = "Scores.tbl";
// A results file larger than this is not read (it cannot be a table of results, and reading it
// could cost any amount of memory): the table starts empty and the file is left as it is.
inline constexpr std::size_t MaxResultsFileSize = std::size_t{1} << 20;

// The results file of one run: read at start-up from LoadFile, written by every save to SaveFile.
struct TResultsPlace {
    std::string LoadFile;
    std::string SaveFile;
    // The save makes SaveFile's folder when it is missing (the user's data folder, made on the
    // first save, private to the user).
    bool MakeFolder = false;
};

// "Scores.tbl" in the program's folder (empty: the current directory) whenever a save can be made
// there (TStringList::CanSaveToFile) and the program is not installed there (IsInstalledProgramFolder):
// the folder it was built or unpacked in. Otherwise the user's results folder holds it, and the table
// is read from there, or, while no file exists there yet, from a "Scores.tbl" beside the program (a
// table shipped with the program becomes the user's first table). Without a user folder the results
// stay beside the program. Folders end in '/' or are empty.
TResultsPlace FindResultsPlace(const std::string& programFolder, const std::string& userFolder);
// A folder the system installs programs into (/usr/bin, /usr/games, ...), where results never go.
bool IsSystemProgramFolder(const std::string& folder);
// A folder the program was installed into, under any prefix: a system program folder, or a folder
// whose prefix (the folder above it) holds the game's installed desktop entry or AppStream metadata,
// share/applications/io.github.brumziki.Brumziki.desktop or
// share/metainfo/io.github.brumziki.Brumziki.metainfo.xml, as the install rules lay them out.
bool IsInstalledProgramFolder(const std::string& folder);

// $XDG_DATA_HOME/brumziki/ (by default ~/.local/share/brumziki/); empty when the user has no home.
std::string UserResultsFolder();

// Lines are ResultLine byte strings. The order comes from the entry rule alone (best score first,
// an equal score below the lines already holding it); a loaded file keeps its order and its length
// until the next entry.
//
// Saving: the table is saved after every change and at exit. Other copies of the game may save the
// same file meanwhile (the player started it twice, two players share an account or a home), so a
// save takes the file's lock (TFileLock), reads the file again, and replays on the lines it finds
// what this run did since the file last took the table: each entered result by the entry rule
// (cut to MaxResults), each clear by removing the lines the table showed when it was cleared. The
// merged table is written and becomes this table; no line another copy saved is lost, and two
// equal results are two lines. Where the file cannot be read, a save writes this table when it
// carries something new of this run (an entered result that changed the table, a clear) or when
// no file stands at its place yet; so a file that could not be read (a folder, a pipe, a device, one
// larger than MaxResultsFileSize, one without read permission, one whose text stops at a NUL byte)
// is never written over by a save that has nothing new, and only a change made in this run
// replaces it. A file this user may not write is never replaced. No save writes more than
// MaxResultsFileSize bytes, which only huge lines of a hand-made file could reach; such a save fails.
// A save that fails (the lock kept by another copy too long included) leaves the change pending,
// and the next save tries again.
class TResultsTable {
public:
    int Count() const { return FLines.Count(); }
    // Index must lie in 0 .. Count() - 1.
    const std::string& operator[](int index) const { return FLines[index]; }

    // Inserts the line below every line whose score is at least its own, sets ResultRank to that
    // index and cuts the table to MaxResults lines. A rank of MaxResults or more means the result
    // did not make the table (it was cut off at once).
    void EnterResult(std::string line);

    // -1 until the first result is entered; then the index the last one was inserted at. A merge
    // with the file moves it with that result's line; when the line has left the table (another
    // copy's better results cut it off, or a clear took it), it points at no line.
    int ResultRank() const { return FResultRank; }

    // The score of the first line; asked of an empty table (a programmer error) it answers 0.
    int BestScore() const;

    // Removes every line; ResultRank stays.
    void Clear();

    // Start-up, with the program's folder as the current directory: decides where the results of
    // this run live (FindResultsPlace) and fills the table from there; every later SaveResults()
    // writes to the place decided here. The table becomes the file's lines; a file that cannot be
    // read leaves it empty, and nothing is reported.
    void LoadResults();
    // The same with a given place, or with one file both read and written.
    void LoadResults(const TResultsPlace& place);
    void LoadResults(const std::string& fileName);

    // Takes in what other copies of the game saved since this table last met the file: the file
    // is read again and this run's unsaved changes are replayed on it, as a save does, but nothing
    // is written. A file that cannot be read changes nothing.
    void ReloadResults();

    // Writes the table to the file of this run (after every change and at exit) by the rules
    // above, every line followed by CR LF (an empty table gives an empty file); the file is
    // replaced whole or not at all. A failure is not reported to the player; the result tells the
    // caller whether a save that was due failed.
    bool SaveResults();
    // The same to a given file.
    bool SaveResults(const std::string& fileName);

    // The file every SaveResults() of this run writes.
    const std::string& SaveFile() const { return FPlace.SaveFile; }

    // How long a save waits for another copy of the game to finish its own.
    static constexpr std::chrono::milliseconds LockWait{2000};

private:
    // One change of this run that the file has not taken yet: an entered result, or a clear with
    // the lines it removed.
    struct TChange {
        bool Cleared = false;
        std::string Line;
        std::vector<std::string> Removed;
    };

    bool Save(const std::string& fileName, bool makeFolder);
    // The table after this run's pending changes are replayed on the file's lines; `rank` becomes
    // ResultRank in it.
    TStringList Merged(const TStringList& fileLines, int& rank) const;
    // Where the line of the last entered result stands in `lines`, found as the same occurrence
    // of its text as in this table; -1 when it is not there (or not in this table).
    int FindOwnLine(const TStringList& lines) const;
    // The file took the table: it becomes this table, and no change is pending.
    void Synced(TStringList table, int rank, bool holdsFile);

    TStringList FLines;
    int FResultRank = -1;
    TResultsPlace FPlace{ResultsFileName, ResultsFileName, false};
    // This run's changes since the file last took the table, in order.
    std::vector<TChange> FChanges;
    // A change of this run that made the table differ from the file as last read or written.
    bool FUnsaved = false;
    // Everything the file held is in the table (it was read whole, there was none, or a save
    // wrote it), so a save may create the file where none stands.
    bool FHoldsFile = true;
};
