// The lexer and recursive-descent parser of form descriptions.
#include "platform/forms/FormParser.h"

#include "platform/forms/FormError.h"

#include <limits>

namespace {
// Only ASCII letters and the underscore start an identifier, so a UTF-8 letter outside quotes
// falls through to the unexpected-character branch of Next.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the text is folded to lower case, so the keyword must be passed in lower case; "Object" and
// "END" then match "object" and "end".
bool SameKeyword(std::string_view text, std::string_view keyword) {
    if (text.size() != keyword.size()) return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        char c = text[k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != keyword[k]) return false;
    }
    return true;
}

// Encodes a code point as one to four bytes without checking it; ReadString refuses zero,
// surrogates and values past U+10FFFF first. Example: 233 is below 0x800, giving 0xC0|3 = 0xC3
// then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool ValidUtf8(std::string_view s) {
    std::size_t k = 0;
    while (k < s.size()) {
        const auto b = static_cast<unsigned char>(s[k]);
        int extra = 0;
        std::uint32_t code = 0;
        if (b < 0x80) {
            ++k;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            code = b & 0x07;
        } else {
            // Lead bytes 0x80 to 0xC1 and 0xF5 up are refused here: continuation bytes cannot
            // start a character, 0xC0 and 0xC1 could only begin overlong two-byte forms, and 0xF5
            // up would exceed U+10FFFF.
            return false;
        }
        if (k + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int e = 1; e <= extra; ++e) {
            const auto c = static_cast<unsigned char>(s[k + static_cast<std::size_t>(e)]);
            if ((c & 0xC0) != 0x80) return false;
            code = (code << 6) | (c & 0x3F);
        }
        // Overlong three- and four-byte forms, values past U+10FFFF and surrogates are caught on
        // the decoded value; for example ED A0 80 decodes to 0xD800 and is refused.
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        k += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string Shorten(std::string text) {
    constexpr std::size_t limit = 40;
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    // Never cut inside a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    // Keeps at most 40 bytes: when byte 40 is the second byte of a two-byte character, cut stops
    // at 39 so that character is dropped whole.
    return text.substr(0, cut) + "...";
}
} // namespace

TFormParser::TFormParser(std::string_view text, std::string fileName)
    : FText(text), FFileName(std::move(fileName)) {}

TFormObject TFormParser::Parse() {
    // Primes the first token; each parse step expects the current token to be the next one unread,
    // and ParseObject leaves the token after the root's end current.
    Next();
    TFormObject root = ParseObject(0);
    if (FToken != tkEnd) FailAtToken("text after the end of the form");
    return root;
}

void TFormParser::SkipSpaceAndComments() {
    while (FPos < FText.size()) {
        const char c = FText[FPos];
        // Lines are counted at '\n' only, so CRLF text counts once per line and a lone '\r' never
        // advances FLine.
        if (c == '\n') {
            ++FLine;
            ++FPos;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++FPos;
        } else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
            while (FPos < FText.size() && FText[FPos] != '\n') {
                ++FPos;
            }
        } else if (c == '{') {
            const int startLine = FLine;
            // Braces do not nest: the first '}' ends the comment, and an unclosed one is reported
            // at the line where it began.
            while (FPos < FText.size() && FText[FPos] != '}') {
                if (FText[FPos] == '\n') ++FLine;
                ++FPos;
            }
            if (FPos >= FText.size()) {
                throw EFormError(FFileName, startLine, "comment without its closing brace", "{");
            }
            ++FPos;
        } else {
            return;
        }
    }
}

