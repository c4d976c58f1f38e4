// A fixed array of byte-sized cells in the order they were appended: a group never holds more cells
// than the board, so nothing is allocated while a game runs; membership is a linear scan.
#include "game/Selection.h"

#include <cassert>

const TSelection::TCell& TSelection::operator[](std::int32_t i) const {
    assert(i >= 0 && i < FCount);
    return FCells[static_cast<std::size_t>(i)];
}

void TSelection::Append(std::int32_t column, std::int32_t row) {
    assert(FCount < Capacity && column >= 0 && column <= 255 && row >= 0 && row <= 255);
    if (FCount >= Capacity) {
        return;
    }
    FCells[static_cast<std::size_t>(FCount)] = {static_cast<std::uint8_t>(column),
                                                static_cast<std::uint8_t>(row)};
    ++FCount;
}

bool TSelection::Contains(std::int32_t column, std::int32_t row) const {
    for (const TCell& cell : *this) {
        if (cell.Column == column && cell.Row == row) {
            return true;
        }
    }
    return false;
}
