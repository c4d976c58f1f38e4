// TStringList: an ordered list of text lines kept as raw bytes, loaded from and saved to text files.
#include "platform/system/StringList.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <utility>

#include "platform/system/SysUtils.h"

const std::string& TStringList::operator[](int index) const {
    assert(index >= 0 && index < Count());
    return FLines[static_cast<std::size_t>(index)];
}

void TStringList::Add(std::string line) {
    FLines.push_back(std::move(line));
}

void TStringList::Insert(int index, std::string line) {
    assert(index >= 0 && index <= Count());
    FLines.insert(FLines.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
    assert(index >= 0 && index < Count());
    FLines.erase(FLines.begin() + index);
}

void TStringList::SetText(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> lines;
    // At most one line per line end, and one more: a file of nothing but line ends is then one
    // allocation, not a series of ever larger copies.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r') +
                                           std::count(text.begin(), text.end(), '\n')) +
                  1);
    // The next CR and the next LF are each looked up (with memchr) only once the scan has passed
    // them: linear in the text whichever line ends it uses, where asking for "CR or LF" byte by
    // byte made a 1 MiB file cost tens of milliseconds at start-up.
    std::size_t nextCr = text.find('\r');
    std::size_t nextLf = text.find('\n');
    std::size_t start = 0;
    while (start < text.size()) {
        if (nextCr < start) nextCr = text.find('\r', start);
        if (nextLf < start) nextLf = text.find('\n', start);
        const std::size_t end = std::min(nextCr, nextLf);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    FLines = std::move(lines);
}

std::string TStringList::Text() const {
    std::size_t size = 0;
    for (const auto& line : FLines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const auto& line : FLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool TStringList::LoadFromFile(const std::string& fileName) {
    std::string text;
    if (ReadFileBytes(fileName, std::numeric_limits<std::size_t>::max(), text) != frRead) return false;
    SetText(text);
    return true;
}

bool TStringList::SaveToFile(const std::string& fileName, TSaveFailure* failure) const {
    return SaveFileBytes(fileName, Text(), failure);
}

bool TStringList::CanSaveToFile(const std::string& fileName) {
    return CanSaveFile(fileName);
}
