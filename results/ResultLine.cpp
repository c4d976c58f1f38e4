// A line is composed with one format ("%.3d%.3d" and the texts) and read back by position: each field
// is cut out at its fixed offset and a damaged number reads as 0, so any line a file holds reads.
// The date goes through the user's short date pattern with its year made two-digit, then is fitted
// to eight characters.
#include "results/ResultLine.h"

#include <cassert>
#include <cstdio>

#include "platform/system/Cp1251.h"

namespace {

// The user's short date pattern with every four-digit year turned into a two-digit one (%Y and the
// year inside %F become %y, %G becomes %g, a century %C is dropped), other conversions untouched.
std::string TwoDigitYearPattern(std::string_view pattern) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '%') {
            out.push_back(pattern[i++]);
            continue;
        }
        std::size_t k = i + 1;
        while (k < pattern.size() && std::string_view("_-0^#").find(pattern[k]) != std::string_view::npos) {
            ++k;
        }
        const std::size_t flagsEnd = k;
        while (k < pattern.size() && pattern[k] >= '0' && pattern[k] <= '9') {
            ++k;
        }
        const std::size_t widthEnd = k;
        while (k < pattern.size() && (pattern[k] == 'E' || pattern[k] == 'O')) {
            ++k;
        }
        if (k >= pattern.size()) {
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view flags = pattern.substr(i + 1, flagsEnd - i - 1);
        const std::string_view modifiers = pattern.substr(widthEnd, k - widthEnd);
        switch (pattern[k]) {
        case 'Y':
            out.append("%").append(flags).append(modifiers).append("y");
            break;
        case 'G':
            out.append("%").append(flags).append(modifiers).append("g");
            break;
        case 'F':
            out.append("%y-%m-%d");
            break;
        case 'C':
            break;
        default:
            out.append(pattern.substr(i, k + 1 - i));
            break;
        }
        i = k + 1;
    }
    return out;
}

// Exactly ResultDateWidth characters (code points), cut or padded with spaces.
std::string FitDateText(std::string_view text) {
    std::u32string codePoints = DecodeUtf8(text);
    codePoints.resize(ResultDateWidth, U' ');
    std::string out;
    for (const char32_t codePoint : codePoints) {
        AppendUtf8(out, codePoint);
    }
    return out;
}

std::string_view Field(std::string_view line, std::size_t start, std::size_t length) {
    if (start >= line.size()) return {};
    return line.substr(start, length);
}

int NumberField(std::string_view field) {
    if (field.empty()) return 0;
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string ResultDateText(const TDate& date) {
    return ResultDateText(ShortDateFormat(), date);
}

std::string ResultDateText(std::string_view pattern, const TDate& date) {
    return FitDateText(FormatDate(TwoDigitYearPattern(pattern), date));
}

std::string ComposeResultLine(int score, int elapsed, std::string_view playerName, const TDate& date) {
    assert(score >= 0 && score <= 999 && elapsed >= 0 && elapsed <= 999);
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%.3d%.3d", score, elapsed);
    std::string line = numbers;
    line += Utf8ToCp1251(ResultDateText(date));
    // One byte a character: the name's first ResultNameMaxLength characters, all the hall of fame
    // shows, so no table of composed lines comes near the results file's size limit.
    const std::string name = Utf8ToCp1251(playerName);
    for (const char byte : std::string_view(name).substr(0, ResultNameMaxLength)) {
        line.push_back(byte == '\0' || byte == '\r' || byte == '\n' ? '?' : byte);
    }
    return line;
}

std::string ComposeResultLine(int score, int elapsed, std::string_view playerName) {
    return ComposeResultLine(score, elapsed, playerName, Today());
}

int ResultScore(std::string_view line) {
    return NumberField(Field(line, 0, 3));
}

int ResultSeconds(std::string_view line) {
    return NumberField(Field(line, 3, 3));
}

std::string ResultScoreText(std::string_view line) {
    return Cp1251ToUtf8(Field(line, 0, 3));
}

std::string ResultDate(std::string_view line) {
    return Cp1251ToUtf8(Field(line, 6, ResultDateWidth));
}

std::string ResultName(std::string_view line) {
    return Cp1251ToUtf8(Field(line, ResultNameStart, ResultNameMaxLength));
}
