// Falling pieces, closing columns, and the end of a game when the board comes to rest.
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// Column 1 of the picture, read bottom to top.
std::string Column(const std::vector<std::string>& picture, std::size_t index) {
    std::string column;
    for (auto row = picture.rbegin(); row != picture.rend(); ++row) {
        // Picture rows run top-down, so walking them in reverse puts the bottom row first; index
        // is zero-based, so index 0 reads board column 1.
        column += (*row)[index];
    }
    return column;
}

// A board of kinds 2 and 3 with no two equal neighbours, for the given cells to change.
std::vector<std::string> Checker() {
    std::vector<std::string> rows;
    for (int r = 10; r >= 1; --r) {
        std::string line;
        for (int c = 1; c <= 15; ++c) {
            // Moving one cell sideways or up changes c + r by one and flips its parity: (1, 1)
            // gives '2', (2, 1) and (1, 2) give '3'.
            line += (c + r) % 2 == 0 ? '2' : '3';
        }
        rows.push_back(line);
    }
    return rows;
}

} // namespace

class SettleTest : public TGameFixture {
protected:
    // Each test starts from a dealt Ready game; tests with several cases call StartGame again to
    // reset per case.
    void SetUp() override { StartGame(); }
};

TEST_F(SettleTest, AHoleOfTwoUnderThreePiecesClosesInSixTicksAndRestsOnTheSeventh) {
    std::vector<std::string> board(10, "111111111111111");
    const std::string column = "12..345...";
    for (int r = 1; r <= 10; ++r) {
        // Row r of the board is picture string 10 - r: "12..345..." puts kinds 1 and 2 in rows 1
        // and 2, a hole in rows 3 and 4, and kinds 3 to 5 in rows 5 to 7.
        board[10 - r][0] = column[r - 1];
    }
    LoadBoard(board);
    // The board was laid out without a removal, so settling is started by hand.
    Game.StartTimer(gtGoDownTimer);

    const std::vector<std::pair<std::string, TLog>> ticks{
        {"12.3.45...", {"cell 1 4", "cell 1 5"}}, // level 4
        {"12.34.5...", {"cell 1 5", "cell 1 6"}}, // levels 3 and 5: the higher wins
        {"12.345....", {"cell 1 6", "cell 1 7"}}, {"123.45....", {"cell 1 3", "cell 1 4"}},
        {"1234.5....", {"cell 1 4", "cell 1 5"}}, {"12345.....", {"cell 1 5", "cell 1 6"}},
    };
    // Each tick moves exactly one piece down one row and redraws its old and new cells; three
    // pieces falling two rows each take the six ticks.
    for (const auto& [expected, log] : ticks) {
        View.Log.clear();
        Game.GoDownTimerTimer();
        EXPECT_EQ(Column(Picture(), 0), expected);
        EXPECT_EQ(View.Log, log);
        EXPECT_TRUE(Game.TimerRunning(gtGoDownTimer));
        EXPECT_FALSE(Game.InputEnabled());
    }
    View.Log.clear();
    // The seventh tick finds nothing to move, stops the timer and gives input back; pairs of kind
    // 1 remain, so the game goes on.
    Game.GoDownTimerTimer();
    EXPECT_EQ(Column(Picture(), 0), "12345.....");
    EXPECT_EQ(View.Log, TLog{"stop GoDownTimer"});
    EXPECT_TRUE(Game.InputEnabled());
    EXPECT_FALSE(Game.GameOver());
}

