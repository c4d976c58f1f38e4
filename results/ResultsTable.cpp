// TResultsTable: the eight best results, best first, with the rank of the last entered result and
// the results file they persist in; TResultsPlace: where that file lives.
//
// Two flags decide whether a save may write a file it cannot read: FUnsaved (this run changed the
// table since the file last took it) and FHoldsFile (the table holds all the file held). A save
// without news may only create a missing file, and only from a table that lost nothing of the file
// it came from.
//
// Where the file can be read, a save merges: the changes other copies left in pending files, then
// the changes of this run that the file has not taken (FChanges), are replayed on the lines read,
// under the file's lock. A pending file holds changes in the same shape, one to a line:
// "+<line>" an entered result, "!" a clear, followed by "-<line>" for each line it removed; its first
// line names the format, and a file without that line is no pending file of ours and is left alone. Lines are told apart by their
// text and their place among equal texts, never merged by text: an entered result is inserted
// whatever equal lines stand there already (two equal results are two lines), and a clear removes
// one line for each line it removed from this table, so equal lines another copy added stay.
#include "results/ResultsTable.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/system/SysUtils.h"
#include "results/ResultLine.h"

bool IsSystemProgramFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(
        folder.empty() ? std::filesystem::current_path(error) : std::filesystem::path(folder), error);
    if (error) return false;
    for (const char* system : {"/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/games", "/usr/local/bin",
                               "/usr/local/sbin", "/usr/local/games"}) {
        if (absolute == std::filesystem::path(system)) return true;
    }
    return false;
}

bool IsInstalledProgramFolder(const std::string& folder) {
    if (IsSystemProgramFolder(folder)) return true;
    // The program's folder comes from its own file's path, links followed, so ".." is the prefix it
    // was installed under, never the folder of a link to it.
    const std::string prefix = (folder.empty() ? std::string("./") : folder) + "../share/";
    for (const char* installed :
         {"applications/" BRUM_APP_ID ".desktop", "metainfo/" BRUM_APP_ID ".metainfo.xml"}) {
        if (FileKind(prefix + installed) == fkFile) return true;
    }
    return false;
}

TResultsPlace FindResultsPlace(const std::string& programFolder, const std::string& userFolder) {
    const std::string beside = programFolder + ResultsFileName;
    // An installed program's folder is no place for a player's results, even for a player who could
    // write there (root in /usr/games, anyone in ~/.local/bin).
    const bool besideAllowed = !IsInstalledProgramFolder(programFolder) && TStringList::CanSaveToFile(beside);
    if (userFolder.empty() || besideAllowed) return {beside, beside, false};
    const std::string own = userFolder + ResultsFileName;
    return {FileKind(own) == fkNone ? beside : own, own, true};
}

std::string UserResultsFolder() {
    const std::string dataHome = UserDataHome();
    if (dataHome.empty()) return {};
    return dataHome + (dataHome.back() == '/' ? "" : "/") + "brumziki/";
}

namespace {

// Inserts a line below every line whose score is at least its own and cuts the list to
// MaxResults lines; answers the index the line was inserted at (MaxResults or more: cut off at once).
int InsertByEntryRule(TStringList& lines, std::string line) {
    const int newScore = ResultScore(line);
    // The scan stops at the first line scoring lower and looks no further: the table is never sorted.
    int index = 0;
    while (index < lines.Count() && ResultScore(lines[index]) >= newScore) {
        ++index;
    }
    lines.Insert(index, std::move(line));
    while (lines.Count() > MaxResults) {
        lines.Delete(lines.Count() - 1);
    }
    return index;
}

// Removes one line for each of `removed` (the first of equal lines), keeping the others in order.
void RemoveOncePerLine(TStringList& lines, const std::vector<std::string>& removed) {
    std::unordered_map<std::string_view, int> toRemove;
    for (const auto& line : removed) {
        ++toRemove[line];
    }
    std::vector<std::string> kept;
    for (const auto& line : lines.Lines()) {
        const auto found = toRemove.find(line);
        if (found != toRemove.end() && found->second > 0) {
            --found->second;
        } else {
            kept.push_back(line);
        }
    }
    lines.Assign(std::move(kept));
}

// The bytes a file takes with every line and its CR LF.
std::size_t TextSize(const TStringList& lines) {
    std::size_t size = 0;
    for (const auto& line : lines.Lines()) {
        size += line.size() + 2;
    }
    return size;
}


constexpr std::string_view PendingHeader = "BRUMZIKI PENDING RESULTS 1";

// The text of a pending file holding these changes.
template <class TChanges>
std::string EncodeChanges(const TChanges& changes) {
    TStringList lines;
    lines.Add(std::string(PendingHeader));
    for (const auto& change : changes) {
        if (!change.Cleared) {
            lines.Add("+" + change.Line);
            continue;
        }
        lines.Add("!");
        for (const auto& removed : change.Removed) {
            lines.Add("-" + removed);
        }
    }
    return lines.Text();
}

// Replays the changes a pending file holds on `lines`; a file of another format changes nothing.
void ReplayPendingFile(TStringList& lines, const std::string& bytes) {
    TStringList pending;
    pending.SetText(bytes);
    if (pending.Count() == 0 || pending[0] != PendingHeader) return;
    std::vector<std::string> removed;
    bool clearing = false;
    const auto endClear = [&] {
        if (clearing) RemoveOncePerLine(lines, removed);
        clearing = false;
        removed.clear();
    };
    for (int i = 1; i < pending.Count(); ++i) {
        const std::string& line = pending[i];
        if (line.empty()) continue;
        if (line[0] == '-' && clearing) {
            removed.push_back(line.substr(1));
            continue;
        }
        endClear();
        if (line[0] == '+') InsertByEntryRule(lines, line.substr(1));
        if (line == "!") clearing = true;
    }
    endClear();
}

// The bytes of a read file that hold whole lines: all of a file read whole, and up to the last line
// end of the first part of a larger one.
std::string_view WholeLines(const std::string& bytes, TFileRead read) {
    if (read != frPartial) return bytes;
    const auto end = bytes.find_last_of("\r\n");
    return end == std::string::npos ? std::string_view() : std::string_view(bytes).substr(0, end + 1);
}

// Whether the table now holds all the file held.
bool ReadWhole(const std::string& bytes, TFileRead read) {
    return read == frRead && bytes.find('\0') == std::string::npos;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    const auto canonicalA = std::filesystem::weakly_canonical(a, error);
    if (error) return a == b;
    const auto canonicalB = std::filesystem::weakly_canonical(b, error);
    if (error) return a == b;
    return canonicalA == canonicalB;
}
} // namespace

