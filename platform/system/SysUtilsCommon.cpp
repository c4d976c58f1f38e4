// The run-time helpers that are the same on every system: integers as text, and the short date,
// which each system's side formats by its own rules.
#include "platform/system/SysUtils.h"

#include <charconv>
#include <string>

std::string DateToStr(const TDate& date) {
    return FormatDate(ShortDateFormat(), date);
}

std::string IntToStr(int value) {
    return std::to_string(value);
}

bool TryStrToInt(std::string_view text, int& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || stop != end) return false;
    value = parsed;
    return true;
}

int StrToIntDef(std::string_view text, int fallback) {
    int value = fallback;
    return TryStrToInt(text, value) ? value : fallback;
}
