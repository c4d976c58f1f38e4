// The board: its deal, its edges, closing columns and the move test.
#include "game/Board.h"
#include "game/SeededRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <vector>

namespace {

// Hands out 0, 1, 2, ... and records every seed and range it is given.
class TCountingRandom : public TRandomSource {
public:
    std::vector<std::uint64_t>* Seeds;
    std::vector<std::int32_t>* Ranges;
    std::int32_t Next = 0;

    TCountingRandom(std::vector<std::uint64_t>* seeds, std::vector<std::int32_t>* ranges)
        : Seeds(seeds), Ranges(ranges) {}
    void Reseed(std::uint64_t seed) override {
        Seeds->push_back(seed);
        Next = 0;
    }
    std::int32_t Draw(std::int32_t range) override {
        Ranges->push_back(range);
        return Next++ % range;
    }
};

TBoard SeededBoard(std::uint64_t clockValue) {
    return TBoard(std::make_unique<TSeededRandom>(), [clockValue] { return clockValue; });
}

// Copies the 15 by 10 live area into a zero-based array indexed [column - 1][row - 1], so whole
// boards can be compared with == and != in one step.
std::array<std::array<CellKind, 10>, 15> Cells(const TBoard& board) {
    std::array<std::array<CellKind, 10>, 15> cells{};
    for (int c = 1; c <= 15; ++c) {
        for (int r = 1; r <= 10; ++r) {
            cells[c - 1][r - 1] = board.KindAt(c, r);
        }
    }
    return cells;
}

// Every stored cell outside the live area must be empty.
void ExpectNothingOutsideLiveArea(const TBoard& board) {
    // Walks the whole storage with StoredKind rather than KindAt, because KindAt already answers 0
    // outside the live area and would hide a piece left behind in storage. A failed ASSERT here
    // returns from this helper only.
    for (int c = 1; c <= TBoard::StorageCols; ++c) {
        for (int r = 1; r <= TBoard::StorageRows; ++r) {
            if (c > board.ColCount() || r > board.RowCount()) {
                ASSERT_EQ(board.StoredKind(c, r), 0) << "column " << c << " row " << r;
            }
        }
    }
}

} // namespace

// Each deal must reseed once from the clock's current value and then draw one value per cell.
// TCountingRandom restarts at 0 on every reseed, so both deals lay out the same board.
TEST(BoardTest, DealDrawsColumnByColumnBottomToTopAfterOneReseedFromTheClock) {
    std::vector<std::uint64_t> seeds;
    std::vector<std::int32_t> ranges;
    std::uint64_t clockValue = 1000;
    TBoard board(std::make_unique<TCountingRandom>(&seeds, &ranges), [&clockValue] { return clockValue; });
    board.DealBoard();
    clockValue = 2500;
    board.DealBoard();

    EXPECT_EQ(seeds, (std::vector<std::uint64_t>{1000, 2500}));
    // 300 draws are two deals of 15 columns times 10 rows, each drawn with range 5, one per kind.
    EXPECT_EQ(ranges, std::vector<std::int32_t>(300, 5));
    // Draw n lands in column n div 10 + 1, row n mod 10 + 1, and stores n mod 5 + 1.
    for (int c = 1; c <= 15; ++c) {
        for (int r = 1; r <= 10; ++r) {
            // For example, column 2, row 3 is draw n = 1 * 10 + 2 = 12. 12 mod 5 = 2, so it stores
            // kind 3.
            ASSERT_EQ(board.KindAt(c, r), ((c - 1) * 10 + (r - 1)) % 5 + 1) << c << "," << r;
        }
    }
}

