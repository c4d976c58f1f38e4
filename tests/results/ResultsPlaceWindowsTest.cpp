// Tests of where results live on Windows: beside the program in a folder it can write (the portable
// zip, a Cyrillic folder included), in %APPDATA%\Brumziki\ for the installed program (its folder
// holds the installer's uninstaller), and a whole save and load through UTF-16 names.
#include "results/ResultsTable.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "results/ResultLine.h"
#include "tests/kit/TestSupport.h" // TScopedEnv

namespace fs = std::filesystem;

namespace {

// A program's folder with a Cyrillic name, and a player's %APPDATA%, both fresh and removed after.
class TResultsPlaceWindowsTest : public ::testing::Test {
protected:
    TResultsPlaceWindowsTest() {
        std::random_device random;
        FRoot = fs::temp_directory_path() / fs::path(u8"Брумзики места ");
        FRoot += std::to_wstring(random());
        fs::create_directories(FRoot / fs::path(u8"Игры") / fs::path(u8"Брумзики"));
        fs::create_directories(FRoot / "AppData");
    }
    ~TResultsPlaceWindowsTest() override {
        std::error_code ignored;
        fs::remove_all(FRoot, ignored);
    }
    std::string ProgramFolder() const {
        return Utf8OfPath(FRoot / fs::path(u8"Игры") / fs::path(u8"Брумзики")) + "\\";
    }
    std::string AppData() const { return Utf8OfPath(FRoot / "AppData"); }

    fs::path FRoot;
};

TEST_F(TResultsPlaceWindowsTest, APortableCopyKeepsItsResultsBesideItself) {
    const TScopedEnv appData("APPDATA", AppData().c_str());
    EXPECT_EQ(UserResultsFolder(), AppData() + "\\Brumziki\\");
    EXPECT_FALSE(IsInstalledProgramFolder(ProgramFolder()));
    const TResultsPlace place = FindResultsPlace(ProgramFolder(), UserResultsFolder());
    EXPECT_EQ(place.SaveFile, ProgramFolder() + "Scores.tbl");
    EXPECT_EQ(place.LoadFile, place.SaveFile);
    EXPECT_FALSE(place.MakeFolder);
}

TEST_F(TResultsPlaceWindowsTest, TheInstalledProgramKeepsThemInAppData) {
    const TScopedEnv appData("APPDATA", AppData().c_str());
    std::ofstream(PathOfUtf8(ProgramFolder() + "uninstall.exe")) << "MZ";
    EXPECT_TRUE(IsInstalledProgramFolder(ProgramFolder()));
    const TResultsPlace place = FindResultsPlace(ProgramFolder(), UserResultsFolder());
    EXPECT_EQ(place.SaveFile, AppData() + "\\Brumziki\\Scores.tbl");
    EXPECT_EQ(place.LoadFile, ProgramFolder() + "Scores.tbl"); // until the player's own file exists
    EXPECT_TRUE(place.MakeFolder);

    // The first save makes the folder; from then on the player's own file is read.
    TResultsTable table;
    table.LoadResults(place);
    table.EnterResult(ComposeResultLine(87, 75, "ИВАН", TDate{2024, 2, 5}));
    ASSERT_TRUE(table.SaveResults()) << table.SaveFailure().FileName << ": " << table.SaveFailure().Reason;
    EXPECT_EQ(FindResultsPlace(ProgramFolder(), UserResultsFolder()).LoadFile, place.SaveFile);
    EXPECT_FALSE(fs::exists(PathOfUtf8(ProgramFolder() + "Scores.tbl")));
}

TEST_F(TResultsPlaceWindowsTest, ResultsGoThroughACyrillicFolderAndBack) {
    const std::string file = ProgramFolder() + "Scores.tbl";
    const std::string line = ComposeResultLine(150, 100, "ЁЖИК", TDate{2024, 2, 5});
    {
        TResultsTable table;
        table.LoadResults(file);
        table.EnterResult(line);
        ASSERT_TRUE(table.SaveResults()) << table.SaveFailure().Reason;
    }
    EXPECT_EQ(fs::file_size(PathOfUtf8(file)), line.size() + 2); // CP1251 bytes and CR LF
    TResultsTable again;
    again.LoadResults(file);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again[0], line);
    EXPECT_EQ(ResultName(again[0]), "ЁЖИК");

    // The current directory as the program makes it: its own folder.
    const fs::path before = fs::current_path();
    fs::current_path(PathOfUtf8(ProgramFolder()));
    TResultsTable here;
    here.LoadResults();
    fs::current_path(before);
    ASSERT_EQ(here.Count(), 1);
    EXPECT_EQ(PathOfUtf8(here.SaveFile()).lexically_normal(), PathOfUtf8(file).lexically_normal());
}

} // namespace