TEST_F(SettleTest, HolesAtOneLevelFallTogetherAndTheHigherLevelFallsFirst) {
    struct TCase {
        const char* Name;
        std::string Column1, Column2; // bottom to top
        std::vector<std::pair<std::string, std::string>> Ticks;
    };
    const std::vector<TCase> cases{
        {"same level", ".2...", ".3...", {{"2....", "3...."}}},
        {"different levels", ".2...", "32.2.", {{".2...", "322.."}, {"2....", "322.."}}},
        {"one column, two holes",
         ".2.3.",
         "32323",
         {{".23..", "32323"}, {"2.3..", "32323"}, {"23...", "32323"}}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        StartGame();
        std::vector<std::string> board = Checker();
        for (int r = 1; r <= 5; ++r) {
            board[10 - r][0] = test.Column1[r - 1];
            board[10 - r][1] = test.Column2[r - 1];
        }
        for (int r = 6; r <= 10; ++r) {
            // Rows 6 to 10 of both columns are emptied, so the only pieces that can fall are the
            // ones each case lays out.
            board[10 - r][0] = board[10 - r][1] = '.';
        }
        LoadBoard(board);
        Game.StartTimer(gtGoDownTimer);
        for (const auto& [column1, column2] : test.Ticks) {
            Game.GoDownTimerTimer();
            EXPECT_EQ(Column(Picture(), 0).substr(0, 5), column1);
            EXPECT_EQ(Column(Picture(), 1).substr(0, 5), column2);
        }
        // After the listed ticks the pieces are at rest, but the timer stops only on the next
        // tick, the one that finds nothing to do.
        EXPECT_TRUE(Game.TimerRunning(gtGoDownTimer));
        Game.GoDownTimerTimer();
        EXPECT_FALSE(Game.TimerRunning(gtGoDownTimer));
    }
}

TEST_F(SettleTest, EmptyColumnsCloseOnePerTickLeftmostFirstEvenWhilePiecesFall) {
    std::vector<std::string> board = Checker();
    for (std::string& row : board) {
        row[2] = row[4] = '.';
    }
    // Picture string 9 is row 1, and index 10 is column 11.
    board[9][10] = '.'; // a hole under column 11
    LoadBoard(board);
    Game.StartTimer(gtGoDownTimer);
    View.Log.clear();

    Game.GoDownTimerTimer();
    // In one tick the piece above the hole in column 11 falls from row 2 to row 1, and empty
    // column 3 closes.
    EXPECT_EQ(View.Log, (TLog{"cell 11 1", "cell 11 2", "recentre", "board"}));
    EXPECT_EQ(Game.Board().ColCount(), 14);
    View.Log.clear();
    Game.GoDownTimerTimer(); // column 11 is column 10 now, and the former column 5 is column 4
    EXPECT_EQ(Game.Board().ColCount(), 13);
    EXPECT_EQ(View.Log[0], "cell 10 2");
    EXPECT_EQ(View.Log.back(), "board");
    const std::vector<std::string> picture = Picture();
    for (std::size_t c = 0; c < 13; ++c) {
        EXPECT_NE(Column(picture, c)[0], '.') << c + 1;
    }
    // Board column 4 is picture index 3; it now holds what was column 6 (Checker index 5), as
    // columns 3 and 5 to its left were closed.
    EXPECT_EQ(Column(picture, 3), Column(Checker(), 5));
}

// Two columns empty at once: the first tick closes the left one, so right after it the board is the
// old one without that column, the right one still empty one place further left. Distinct column
// contents show which column went.
TEST_F(SettleTest, OfTwoEmptyColumnsTheFirstTickClosesTheLeftOne) {
    const std::pair<int, int> cases[] = {{3, 5}, {1, 2}, {1, 15}, {14, 15}, {7, 8}};
    for (const auto& [left, right] : cases) {
        SCOPED_TRACE(std::to_string(left) + " and " + std::to_string(right));
        StartGame();
        std::vector<std::string> board(10);
        for (int c = 1; c <= 15; ++c) {
            // Each column reads its own: kinds 2 to 5 in a sequence that starts at the column's index.
            for (int r = 1; r <= 10; ++r) {
                // Kinds come out as 2 + (3c + r) mod 4: column 1, row 1 gives '2'; column 2, row 1
                // gives '5'.
                board[10 - r] += c == left || c == right ? '.' : static_cast<char>('2' + (c * 3 + r) % 4);
            }
        }
        LoadBoard(board);
        Game.StartTimer(gtGoDownTimer);
        View.Log.clear();

        Game.GoDownTimerTimer();
        std::vector<std::string> expected = board;
        for (std::string& row : expected) {
            // Closing the left column shifts the right one place left; {3, 5} erases index 2 here
            // and index 3 (old column 5) below.
            row.erase(static_cast<std::size_t>(left - 1), 1);
        }
        EXPECT_EQ(Picture(), expected);
        EXPECT_EQ(Game.Board().ColCount(), 14);
        EXPECT_EQ(View.Log, (TLog{"recentre", "board"}));
        // One empty column is still left, so the game stays in its settling phase.
        EXPECT_EQ(Game.Phase(), gpSettling);

        Game.GoDownTimerTimer();
        for (std::string& row : expected) {
            row.erase(static_cast<std::size_t>(right - 2), 1);
        }
        EXPECT_EQ(Picture(), expected);
    }
}

TEST_F(SettleTest, ClearingTheBoardClosesEveryColumnThenWinsWithHundredFifty) {
    LoadBoard(std::vector<std::string>(10, "444444444444444"));
    // The double-click removes all 150 pieces, leaving 15 empty columns for the ticks below to
    // close.
    DoubleClick(8, 5);
    View.Log.clear();
    for (int closed = 1; closed <= 15; ++closed) {
        Game.GoDownTimerTimer();
        ASSERT_EQ(Game.Board().ColCount(), 15 - closed);
        EXPECT_TRUE(View.EndMessages.empty());
    }
    // Each closed column recentres the view once.
    EXPECT_EQ(View.Recentres, 15);
    View.Log.clear();
    // The sixteenth tick finds no columns left and ends the game as a win, in the order the log
    // shows.
    Game.GoDownTimerTimer();
    EXPECT_EQ(View.EndMessages, std::vector<std::string>{"Вы победитель !!!"});
    EXPECT_EQ(View.Log, (TLog{"stop GoDownTimer", "stop Time", "end Вы победитель !!!", "start Timer1"}));
    EXPECT_TRUE(Game.GameOver());
    EXPECT_EQ(Game.Score(), 150);
    EXPECT_EQ(View.IndicatorColour, gcRed);
}

TEST_F(SettleTest, ABoardAtRestGoesOnOnlyWhileTwoEqualNeighboursAreLeft) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, int>> Fives; // cells of kind 5 on the checkerboard
        std::vector<std::string> Ends;
    };
    const std::vector<TCase> cases{
        {"pair side by side in the top row", {{14, 10}, {15, 10}}, {}},
        {"pair one above the other", {{1, 1}, {1, 2}}, {}},
        {"no pair", {{1, 1}, {2, 2}}, {"Игра окончена"}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        StartGame();
        std::vector<std::string> board = Checker();
        for (auto [c, r] : test.Fives) {
            // Picture string 10 - r is row r and index c - 1 is column c, so (14, 10) lands in the
            // top string.
            board[10 - r][c - 1] = '5';
        }
        LoadBoard(board);
        Game.SetScore(40);
        View.EndMessages.clear();
        Game.StartTimer(gtGoDownTimer);
        Game.GoDownTimerTimer();
        EXPECT_EQ(View.EndMessages, test.Ends);
        EXPECT_EQ(Game.GameOver(), !test.Ends.empty());
        EXPECT_TRUE(Game.InputEnabled());
        EXPECT_FALSE(Game.TimerRunning(gtGoDownTimer));
        // The game clock keeps running only while the game goes on.
        EXPECT_EQ(Game.TimerRunning(gtTime), test.Ends.empty());
    }
}

TEST_F(SettleTest, RemovingTheLastPairLeavesAStuckBoardThatEndsTheGameOnce) {
    std::vector<std::string> board = Checker();
    // Picture strings 9 and 8 are rows 1 and 2, so the pair sits at the foot of column 1 with
    // eight pieces above it.
    board[9][0] = board[8][0] = '5'; // an upright pair at the foot of column 1
    LoadBoard(board);
    DoubleClick(1, 1);
    const int ticks = SettleToRest();
    // Eight pieces fall two rows, one level per tick: 8 + 8 moving ticks and the resting one.
    EXPECT_EQ(ticks, 17);
    // Column 1 reads the checker column without its two lowest cells, shifted down two rows, with
    // the top two rows empty.
    EXPECT_EQ(Column(Picture(), 0), Column(Checker(), 0).substr(2) + "..");
    EXPECT_EQ(View.EndMessages, std::vector<std::string>{"Игра окончена"});
    // The score counts the two removed pieces.
    EXPECT_EQ(Game.Score(), 2);
    EXPECT_FALSE(Game.TimerRunning(gtTime));
    // Timer1 starts when the game ends, as it does after a win.
    EXPECT_TRUE(Game.TimerRunning(gtTimer1));
}
