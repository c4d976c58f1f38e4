// Text in the Windows-1251 code page (the encoding of the results file) and its repertoire.
#pragma once

#include <string>
#include <string_view>

// Decodes UTF-8 into code points; every byte that does not begin a well-formed sequence (stray
// continuation bytes, overlong forms, surrogates, values above U+10FFFF, cut-off sequences) becomes
// one U+FFFD, so any byte string decodes and nothing is dropped silently.
std::u32string DecodeUtf8(std::string_view utf8);

// Appends the UTF-8 form of one code point (U+FFFD for a value that is not a scalar value).
void AppendUtf8(std::string& out, char32_t codePoint);

// The CP1251 byte (0 to 255) that holds this code point, or -1 when the code page has none.
int Cp1251Byte(char32_t codePoint);

// True when CP1251 can hold the code point, control characters included.
bool IsCp1251Char(char32_t codePoint);

// True when every character of the UTF-8 text can be stored in CP1251.
bool IsCp1251Text(std::string_view utf8);

// UTF-8 to CP1251, one byte per character; characters the code page lacks become `replacement`.
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?');

// CP1251 bytes to UTF-8; the one unassigned byte, 0x98, becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// The capital of a letter of the CP1251 repertoire (Latin a-z and every Cyrillic small letter the
// code page holds, ё to Ё and ґ to Ґ included); every other code point comes back unchanged.
char32_t UpperCaseCp1251Char(char32_t codePoint);

// Upper-cases UTF-8 text letter by letter with UpperCaseCp1251Char.
std::string UpperCaseCp1251(std::string_view utf8);