void TFormParser::Next() {
    SkipSpaceAndComments();
    // Taken after skipping, so a token's line is where it starts, and every Fail during its lexing
    // reports that line.
    FTokenLine = FLine;
    FTokenText.clear();
    if (FPos >= FText.size()) {
        FToken = tkEnd;
        return;
    }
    const char c = FText[FPos];
    if (IsIdentStart(c)) {
        const std::size_t start = FPos;
        while (FPos < FText.size() && IsIdentChar(FText[FPos])) {
            ++FPos;
        }
        // A path: Font.Name.
        while (FPos + 1 < FText.size() && FText[FPos] == '.' && IsIdentStart(FText[FPos + 1])) {
            // A dot joins the next segment only when an identifier starts right after it, so
            // "Font." leaves the dot to be reported as an unexpected character.
            ++FPos;
            while (FPos < FText.size() && IsIdentChar(FText[FPos])) {
                ++FPos;
            }
        }
        FToken = tkIdent;
        FTokenText = std::string(FText.substr(start, FPos - start));
    } else if (IsDigit(c) || c == '$' || c == '-') {
        const std::size_t start = FPos;
        const bool negative = c == '-';
        if (negative) ++FPos;
        std::int64_t value = 0;
        // A minus may precede either form and '$' marks hex: "-$1F" reads 31 in base 16 and
        // becomes -31, while a bare '-' fails in ReadNumber as a number without digits.
        if (FPos < FText.size() && FText[FPos] == '$') {
            ++FPos;
            value = ReadNumber(16);
        } else {
            value = ReadNumber(10);
        }
        FToken = tkInteger;
        FTokenInteger = negative ? -value : value;
        FTokenText = std::string(FText.substr(start, FPos - start));
    } else if (c == '\'' || c == '#') {
        ReadString();
    } else if (c == ':' || c == '=' || c == '[' || c == ']' || c == ',') {
        FToken = tkSymbol;
        FTokenText = std::string(1, c);
        ++FPos;
    } else {
        // Printable ASCII as itself, anything else by its byte value, so the message stays readable.
        const auto byte = static_cast<unsigned char>(c);
        Fail("unexpected character",
             byte >= 0x20 && byte < 0x7F ? std::string(1, c) : "#" + std::to_string(byte));
    }
}

std::int64_t TFormParser::ReadNumber(int base) {
    const std::size_t start = FPos;
    std::int64_t value = 0;
    while (FPos < FText.size()) {
        const int digit =
            base == 16 ? HexDigit(FText[FPos]) : (IsDigit(FText[FPos]) ? FText[FPos] - '0' : -1);
        if (digit < 0) break;
        // Nothing a property holds comes near this; a longer number is a mistake, not a value.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / base) {
            // The test runs before the multiply so value itself never overflows; the item shows
            // the digits up to and including the one that would have.
            Fail("number too large", std::string(FText.substr(start, FPos + 1 - start)));
        }
        value = value * base + digit;
        ++FPos;
    }
    if (FPos == start) Fail("number without digits", std::string(FText.substr(start, 1)));
    // A digit run glued to a letter or underscore, as in "12px" or "$1G", is one malformed token
    // rather than a number followed by an identifier.
    if (FPos < FText.size() && IsIdentChar(FText[FPos])) {
        Fail("malformed number", std::string(FText.substr(start, FPos + 1 - start)));
    }
    return value;
}

void TFormParser::ReadString() {
    FToken = tkString;
    std::string value;
    // Pieces join only when they touch: the loop does not skip spaces, so 'a'#13#10'b' is one
    // string while 'a' 'b' are two tokens.
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
        if (FText[FPos] == '#') {
            ++FPos;
            const std::size_t start = FPos;
            std::int64_t code = 0;
            while (FPos < FText.size() && IsDigit(FText[FPos]) && FPos - start < 8) {
                code = code * 10 + (FText[FPos++] - '0');
            }
            // Refuses a '#' with no digits, #0, codes past U+10FFFF, surrogate codes and a run of
            // more than eight digits; #13 passes and appends the single byte 13.
            if (FPos == start || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
                (FPos < FText.size() && IsDigit(FText[FPos]))) {
                Fail("bad character code", "#" + std::string(FText.substr(start, FPos - start)));
            }
            AppendUtf8(value, static_cast<std::uint32_t>(code));
            continue;
        }
        ++FPos; // the opening quote
        const std::size_t start = FPos;
        for (;;) {
            // A line break inside quotes ends the text with an error, so a quoted piece never
            // spans lines; line breaks are written as # codes.
            if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') {
                Fail("string without its closing quote",
                     Shorten(std::string(FText.substr(start, FPos - start))));
            }
            // No text of a control can hold a NUL; #0 is refused for the same reason.
            if (FText[FPos] == '\0') Fail("string holding a NUL character", "#0");
            if (FText[FPos] == '\'') {
                if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                    value += '\'';
                    FPos += 2;
                    continue;
                }
                ++FPos;
                break;
            }
            value += FText[FPos++];
        }
    }
    // Only raw quoted bytes can make this fail, since # codes append whole characters; the item is
    // left empty, so the message quotes no text.
    if (!ValidUtf8(value)) Fail("string that is not UTF-8", "");
    FTokenText = std::move(value);
}

