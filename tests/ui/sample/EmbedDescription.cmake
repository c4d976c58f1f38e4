# Build-time step: writes a form description of the sample as a C++ character array, so the sample
# program carries its window's description and runs from any folder.
# Called as: cmake -DIN=<file> -DOUT=<generated .cpp> -DSYMBOL=<C identifier> -P EmbedDescription.cmake
file(READ "${IN}" _hex HEX)
string(LENGTH "${_hex}" _hexLength)
math(EXPR _size "${_hexLength} / 2")
# Sixteen characters a line keeps the generated source readable.
string(REPEAT "[0-9a-f]" 32 _line)
string(REGEX REPLACE "(${_line})" "\\1\n" _hex "${_hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _chars "${_hex}")
file(WRITE "${OUT}.tmp"
"// Generated from ${IN} at build time; edit that file, not this one.
#include <string_view>

extern const std::string_view ${SYMBOL};
namespace {
const char Data[] = {
${_chars}'\\0'};
} // namespace
const std::string_view ${SYMBOL}(Data, ${_size});
")
file(RENAME "${OUT}.tmp" "${OUT}")
