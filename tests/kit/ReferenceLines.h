// The results file's line rules stated the slow, obvious way, to check the real splitter against.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Cut at NUL, turn every line end (CR LF, lone CR, lone LF) into LF, split at LF, and drop the
// empty piece after a final LF.
inline std::vector<std::string> ReferenceSplit(std::string text) {
    text = text.substr(0, text.find('\0'));
    std::string unified;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        unified.push_back(text[i] == '\r' ? '\n' : text[i]);
    }
    std::vector<std::string> lines;
    std::string current;
    for (const char c : unified) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}