void TResultsTable::EnterResult(std::string line) {
    const int countBefore = FLines.Count();
    FChanges.push_back(TChange{false, line, {}});
    FResultRank = InsertByEntryRule(FLines, std::move(line));
    // A result cut off at once changes nothing, unless the cut also shortened a long loaded table.
    if (FResultRank < MaxResults || countBefore > MaxResults) FUnsaved = true;
}

int TResultsTable::BestScore() const {
    assert(FLines.Count() > 0);
    return FLines.Count() > 0 ? ResultScore(FLines[0]) : 0;
}

void TResultsTable::Clear() {
    FChanges.push_back(TChange{true, {}, FLines.Lines()});
    FLines.Clear();
    FUnsaved = true;
}

void TResultsTable::LoadResults() {
    // The current directory by its whole path, so a failure names the file where the player can
    // find it.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    LoadResults(FindResultsPlace(error ? std::string() : here.string() + "/", UserResultsFolder()));
}

void TResultsTable::LoadResults(const std::string& fileName) {
    LoadResults(TResultsPlace{fileName, fileName, false});
}

void TResultsTable::LoadResults(const TResultsPlace& place) {
    FPlace = place;
    std::string bytes;
    const TFileRead read = ReadFileHead(place.LoadFile, MaxResultsFileSize, bytes);
    FLines.SetText(WholeLines(bytes, read));
    // A NUL byte ends the text, so whatever follows it is not in the table.
    FHoldsFile = read == frMissing || ReadWhole(bytes, read);
    FUnsaved = false;
    FChanges.clear();
    FOwnPending.clear();
    FSaveFailure = {};
    // What other copies could not bring into the file waits no longer than this start-up; a save
    // that fails here leaves it where it is, for the next save.
    if (PendingFilesExist(FPlace.SaveFile) && !Save(FPlace.SaveFile, FPlace.MakeFolder)) {
        FSaveFailure = {};
    }
}

void TResultsTable::ReloadResults() {
    std::string bytes;
    const TFileRead read = ReadFileHead(FPlace.SaveFile, MaxResultsFileSize, bytes);
    if (read != frRead && read != frPartial) return;
    TStringList fileLines;
    fileLines.SetText(WholeLines(bytes, read));
    int rank = FResultRank;
    FLines = Merged(fileLines, ReadPendingFiles(FPlace.SaveFile, MaxResultsFileSize), rank);
    FResultRank = rank;
    FUnsaved = FLines.Lines() != fileLines.Lines();
    FHoldsFile = ReadWhole(bytes, read);
}

bool TResultsTable::SaveResults() {
    return Save(FPlace.SaveFile, FPlace.MakeFolder);
}

bool TResultsTable::SaveResults(const std::string& fileName) {
    return Save(fileName, false);
}

std::string TResultsTable::SaveResultsInUserFolder(const std::string& userFolder) {
    if (userFolder.empty()) return {};
    const std::string own = userFolder + ResultsFileName;
    if (SameFile(own, FPlace.SaveFile)) return {};
    // That file is new to this table: whatever it holds is read there and merged with this run's
    // changes; where none stands yet, the table as this run shows it is the first.
    FHoldsFile = true;
    FUnsaved = true;
    return Save(own, true) ? own : std::string();
}

