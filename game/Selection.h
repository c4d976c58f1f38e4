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

    std::int32_t Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }

    // Entry i, counted from 0 in the order the cells were appended.
    const TCell& operator[](std::int32_t i) const;

    const TCell* begin() const { return FCells.data(); }
    const TCell* end() const { return FCells.data() + FCount; }

    // Forgets every entry; it redraws nothing.
    void Clear() { FCount = 0; }

    void Append(std::int32_t column, std::int32_t row);

    // A plain scan from the first entry on; a group is small enough that it needs nothing better.
    bool Contains(std::int32_t column, std::int32_t row) const;

private:
    std::array<TCell, Capacity> FCells{};
    std::int32_t FCount = 0;
};
