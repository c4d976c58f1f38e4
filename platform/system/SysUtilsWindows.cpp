// The run-time helpers on Windows: dates through the user's regional settings, the program's
// folder, the current directory, files and folders, all by their UTF-16 names.
//
// A date pattern is a strftime pattern on every system (the results' date works on it), so the
// user's short date picture ("dd.MM.yyyy") is turned into one, and FormatDate turns a pattern back
// into a picture for the system to fill in, with the month and day names of the user's language.
// Kinds come from the file's attributes before anything is opened; a reserved device name (NUL,
// CON, COM1 ...) names a device in every folder and is never opened.
#include "platform/system/SysUtils.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/WideNames.h"

namespace {

constexpr const char* FallbackShortDate = "%m/%d/%y";

// A handle closed on every way out of a scope.
class THandle {
public:
    explicit THandle(HANDLE handle) : FHandle(handle) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() {
        if (Valid()) ::CloseHandle(FHandle);
    }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, with any extension: devices wherever they are named.
bool IsDeviceName(const std::wstring& path) {
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1]) && path[start - 1] != L':') {
        --start;
    }
    std::wstring base = path.substr(start, path.find(L'.', start) - start);
    while (!base.empty() && (base.back() == L' ')) {
        base.pop_back();
    }
    for (auto& c : base) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" ||
        base == L"CONOUT$") {
        return true;
    }
    return base.size() == 4 && (base.starts_with(L"COM") || base.starts_with(L"LPT")) && base[3] >= L'1' &&
           base[3] <= L'9';
}

// "\", "C:\" or a share's "\\server\share\": a folder that is there or never will be.
bool IsRootFolder(const std::wstring& folder) {
    if (folder.size() <= 3) return true;
    if (!folder.starts_with(L"\\\\")) return false;
    std::size_t separators = 0;
    for (std::size_t i = 2; i < folder.size(); ++i) {
        separators += IsSeparator(folder[i]) ? 1 : 0;
    }
    return separators <= 2;
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// What a reparse point (a symbolic link, a junction) leads to, asked through the object it opens.
TFileKind KindThroughLink(const std::wstring& path) {
    const THandle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) return IsMissing(::GetLastError()) ? fkNone : fkUnknown;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(file.Get(), &info) == 0) return fkUnknown;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? fkFolder : fkFile;
}

TFileKind WideFileKind(const std::wstring& path) {
    if (path.empty()) return fkNone;
    if (IsDeviceName(path)) return fkSpecial;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return IsMissing(::GetLastError()) ? fkNone : fkUnknown;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return KindThroughLink(path);
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? fkFolder : fkFile;
}

// A folder named by an environment variable, when it holds an absolute path ("C:\\...", "\\\\server\\...").
std::string EnvironmentFolder(const wchar_t* name) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            const std::wstring value(buffer.data(), length);
            const bool absolute = (value.size() >= 3 && value[1] == L':' && IsSeparator(value[2])) ||
                                  value.starts_with(L"\\\\");
            return absolute ? Utf8Name(value) : std::string();
        }
        buffer.resize(length);
    }
}

// Reads a regular file, at most maxBytes of it; a larger one fails, or with `head` gives its first
// maxBytes as frPartial. Devices and folders are never opened.
TFileRead ReadRegularFile(const std::string& fileName, std::size_t maxBytes, bool head, std::string& bytes) {
    bytes.clear();
    const std::wstring name = WideName(fileName);
    const TFileKind kind = WideFileKind(name);
    if (kind == fkNone) return frMissing;
    if (kind != fkFile) return frFailed;

    const THandle file(::CreateFileW(name.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return IsMissing(::GetLastError()) ? frMissing : frFailed;
    LARGE_INTEGER size{};
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK || ::GetFileSizeEx(file.Get(), &size) == 0)
        return frFailed;
    const auto fileSize = static_cast<unsigned long long>(size.QuadPart);
    if (!head && fileSize > maxBytes) return frFailed;

    // The file may grow while it is read: reading stops one byte past the limit.
    std::string text;
    text.reserve(static_cast<std::size_t>(std::min<unsigned long long>(fileSize, maxBytes)) + 1);
    char buffer[65536];
    for (;;) {
        const std::size_t left = maxBytes - text.size();
        const DWORD wanted = left >= sizeof buffer ? sizeof buffer : static_cast<DWORD>(left + 1);
        DWORD got = 0;
        if (::ReadFile(file.Get(), buffer, wanted, &got, nullptr) == 0) return frFailed;
        if (got == 0) break;
        text.append(buffer, got);
        if (text.size() > maxBytes) {
            if (!head) return frFailed;
            text.resize(maxBytes);
            bytes = std::move(text);
            return frPartial;
        }
    }
    bytes = std::move(text);
    return frRead;
}

SYSTEMTIME SystemTimeOf(const TDate& date) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.Year);
    time.wMonth = static_cast<WORD>(date.Month);
    time.wDay = static_cast<WORD>(date.Day);
    time.wHour = 12;
    // The weekday, for the day names: a FILETIME round trip works it out.
    FILETIME fileTime{};
    SYSTEMTIME normalised{};
    if (::SystemTimeToFileTime(&time, &fileTime) != 0 &&
        ::FileTimeToSystemTime(&fileTime, &normalised) != 0) {
        return normalised;
    }
    return time;
}

