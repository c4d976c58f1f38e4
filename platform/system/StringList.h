// TStringList: an ordered list of text lines kept as raw bytes, loaded from and saved to text files.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/SaveFile.h"

// Lines are byte strings: no code page is assumed and nothing is converted, so a file read and
// written back is unchanged byte for byte (as long as its lines end in CR LF).
class TStringList {
public:
    int Count() const { return static_cast<int>(FLines.size()); }
    // Index must lie in 0 .. Count() - 1.
    const std::string& operator[](int index) const;

    void Add(std::string line);
    // Index in 0 .. Count(); Count() appends.
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear() { FLines.clear(); }

    const std::vector<std::string>& Lines() const { return FLines; }
    void Assign(std::vector<std::string> lines) { FLines = std::move(lines); }

    // Replaces the list by the lines of a text: a line ends at CR LF, at a lone CR or at a lone LF;
    // a NUL byte ends the text; a final line without a line end is still a line, and no empty line
    // follows a final line end. Lines therefore never hold CR, LF or NUL.
    void SetText(std::string_view text);
    // Every line followed by CR LF; an empty list is an empty text.
    std::string Text() const;

    // Reads the whole file and replaces the list by its lines (SetText). On any failure (no such
    // file, no access, a read error, something other than a regular file) returns false and leaves
    // the list as it was. Never blocks on a pipe or a device: those are not opened.
    bool LoadFromFile(const std::string& fileName);

    // Writes Text() to the file by SaveFileBytes (SaveFile.h): replaced whole or not at all, only a
    // regular file this user may write, never one without a write permission bit. On any failure
    // answers false, with the file and the system's reason in `failure` when one is given.
    bool SaveToFile(const std::string& fileName, TSaveFailure* failure = nullptr) const;

    // Whether SaveToFile could write the file now (CanSaveFile).
    static bool CanSaveToFile(const std::string& fileName);

private:
    std::vector<std::string> FLines;
};
