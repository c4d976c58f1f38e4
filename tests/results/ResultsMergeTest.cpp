// Tests of two copies of the game on one results file: each save merges what the other saved, in
// every order, at the same moment too; the rank follows its own line; a clear takes only what it
// showed; a read-only file and a held lock make a save wait for the next one.
#include "results/ResultsTable.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "results/ResultLine.h"
#include "tests/kit/TestSupport.h"
#include "tests/kit/Unprivileged.h"
#include "tests/results/TableLines.h"

namespace {

// Two copies of the game started on one file, both before either ended a game. Each step is one
// copy entering its result or saving; the file must end with both results by the entry rule, and
// each copy, once saved, shows the file as its save left it, its rank on its own line.
TEST(ResultsMergeTest, TwoCopiesKeepBothResultsWhateverTheOrderOfTheirSaves) {
    const TScopedLocale locale("C");
    const Lines start = {Line(140, "OLD"), Line(100, "OLD")};
    enum TStep { aEnters, bEnters, aSaves, bSaves };
    const struct {
        const char* what;
        std::vector<TStep> steps;
    } orders[] = {
        {"A ends and saves, then B", {aEnters, aSaves, bEnters, bSaves}},
        {"B ends and saves, then A", {bEnters, bSaves, aEnters, aSaves}},
        {"both end, A saves first", {aEnters, bEnters, aSaves, bSaves}},
        {"both end, B saves first", {bEnters, aEnters, bSaves, aSaves}},
    };
    const struct {
        const char* what;
        std::string a, b;
        Lines merged;
    } results[] = {
        {"A better",
         Line(130, "ANNA"),
         Line(120, "BORIS"),
         {Line(140, "OLD"), Line(130, "ANNA"), Line(120, "BORIS"), Line(100, "OLD")}},
        {"B better",
         Line(110, "ANNA"),
         Line(145, "BORIS"),
         {Line(145, "BORIS"), Line(140, "OLD"), Line(110, "ANNA"), Line(100, "OLD")}},
        {"equal to an old line",
         Line(140, "ANNA"),
         Line(100, "BORIS"),
         {Line(140, "OLD"), Line(140, "ANNA"), Line(100, "OLD"), Line(100, "BORIS")}},
        // Two equal results are two lines.
        {"the very same line",
         Line(120, "ANNA"),
         Line(120, "ANNA"),
         {Line(140, "OLD"), Line(120, "ANNA"), Line(120, "ANNA"), Line(100, "OLD")}},
    };
    for (const auto& order : orders) {
        for (const auto& result : results) {
            SCOPED_TRACE(std::string(order.what) + ", " + result.what);
            TTempFolder folder;
            const std::string name = folder.File("Scores.tbl");
            WriteBytes(name, CrLf(start));
            TResultsTable a;
            TResultsTable b;
            a.LoadResults(name);
            b.LoadResults(name);
            for (const TStep step : order.steps) {
                TResultsTable& table = step == aEnters || step == aSaves ? a : b;
                const std::string& own = &table == &a ? result.a : result.b;
                if (step == aEnters || step == bEnters) {
                    table.EnterResult(own);
                    continue;
                }
                ASSERT_TRUE(table.SaveResults());
                EXPECT_EQ(ReadBytes(name), CrLf(LinesOf(table))) << "the table is what it saved";
                ASSERT_GE(table.ResultRank(), 0);
                ASSERT_LT(table.ResultRank(), table.Count());
                EXPECT_EQ(table[table.ResultRank()], own);
            }
            EXPECT_EQ(ReadBytes(name), CrLf(result.merged));
            EXPECT_TRUE(a.SaveResults());
            EXPECT_TRUE(b.SaveResults());
            EXPECT_EQ(ReadBytes(name), CrLf(result.merged)) << "the exits change nothing";
        }
    }
}

// A copy that has saved takes in the other's later saves at its next save or reload; its rank moves
// with its own line, and points at no line once that line is cut off.
TEST(ResultsMergeTest, TheRankFollowsTheCopysOwnLine) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    TResultsTable a;
    TResultsTable b;
    a.LoadResults(name);
    b.LoadResults(name);
    a.EnterResult(Line(100, "A"));
    ASSERT_TRUE(a.SaveResults());
    EXPECT_EQ(a.ResultRank(), 0);

    b.EnterResult(Line(120, "B"));
    ASSERT_TRUE(b.SaveResults());
    EXPECT_EQ(LinesOf(b), (Lines{Line(120, "B"), Line(100, "A")}));
    a.ReloadResults();
    EXPECT_EQ(LinesOf(a), LinesOf(b));
    EXPECT_EQ(a.ResultRank(), 1);
    EXPECT_EQ(ReadBytes(name), CrLf(LinesOf(b))) << "a reload writes nothing";

    for (int i = 0; i < MaxResults; ++i) {
        b.EnterResult(Line(130 + i, "B"));
    }
    ASSERT_TRUE(b.SaveResults());
    a.ReloadResults();
    EXPECT_EQ(a.Count(), MaxResults);
    EXPECT_EQ(a.ResultRank(), MaxResults) << "A's line is cut off: no row is A's";

