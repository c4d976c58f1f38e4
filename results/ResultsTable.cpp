// TResultsTable: the eight best results, best first, with the rank of the last entered result and
// the results file they persist in; TResultsPlace: where that file lives.
//
// Two flags decide whether a save may write a file it cannot read: FUnsaved (this run changed the
// table since the file last took it) and FHoldsFile (the table holds all the file held). A save
// without news may only create a missing file, and only from a table that lost nothing of the file
// it came from.
//
// Where the file can be read, a save merges: the changes of this run that the file has not taken
// (FChanges) are replayed on the lines read, under the file's lock. Lines are told apart by their
// text and their place among equal texts, never merged by text: an entered result is inserted
// whatever equal lines stand there already (two equal results are two lines), and a clear removes
// one line for each line it removed from this table, so equal lines another copy added stay.
#include "results/ResultsTable.h"

#include <algorithm>
#include <cassert>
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
    LoadResults(FindResultsPlace("", UserResultsFolder()));
}

void TResultsTable::LoadResults(const std::string& fileName) {
    LoadResults(TResultsPlace{fileName, fileName, false});
}

void TResultsTable::LoadResults(const TResultsPlace& place) {
    FPlace = place;
    std::string bytes;
    const TFileRead read = ReadFileBytes(place.LoadFile, MaxResultsFileSize, bytes);
    FLines.SetText(bytes);
    // A NUL byte ends the text, so whatever follows it is not in the table.
    FHoldsFile = read == frMissing || (read == frRead && bytes.find('\0') == std::string::npos);
    FUnsaved = false;
    FChanges.clear();
}

void TResultsTable::ReloadResults() {
    std::string bytes;
    if (ReadFileBytes(FPlace.SaveFile, MaxResultsFileSize, bytes) != frRead) return;
    TStringList fileLines;
    fileLines.SetText(bytes);
    int rank = FResultRank;
    FLines = Merged(fileLines, rank);
    FResultRank = rank;
    FUnsaved = FLines.Lines() != fileLines.Lines();
    FHoldsFile = bytes.find('\0') == std::string::npos;
}

bool TResultsTable::SaveResults() {
    return Save(FPlace.SaveFile, FPlace.MakeFolder);
}

bool TResultsTable::SaveResults(const std::string& fileName) {
    return Save(fileName, false);
}

bool TResultsTable::Save(const std::string& fileName, bool makeFolder) {
    const bool createsFile = FHoldsFile && FileKind(fileName) == fkNone;
    if (FChanges.empty() && !createsFile) return true;
    if (makeFolder) ForceDirectories(ExtractFilePath(fileName), 0700);
    // Another copy of the game saving at this moment finishes first; its lines are then read here.
    const TFileLock lock(fileName, LockWait);
    if (!lock.Acquired()) return false;

    std::string bytes;
    const TFileRead read = ReadFileBytes(fileName, MaxResultsFileSize, bytes);
    TStringList table = FLines;
    int rank = FResultRank;
    if (read == frRead) {
        TStringList fileLines;
        fileLines.SetText(bytes);
        table = Merged(fileLines, rank);
        const bool readWhole = bytes.find('\0') == std::string::npos;
        if (table.Lines() == fileLines.Lines()) { // the file holds it all already
            Synced(std::move(table), rank, readWhole);
            return true;
        }
    } else if (!FUnsaved && !(read == frMissing && FHoldsFile)) {
        return true; // nothing new of this run for a file that cannot be read
    }
    // Never a file the next start would refuse to read (only huge lines of a hand-made file can
    // make one): the file that was read stays, whole and readable.
    if (TextSize(table) > MaxResultsFileSize) return false;
    if (!table.SaveToFile(fileName)) return false;
    Synced(std::move(table), rank, true);
    return true;
}

TStringList TResultsTable::Merged(const TStringList& fileLines, int& rank) const {
    TStringList merged = fileLines;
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