// One element of a date picture (a run of one letter) as a strftime conversion.
std::string PictureElement(wchar_t letter, std::size_t run) {
    switch (letter) {
    case L'd':
        return run == 1 ? "%-d" : run == 2 ? "%d" : run == 3 ? "%a" : "%A";
    case L'M':
        return run == 1 ? "%-m" : run == 2 ? "%m" : run == 3 ? "%b" : "%B";
    case L'y':
        return run == 1 ? "%-y" : run == 2 ? "%y" : "%Y";
    default:
        return {}; // g, gg: the era, which no Gregorian date shows
    }
}

// The system's date picture as a strftime pattern: letter runs become conversions, quoted and
// other text stays as it is ('%' doubled).
std::string PatternOfPicture(std::wstring_view picture) {
    std::string pattern;
    std::size_t i = 0;
    while (i < picture.size()) {
        const wchar_t c = picture[i];
        if (c == L'\'') {
            std::size_t end = i + 1;
            std::wstring text;
            while (end < picture.size()) {
                if (picture[end] == L'\'' && end + 1 < picture.size() && picture[end + 1] == L'\'') {
                    text.push_back(L'\'');
                    end += 2;
                } else if (picture[end] == L'\'') {
                    break;
                } else {
                    text.push_back(picture[end++]);
                }
            }
            for (const char byte : Utf8Name(text)) {
                pattern.append(byte == '%' ? "%%" : std::string(1, byte));
            }
            i = end + 1;
        } else if (c == L'd' || c == L'M' || c == L'y' || c == L'g') {
            std::size_t run = 1;
            while (i + run < picture.size() && picture[i + run] == c) {
                ++run;
            }
            pattern.append(PictureElement(c, run));
            i += run;
        } else {
            const std::string text = Utf8Name(picture.substr(i, 1));
            pattern.append(text == "%" ? "%%" : text);
            ++i;
        }
    }
    return pattern;
}

// One strftime conversion as a date picture element; empty for conversions a date picture has no
// element for (times, week numbers), which therefore show nothing.
std::wstring PictureOfConversion(bool unpadded, char conversion) {
    switch (conversion) {
    case 'd':
    case 'e':
        return unpadded || conversion == 'e' ? L"d" : L"dd";
    case 'm':
        return unpadded ? L"M" : L"MM";
    case 'y':
    case 'g':
        return unpadded ? L"y" : L"yy";
    case 'Y':
    case 'G':
        return L"yyyy";
    case 'a':
        return L"ddd";
    case 'A':
        return L"dddd";
    case 'b':
    case 'h':
        return L"MMM";
    case 'B':
        return L"MMMM";
    case 'D':
        return L"MM'/'dd'/'yy";
    case 'F':
        return L"yyyy'-'MM'-'dd";
    default:
        return {};
    }
}

// Literal text, quoted for a date picture.
std::wstring QuotedText(std::string_view text) {
    if (text.empty()) return {};
    std::wstring quoted = L"'";
    for (const wchar_t c : WideName(text)) {
        quoted.append(c == L'\'' ? L"''" : std::wstring(1, c));
    }
    return quoted + L"'";
}

