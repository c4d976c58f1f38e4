// TResultsTable: the eight best results, best first, with the rank of the last entered result and
// the results file they persist in; TResultsPlace: where that file lives.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system/SaveFile.h"
#include "platform/system/StringList.h"

inline constexpr int MaxResults = 8;
inline constexpr const char* ResultsFileName = "Scores.tbl";
// A results file larger than this is read up to this size, in whole lines: its first lines, the
// table, are kept, and what lies beyond (no table is that large) is not read, whatever its size.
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
// save takes the file's lock (TSaveLock), reads the file again, and replays on the lines it finds
// what the copies did since the file last took the table: first the changes other copies left in
// pending files beside it (oldest first), then this run's own, each entered result by the entry rule
// (cut to MaxResults), each clear by removing the lines the table showed when it was cleared. The
// merged table is written, the pending files it took in are removed, and it becomes this table; no
// line another copy saved is lost, and two equal results are two lines.
//
// No save waits for another copy: the lock is tried once. A save that finds it taken (another copy
// saving, or stopped while saving) writes this run's unsaved changes to a pending file of its own
// beside the file (WritePendingFile) and succeeds; the next copy that takes the lock, at its
// start-up (LoadResults) or at any save, takes them in. A pending change is in the file once any
// copy saves, and this table shows it meanwhile.
//
// A file larger than MaxResultsFileSize is read in its first whole lines; where the file cannot be
// read at all (a folder, a pipe, a device, one without read permission), and where it was read only
// in part or up to a NUL byte, a save writes only when this run changed the table (an entered result
// that changed it, a clear) or when no file stands at its place yet: never over a file with nothing
// new. A file this user may not write, or without any write permission bit, is never replaced. No
// save writes more than MaxResultsFileSize bytes, which only huge lines of a hand-made file could
// reach; such a save fails. A save that fails leaves its change pending in this table, and the next
// save (at the next change, and at exit) tries again; SaveFailure() says which file and why.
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
    // writes to the place decided here. The table becomes the file's lines (the first whole lines
    // of a file larger than MaxResultsFileSize); a file that cannot be read leaves it empty, and
    // nothing is reported. Pending files other copies left beside the file are then taken in, when
    // the lock is free (a save without news of this run); when it is not, the next save does it.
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
    // replaced whole or not at all. True when every change of this run is kept: in the file, or in
    // a pending file beside it. False when a save that was due failed: the change stays pending
    // here for the next save, and SaveFailure() says which file and why. The caller tells the
    // player (one line on the error output; at exit, the last resort below and a message).
    [[nodiscard]] bool SaveResults();
    // The same to a given file.
    [[nodiscard]] bool SaveResults(const std::string& fileName);

    // The last resort of an exit whose SaveResults() failed: this run's unsaved changes go into the
    // player's own results file, `userFolder` + ResultsFileName (its folder made when missing),
    // merged there like any save, when that is another file than this run's. Answers that file when
    // the changes are kept there; empty when there is no other file, or when that save failed too
    // (SaveFailure() then says why).
    [[nodiscard]] std::string SaveResultsInUserFolder(const std::string& userFolder);

    // The file and the system's reason of the last failed save; empty after a save that succeeded.
    const TSaveFailure& SaveFailure() const { return FSaveFailure; }

    // The file every SaveResults() of this run writes.
    const std::string& SaveFile() const { return FPlace.SaveFile; }

private:
    // One change of this run that the file has not taken yet: an entered result, or a clear with
    // the lines it removed.
    struct TChange {
        bool Cleared = false;
        std::string Line;
        std::vector<std::string> Removed;
    };

    bool Save(const std::string& fileName, bool makeFolder);
    // The lock is another copy's: this run's unsaved changes go to a pending file of its own.
    bool KeepPending(const std::string& fileName);
    // The table after the pending files' changes, then this run's unsaved ones, are replayed on the
    // file's lines; `rank` becomes ResultRank in it.
    TStringList Merged(const TStringList& fileLines, const std::vector<TPendingFile>& pending, int& rank) const;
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
    // The pending files this table wrote that no save has taken in yet: their changes are in the
    // table already, so where the file cannot be read they are not replayed again.
    std::vector<std::string> FOwnPending;
    TSaveFailure FSaveFailure;
};
