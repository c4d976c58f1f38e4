// The board as a fixed array of cells, column-major, with the live width and height beside it; reads
// outside the live area answer 0, so the searches need no edge tests. A deal reseeds the random source
// from the clock and draws column by column, bottom up, so one seed always deals one board.
#include "game/Board.h"

#include "game/SeededRandom.h"

#include <cassert>
#include <chrono>

namespace {

std::uint64_t SystemClockMilliseconds() {
    // The wall clock in milliseconds: it carries the time of day to the millisecond, so every deal
    // starts a different sequence.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

TBoard::TBoard(std::unique_ptr<TRandomSource> random, TClockReading clock)
    : FRandom(random ? std::move(random) : std::make_unique<TSeededRandom>()),
      FClock(clock ? std::move(clock) : TClockReading(SystemClockMilliseconds)) {}

CellKind& TBoard::Cell(std::int32_t column, std::int32_t row) {
    return FCells[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(row - 1)];
}

void TBoard::SetRandom(std::unique_ptr<TRandomSource> random) {
    assert(random != nullptr);
    FRandom = std::move(random);
}

CellKind TBoard::KindAt(std::int32_t column, std::int32_t row) const {
    if (column < 1 || column > FColCount || row < 1 || row > FRowCount) {
        return 0;
    }
    return FCells[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(row - 1)];
}

void TBoard::SetKind(std::int32_t column, std::int32_t row, CellKind kind) {
    const bool live = column >= 1 && column <= FColCount && row >= 1 && row <= FRowCount;
    assert(live && kind <= KindCount);
    // A write outside the live area would break the empty-outside rule the searches depend on.
    if (live) {
        Cell(column, row) = kind;
    }
}

void TBoard::ClearBoard() {
    FColCount = FullColCount;
    FRowCount = FullRowCount;
    for (std::int32_t c = 1; c <= FullColCount; ++c) {
        for (std::int32_t r = 1; r <= FullRowCount; ++r) {
            Cell(c, r) = 0;
        }
    }
}

void TBoard::DealBoard() {
    // The bounds of the emptying are the full area, whatever the live width is now.
    for (std::int32_t c = 1; c <= FullColCount; ++c) {
        for (std::int32_t r = 1; r <= FullRowCount; ++r) {
            Cell(c, r) = 0;
        }
    }
    FRandom->Reseed(FClock());
    // The order of the draws is fixed, so one seed always deals one board.
    for (std::int32_t c = 1; c <= FColCount; ++c) {
        for (std::int32_t r = 1; r <= FRowCount; ++r) {
            Cell(c, r) = static_cast<CellKind>(FRandom->Draw(KindCount) + 1);
        }
    }
}

void TBoard::CloseColumn(std::int32_t column) {
    assert(column >= 1 && column <= FColCount && ColumnEmpty(column));
    for (std::int32_t i = column + 1; i <= FColCount; ++i) {
        for (std::int32_t r = 1; r <= FRowCount; ++r) {
            Cell(i - 1, r) = Cell(i, r);
            Cell(i, r) = 0;
        }
    }
    --FColCount;
}

bool TBoard::HasMove() const {
    for (std::int32_t c = 1; c <= FColCount; ++c) {
        for (std::int32_t r = 1; r <= FRowCount; ++r) {
            const CellKind kind = KindAt(c, r);
            if (kind == 0) {
                continue;
            }
            // The right and upper neighbours cover every pair once; past the edge they read 0.
            if (KindAt(c + 1, r) == kind || KindAt(c, r + 1) == kind) {
                return true;
            }
        }
    }
    return false;
}

bool TBoard::ColumnEmpty(std::int32_t column) const {
    for (std::int32_t r = 1; r <= FRowCount; ++r) {
        if (KindAt(column, r) != 0) {
            return false;
        }
    }
    return true;
}

CellKind TBoard::StoredKind(std::int32_t column, std::int32_t row) const {
    assert(column >= 1 && column <= StorageCols && row >= 1 && row <= StorageRows);
    return FCells[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(row - 1)];
}
