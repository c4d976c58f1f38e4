// CP1251 through one table of the upper half's irregular part (0x80 to 0xBF); the Cyrillic letters
// at 0xC0 to 0xFF follow U+0410 in order and the lower half is ASCII, so both are arithmetic. UTF-8
// is decoded strictly: an overlong form, a surrogate or a broken sequence becomes U+FFFD.
#include "platform/system/Cp1251.h"

#include <array>
#include <cstdint>

namespace {

constexpr char32_t ReplacementChar = 0xFFFD;

// Code points of the bytes 0x80 to 0xBF; 0 marks 0x98, the one byte the code page leaves unassigned.
// The bytes 0xC0 to 0xFF are the Cyrillic capitals and small letters U+0410 to U+044F in order.
constexpr std::array<char32_t, 64> HighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

char32_t Cp1251CodePoint(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    const char32_t codePoint = HighHalf[byte - 0x80];
    return codePoint != 0 ? codePoint : ReplacementChar;
}

// Length of the sequence a lead byte announces, 0 for a byte that cannot lead one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

} // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = SequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        bool wellFormed = length > 0 && i + length <= utf8.size();
        char32_t codePoint = length > 0 ? (lead & (0x7F >> length)) : 0;
        for (int k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) wellFormed = false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
        if (wellFormed && ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
                           (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)) {
            wellFormed = false;
        }
        if (wellFormed) {
            out.push_back(codePoint);
            i += length;
        } else {
            out.push_back(ReplacementChar);
            ++i;
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = ReplacementChar;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

int Cp1251Byte(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F) return static_cast<int>(0xC0 + (codePoint - 0x0410));
    for (std::size_t k = 0; k < HighHalf.size(); ++k) {
        if (HighHalf[k] != 0 && HighHalf[k] == codePoint) return static_cast<int>(0x80 + k);
    }
    return -1;
}

bool IsCp1251Char(char32_t codePoint) {
    return Cp1251Byte(codePoint) >= 0;
}

bool IsCp1251Text(std::string_view utf8) {
    for (const char32_t codePoint : DecodeUtf8(utf8)) {
        if (!IsCp1251Char(codePoint)) return false;
    }
    return true;
}

std::string Utf8ToCp1251(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t codePoint : DecodeUtf8(utf8)) {
        const int byte = Cp1251Byte(codePoint);
        out.push_back(byte >= 0 ? static_cast<char>(byte) : replacement);
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        AppendUtf8(out, Cp1251CodePoint(static_cast<unsigned char>(byte)));
    }
    return out;
}

char32_t UpperCaseCp1251Char(char32_t codePoint) {
    if (codePoint >= U'a' && codePoint <= U'z') return codePoint - 0x20;
    if (codePoint >= 0x0430 && codePoint <= 0x044F) return codePoint - 0x20; // а-я
    // ѐ-џ, of which the code page holds ё ђ ѓ є ѕ і ї ј љ њ ћ ќ ў џ; their capitals lie 0x50 lower.
    if (codePoint >= 0x0450 && codePoint <= 0x045F) return codePoint - 0x50;
    if (codePoint == 0x0491) return 0x0490; // ґ
    return codePoint;
}

std::string UpperCaseCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t codePoint : DecodeUtf8(utf8)) {
        AppendUtf8(out, UpperCaseCp1251Char(codePoint));
    }
    return out;
}
