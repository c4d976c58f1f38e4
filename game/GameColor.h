// Colours the game's rules speak of, as plain 0x00BBGGRR values, so the rules need no drawing library.
#pragma once

#include <cstdint>

// A colour as the window layer understands it: 0x00BBGGRR, or a system colour when the high bit is set.
using TGameColor = std::uint32_t;

// The colours the rules name; the window maps them onto its own colour type unchanged.
inline constexpr TGameColor gcBtnFace = 0x8000000F; // system colour of button faces
inline constexpr TGameColor gcYellow = 0x0000FFFF;
inline constexpr TGameColor gcPurple = 0x00800080;
inline constexpr TGameColor gcGreen = 0x00008000;
inline constexpr TGameColor gcBlue = 0x00FF0000;
inline constexpr TGameColor gcLime = 0x0000FF00;
inline constexpr TGameColor gcRed = 0x000000FF;
