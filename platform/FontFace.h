// TFontFace: one font file at one pixel size, with its metrics and a cache of rasterised glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A glyph as 8-bit coverage (0 transparent, 255 opaque); Left and Top place its top-left pixel
// relative to the pen position on the baseline (Top upward).
struct TGlyph {
    int Advance = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
};

// Faces are made and owned by TFontEngine; a glyph is rasterised at its first use and kept.
class TFontFace {
public:
    struct TSettings {
        std::string File;
        int Index = 0;
        // The font's height as TFont gives it: negative for the em size, positive for the cell.
        int Height = -11;
        bool SyntheticBold = false;
        bool SyntheticItalic = false;
    };

    // Throws std::runtime_error when FreeType cannot open the file.
    explicit TFontFace(const TSettings& settings);
    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    int Ascent() const { return FAscent; }
    int Descent() const { return FDescent; }
    int CellHeight() const { return FAscent + FDescent; }
    // Underline: rows below the baseline where it starts, and its thickness.
    int UnderlineOffset() const { return FUnderlineOffset; }
    int LineThickness() const { return FLineThickness; }

    const TGlyph& Glyph(char32_t ch);
    // Sum of advances of a UTF-8 text (bytes that are not valid UTF-8 count as U+FFFD).
    int TextWidth(std::string_view text);

private:
    struct TFreeType;
    std::unique_ptr<TFreeType> FFt;
    TSettings FSettings;
    int FAscent = 0;
    int FDescent = 0;
    int FUnderlineOffset = 1;
    int FLineThickness = 1;
    std::unordered_map<char32_t, TGlyph> FGlyphs;
};

// Decodes one code point from the front of a UTF-8 text and removes it; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view& text);
