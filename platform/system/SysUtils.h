// Run-time helpers the game needs from the system: dates in the user's form, the program's folder,
// the current directory, and integers as text.
#pragma once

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

// Decimal text of an integer: "-12", "0", "150".
std::string IntToStr(int value);

// Reads a whole text as a decimal integer: an optional sign and at least one digit, nothing else
// (no spaces) and within the range of int. False, with value untouched, otherwise.
bool TryStrToInt(std::string_view text, int& value);

// TryStrToInt, with a fallback for text that is not an integer.
int StrToIntDef(std::string_view text, int fallback);