TEST(BoardTest, SameSeedDealsTheSameBoardAndAnotherSeedAnotherBoard) {
    TBoard first = SeededBoard(77);
    TBoard second = SeededBoard(77);
    TBoard third = SeededBoard(78);
    first.DealBoard();
    second.DealBoard();
    third.DealBoard();
    EXPECT_EQ(Cells(first), Cells(second));
    EXPECT_NE(Cells(first), Cells(third));

    // Index 0 counts empty cells, which a full deal must never leave. Indexes 1 to 5 count the
    // five kinds, and each must appear at least once.
    std::array<int, 6> perKind{};
    for (const auto& column : Cells(first)) {
        for (CellKind kind : column) {
            ++perKind[kind];
        }
    }
    EXPECT_EQ(perKind[0], 0);
    for (int kind = 1; kind <= 5; ++kind) {
        EXPECT_GT(perKind[kind], 0) << "kind " << kind;
    }
}

TEST(BoardTest, KindAtAnswersEmptyEverywhereOutsideTheLiveArea) {
    TBoard board = SeededBoard(5);
    board.DealBoard();
    // The probes are just past each edge, at zero and negative values, far beyond the live area,
    // and at INT_MIN and INT_MAX. All of them must answer empty.
    const std::vector<std::pair<int, int>> outside{
        {0, 1},   {16, 1},  {1, 0},   {1, 11},      {0, 0},       {-1, 5},      {5, -1},
        {16, 11}, {30, 20}, {31, 21}, {INT_MIN, 1}, {1, INT_MIN}, {INT_MAX, 1}, {1, INT_MAX}};
    for (auto [c, r] : outside) {
        EXPECT_EQ(board.KindAt(c, r), 0) << c << "," << r;
    }
    // The two live corners must hold pieces, so the zeros above come from the edge check and not
    // from an empty board.
    EXPECT_NE(board.KindAt(1, 1), 0);
    EXPECT_NE(board.KindAt(15, 10), 0);
    ExpectNothingOutsideLiveArea(board);
}

// Column c holds c % 5 + 1, so column 1 holds kind 2 and column 4 holds kind 5. Column 3 stays
// empty so it can be closed.
TEST(BoardTest, CloseColumnThreeShiftsTheColumnsRightOfItOnePlaceLeft) {
    TBoard board;
    board.ClearBoard();
    // Column c holds kind c mod 5 + 1 in every row, except column 3, which is empty.
    for (int c = 1; c <= 15; ++c) {
        for (int r = 1; r <= 10; ++r) {
            if (c != 3) {
                board.SetKind(c, r, static_cast<CellKind>(c % 5 + 1));
            }
        }
    }
    // Afterwards old column c + 1 sits at column c for c >= 3. New column 3 therefore holds old
    // column 4's kind, (3 + 1) % 5 + 1 = 5. Column 15 is now outside the live area.
    board.CloseColumn(3);

    EXPECT_EQ(board.ColCount(), 14);
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(board.KindAt(1, r), 2);
        EXPECT_EQ(board.KindAt(2, r), 3);
        for (int c = 3; c <= 14; ++c) {
            EXPECT_EQ(board.KindAt(c, r), (c + 1) % 5 + 1) << c << "," << r;
        }
        EXPECT_EQ(board.KindAt(15, r), 0);
    }
    ExpectNothingOutsideLiveArea(board);
}

TEST(BoardTest, ClosingTheLastColumnsEmptiesTheBoardAndClearBoardRestoresTheFullArea) {
    TBoard board = SeededBoard(9);
    board.DealBoard();
    for (int r = 1; r <= 10; ++r) {
        // Column 15 is emptied first, because these tests only ever close columns whose cells are
        // all empty.
        board.SetKind(15, r, 0);
    }
    board.CloseColumn(15); // the last live column: nothing moves
    EXPECT_EQ(board.ColCount(), 14);
    ExpectNothingOutsideLiveArea(board);

    // Each pass empties and closes the current first column. The rest shift left and ColCount
    // drops by one, until no column is live.
    while (board.ColCount() > 0) {
        for (int r = 1; r <= 10; ++r) {
            board.SetKind(1, r, 0);
        }
        board.CloseColumn(1);
        ExpectNothingOutsideLiveArea(board);
    }
    EXPECT_EQ(board.ColCount(), 0);
    // With no live columns, every probe from one step before to one step past each edge must be
    // empty.
    for (int c = 0; c <= 16; ++c) {
        for (int r = 0; r <= 11; ++r) {
            ASSERT_EQ(board.KindAt(c, r), 0);
        }
    }
    EXPECT_FALSE(board.HasMove());

    // ClearBoard restores the full 15 by 10 live area, with all cells empty.
    board.ClearBoard();
    EXPECT_EQ(board.ColCount(), 15);
    EXPECT_EQ(board.RowCount(), 10);
    for (int c = 1; c <= 15; ++c) {
        for (int r = 1; r <= 10; ++r) {
            ASSERT_EQ(board.KindAt(c, r), 0);
        }
    }
}

