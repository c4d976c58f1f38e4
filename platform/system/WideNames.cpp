// The conversion goes through code points with the UTF-8 decoder the rest of the program uses, so a
// malformed name is repaired the same way everywhere, and no code page of the system takes part.
#include "platform/system/WideNames.h"

#include "platform/system/Cp1251.h"

std::wstring WideName(std::string_view utf8) {
    static_assert(sizeof(wchar_t) == 2, "Windows' wide characters are UTF-16 units");
    std::wstring wide;
    wide.reserve(utf8.size());
    for (const char32_t codePoint : DecodeUtf8(utf8)) {
        if (codePoint < 0x10000) {
            wide.push_back(static_cast<wchar_t>(codePoint));
        } else {
            const char32_t offset = codePoint - 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (offset >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return wide;
}

std::string Utf8Name(std::wstring_view wide) {
    std::string utf8;
    utf8.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const auto unit = static_cast<char32_t>(static_cast<unsigned short>(wide[i]));
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        const auto next =
            i + 1 < wide.size() ? static_cast<char32_t>(static_cast<unsigned short>(wide[i + 1])) : 0;
        if (high && next >= 0xDC00 && next < 0xE000) {
            AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else {
            AppendUtf8(utf8, unit); // an unpaired surrogate is no scalar value: U+FFFD
        }
    }
    return utf8;
}
