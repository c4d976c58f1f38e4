// Run-time helpers the game needs from the system: dates in the user's form, the program's folder,
// the current directory, files and folders, the user's data folder, and integers as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A calendar date: Month 1-12, Day 1-31.
struct TDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    friend bool operator==(const TDate&, const TDate&) = default;
};

// Today's local date.
TDate Today();

// The short date pattern of the user's regional settings, as a strftime pattern: the date format
// of the LC_TIME locale named by the environment (LC_ALL, LC_TIME, LANG), "%m/%d/%y" when none is
// set or the named locale is not installed.
std::string ShortDateFormat();

// The date formatted by a strftime pattern under the user's LC_TIME locale, as UTF-8.
std::string FormatDate(std::string_view pattern, const TDate& date);

// The date in the user's short date form: FormatDate(ShortDateFormat(), date).
std::string DateToStr(const TDate& date);

// The absolute path of the running program's file; empty when the system does not tell.
std::string ProgramFilePath();

// The folder part of a path: everything up to and including its last '/'; empty without one.
std::string ExtractFilePath(std::string_view path);

// Makes the folder the current directory; false when that fails.
bool SetCurrentDir(const std::string& folder);

// What stands at a path once symbolic links are followed.
enum TFileKind : std::uint8_t {
    fkNone,    // nothing: no such file, or a link to nothing
    fkFile,    // a regular file
    fkFolder,  // a folder
    fkSpecial, // a named pipe, a device or a socket
    fkUnknown, // the system will not say (no search permission, a loop of links, a file in the path)
};
TFileKind FileKind(const std::string& path);

// The symbolic links at a file name's end are followed by ResolveFileLinks (SaveFile.h).

// Makes a folder and every missing folder above it, new ones with the given permission bits (less
// the umask); true when the folder exists afterwards.
bool ForceDirectories(const std::string& folder, unsigned mode = 0777);

// The user's own data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share
// ($HOME, or the home folder of the user's account); empty when no home folder is known.
std::string UserDataHome();

enum TFileRead : std::uint8_t {
    frRead,    // the bytes were read whole
    frMissing, // there is no such file
    frFailed,  // something stands there that could not be read whole (see ReadFileBytes)
    frPartial, // a regular file larger than asked for: its first bytes were read (ReadFileHead)
};

// Reads a regular file whole into `bytes`, at most maxBytes of it. A folder, a pipe, a device or a
// socket is never opened (so a read cannot block, nor wake a device), and a file larger than
// maxBytes is not read; both count as failures, as do missing permission and read errors.
// `bytes` is left empty unless the file was read.
TFileRead ReadFileBytes(const std::string& fileName, std::size_t maxBytes, std::string& bytes);

// ReadFileBytes, except that a regular file larger than maxBytes is read up to maxBytes (and no
// further, however large it is): frPartial, with those first bytes in `bytes`.
TFileRead ReadFileHead(const std::string& fileName, std::size_t maxBytes, std::string& bytes);

// Decimal text of an integer: "-12", "0", "150".
std::string IntToStr(int value);

// Reads a whole text as a decimal integer: an optional sign and at least one digit, nothing else
// (no spaces) and within the range of int. False, with value untouched, otherwise.
bool TryStrToInt(std::string_view text, int& value);

// TryStrToInt, with a fallback for text that is not an integer.
int StrToIntDef(std::string_view text, int fallback);