bool TFormParser::AtKeyword(std::string_view keyword) const {
    return FToken == tkIdent && SameKeyword(FTokenText, keyword);
}

std::string TFormParser::ExpectIdent(std::string_view what) {
    // Names of components, classes and set elements may be neither paths nor either of the two
    // keywords.
    if (FToken != tkIdent || FTokenText.find('.') != std::string::npos || AtKeyword("object") ||
        AtKeyword("end")) {
        FailAtToken("expected " + std::string(what) + ", found");
    }
    std::string ident = std::move(FTokenText);
    Next();
    return ident;
}

void TFormParser::ExpectSymbol(char symbol) {
    if (FToken != tkSymbol || FTokenText[0] != symbol) {
        FailAtToken(std::string("expected '") + symbol + "', found");
    }
    Next();
}

TFormObject TFormParser::ParseObject(int depth) {
    // The root has depth 0, so at most MaxDepth + 1 levels of objects nest; the item is the object
    // keyword as written.
    if (depth > MaxDepth) Fail("objects nested too deeply", FTokenText);
    if (!AtKeyword("object")) FailAtToken("expected 'object', found");
    TFormObject object;
    object.Line = FTokenLine;
    Next();
    object.Name = ExpectIdent("a component name");
    ExpectSymbol(':');
    object.ClassName = ExpectIdent("a class name");
    // Properties and children may interleave, but each goes to its own list, so their relative
    // order is not kept.
    for (;;) {
        if (AtKeyword("end")) {
            Next();
            return object;
        }
        if (AtKeyword("object")) {
            object.Children.push_back(ParseObject(depth + 1));
        } else if (FToken == tkIdent) {
            object.Properties.push_back(ParseProperty());
        } else if (FToken == tkEnd) {
            Fail("missing 'end' of object", object.Name);
        } else {
            FailAtToken("expected a property, an object or 'end', found");
        }
    }
}

// Called only with an identifier current; the name may be a path and keeps the line where it was
// written.
TFormProperty TFormParser::ParseProperty() {
    TFormProperty property;
    property.Line = FTokenLine;
    property.Name = std::move(FTokenText);
    Next();
    ExpectSymbol('=');
    property.Value = ParseValue();
    return property;
}

// Each case leaves the value's last token current (the integer, identifier, string or ']') and the
// shared Next after the switch moves past it; [] gives an empty set and "[a,]" fails as a set
// element expected at ']'.
TFormValue TFormParser::ParseValue() {
    TFormValue value;
    switch (FToken) {
    case tkInteger:
        value.Kind = TFormValue::fvInteger;
        value.Integer = FTokenInteger;
        break;
    case tkIdent:
        if (AtKeyword("object") || AtKeyword("end")) FailAtToken("expected a value, found");
        value.Kind = TFormValue::fvIdent;
        value.Text = std::move(FTokenText);
        break;
    case tkString:
        value.Kind = TFormValue::fvString;
        value.Text = std::move(FTokenText);
        break;
    case tkSymbol:
        if (FTokenText[0] != '[') FailAtToken("expected a value, found");
        value.Kind = TFormValue::fvSet;
        Next();
        if (FToken == tkSymbol && FTokenText[0] == ']') break;
        for (;;) {
            value.Items.push_back(ExpectIdent("a set element"));
            if (FToken == tkSymbol && FTokenText[0] == ']') break;
            ExpectSymbol(',');
        }
        break;
    case tkEnd:
        FailAtToken("expected a value, found");
    }
    Next();
    return value;
}

// Reports at FTokenLine, which the lexer sets before reading a token, so errors inside a number or
// string name the line where it starts.
void TFormParser::Fail(const std::string& what, const std::string& item) const {
    throw EFormError(FFileName, FTokenLine, what, item);
}

void TFormParser::FailAtToken(const std::string& what) const {
    // Completes messages ending in "found" with what was found; at the end of the text the item is
    // empty, so no quotes follow.
    switch (FToken) {
    case tkEnd:
        throw EFormError(FFileName, FTokenLine, what + " the end of the text", "");
    case tkString:
        throw EFormError(FFileName, FTokenLine, what + " a string", Shorten(FTokenText));
    default:
        throw EFormError(FFileName, FTokenLine, what, Shorten(FTokenText));
    }
}