    // A rank left by a clear points at no line of what another copy saved later.
    TResultsTable c;
    c.LoadResults(folder.File("Other.tbl"));
    c.EnterResult(Line(50, "C"));
    ASSERT_TRUE(c.SaveResults());
    c.Clear();
    ASSERT_TRUE(c.SaveResults());
    EXPECT_EQ(c.ResultRank(), 0) << "a clear keeps the rank";
    TResultsTable d;
    d.LoadResults(folder.File("Other.tbl"));
    d.EnterResult(Line(60, "D"));
    ASSERT_TRUE(d.SaveResults());
    c.ReloadResults();
    EXPECT_EQ(LinesOf(c), Lines{Line(60, "D")});
    EXPECT_GE(c.ResultRank(), c.Count()) << "D's line is not C's";
}

// A clear removes the lines its table showed, one for each; a line another copy saved meanwhile,
// equal ones included, stays.
TEST(ResultsMergeTest, AClearTakesOnlyTheLinesItShowed) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    WriteBytes(name, CrLf({Line(100, "X")}));
    TResultsTable a;
    TResultsTable b;
    a.LoadResults(name);
    b.LoadResults(name);
    b.EnterResult(Line(120, "B"));
    b.EnterResult(Line(100, "X")); // the same text as the line A shows
    ASSERT_TRUE(b.SaveResults());

    a.Clear();
    ASSERT_TRUE(a.SaveResults());
    EXPECT_EQ(ReadBytes(name), CrLf({Line(120, "B"), Line(100, "X")}));
    EXPECT_EQ(LinesOf(a), (Lines{Line(120, "B"), Line(100, "X")}));
    EXPECT_EQ(a.ResultRank(), -1) << "no result of A's";

    a.Clear();
    ASSERT_TRUE(a.SaveResults());
    EXPECT_EQ(ReadBytes(name), "");
}

// Two copies saving at the same moment, over and over, in one process (so with one process id):
// every save succeeds, and the file ends with the eight best of all their results.
TEST(ResultsMergeTest, CopiesSavingAtTheSameMomentLoseNoResult) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    constexpr int PerCopy = 12;
    std::atomic<int> failed{0};
    const auto play = [&](int first) {
        TResultsTable table;
        table.LoadResults(name);
        for (int i = 0; i < PerCopy; ++i) {
            // Scores first, first + 2, ...: the two copies' results interleave and never tie.
            table.EnterResult(Line(first + 2 * i, "COPY" + std::to_string(first)));
            if (!table.SaveResults()) ++failed;
        }
    };
    std::thread one(play, 10);
    std::thread two(play, 11);
    one.join();
    two.join();
    EXPECT_EQ(failed, 0);
    // A save that found the other's lock kept its result pending; the next start takes it in.
    TResultsTable next;
    next.LoadResults(name);
    EXPECT_FALSE(PendingFilesExist(name));
    Lines best;
    for (int score = 9 + 2 * PerCopy; static_cast<int>(best.size()) < MaxResults; --score) {
        best.push_back(Line(score, "COPY" + std::to_string(10 + (score - 10) % 2)));
    }
    EXPECT_EQ(ReadBytes(name), CrLf(best));
}

// A results file the player made read-only, in a folder the player may write: the save is skipped
// and fails, the program goes on, the file keeps its bytes and its mode; once the file may be
// written, the next save writes the result. As an unprivileged user, since root may write anything.
TEST(ResultsMergeTest, AReadOnlyFileIsNotReplaced) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    const std::string old = CrLf({Line(100, "OLD")});
    WriteBytes(name, old);
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    EXPECT_TRUE(AsUnprivilegedUser({folder.Path()}, [&] {
        TResultsTable table;
        table.LoadResults(name);
        EXPECT_EQ(LinesOf(table), Lines{Line(100, "OLD")});
        table.EnterResult(Line(120, "NEW"));
        EXPECT_FALSE(table.SaveResults());
        EXPECT_EQ(LinesOf(table), (Lines{Line(120, "NEW"), Line(100, "OLD")})) << "the table still shows it";
        EXPECT_EQ(ReadBytes(name), old);
        struct stat info {};
        ASSERT_EQ(::stat(name.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0444u);

        ASSERT_EQ(::chmod(name.c_str(), 0644), 0);
        EXPECT_TRUE(table.SaveResults()); // the exit: the pending result goes in now
        EXPECT_EQ(ReadBytes(name), CrLf({Line(120, "NEW"), Line(100, "OLD")}));
    }));
}

// Another writer holds the lock: the save does not wait, writes its result to a pending file of its
// own beside the file and succeeds; the next save with the lock free takes it in and removes it.
TEST(ResultsMergeTest, ASaveThatFindsTheLockHeldKeepsItsResultPending) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    TResultsTable table;
    table.LoadResults(name);
    table.EnterResult(Line(120, "NEW"));
    {
        const TSaveLock held(name);
        ASSERT_TRUE(held.Acquired());
        EXPECT_TRUE(table.SaveResults());
        EXPECT_FALSE(std::filesystem::exists(name));
        EXPECT_TRUE(PendingFilesExist(name));
        EXPECT_EQ(LinesOf(table), Lines{Line(120, "NEW")}) << "the table shows it meanwhile";
    }
    EXPECT_TRUE(table.SaveResults());
    EXPECT_EQ(ReadBytes(name), CrLf({Line(120, "NEW")}));
    EXPECT_FALSE(PendingFilesExist(name));
    EXPECT_EQ(LinesOf(table), Lines{Line(120, "NEW")});
    EXPECT_EQ(table.ResultRank(), 0);
}

} // namespace