// A strftime pattern as a date picture: the flags "-" (no padding) and "_", "0", "^", "#" are read,
// the E and O modifiers and a field width are skipped.
std::wstring PictureOfPattern(std::string_view pattern) {
    std::wstring picture;
    std::string literal;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '%') {
            literal.push_back(pattern[i++]);
            continue;
        }
        std::size_t k = i + 1;
        bool unpadded = false;
        while (k < pattern.size() && std::string_view("_-0^#").find(pattern[k]) != std::string_view::npos) {
            unpadded = unpadded || pattern[k] == '-';
            ++k;
        }
        while (k < pattern.size() &&
               ((pattern[k] >= '0' && pattern[k] <= '9') || pattern[k] == 'E' || pattern[k] == 'O')) {
            ++k;
        }
        if (k >= pattern.size()) {
            literal.append(pattern.substr(i));
            break;
        }
        i = k + 1;
        // Characters written by a conversion join the literal text (two quoted texts side by side
        // would read as one with a quote inside).
        const char character = pattern[k] == '%'   ? '%'
                               : pattern[k] == 'n' ? '\n'
                               : pattern[k] == 't' ? '\t'
                                                   : '\0';
        if (character != '\0') {
            literal.push_back(character);
            continue;
        }
        picture.append(QuotedText(literal));
        literal.clear();
        picture.append(PictureOfConversion(unpadded, pattern[k]));
    }
    picture.append(QuotedText(literal));
    return picture;
}

} // namespace

TDate Today() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return TDate{now.wYear, now.wMonth, now.wDay};
}

std::string ShortDateFormat() {
    wchar_t picture[LOCALE_NAME_MAX_LENGTH + 80] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, picture, std::size(picture)) == 0) {
        return FallbackShortDate;
    }
    const std::string pattern = PatternOfPicture(picture);
    return pattern.empty() ? FallbackShortDate : pattern;
}

std::string FormatDate(std::string_view pattern, const TDate& date) {
    const std::wstring picture = PictureOfPattern(pattern);
    if (picture.empty()) return {};
    const SYSTEMTIME time = SystemTimeOf(date);
    const int length =
        ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, picture.c_str(), nullptr, 0, nullptr);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    if (::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, picture.c_str(), text.data(), length,
                          nullptr) == 0) {
        return {};
    }
    text.resize(static_cast<std::size_t>(length - 1)); // the terminating NUL
    return Utf8Name(text);
}

std::string ProgramFilePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return Utf8Name(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExtractFilePath(std::string_view path) {
    const auto separator = path.find_last_of("\\/:");
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

bool SetCurrentDir(const std::string& folder) {
    return !folder.empty() && ::SetCurrentDirectoryW(WideName(folder).c_str()) != 0;
}

TFileKind FileKind(const std::string& path) {
    return WideFileKind(WideName(path));
}

bool ForceDirectories(const std::string& folder,
                      unsigned /*mode: folders take their parent's access rules*/) {
    if (folder.empty()) return false;
    std::wstring path = WideName(folder);
    while (path.size() > 1 && IsSeparator(path.back()) && path[path.size() - 2] != L':') {
        path.pop_back();
    }
    if (WideFileKind(path) == fkFolder) return true;
    const auto separator = path.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator > 0) {
        const std::wstring above = path.substr(0, separator + 1);
        if (!IsRootFolder(above) && !ForceDirectories(Utf8Name(above))) return false;
    }
    if (::CreateDirectoryW(path.c_str(), nullptr) != 0) return true;
    return ::GetLastError() == ERROR_ALREADY_EXISTS && WideFileKind(path) == fkFolder; // made meanwhile
}

std::string UserDataHome() {
    // %APPDATA%, the roaming application data of the user's profile, as the system sets it.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetEnvironmentVariableW(L"APPDATA", buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            const std::wstring value(buffer.data(), length);
            const bool absolute = (value.size() >= 3 && value[1] == L':' && IsSeparator(value[2])) ||
                                  value.starts_with(L"\\\\");
            return absolute ? Utf8Name(value) : std::string();
        }
        buffer.resize(length);
    }
}

std::vector<std::string> SystemFontFolders() {
    std::vector<std::string> folders;
    wchar_t windows[MAX_PATH + 1] = {};
    const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        std::wstring folder(windows, length);
        if (!IsSeparator(folder.back())) folder.push_back(L'\\');
        folders.push_back(Utf8Name(folder + L"Fonts\\"));
    }
    const std::string local = EnvironmentFolder(L"LOCALAPPDATA");
    if (!local.empty()) folders.push_back(local + "\\Microsoft\\Windows\\Fonts\\");
    return folders;
}

TFileRead ReadFileBytes(const std::string& fileName, std::size_t maxBytes, std::string& bytes) {
    return ReadRegularFile(fileName, maxBytes, false, bytes);
}

TFileRead ReadFileHead(const std::string& fileName, std::size_t maxBytes, std::string& bytes) {
    return ReadRegularFile(fileName, maxBytes, true, bytes);
}
