// Lines of the results table as the table tests write and read them: a line of a given score and
// name on one fixed date, lines joined the way the file stores them, and a table's lines in order.
#pragma once

#include <string>
#include <vector>

#include "results/ResultLine.h"
#include "results/ResultsTable.h"

using Lines = std::vector<std::string>;

inline std::string Line(int score, const std::string& name) {
    return ComposeResultLine(score, 100, name, TDate{2024, 2, 5});
}

inline std::string CrLf(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

inline Lines LinesOf(const TResultsTable& table) {
    Lines lines;
    for (int i = 0; i < table.Count(); ++i) {
        lines.push_back(table[i]);
    }
    return lines;
}