bool TResultsTable::Save(const std::string& fileName, bool makeFolder) {
    FSaveFailure = {};
    const bool createsFile = FHoldsFile && FileKind(fileName) == fkNone;
    if (FChanges.empty() && !createsFile && !PendingFilesExist(fileName)) return true;
    if (makeFolder) ForceDirectories(ExtractFilePath(fileName), 0700);
    // Another copy saving at this moment (or stopped while saving) is not waited for.
    const TSaveLock lock(fileName);
    if (lock.Busy()) return KeepPending(fileName);

    std::string bytes;
    const TFileRead read = ReadFileHead(fileName, MaxResultsFileSize, bytes);
    const std::vector<TPendingFile> pending = ReadPendingFiles(fileName, MaxResultsFileSize);
    TStringList table = FLines;
    int rank = FResultRank;
    if (read == frRead || read == frPartial) {
        TStringList fileLines;
        fileLines.SetText(WholeLines(bytes, read));
        table = Merged(fileLines, pending, rank);
        if (table.Lines() == fileLines.Lines()) { // the file holds it all already
            for (const auto& file : pending) {
                RemovePendingFile(file.Name);
            }
            FOwnPending.clear();
            Synced(std::move(table), rank, ReadWhole(bytes, read));
            return true;
        }
        // A file read in part, or up to a NUL byte, is replaced only for news of this run (or of a
        // pending file): never shortened by a save with nothing new.
        if (!ReadWhole(bytes, read) && FChanges.empty() && pending.empty() && !FUnsaved) return true;
    } else {
        if (!FUnsaved && !(read == frMissing && FHoldsFile) && pending.empty()) {
            return true; // nothing new of this run for a file that cannot be read
        }
        // This table shows this run's own pending changes already; other copies' are added.
        for (const auto& file : pending) {
            if (std::find(FOwnPending.begin(), FOwnPending.end(), file.Name) == FOwnPending.end()) {
                ReplayPendingFile(table, file.Bytes);
            }
        }
    }
    // Never a file the next start would refuse to read (only huge lines of a hand-made file can
    // make one): the file that was read stays, whole and readable.
    if (TextSize(table) > MaxResultsFileSize) {
        FSaveFailure = TSaveFailure{fileName, std::strerror(EFBIG)};
        return false;
    }
    if (!table.SaveToFile(fileName, &FSaveFailure)) return false;
    for (const auto& file : pending) {
        RemovePendingFile(file.Name);
    }
    FOwnPending.clear();
    Synced(std::move(table), rank, true);
    return true;
}

bool TResultsTable::KeepPending(const std::string& fileName) {
    if (FChanges.empty()) return true; // nothing of this run: the other copy's own news wait for a save
    const std::string name = WritePendingFile(fileName, EncodeChanges(FChanges), &FSaveFailure);
    if (name.empty()) return false;
    FOwnPending.push_back(name);
    FChanges.clear();
    return true;
}

TStringList TResultsTable::Merged(const TStringList& fileLines, const std::vector<TPendingFile>& pending,
                                  int& rank) const {
    TStringList merged = fileLines;
    for (const auto& file : pending) {
        ReplayPendingFile(merged, file.Bytes);
    }
    const bool entersResult =
        std::any_of(FChanges.begin(), FChanges.end(), [](const TChange& change) { return !change.Cleared; });
    // The row of this run's last result, and the rank to keep where it stands on no row.
    int own = entersResult ? -1 : FindOwnLine(merged);
    int rowless = FResultRank;
    for (const TChange& change : FChanges) {
        if (change.Cleared) {
            RemoveOncePerLine(merged, change.Removed);
            own = -1;
        } else {
            own = InsertByEntryRule(merged, change.Line);
            rowless = own;
        }
    }
    if (own >= 0 && own < merged.Count()) {
        rank = own;
    } else {
        // A rank that would now point at another copy's line points past the table instead.
        rank = rowless < 0 || rowless >= merged.Count() ? rowless : MaxResults;
    }
    return merged;
}

int TResultsTable::FindOwnLine(const TStringList& lines) const {
    if (FResultRank < 0 || FResultRank >= FLines.Count()) return -1;
    const std::string& own = FLines[FResultRank];
    int occurrence = 0;
    for (int i = 0; i < FResultRank; ++i) {
        if (FLines[i] == own) ++occurrence;
    }
    int last = -1;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i] != own) continue;
        if (occurrence-- == 0) return i;
        last = i;
    }
    return last; // fewer equal lines than here: the nearest one holds the same text
}

void TResultsTable::Synced(TStringList table, int rank, bool holdsFile) {
    FLines = std::move(table);
    FResultRank = rank;
    FChanges.clear();
    FUnsaved = false;
    FHoldsFile = holdsFile;
}
