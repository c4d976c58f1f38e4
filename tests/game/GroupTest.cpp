// Finding the group under a press, and removing it.
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TCells = std::vector<std::pair<int, int>>;

// Kind 1 at (2, 1), (3, 1), (2, 2) and (2, 3), other kinds around it; a square of kind 5 to the right.
const std::vector<std::string> Hook{
    ".2..",
    "214.",
    "213..55",
    "3112.55",
};

const std::vector<std::string> OneKind(10, "111111111111111");

} // namespace

class GroupTest : public TGameFixture {};

TEST_F(GroupTest, SearchGoesBelowLeftRightAboveDepthFirst) {
    StartGame();
    LoadBoard(Hook);
    const std::vector<std::pair<std::pair<int, int>, TCells>> cases{
        {{2, 2}, {{2, 2}, {2, 1}, {3, 1}, {2, 3}}},
        {{2, 1}, {{2, 1}, {3, 1}, {2, 2}, {2, 3}}},
        {{3, 1}, {{3, 1}, {2, 1}, {2, 2}, {2, 3}}},
        {{2, 3}, {{2, 3}, {2, 2}, {2, 1}, {3, 1}}},
        // In the square, both first neighbours of a cell are in the group, so each press shows the order.
        {{7, 2}, {{7, 2}, {7, 1}, {6, 1}, {6, 2}}},
        {{6, 1}, {{6, 1}, {7, 1}, {7, 2}, {6, 2}}},
        {{7, 1}, {{7, 1}, {6, 1}, {6, 2}, {7, 2}}},
        {{6, 2}, {{6, 2}, {6, 1}, {7, 1}, {7, 2}}},
    };
    for (const auto& [press, expected] : cases) {
        Game.FindGroup(press.first, press.second);
        EXPECT_EQ(SelectedCells(), expected) << press.first << "," << press.second;
    }
}

TEST_F(GroupTest, NothingIsSelectedOnEmptyCellsLonePiecesOrOutsideTheBoard) {
    StartGame();
    LoadBoard(Hook);
    const TCells presses{{4, 1}, {2, 4}, {3, 3}, {5, 1}, {1, 10}, {0, 1}, {2, 0}, {16, 1}, {2, 11}, {-3, -3}};
    for (auto [c, r] : presses) {
        Game.FindGroup(2, 2);
        ASSERT_EQ(Game.Selection().Count(), 4);
        View.Log.clear();
        Game.FindGroup(c, r);
        EXPECT_TRUE(Game.Selection().Empty()) << c << "," << r;
        // The marks of the previous selection go away.
        EXPECT_EQ(View.Log, std::vector<std::string>{"selection 2,2 2,1 3,1 2,3"}) << c << "," << r;
    }
}

TEST_F(GroupTest, ABoardOfOneKindIsOneGroupOfAllHundredFiftyInSnakeOrder) {
    StartGame();
    LoadBoard(OneKind);
    Game.PBMouseDown(bbLeft, 1, 1);
    // Right along row 1, up at the edge, left along row 2, and so on: the search never leaves the board.
    TCells snake;
    for (int r = 1; r <= 10; ++r) {
        for (int i = 1; i <= 15; ++i) {
            snake.emplace_back(r % 2 == 1 ? i : 16 - i, r);
        }
    }
    EXPECT_EQ(SelectedCells(), snake);

    View.Log.clear();
    Game.PBDblClick();
    EXPECT_EQ(Game.Score(), 150);
    EXPECT_EQ(View.ScoreText, "150");
    EXPECT_EQ(View.PercentText, "100%");
    ASSERT_EQ(View.Log.size(), 152u);
    for (std::size_t i = 0; i < snake.size(); ++i) {
        ASSERT_EQ(View.Log[i],
                  "cell " + std::to_string(snake[i].first) + " " + std::to_string(snake[i].second));
    }
    EXPECT_EQ(Picture(), std::vector<std::string>(10, "..............."));
}

TEST_F(GroupTest, AGroupInANarrowedBoardStopsAtTheLastLiveColumn) {
    StartGame();
    LoadBoard({"..11", "..11"}); // columns 1, 2 and 5 to 15 are empty
    while (Game.Board().ColCount() > 2) {
        Game.SettleStep();
    }
    ASSERT_EQ(Picture().back(), "11");
    Game.FindGroup(2, 1);
    EXPECT_EQ(SelectedCells(), (TCells{{2, 1}, {1, 1}, {1, 2}, {2, 2}}));
}
