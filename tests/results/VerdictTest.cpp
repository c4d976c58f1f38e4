// Tests of the verdict on a finished game's score: above the table's best, then the score's steps.
#include "results/Verdict.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results/ResultLine.h"

namespace {

TResultsTable TableOf(const std::vector<int>& scores) {
    TResultsTable table;
    for (int score : scores) {
        table.EnterResult(ComposeResultLine(score, 100, "ИГРОК", TDate{2024, 2, 5}));
    }
    return table;
}

TEST(VerdictTest, TheBestResultFirstThenTheScoresSteps) {
    struct {
        std::vector<int> Table;
        int Score;
        const char* Verdict;
    } const cases[] = {
        {{}, 0, "Лучший результат !!!"},
        {{5, 3}, 6, "Лучший результат !!!"},
        {{90, 80, 70, 60, 50, 40, 30, 20}, 100, "Лучший результат !!!"}, // above the best of a full table
        {{150}, 150, "Очень хорошо !!!"},                                // equal to the best is no best
        {{150}, 140, "Очень хорошо !!!"},
        {{150}, 139, "Не плохо !!!"},
        {{150}, 130, "Не плохо !!!"},
        {{150}, 129, "Думай лучше !!!"},
        {{100, 100, 90}, 100, "Думай лучше !!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.Score << " against " << c.Table.size() << " lines");
        EXPECT_EQ(Verdict(TableOf(c.Table), c.Score), c.Verdict);
    }
}

} // namespace
