// TStringList: an ordered list of text lines kept as raw bytes, loaded from and saved to text files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

    // Replaces the list by the lines of a text: a line ends at CR LF, at a lone CR or at a lone LF;
    // a NUL byte ends the text; a final line without a line end is still a line, and no empty line
    // follows a final line end. Lines therefore never hold CR, LF or NUL.
    void SetText(std::string_view text);
    // Every line followed by CR LF; an empty list is an empty text.
    std::string Text() const;

    // Reads the whole file and replaces the list by its lines (SetText). On any failure (no such
    // file, no access, a read error) returns false and leaves the list as it was.
    bool LoadFromFile(const std::string& fileName);

    // Writes Text() to the file without ever leaving it half-written: the text goes to a new file in
    // the same folder, is flushed to the disk and is then renamed over the old one, whose permission
    // bits it keeps. On any failure returns false; the old file is then untouched and the temporary
    // file is removed.
    bool SaveToFile(const std::string& fileName) const;

private:
    std::vector<std::string> FLines;
};
