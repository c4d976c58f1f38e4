// Tests of TResultsTable: the entry rule, the rank, the best score, and the results file.
#include "results/ResultsTable.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results/ResultLine.h"
#include "tests/kit/TestSupport.h"
#include "tests/results/TableLines.h"

namespace {

// Entering lines best first appends each one, so a table of up to eight lines in order is built
// by the entry rule itself.
TResultsTable TableOf(const Lines& lines) {
    // Each line enters below every line with an equal or higher score, so equal scores also
    // append; beyond eight lines the lowest would be cut off.
    TResultsTable table;
    for (const auto& line : lines) {
        table.EnterResult(line);
    }
    return table;
}

// The rank is the index where the new line lands. A line that falls below a full table of eight
// gets rank 8 and leaves the table unchanged. For example, 115 passes 150, 140, 130 and 120, stops
// at 110, lands at 4, and pushes 80 off the end.
TEST(ResultsTableTest, EntersEachResultBelowEveryLineScoringAtLeastAsMuch) {
    const TScopedLocale locale("C");
    const Lines eight = {Line(150, "A"), Line(140, "B"), Line(130, "C"), Line(120, "D"),
                         Line(110, "E"), Line(100, "F"), Line(90, "G"),  Line(80, "H")};
    const struct {
        const char* what;
        Lines before;
        int score;
        int rank;
        Lines after;
    } cases[] = {
        {"first result", {}, 0, 0, {Line(0, "NEW")}},
        {"equal to the only line", {Line(100, "A")}, 100, 1, {Line(100, "A"), Line(100, "NEW")}},
        {"equal to several lines",
         {Line(120, "A"), Line(100, "B"), Line(100, "C"), Line(90, "D")},
         100,
         3,
         {Line(120, "A"), Line(100, "B"), Line(100, "C"), Line(100, "NEW"), Line(90, "D")}},
        {"lower than all of eight", eight, 79, 8, eight},
        {"equal to the eighth", eight, 80, 8, eight},
        {"higher than all of eight",
         eight,
         151,
         0,
         {Line(151, "NEW"), Line(150, "A"), Line(140, "B"), Line(130, "C"), Line(120, "D"), Line(110, "E"),
          Line(100, "F"), Line(90, "G")}},
        {"in the middle of eight",
         eight,
         115,
         4,
         {Line(150, "A"), Line(140, "B"), Line(130, "C"), Line(120, "D"), Line(115, "NEW"), Line(110, "E"),
          Line(100, "F"), Line(90, "G")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The ASSERT shows that TableOf really rebuilt the starting lines before the entry under
        // test.
        TResultsTable table = TableOf(c.before);
        ASSERT_EQ(LinesOf(table), c.before);
        table.EnterResult(Line(c.score, "NEW"));
        EXPECT_EQ(table.ResultRank(), c.rank);
        EXPECT_EQ(LinesOf(table), c.after);
    }
}

// The file holds 50, 100, 20 and BestScore gives 50, the first line's score, not the largest.
TEST(ResultsTableTest, ALoadedFileKeepsItsOrderAndTheScanStopsAtTheFirstLowerLine) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    // Hand-made and out of order: the table is never sorted.
    WriteBytes(folder.File("Scores.tbl"),
               Line(50, "A") + "\r\n" + Line(100, "B") + "\r\n" + Line(20, "C") + "\r\n");
    TResultsTable table;
    table.LoadResults(folder.File("Scores.tbl"));
    EXPECT_EQ(table.BestScore(), 50);
    // 40 passes 50 and 100, since both are at least 40, and stops at 20, so it lands at 2.
    table.EnterResult(Line(40, "NEW"));
    EXPECT_EQ(table.ResultRank(), 2);
    // 60 stops at once at 50, which is lower, so it lands on top even though 100 sits further
    // down.
    table.EnterResult(Line(60, "TOP"));
    EXPECT_EQ(table.ResultRank(), 0);
    EXPECT_EQ(LinesOf(table),
              (Lines{Line(60, "TOP"), Line(50, "A"), Line(100, "B"), Line(40, "NEW"), Line(20, "C")}));
}

TEST(ResultsTableTest, DamagedLinesScoreZeroAndAreKeptAsRead) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    // None of these lines parses as a result, so each scores 0 and is still kept exactly as read.
    const Lines damaged = {"xyz", "", "9a905.02.24BAD", std::string("\xC8\xC2\xC0", 3)};
    std::string file;
    for (const auto& line : damaged) {
        file += line + "\n";
    }
    WriteBytes(folder.File("Scores.tbl"), file);

    TResultsTable table;
    table.LoadResults(folder.File("Scores.tbl"));
    EXPECT_EQ(LinesOf(table), damaged);
    EXPECT_EQ(table.BestScore(), 0);

    // All four lines score 0, which is at least 0, so the scan passes every one and the line lands
    // at 4.
    table.EnterResult(Line(0, "ZERO")); // 0 goes below every line reading as 0
    EXPECT_EQ(table.ResultRank(), 4);
    table.EnterResult(Line(1, "ONE")); // 1 goes above them all
    EXPECT_EQ(table.ResultRank(), 0);
    EXPECT_EQ(LinesOf(table),
              (Lines{Line(1, "ONE"), "xyz", "", "9a905.02.24BAD", "\xC8\xC2\xC0", Line(0, "ZERO")}));

    // Saving and loading again brings back the damaged lines byte for byte, together with the new
    // ones.
    ASSERT_TRUE(table.SaveResults(folder.File("Scores.tbl")));
    TResultsTable again;
    again.LoadResults(folder.File("Scores.tbl"));
    EXPECT_EQ(LinesOf(again), LinesOf(table));
}

// A new table has rank -1. Entering 5 after 10 gives rank 1. Clear empties the lines but leaves
// the rank at 1, so the rank may point past Count.
TEST(ResultsTableTest, RankStartsAtMinusOneAndSurvivesClearing) {
    const TScopedLocale locale("C");
    TResultsTable table;
    EXPECT_EQ(table.ResultRank(), -1);
    table.EnterResult(Line(10, "A"));
    table.EnterResult(Line(5, "B"));
    EXPECT_EQ(table.ResultRank(), 1);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.ResultRank(), 1);
}

