// File names between the program's UTF-8 and the UTF-16 that Windows' file functions take.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16; a byte that begins no well-formed sequence becomes U+FFFD.
std::wstring WideName(std::string_view utf8);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8Name(std::wstring_view wide);
