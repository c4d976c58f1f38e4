// Tests of the results record: composing a line, its date text, and reading its fields back.
#include "results/ResultLine.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/system/Cp1251.h"
#include "tests/kit/TestSupport.h"

namespace {

// A fixed date keeps every expected text stable: "02/05/24" under the C locale and "05.02.24"
// under ru_RU.
const TDate Feb5{2024, 2, 5};

// Concatenates `times` copies of `text`. Here it builds a 300000-letter name, far past the
// 255-character cut.
std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// A line is a 3-digit score, a 3-digit elapsed time, an 8-character date, then the name in CP1251.
// A character with no CP1251 form, such as Ω, CR or LF, becomes '?'. The cut to 255 counts
// characters before encoding: 255 N plus Ж keeps only the N's.
TEST(ResultLineTest, ComposesFixedWidthLinesWithTheNameInCp1251) {
    // The C locale fixes the short date as month/day/year.
    const TScopedLocale locale("C");
    const struct {
        int score;
        int elapsed;
        std::string name;
        std::string line;
    } cases[] = {
        {87, 75, "ИВАН", "08707502/05/24\xC8\xC2\xC0\xCD"},
        {150, 180, "PETROV-2", "15018002/05/24PETROV-2"},
        {0, 0, "", "00000002/05/24"}, // an empty name gives a 14-character line
        {5, 9, "ЁЖ Ω", "00500902/05/24\xA8\xC6 ?"},
        {1, 2, "A\r\nB", "00100202/05/24A??B"}, // a line end would split the record
        // A name keeps its first 255 characters, all the hall of fame shows.
        {1, 2, std::string(255, 'N'), "00100202/05/24" + std::string(255, 'N')},
        {1, 2, std::string(255, 'N') + "Ж", "00100202/05/24" + std::string(255, 'N')},
        {1, 2, Repeated("Ж", 300000), "00100202/05/24" + std::string(255, '\xC6')},
    };
    for (const auto& c : cases) {
        // The message is cut to 20 characters so the 300000-letter case stays readable.
        EXPECT_EQ(ComposeResultLine(c.score, c.elapsed, c.name, Feb5), c.line) << c.name.substr(0, 20);
    }
    // 3 + 3 + 8 = 14: with no name, only the fixed fields remain.
    EXPECT_EQ(ComposeResultLine(0, 0, "", Feb5).size(), 14u);
}

TEST(ResultLineTest, DateTextIsTheUsersShortDateInEightCharacters) {
    // The ru_RU.UTF-8 case below needs that locale installed, so its absence stops the test
    // instead of failing it.
    ASSERT_TRUE(RussianLocaleInstalled()) << "ru_RU.UTF-8 is missing: tools/deps.sh generates it";
    {
        const TScopedLocale locale("C");
        EXPECT_EQ(ResultDateText(Feb5), "02/05/24");
        EXPECT_EQ(ResultDateText(TDate{1999, 12, 31}), "12/31/99");
    }
    {
        const TScopedLocale locale("ru_RU.UTF-8"); // 05.02.2024 in the user's form
        EXPECT_EQ(ResultDateText(Feb5), "05.02.24");
        EXPECT_EQ(ResultDateText(TDate{2000, 1, 1}), "01.01.00");
        const std::string line = ComposeResultLine(87, 75, "ИВАН", Feb5);
        // The date field alone follows the locale; score, time and name bytes are as under C.
        EXPECT_EQ(line, "08707505.02.24\xC8\xC2\xC0\xCD");
        // ResultName turns the CP1251 bytes back into the text the line was made from.
        EXPECT_EQ(ResultName(line), "ИВАН");
    }
}

// Year directives (%Y, %F, %C%y) give two digits. The result is then padded with spaces or cut to
// eight characters, as with "%-d.%-m.%y": "5.2.24" plus two spaces.
TEST(ResultLineTest, OtherDateFormsAreBroughtToEightCharacters) {
    ASSERT_TRUE(RussianLocaleInstalled()) << "ru_RU.UTF-8 is missing: tools/deps.sh generates it";
    const struct {
        const char* locale;
        const char* pattern;
        const char* text;
    } cases[] = {
        {"C", "%Y-%m-%d", "24-02-05"},
        {"C", "%F", "24-02-05"},
        {"C", "%d.%m.%C%y", "05.02.24"},
        {"C", "%e/%m/%Y", " 5/02/24"},
        {"C", "%-d.%-m.%y", "5.2.24  "},         // short: padded
        {"C", "%d%%Y", "05%Y    "},              // a literal %Y is no year
        {"C", "%d %B %Y", "05 Febru"},           // long: cut
        {"ru_RU.UTF-8", "%d %B %Y", "05 февра"}, // cut by characters, not bytes
        {"C", "%Y年%m月%d日", "24年02月05"},
    };
    for (const auto& c : cases) {
        const TScopedLocale locale(c.locale);
        EXPECT_EQ(ResultDateText(c.pattern, Feb5), c.text) << c.pattern;
        // Counted in decoded characters, so "05 февра", whose letters take two bytes each, still
        // counts 8.
        EXPECT_EQ(DecodeUtf8(ResultDateText(c.pattern, Feb5)).size(), 8u) << c.pattern;
    }
}

TEST(ResultLineTest, ComposesWithTodaysDateByDefault) {
    // Today is read before and after, so a day change during the call still matches one of them.
    const TDate before = Today();
    const std::string line = ComposeResultLine(10, 20, "X");
    const TDate after = Today();
    const std::string date = ResultDate(line);
    EXPECT_TRUE(date == ResultDateText(before) || date == ResultDateText(after)) << date;
}

// Score and seconds must be three digits each: any letter, sign or space gives 0, while
// ResultScoreText returns the raw text. A short line leaves the missing fields empty. A byte
// CP1251 cannot map becomes U+FFFD in the name.
TEST(ResultLineTest, ReadsTheFieldsBackAndDamagedNumbersAsZero) {
    const std::string longName(300, 'N');
    const struct {
        std::string line;
        int score;
        int seconds;
        const char* scoreText;
        const char* date;
        std::string name;
    } cases[] = {
        {"08707505.02.24\xC8\xC2\xC0\xCD", 87, 75, "087", "05.02.24", "ИВАН"},
        {"15018002/05/24", 150, 180, "150", "02/05/24", ""},
        {"000000"
         "01.01.00" +
             longName,
         0, 0, "000", "01.01.00", longName.substr(0, 255)},
        {"", 0, 0, "", "", ""},                            // an empty line
        {"12", 12, 0, "12", "", ""},                       // a line cut short
        {"abc12x05.02.24Z", 0, 0, "abc", "05.02.24", "Z"}, // letters in both numbers
        {"-01+0502/05/24", 0, 0, "-01", "02/05/24", ""},   // signs are no digits here
        {" 87 7505.02.24", 0, 0, " 87", "05.02.24", ""},
        {"0990 105.02.24\x98", 99, 0, "099", "05.02.24", "\uFFFD"},
    };
    for (const auto& c : cases) {
        // PrintToString escapes the line so binary bytes stay readable in a failure.
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(ResultScore(c.line), c.score);
        EXPECT_EQ(ResultSeconds(c.line), c.seconds);
        EXPECT_EQ(ResultScoreText(c.line), c.scoreText);
        EXPECT_EQ(ResultDate(c.line), c.date);
        EXPECT_EQ(ResultName(c.line), c.name);
    }
}

} // namespace
