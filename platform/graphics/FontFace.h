// TFontFace: one font file at one pixel size, with its metrics and a cache of rasterised glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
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

// Faces are made and owned by TFontEngine. A glyph is rasterised at its first use and kept while
// it is among the most recently used: a face holds at most GlyphCapacity glyphs and GlyphBudget
// bytes of coverage (the newest glyph is kept whatever its size), since a text can name any of a
// million code points and a large face's glyphs are large.
class TFontFace {
public:
    struct TSettings {
        std::string File;
        // The face's bytes when it is packed into the program (they must outlive the face); File
        // is then not read.
        std::span<const std::uint8_t> Data;
        int Index = 0;
        // The font's height as TFont gives it: negative for the em size, positive for the cell.
        int Height = -11;
        bool SyntheticBold = false;
        bool SyntheticItalic = false;
    };

    // Throws std::runtime_error when FreeType cannot open the file or the data.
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

    // The reference stays valid until later calls push the glyph out of the cache: at least until
    // the next call, and for as long as the glyphs asked for since stay within the cache's bounds.
    const TGlyph& Glyph(char32_t ch);
    // Sum of advances of a UTF-8 text (bytes that are not valid UTF-8 count as U+FFFD).
    int TextWidth(std::string_view text);

    static constexpr std::size_t GlyphCapacity = 512;
    static constexpr std::size_t GlyphBudget = std::size_t{1} << 20;
    // How many glyphs are held now, and the bytes of their coverage.
    std::size_t GlyphCount() const { return FGlyphs.size(); }
    std::size_t CoverageBytes() const { return FCoverageBytes; }

private:
    struct TCachedGlyph {
        char32_t Code = 0;
        TGlyph Glyph;
    };
    TGlyph Rasterise(char32_t ch);
    void Trim();

    struct TFreeType;
    std::unique_ptr<TFreeType> FFt;
    TSettings FSettings;
    int FAscent = 0;
    int FDescent = 0;
    int FUnderlineOffset = 1;
    int FLineThickness = 1;
    // Most recently used first; FGlyphs finds a code point's place in the list.
    std::list<TCachedGlyph> FRecent;
    std::unordered_map<char32_t, std::list<TCachedGlyph>::iterator> FGlyphs;
    std::size_t FCoverageBytes = 0;
};

// What a face says of itself: its family name, and whether it is bold and italic.
struct TFaceInfo {
    std::string Family;
    bool Bold = false;
    bool Italic = false;
};
// Reads the face at `index` of a file, or of data when data is not empty; nothing when FreeType
// cannot read it (no such file, not a font).
std::optional<TFaceInfo> ReadFaceInfo(const std::string& file, std::span<const std::uint8_t> data,
                                      int index = 0);

// Decodes one code point from the front of a UTF-8 text and removes it; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view& text);
