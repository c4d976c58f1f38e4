// The results record: one fixed-width line of score, seconds, date and player name in CP1251.
//
//   positions  1-3  score, 3 digits      "087"
//              4-6  seconds, 3 digits    "180"
//              7-14 date, 8 characters   "05.02.24"
//              15-  player name, may be empty
//
// Lines are byte strings in CP1251, exactly as the results file holds them; the readers below give
// the fields back as numbers or as UTF-8 for display.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/SysUtils.h"

inline constexpr int ResultDateWidth = 8;
inline constexpr int ResultNameStart = 14; // 0-based index of the name's first byte
// The most characters of a name that a line stores and the hall of fame shows.
inline constexpr int ResultNameMaxLength = 255;

// The date as the user's short date form gives it, brought to exactly 8 characters so that the
// name always starts at position 15: a four-digit year is written with two digits, and any other
// length is cut to 8 or padded with spaces on the right. UTF-8.
std::string ResultDateText(const TDate& date);
// The same for a given strftime pattern in place of the user's short date pattern.
std::string ResultDateText(std::string_view pattern, const TDate& date);

// "%.3d%.3d%s%s" of score, elapsed seconds, the date text and the name, the last two in CP1251.
// Score and elapsed must lie in 0 .. 999 (the game keeps them within 150 and 180). The name is
// stored as given up to ResultNameMaxLength characters, all that the hall of fame shows (the name
// dialog takes no more); the few characters that would break the line (NUL, CR, LF) and
// characters that CP1251 lacks become '?'. A longer name in a line read from a file stays as read.
std::string ComposeResultLine(int score, int elapsed, std::string_view playerName, const TDate& date);
// The same with today's date.
std::string ComposeResultLine(int score, int elapsed, std::string_view playerName);

// The score and seconds fields as integers. The field is the line's characters at those positions
// (fewer on a short line); unless they are all decimal digits, at least one, it reads as 0 (a
// damaged or hand-edited line, an empty line), so every reader of the table agrees on it.
int ResultScore(std::string_view line);
int ResultSeconds(std::string_view line);

// The fields as stored, as UTF-8 for display: the score's three characters ("087"), the date's
// eight, and the name from position 15 on, at most 255 characters. A short line gives what it has.
std::string ResultScoreText(std::string_view line);
std::string ResultDate(std::string_view line);
std::string ResultName(std::string_view line);
