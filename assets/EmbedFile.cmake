# Build-time step: writes one file of assets/ as a C++ byte array, so the program carries it inside.
# Called as: cmake -DIN=<file> -DOUT=<generated .cpp> -DSYMBOL=<C identifier> -P EmbedFile.cmake
file(READ "${IN}" _hex HEX)
string(LENGTH "${_hex}" _hexLength)
math(EXPR _size "${_hexLength} / 2")
# 32 bytes a line keeps the generated source readable in a debugger and kind to the compiler.
string(REPEAT "[0-9a-f]" 64 _line)
string(REGEX REPLACE "(${_line})" "\\1\n" _hex "${_hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
# A trailing zero byte, not counted in the size: an empty file still makes a valid array, and a
# text file can be read as a terminated string.
file(WRITE "${OUT}.tmp"
"// Generated from ${IN} at build time; edit the file in assets/, not this one.
#include <cstddef>
#include <cstdint>

extern const std::uint8_t BrumAssetData_${SYMBOL}[];
extern const std::size_t BrumAssetSize_${SYMBOL};
const std::uint8_t BrumAssetData_${SYMBOL}[] = {
${_bytes}0x00};
const std::size_t BrumAssetSize_${SYMBOL} = ${_size};
")
file(RENAME "${OUT}.tmp" "${OUT}")
