// TResultsTable: the eight best results, best first, with the rank of the last entered result and
// the results file they persist in.
#include "results/ResultsTable.h"

#include <cassert>
#include <utility>

#include "results/ResultLine.h"

void TResultsTable::EnterResult(std::string line) {
    const int newScore = ResultScore(line);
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
}

int TResultsTable::BestScore() const {
    assert(FLines.Count() > 0);
    return FLines.Count() > 0 ? ResultScore(FLines[0]) : 0;
}

void TResultsTable::LoadResults(const std::string& fileName) {
    FLines.LoadFromFile(fileName);
}

bool TResultsTable::SaveResults(const std::string& fileName) const {
    return FLines.SaveToFile(fileName);
}
