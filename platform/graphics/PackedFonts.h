// The font files packed into the program, as the build chose them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct TPackedFont {
    std::string_view Name; // the file's own name ("LiberationSans-Regular.ttf", "Play-Bold.otf")
    const std::uint8_t* Data;
    std::size_t Size;
};

// Sorted by name; the bytes live as long as the program. Defined by the generated index of
// brum_packed_fonts, which only builds that pack fonts (and the tests) link.
std::span<const TPackedFont> PackedFonts();