TEST(BoardTest, DealAfterClosedColumnsEmptiesTheFullAreaAndFillsOnlyTheLiveOne) {
    TBoard board = SeededBoard(3);
    board.DealBoard();
    for (int r = 1; r <= 10; ++r) {
        board.SetKind(2, r, 0);
    }
    // After this close only 14 columns are live. The next deal must fill just those and empty the
    // storage of old column 15.
    board.CloseColumn(2);
    board.DealBoard();
    EXPECT_EQ(board.ColCount(), 14);
    for (int c = 1; c <= 14; ++c) {
        for (int r = 1; r <= 10; ++r) {
            ASSERT_NE(board.KindAt(c, r), 0);
        }
    }
    ExpectNothingOutsideLiveArea(board);
}

TEST(BoardTest, HasMoveLooksForEqualNeighboursInsideTheLiveAreaOnly) {
    struct TCase {
        const char* Name;
        // Kind 5 never occurs in the checkerboard, so only the twins themselves can form an equal
        // pair.
        std::vector<std::pair<int, int>> Twins; // cells set to kind 5 on a board without a move
        bool Expected;
    };
    const std::vector<TCase> cases{
        {"no two equal neighbours", {}, false},
        {"pair side by side in the top row", {{7, 10}, {8, 10}}, true},
        {"pair one above the other in the last column", {{15, 3}, {15, 4}}, true},
        {"pair side by side in the bottom row at column 1", {{1, 1}, {2, 1}}, true},
        {"equal kinds touching at a corner only", {{4, 4}, {5, 5}}, false},
        {"equal kinds two cells apart", {{4, 4}, {6, 4}}, false},
    };
    for (const TCase& test : cases) {
        TBoard board;
        board.ClearBoard();
        // A checkerboard of kinds 1 and 2 has no move.
        for (int c = 1; c <= 15; ++c) {
            for (int r = 1; r <= 10; ++r) {
                // (c + r) % 2 + 1 gives (1,1) kind 1 and (2,1) kind 2. Side and vertical
                // neighbours differ by one in c + r, so they always differ in kind. Diagonal
                // neighbours match, but they do not count as a move.
                board.SetKind(c, r, static_cast<CellKind>((c + r) % 2 + 1));
            }
        }
        for (auto [c, r] : test.Twins) {
            board.SetKind(c, r, 5);
        }
        EXPECT_EQ(board.HasMove(), test.Expected) << test.Name;
    }

    // A board that is neither cleared nor dealt reports no move.
    TBoard empty;
    EXPECT_FALSE(empty.HasMove());
}

// 100000 draws with range 5 must all fall in 0 to 4. Each value's count must lie within draws /
// 100 = 1000 of the expected 20000.
TEST(BoardTest, SeededRandomDrawsStayInRangeAndSpreadEvenly) {
    TSeededRandom random(42);
    std::array<int, 5> counts{};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const std::int32_t value = random.Draw(5);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 5);
        ++counts[static_cast<std::size_t>(value)];
    }
    for (int count : counts) {
        EXPECT_NEAR(count, draws / 5.0, draws / 100.0);
    }
    // Range 1 leaves only one possible result, 0.
    EXPECT_EQ(random.Draw(1), 0);
}
