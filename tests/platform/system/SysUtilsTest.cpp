// Tests of the run-time helpers: integers as text, dates in the user's form, folders.
#include "platform/system/SysUtils.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/kit/TestSupport.h"

namespace {

// Leading zeros and a single sign are accepted. Spaces, trailing text, a doubled sign, a hex
// prefix and INT_MAX plus one are rejected.
TEST(SysUtilsTest, ReadsOnlyWholeDecimalIntegers) {
    const struct {
        const char* text;
        bool valid;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"087", true, 87},
        {"-12", true, -12},
        {"+7", true, 7},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"12a", false, 0},
        {"+-1", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 555 is a marker: a rejected text must leave the output untouched.
        int value = 555;
        EXPECT_EQ(TryStrToInt(c.text, value), c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 555);
        EXPECT_EQ(StrToIntDef(c.text, -1), c.valid ? c.value : -1);
        if (c.valid) {
            // IntToStr followed by StrToIntDef gives back every valid value, INT_MIN included.
            EXPECT_EQ(StrToIntDef(IntToStr(c.value), -1), c.value);
        }
    }
    EXPECT_EQ(IntToStr(-45), "-45");
}

TEST(SysUtilsTest, ShortDateFollowsTheUserLocale) {
    ASSERT_TRUE(RussianLocaleInstalled()) << "ru_RU.UTF-8 is missing: tools/deps.sh generates it";
    // February 5th makes month and day differ, so a swapped order would show in the text.
    const TDate date{2024, 2, 5};
    const struct {
        const char* locale;
        const char* pattern;
        const char* text;
    } cases[] = {
        {"C", "%m/%d/%y", "02/05/24"},
        {"ru_RU.UTF-8", "%d.%m.%Y", "05.02.2024"},
        {"xx_XX.UTF-8", "%m/%d/%y", "02/05/24"}, // not installed: the C locale's form
    };
    for (const auto& c : cases) {
        const TScopedLocale locale(c.locale);
        EXPECT_EQ(ShortDateFormat(), c.pattern) << c.locale;
        EXPECT_EQ(DateToStr(date), c.text) << c.locale;
    }
}

TEST(SysUtilsTest, FormatsNamesOfDaysAndMonthsInTheLocaleAsUtf8) {
    ASSERT_TRUE(RussianLocaleInstalled()) << "ru_RU.UTF-8 is missing: tools/deps.sh generates it";
    const TScopedLocale locale("ru_RU.UTF-8");
    // 5 February 2024 was a Monday; the weekday is worked out from the date alone.
    EXPECT_EQ(FormatDate("%u, %d %B", TDate{2024, 2, 5}), "1, 05 февраля");
    // An empty format gives an empty result.
    EXPECT_EQ(FormatDate("", TDate{2024, 2, 5}), "");
}

TEST(SysUtilsTest, FolderOfAPathKeepsItsFinalSlash) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/opt/game/brumziki", "/opt/game/"},
        {"/brumziki", "/"},
        {"game/", "game/"},
        {"brumziki", ""},
    };
    // ExtractFilePath keeps everything up to and including the last '/'. A path ending in a slash
    // is its own folder, and a bare name gives "".
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    }
}

TEST(SysUtilsTest, TheProgramsFolderCanBeMadeTheCurrentDirectory) {
    const std::string program = ProgramFilePath();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(program));
    // The name checks that ProgramFilePath names the test executable itself, not the current
    // directory.
    EXPECT_EQ(std::filesystem::path(program).filename(), "platform_system_tests");

    // The current directory is shared by the whole process, so it is saved here and restored at
    // the end for the tests that follow.
    const auto before = std::filesystem::current_path();
    const std::string folder = ExtractFilePath(program);
    ASSERT_TRUE(SetCurrentDir(folder));
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder));
    // Failed changes, to a missing folder or to an empty path, leave the current directory where
    // it was, as the next check shows.
    EXPECT_FALSE(SetCurrentDir(folder + "no-such-folder"));
    EXPECT_FALSE(SetCurrentDir(""));
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder));
    std::filesystem::current_path(before);
}

} // namespace
