// Run-time helpers the game needs from the system: dates in the user's form, the program's folder,
// the current directory, and integers as text.
#include "platform/system/SysUtils.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>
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
    if (converter == reinterpret_cast<iconv_t>(-1)) {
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
