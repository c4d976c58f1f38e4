// Tests of the run-time helpers' Windows side: names through UTF-16 (a Cyrillic folder works), what
// stands at a name, reading files whole, folders, the program's folder, %APPDATA% and the user's short
// date. Run under Wine with the Russian regional format (LANG=ru_RU.UTF-8, set by the test's
// registration).
#include "platform/system/SysUtils.h"
#include "platform/system/WideNames.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder with a Cyrillic name under the system's temporary folder, removed at the end.
class TWideTempFolder {
public:
    TWideTempFolder() {
        std::random_device random;
        FPath = fs::temp_directory_path() / fs::path(u8"Брумзики тест ё ");
        FPath += std::to_wstring(random());
        fs::create_directories(FPath);
    }
    TWideTempFolder(const TWideTempFolder&) = delete;
    TWideTempFolder& operator=(const TWideTempFolder&) = delete;
    ~TWideTempFolder() {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    // The UTF-8 name of an entry, as the program's code names files.
    std::string Name(const std::u8string& entry) const {
        const std::u8string name = (FPath / fs::path(entry)).u8string();
        return std::string(name.begin(), name.end());
    }
    fs::path Path(const std::u8string& entry) const { return FPath / fs::path(entry); }
    const fs::path& Folder() const { return FPath; }

private:
    fs::path FPath;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sets an environment variable of the process for one test.
class TScopedVariable {
public:
    TScopedVariable(const wchar_t* name, const wchar_t* value) : FName(name) {
        wchar_t old[32768];
        const DWORD length = ::GetEnvironmentVariableW(name, old, 32768);
        if (length > 0 && length < 32768) FOld = std::wstring(old, length);
        ::SetEnvironmentVariableW(name, value);
    }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;
    ~TScopedVariable() { ::SetEnvironmentVariableW(FName.c_str(), FOld ? FOld->c_str() : nullptr); }

private:
    std::wstring FName;
    std::optional<std::wstring> FOld;
};

TEST(SysUtilsWindowsTest, NamesGoThroughUtf16BothWays) {
    const struct {
        const char* utf8;
        std::wstring wide;
    } cases[] = {
        {"Scores.tbl", L"Scores.tbl"},
        {"C:\\Игры\\Брумзики\\Ёлка", L"C:\\Игры\\Брумзики\\Ёлка"},
        {"\xF0\x9F\x98\x80", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}}, // beyond 16 bits: a pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(WideName(c.utf8), c.wide);
        EXPECT_EQ(Utf8Name(c.wide), c.utf8);
    }
    // What does not convert becomes U+FFFD, so no character is dropped unseen.
    EXPECT_EQ(WideName("a\xFF"
                       "b"),
              L"a\xFFFD"
              L"b");
    EXPECT_EQ(Utf8Name(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a\xEF\xBF\xBD"
                                                                   "b");
}

TEST(SysUtilsWindowsTest, KindsOfWhatStandsAtACyrillicName) {
    const TWideTempFolder folder;
    WriteFile(folder.Path(u8"Результаты.tbl"), "x");
    fs::create_directory(folder.Path(u8"Папка"));
    const struct {
        std::string name;
        TFileKind kind;
    } cases[] = {
        {folder.Name(u8"Результаты.tbl"), fkFile},
        {folder.Name(u8"Папка"), fkFolder},
        {folder.Name(u8"Папка\\"), fkFolder},
        {folder.Name(u8"Нет такого"), fkNone},
        {folder.Name(u8"Нет такой папки\\файл"), fkNone},
        // Device names stand for devices in every folder, with any extension.
        {folder.Name(u8"NUL"), fkSpecial},
        {folder.Name(u8"com1.tbl"), fkSpecial},
        {"CON", fkSpecial},
        {folder.Name(u8"CONNECT"), fkNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileKind(c.name), c.kind) << c.name;
    }
}

TEST(SysUtilsWindowsTest, ReadsRegularFilesWholeUpToTheLimitAndNothingElse) {
    const TWideTempFolder folder;
    const std::string bytes("\xC8\xE3\xF0\xE0\r\n\0tail", 11); // CP1251 text and a NUL: raw bytes
    WriteFile(folder.Path(u8"Таблица.tbl"), bytes);
    fs::create_directory(folder.Path(u8"Папка"));

    std::string read = "old";
    EXPECT_EQ(ReadFileBytes(folder.Name(u8"Таблица.tbl"), 11, read), frRead);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(ReadFileBytes(folder.Name(u8"Таблица.tbl"), 10, read), frFailed); // larger than the limit
    EXPECT_EQ(read, "");
    EXPECT_EQ(ReadFileBytes(folder.Name(u8"Нет.tbl"), 100, read), frMissing);
    EXPECT_EQ(ReadFileBytes(folder.Name(u8"Папка"), 100, read), frFailed);
    EXPECT_EQ(ReadFileBytes(folder.Name(u8"NUL"), 100, read), frFailed); // never opened
    EXPECT_EQ(read, "");
    // The head of a file larger than asked for, and the whole of one that is not.
    EXPECT_EQ(ReadFileHead(folder.Name(u8"Таблица.tbl"), 4, read), frPartial);
    EXPECT_EQ(read, bytes.substr(0, 4));
    EXPECT_EQ(ReadFileHead(folder.Name(u8"Таблица.tbl"), 11, read), frRead);
    EXPECT_EQ(read, bytes);
}

TEST(SysUtilsWindowsTest, FoldersAreMadeWithEveryMissingFolderAbove) {
    const TWideTempFolder folder;
    const std::string deep = folder.Name(u8"Брумзики\\Ещё\\Глубже\\");
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_EQ(FileKind(deep), fkFolder);
    EXPECT_TRUE(ForceDirectories(deep)); // already there
    EXPECT_TRUE(ForceDirectories(folder.Name(u8"Прямые/косые")));
    EXPECT_TRUE(fs::is_directory(folder.Path(u8"Прямые") / fs::path(u8"косые")));

    WriteFile(folder.Path(u8"Файл"), "x");
    EXPECT_FALSE(ForceDirectories(folder.Name(u8"Файл\\Ниже")));
    EXPECT_FALSE(ForceDirectories(""));
}

TEST(SysUtilsWindowsTest, FolderOfAPathEndsAtItsLastSeparator) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Игры\\Брумзики\\brumziki.exe", "C:\\Игры\\Брумзики\\"},
        {"C:/Games/brumziki.exe", "C:/Games/"},
        {"C:\\brumziki.exe", "C:\\"},
        {"C:brumziki.exe", "C:"},
        {"\\\\server\\share\\brumziki.exe", "\\\\server\\share\\"},
        {"brumziki.exe", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    }
}

TEST(SysUtilsWindowsTest, TheProgramsFolderCanBeMadeTheCurrentDirectory) {
    const std::string program = ProgramFilePath();
    ASSERT_FALSE(program.empty());
    const fs::path path(std::u8string(program.begin(), program.end()));
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(path.filename(), "platform_system_tests.exe");

    const auto before = fs::current_path();
    const std::string folder = ExtractFilePath(program);
    ASSERT_TRUE(SetCurrentDir(folder));
    EXPECT_EQ(fs::current_path().wstring(), path.parent_path().wstring());
    EXPECT_FALSE(SetCurrentDir(folder + "no-such-folder"));
    EXPECT_FALSE(SetCurrentDir(""));

    const TWideTempFolder cyrillic;
    ASSERT_TRUE(SetCurrentDir(cyrillic.Name(u8"")));
    EXPECT_EQ(fs::current_path().wstring(), cyrillic.Folder().wstring());
    fs::current_path(before);
}

TEST(SysUtilsWindowsTest, TheUsersDataFolderIsAppData) {
    {
        const TScopedVariable appData(L"APPDATA", L"C:\\Users\\Игрок\\AppData\\Roaming");
        EXPECT_EQ(UserDataHome(), "C:\\Users\\Игрок\\AppData\\Roaming");
    }
    {
        const TScopedVariable appData(L"APPDATA", L"AppData"); // not absolute: no folder
        EXPECT_EQ(UserDataHome(), "");
    }
    const TScopedVariable appData(L"APPDATA", nullptr);
    EXPECT_EQ(UserDataHome(), "");
}

TEST(SysUtilsWindowsTest, FontsAreLookedForInTheSystemsFontsFolderFirst) {
    const TScopedVariable local(L"LOCALAPPDATA", L"C:\\Users\\Игрок\\AppData\\Local");
    const std::vector<std::string> folders = SystemFontFolders();
    ASSERT_EQ(folders.size(), 2U);
    EXPECT_TRUE(folders[0].ends_with("\\Fonts\\")) << folders[0];
    EXPECT_EQ(FileKind(folders[0]), fkFolder);
    EXPECT_EQ(folders[1], "C:\\Users\\Игрок\\AppData\\Local\\Microsoft\\Windows\\Fonts\\");
}

TEST(SysUtilsWindowsTest, ShortDateIsTheUsersRegionalFormat) {
    // The Russian regional format: its short date is "dd.MM.yyyy".
    EXPECT_EQ(ShortDateFormat(), "%d.%m.%Y");
    EXPECT_EQ(DateToStr(TDate{2024, 2, 5}), "05.02.2024");
}

TEST(SysUtilsWindowsTest, DatesFollowStrftimePatternsInTheUsersLanguage) {
    const TDate date{2024, 2, 5}; // a Monday
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"%d.%m.%y", "05.02.24"},
        {"%-d/%-m/%-y", "5/2/24"},
        {"%Y-%m-%d", "2024-02-05"},
        {"%F", "2024-02-05"},
        {"%D", "02/05/24"},
        {"%e %B", "5 февраля"},
        {"%A", "понедельник"},
        {"100%% 'quoted' %d", "100% 'quoted' 05"},
        {"%H:%M", ":"}, // times are no part of a date
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate(c.pattern, date), c.text) << c.pattern;
    }
}

} // namespace
