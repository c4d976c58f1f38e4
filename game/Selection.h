// The selected group: the cells a press found, in the order the search reached them.
#pragma once

#include <array>
#include <cstdint>

class TSelection {
public:
    struct TCell {
        std::uint8_t Column;
        std::uint8_t Row;
    };

    // One entry for every cell of the board's storage; a group never holds more than 150.
    static constexpr std::int32_t Capacity = 600;

    std::int32_t Count() const { return CountValue; }
    bool Empty() const { return CountValue == 0; }

    // Entry i, counted from 0 in the order the cells were appended.
    const TCell& operator[](std::int32_t i) const;

    const TCell* begin() const { return Cells.data(); }
    const TCell* end() const { return Cells.data() + CountValue; }

    // Forgets every entry; it redraws nothing.
    void Clear() { CountValue = 0; }

    void Append(std::int32_t column, std::int32_t row);

    // A plain scan from the first entry on; a group is small enough that it needs nothing better.
    bool Contains(std::int32_t column, std::int32_t row) const;

private:
    std::array<TCell, Capacity> Cells{};
    std::int32_t CountValue = 0;
};
