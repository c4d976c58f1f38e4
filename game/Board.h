// The board the game is played on: a grid of piece kinds with its live width and height, and the deal.
#pragma once

#include "game/GameColor.h"
#include "game/RandomSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// 0 is an empty cell; 1 to 5 are the five piece kinds.
using CellKind = std::uint8_t;

// Reads the clock a deal seeds the generator from: milliseconds, at least to the millisecond.
using TClockReading = std::function<std::uint64_t()>;

// Positions are 1-based: column 1 is the leftmost, row 1 the bottom row. The storage is larger than
// any live area, and every cell outside the live area stays empty, so the rules may look one cell
// past any edge and find nothing there.
class TBoard {
public:
    static constexpr std::int32_t StorageCols = 30;
    static constexpr std::int32_t StorageRows = 20;
    static constexpr std::int32_t FullColCount = 15;
    static constexpr std::int32_t FullRowCount = 10;
    static constexpr std::int32_t KindCount = 5;

    // The fill colour of each kind; the entry of kind 0 is never drawn (an empty cell shows the ground).
    static constexpr std::array<TGameColor, KindCount + 1> KindColours{gcBtnFace, gcYellow, gcPurple,
                                                                       gcGreen,   gcBlue,   gcLime};

    // With no generator the game's own is used; with no clock, the system clock.
    explicit TBoard(std::unique_ptr<TRandomSource> random = nullptr, TClockReading clock = {});

    // Replaces the generator the deals draw from (a test scripts the next deals with it).
    void SetRandom(std::unique_ptr<TRandomSource> random);

    std::int32_t ColCount() const { return FColCount; }
    std::int32_t RowCount() const { return FRowCount; }

    // The kind in the live area, 0 at every other position (negative ones included).
    CellKind KindAt(std::int32_t column, std::int32_t row) const;

    // Writes one cell of the live area; the rules never write elsewhere.
    void SetKind(std::int32_t column, std::int32_t row, CellKind kind);

    // The full 15 x 10 live area, every cell empty.
    void ClearBoard();

    // Empties the full area, reseeds the generator from the clock, then fills the live area column by
    // column, bottom to top, each cell with a uniform draw from 0 to 4 plus 1.
    void DealBoard();

    // Removes an empty column from the live area: the columns right of it move one place left.
    void CloseColumn(std::int32_t column);

    // True when two cells of the live area that share an edge hold the same kind (not 0).
    bool HasMove() const;

    // True when rows 1 to RowCount of the column are all empty.
    bool ColumnEmpty(std::int32_t column) const;

    // The raw storage at any position of the 30 x 20 store, live or not; for checking the
    // invariant that nothing lies outside the live area.
    CellKind StoredKind(std::int32_t column, std::int32_t row) const;

private:
    CellKind& Cell(std::int32_t column, std::int32_t row);

    std::array<std::array<CellKind, StorageRows>, StorageCols> FCells{};
    std::int32_t FColCount = FullColCount;
    std::int32_t FRowCount = FullRowCount;
    std::unique_ptr<TRandomSource> FRandom;
    TClockReading FClock;
};
