// TResultsTable: the eight best results, best first, with the rank of the last entered result and
// the results file they persist in; TResultsPlace: where that file lives.
//
// Two flags decide whether a save writes: FUnsaved (this run changed the table since the last
// successful save) and FHoldsFile (the table holds all the file held). A save without news may
// only create a missing file, and only from a table that lost nothing of the file it came from, so
// the worst a save can do is replace a file with a newer table of the same run.
#include "results/ResultsTable.h"

#include <cassert>
#include <filesystem>
#include <system_error>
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

TResultsPlace FindResultsPlace(const std::string& programFolder, const std::string& userFolder) {
    const std::string beside = programFolder + ResultsFileName;
    // An installed program's folder is no place for a player's results, even for a player (root)
    // who could write there.
    const bool besideAllowed = !IsSystemProgramFolder(programFolder) && TStringList::CanSaveToFile(beside);
    if (userFolder.empty() || besideAllowed) return {beside, beside, false};
    const std::string own = userFolder + ResultsFileName;
    return {FileKind(own) == fkNone ? beside : own, own, true};
}

std::string UserResultsFolder() {
    const std::string dataHome = UserDataHome();
    if (dataHome.empty()) return {};
    return dataHome + (dataHome.back() == '/' ? "" : "/") + "brumziki/";
}

void TResultsTable::EnterResult(std::string line) {
    const int newScore = ResultScore(line);
    const int countBefore = FLines.Count();
    // The scan stops at the first line scoring lower and looks no further: the table is never sorted.
    int index = 0;
    while (index < FLines.Count() && ResultScore(FLines[index]) >= newScore) {
        ++index;
    }
    FResultRank = index;
    FLines.Insert(index, std::move(line));
    while (FLines.Count() > MaxResults) {
        FLines.Delete(FLines.Count() - 1);
    }
    // A result cut off at once changes nothing, unless the cut also shortened a long loaded table.
    if (index < MaxResults || countBefore > MaxResults) FUnsaved = true;
}

int TResultsTable::BestScore() const {
    assert(FLines.Count() > 0);
    return FLines.Count() > 0 ? ResultScore(FLines[0]) : 0;
}

void TResultsTable::Clear() {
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
}

bool TResultsTable::SaveResults() {
    return Save(FPlace.SaveFile, FPlace.MakeFolder);
}

bool TResultsTable::SaveResults(const std::string& fileName) {
    return Save(fileName, false);
}

bool TResultsTable::Save(const std::string& fileName, bool makeFolder) {
    const bool createsFile = FHoldsFile && FileKind(fileName) == fkNone;
    if (!FUnsaved && !createsFile) return true;
    // Never a file the next start would refuse to read (only huge lines of a hand-made file can
    // make one): the file that was read stays, whole and readable.
    if (TextSize() > MaxResultsFileSize) return false;
    if (makeFolder) ForceDirectories(ExtractFilePath(fileName), 0700);
    if (!FLines.SaveToFile(fileName)) return false;
    FUnsaved = false;
    FHoldsFile = true;
    return true;
}

std::size_t TResultsTable::TextSize() const {
    std::size_t size = 0;
    for (const auto& line : FLines.Lines()) {
        size += line.size() + 2;
    }
    return size;
}
