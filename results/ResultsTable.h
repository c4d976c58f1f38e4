// TResultsTable: the eight best results, best first, with the rank of the last entered result and
// the results file they persist in.
#pragma once

#include <string>

#include "platform/system/StringList.h"

inline constexpr int MaxResults = 8;
inline constexpr const char* ResultsFileName = "Scores.tbl";

// Lines are ResultLine byte strings. The order comes from the entry rule alone (best score first,
// an equal score below the lines already holding it); a loaded file keeps its order and its length
// until the next entry.
class TResultsTable {
public:
    int Count() const { return FLines.Count(); }
    // Index must lie in 0 .. Count() - 1.
    const std::string& operator[](int index) const { return FLines[index]; }

    // Inserts the line below every line whose score is at least its own, sets ResultRank to that
    // index and cuts the table to MaxResults lines. A rank of MaxResults or more means the result
    // did not make the table (it was cut off at once).
    void EnterResult(std::string line);

    // -1 until the first result is entered; then the index the last one was inserted at.
    int ResultRank() const { return FResultRank; }

    // The score of the first line; asked of an empty table (a programmer error) it answers 0.
    int BestScore() const;

    // Removes every line; ResultRank stays.
    void Clear() { FLines.Clear(); }

    // Fills the table from the results file (by default "Scores.tbl" in the current directory),
    // replacing its lines. A file that cannot be read leaves the table as it was; nothing is reported.
    void LoadResults(const std::string& fileName = ResultsFileName);

    // Writes the table to the results file, every line followed by CR LF (an empty table gives an
    // empty file). The file is replaced whole or not at all; a failure is not reported to the player,
    // only to the caller.
    bool SaveResults(const std::string& fileName = ResultsFileName) const;

private:
    TStringList FLines;
    int FResultRank = -1;
};
