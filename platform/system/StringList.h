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
    // file, no access, a read error, something other than a regular file) returns false and leaves
    // the list as it was. Never blocks on a pipe or a device: those are not opened.
    bool LoadFromFile(const std::string& fileName);

    // Writes Text() to the file without ever leaving it half-written: the text goes to a new file
    // (SaveTemporaryFileName) in the folder of the file the name stands for, is flushed to the disk
    // and is then renamed over the old one, whose permission bits it keeps (always readable by its
    // owner, so that the next load can read it). A symbolic link stays a link: the file it points
    // to is replaced, in that file's folder. Only a regular file is ever replaced; a folder, pipe,
    // device or socket at the name is left alone and the save fails. On any failure returns false;
    // the old file is then untouched and the temporary file is removed.
    bool SaveToFile(const std::string& fileName) const;

    // Whether SaveToFile could write the file now: the name stands for a regular file or for
    // nothing, and the save's own temporary file can be created beside it (it is created and
    // removed again). A real attempt, so it holds for every user, root included, and for every
    // reason a folder may refuse new files (permissions, a read-only mount, a name taken).
    static bool CanSaveToFile(const std::string& fileName);

private:
    std::vector<std::string> FLines;
};

// The temporary file a save of fileName writes first: beside the file the name stands for (links
// followed), named after it and this process, e.g. "Scores.tbl.tmp1234". Empty for a loop of links.
std::string SaveTemporaryFileName(const std::string& fileName);
