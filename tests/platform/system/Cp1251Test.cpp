// Tests of CP1251 conversion, the repertoire test, upper-casing and the UTF-8 decoder under them.
#include "platform/system/Cp1251.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// The C library's own converter, an independent view of the code page.
std::string IconvToUtf8(const std::string& bytes) {
    // A failed iconv_open returns (iconv_t)-1; the marker string it becomes never equals a real
    // conversion, so the comparison fails instead of the call crashing.
    const iconv_t converter = ::iconv_open("UTF-8", "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) return "(no converter)";
    // iconv takes a non-const char** and advances it, so the input is copied.
    std::string input = bytes;
    char* in = input.data();
    std::size_t inLeft = input.size();
    // Callers pass a single byte, whose UTF-8 form fits in 16 bytes.
    char buffer[16];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    ::iconv_close(converter);
    // iconv returns (size_t)-1 when it cannot convert, here a byte the code page leaves
    // unassigned.
    if (done == static_cast<std::size_t>(-1)) return "(unassigned)";
    // iconv has moved out past the written bytes, so out - buffer is the output length.
    return std::string(buffer, static_cast<std::size_t>(out - buffer));
}

TEST(Cp1251Test, EveryByteConvertsBothWaysAsTheCLibrarySays) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string single(1, static_cast<char>(byte));
        const std::string utf8 = Cp1251ToUtf8(single);
        // 0x98 skips the round trip, since the replacement character cannot map back to it.
        if (byte == 0x98) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD"); // unassigned: U+FFFD
            continue;
        }
        // Every other byte, NUL included as a one-byte string, must match iconv, convert back to
        // itself and pass the repertoire test.
        EXPECT_EQ(utf8, IconvToUtf8(single));
        EXPECT_EQ(Utf8ToCp1251(utf8), single);
        EXPECT_TRUE(IsCp1251Text(utf8));
    }
}

// Each code point outside the repertoire becomes one '?', so the four-byte emoji gives a single
// question mark.
TEST(Cp1251Test, NamesGoIntoTheCodePageAndOutsidersBecomeQuestionMarks) {
    const struct {
        const char* utf8;
        const char* cp1251;
        bool representable;
    } cases[] = {
        {"ИВАН", "\xC8\xC2\xC0\xCD", true}, {"Ёж ёж", "\xA8\xE6 \xB8\xE6", true},
        {"№ 5 €", "\xB9 5 \x88", true},     {"Jürgen", "J?rgen", false},
        {"Ωmega 😀", "?mega ?", false},      {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251);
        EXPECT_EQ(IsCp1251Text(c.utf8), c.representable);
        // Only representable text is converted back, because '?' cannot recover the letter it
        // replaced.
        if (c.representable) {
            EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
        }
    }
}

TEST(Cp1251Test, UpperCasesLatinAndCyrillicText) {
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"ivan petrov", "IVAN PETROV"},
        {"ёлка и Ёж", "ЁЛКА И ЁЖ"},
        {"съешь же ещё этих мягких булок", "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ БУЛОК"},
        {"ґ і ї є ў ђ ѓ ј љ њ ћ ќ џ ѕ", "Ґ І Ї Є Ў Ђ Ѓ Ј Љ Њ Ћ Ќ Џ Ѕ"},
        {"A1 № 2-3 «»", "A1 № 2-3 «»"},
        {"µ", "µ"}, // its capital is Greek, outside the repertoire
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCaseCp1251(c.text), c.upper) << c.text;
    }
}

TEST(Cp1251Test, UpperCasingAgreesWithTheCLibraryWithinTheRepertoire) {
    // A C.UTF-8 locale object gives towupper_l Unicode case mapping regardless of the process's
    // own locale; the test stops if it is missing.
    const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    ASSERT_NE(unicode, static_cast<locale_t>(nullptr));
    for (int byte = 0; byte < 256; ++byte) {
        const std::u32string decoded = DecodeUtf8(Cp1251ToUtf8(std::string(1, static_cast<char>(byte))));
        // Every byte, 0x98 included as U+FFFD, must decode to exactly one code point for the
        // comparison below.
        ASSERT_EQ(decoded.size(), 1u);
        const char32_t codePoint = decoded[0];
        const auto capital = static_cast<char32_t>(::towupper_l(static_cast<wint_t>(codePoint), unicode));
        // A capital the code page cannot hold would make the name unstorable: the letter stays.
        const char32_t expected = IsCp1251Char(capital) ? capital : codePoint;
        EXPECT_EQ(UpperCaseCp1251Char(codePoint), expected) << "byte " << byte;
    }
    ::freelocale(unicode);
}

// Each bad byte yields its own U+FFFD: the overlong three-byte form gives three, not one.
TEST(Cp1251Test, MalformedUtf8DecodesToOneReplacementPerBadByte) {
    const struct {
        const char* bytes;
        std::u32string codePoints;
    } cases[] = {
        {"a\x80z", U"a\uFFFDz"},                           // stray continuation byte
        {"\xD0", U"\uFFFD"},                               // cut-off sequence
        {"\xD0\x98\xD0", U"И\uFFFD"},                      // good, then cut off
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong two-byte form
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints) << c.bytes;
    }
}

TEST(Cp1251Test, EveryScalarValueSurvivesEncodingAndDecoding) {
    std::string text;
    std::u32string expected;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        // The 2048 surrogates are not scalar values and decode to replacements, as the case above
        // shows, so they are left out.
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
        AppendUtf8(text, codePoint);
        expected.push_back(codePoint);
    }
    // One comparison covers all 1,112,064 scalar values.
    EXPECT_EQ(DecodeUtf8(text), expected);
}

} // namespace