TEST(ResultsTableTest, WithoutAFileTheTableStartsEmptyAndOneGameWritesOneLine) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const auto before = std::filesystem::current_path();
    // With no name given, LoadResults and SaveResults use Scores.tbl in the current directory. The
    // directory is restored before the file is read back.
    std::filesystem::current_path(folder.Path()); // the file is found in the current directory

    TResultsTable table;
    table.LoadResults();
    EXPECT_EQ(table.Count(), 0);
    table.EnterResult(Line(87, "ИВАН"));
    EXPECT_TRUE(table.SaveResults());
    std::filesystem::current_path(before);

    // The expected bytes are built with the same Line helper, so they carry the same date form
    // that the save wrote.
    EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), Line(87, "ИВАН") + "\r\n"); // the date in the user's form
}

TEST(ResultsTableTest, ATwelveLineFileIsKeptWholeUntilTheNextEntry) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    std::string file;
    for (int i = 0; i < 12; ++i) {
        file += Line(120 - i, "P" + std::to_string(i)) + "\r\n";
    }
    WriteBytes(folder.File("Scores.tbl"), file);

    // A load keeps all twelve lines without trimming, and a save with no new entry rewrites the
    // same bytes.
    TResultsTable table;
    table.LoadResults(folder.File("Scores.tbl"));
    EXPECT_EQ(table.Count(), 12);
    ASSERT_TRUE(table.SaveResults(folder.File("Scores.tbl")));
    EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), file);

    // 115 passes P0 through P5, scores 120 down to 115, because an equal score also passes. It
    // lands at 6, then the table is cut to eight, so P6 moves to 7 and P7 to P11 are dropped.
    table.EnterResult(Line(115, "NEW"));
    EXPECT_EQ(table.ResultRank(), 6);
    EXPECT_EQ(table.Count(), MaxResults);
    EXPECT_EQ(table[6], Line(115, "NEW"));
    EXPECT_EQ(table[7], Line(114, "P6"));
}

TEST(ResultsTableTest, LineEndsOfAnyKindReadAsTheSameTable) {
    TTempFolder folder;
    const Lines lines = {"15018002/05/24\xC8\xC2\xC0\xCD", "08707502/05/24", "00000002/05/24A"};
    // The three files end in CR LF, in LF, and in a mix with no final line end.
    const std::string files[] = {
        lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n",
        lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n",
        lines[0] + "\r\n" + lines[1] + "\n" + lines[2],
    };
    for (const auto& file : files) {
        WriteBytes(folder.File("Scores.tbl"), file);
        TResultsTable table;
        table.LoadResults(folder.File("Scores.tbl"));
        EXPECT_EQ(LinesOf(table), lines) << testing::PrintToString(file);
        // A save with nothing new leaves the file as it is; after a change it is written in CR LF.
        ASSERT_TRUE(table.SaveResults(folder.File("Scores.tbl")));
        // A save with nothing new leaves each file byte for byte as it was, line ends included.
        EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), file);
        table.EnterResult("00000002/05/24Z");
        ASSERT_TRUE(table.SaveResults(folder.File("Scores.tbl")));
        // After an entry the whole file is rewritten in CR LF, and the expected bytes put the new
        // line last.
        EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), files[0] + "00000002/05/24Z\r\n");
    }
}

// Clearing and saving leaves the file in place with zero bytes instead of removing it.
TEST(ResultsTableTest, ClearingAndSavingLeavesAnEmptyFile) {
    TTempFolder folder;
    WriteBytes(folder.File("Scores.tbl"), "15018002/05/24A\r\n");
    TResultsTable table;
    table.LoadResults(folder.File("Scores.tbl"));
    ASSERT_EQ(table.Count(), 1);
    table.Clear();
    ASSERT_TRUE(table.SaveResults(folder.File("Scores.tbl")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("Scores.tbl")));
    EXPECT_EQ(std::filesystem::file_size(folder.File("Scores.tbl")), 0u);
}

} // namespace
