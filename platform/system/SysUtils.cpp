// Run-time helpers the game needs from the system: dates in the user's form, the program's folder,
// the current directory, files and folders, the user's data folder, and integers as text.
//
// File kinds come from stat(2) before anything is opened, so a pipe or a device is never opened at
// all; a file that is opened is checked again through its descriptor, since the name may have been
// replaced in between.
#include "platform/system/SysUtils.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* PosixShortDate = "%m/%d/%y";

// The user's LC_TIME locale, looked up anew on every call so that a change of the environment
// (a test switching locales) takes effect; the C locale when the named one is not installed.
class TUserTimeLocale {
public:
    TUserTimeLocale() : FLocale(::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr))) {
        if (FLocale == static_cast<locale_t>(nullptr)) {
            FLocale = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
        }
    }
    TUserTimeLocale(const TUserTimeLocale&) = delete;
    TUserTimeLocale& operator=(const TUserTimeLocale&) = delete;
    ~TUserTimeLocale() {
        if (FLocale != static_cast<locale_t>(nullptr)) ::freelocale(FLocale);
    }
    bool Valid() const { return FLocale != static_cast<locale_t>(nullptr); }
    locale_t Get() const { return FLocale; }

private:
    locale_t FLocale;
};

// The character set of the locale's date texts (month and day names).
const char* TimeCodeset(locale_t locale) {
#ifdef __GLIBC__
    return ::nl_langinfo_l(_NL_TIME_CODESET, locale);
#else
    return ::nl_langinfo_l(CODESET, locale);
#endif
}

// UTF-8 itself, and the C locale's ASCII, whose strftime passes the pattern's own bytes through.
bool PassesThrough(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8" ||
           codeset == "ANSI_X3.4-1968" || codeset == "ASCII";
}

// Text in the locale's own character set to UTF-8; bytes that do not convert become '?'.
std::string ToUtf8(const std::string& text, const char* codeset) {
    bool ascii = true;
    for (const char c : text) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii || codeset == nullptr || PassesThrough(codeset)) return text;

    std::string out;
    const iconv_t converter = ::iconv_open("UTF-8", codeset);
    if (reinterpret_cast<std::intptr_t>(converter) == -1) { // iconv_open's failure value
        for (const char c : text) {
            out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        }
        return out;
    }
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char buffer[64];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out.push_back('?');
            ++in;
            --inLeft;
        }
    }
    ::iconv_close(converter);
    return out;
}

TFileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return fkFile;
    if (S_ISDIR(mode)) return fkFolder;
    return fkSpecial;
}

// Closes a descriptor on every way out of a scope.
class TReadDescriptor {
public:
    explicit TReadDescriptor(int fd) : FFd(fd) {}
    TReadDescriptor(const TReadDescriptor&) = delete;
    TReadDescriptor& operator=(const TReadDescriptor&) = delete;
    ~TReadDescriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    int Get() const { return FFd; }

private:
    int FFd;
};

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

} // namespace

TDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return TDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string ShortDateFormat() {
    const TUserTimeLocale locale;
    if (!locale.Valid()) return PosixShortDate;
    const char* pattern = ::nl_langinfo_l(D_FMT, locale.Get());
    return pattern != nullptr && *pattern != '\0' ? pattern : PosixShortDate;
}

std::string FormatDate(std::string_view pattern, const TDate& date) {
    std::tm moment{};
    moment.tm_year = date.Year - 1900;
    moment.tm_mon = date.Month - 1;
    moment.tm_mday = date.Day;
    moment.tm_hour = 12;
    moment.tm_isdst = -1;
    std::tm normalised = moment;
    if (std::mktime(&normalised) != static_cast<std::time_t>(-1)) moment = normalised; // weekday, day of year

    const TUserTimeLocale locale;
    // A pattern that yields nothing is indistinguishable from a short buffer; a leading space tells.
    std::string spaced(1, ' ');
    spaced.append(pattern);
    std::vector<char> buffer(128);
    for (;;) {
        const std::size_t length =
            locale.Valid() ? ::strftime_l(buffer.data(), buffer.size(), spaced.c_str(), &moment, locale.Get())
                           : std::strftime(buffer.data(), buffer.size(), spaced.c_str(), &moment);
        if (length > 0) {
            const std::string text(buffer.data() + 1, length - 1);
            return ToUtf8(text, locale.Valid() ? TimeCodeset(locale.Get()) : nullptr);
        }
        if (buffer.size() >= 65536) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string DateToStr(const TDate& date) {
    return FormatDate(ShortDateFormat(), date);
}

std::string ProgramFilePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExtractFilePath(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

bool SetCurrentDir(const std::string& folder) {
    return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

TFileKind FileKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return KindOf(info.st_mode);
    return errno == ENOENT ? fkNone : fkUnknown;
}

bool ForceDirectories(const std::string& folder, unsigned mode) {
    if (folder.empty()) return false;
    if (FileKind(folder) == fkFolder) return true;
    // The folder above first; a trailing slash names the same folder.
    std::string above = folder;
    while (above.size() > 1 && above.back() == '/') {
        above.pop_back();
    }
    above = ExtractFilePath(above);
    if (!above.empty() && above != "/" && !ForceDirectories(above, mode)) return false;
    if (::mkdir(folder.c_str(), static_cast<mode_t>(mode)) == 0) return true;
    return errno == EEXIST && FileKind(folder) == fkFolder; // made meanwhile by someone else
}

std::string UserDataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is invalid by the XDG rules and is ignored, like an empty one.
    if (dataHome != nullptr && dataHome[0] == '/') return dataHome;
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return home + (home.back() == '/' ? "" : "/") + ".local/share";
}

namespace {

// Reads a regular file, at most maxBytes of it; a larger one fails, or with `head` gives its first
// maxBytes as frPartial.
TFileRead ReadRegularFile(const std::string& fileName, std::size_t maxBytes, bool head, std::string& bytes) {
    bytes.clear();
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0) return errno == ENOENT ? frMissing : frFailed;
    if (!S_ISREG(info.st_mode)) return frFailed;
    if (!head && static_cast<std::size_t>(info.st_size) > maxBytes) return frFailed;

    // Non-blocking and without taking a terminal, in case the name now stands for something else.
    TReadDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) return errno == ENOENT ? frMissing : frFailed;
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return frFailed;

    // The file may grow while it is read: reading stops one byte past the limit.
    std::string text;
    text.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
    char buffer[65536];
    for (;;) {
        // One byte past the limit at most, to tell a file of exactly the limit from a larger one.
        const std::size_t left = maxBytes - text.size();
        const std::size_t wanted = left >= sizeof buffer ? sizeof buffer : left + 1;
        const ssize_t got = ::read(file.Get(), buffer, wanted);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return frFailed;
        }
        text.append(buffer, static_cast<std::size_t>(got));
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

} // namespace

TFileRead ReadFileBytes(const std::string& fileName, std::size_t maxBytes, std::string& bytes) {
    return ReadRegularFile(fileName, maxBytes, false, bytes);
}

TFileRead ReadFileHead(const std::string& fileName, std::size_t maxBytes, std::string& bytes) {
    return ReadRegularFile(fileName, maxBytes, true, bytes);
}

std::string IntToStr(int value) {
    return std::to_string(value);
}

bool TryStrToInt(std::string_view text, int& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || stop != end) return false;
    value = parsed;
    return true;
}

int StrToIntDef(std::string_view text, int fallback) {
    int value = fallback;
    return TryStrToInt(text, value) ? value : fallback;
}
