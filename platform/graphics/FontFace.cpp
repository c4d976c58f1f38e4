// TFontFace: FreeType sizing, metrics and glyph rasterising, with synthetic bold and italic, and the
// bounded cache of rasterised glyphs.
#include "platform/graphics/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <stdexcept>

namespace {

// One FreeType library for the whole run. It is never released: faces may be released as late as
// the static destruction at exit, and must find it still there.
FT_Library Library() {
    // The function-local static is initialised once, on the first call; if FT_Init_FreeType fails,
    // the exception leaves it uninitialised and the next call tries again.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType cannot start");
        return lib;
    }();
    return library;
}

// Opens a face of a file, or of bytes in memory when there are any; the face must be released with
// FT_Done_Face. Returns FreeType's error.
FT_Error OpenFace(const std::string& file, std::span<const std::uint8_t> data, int index, FT_Face* face) {
    if (!data.empty()) {
        return FT_New_Memory_Face(Library(), data.data(), static_cast<FT_Long>(data.size()), index, face);
    }
    return FT_New_Face(Library(), file.c_str(), index, face);
}

// std::lround rounds halves away from zero. For example, 1854 units at 0.013842 pixels per unit is
// 25.66, which gives 26.
int RoundFromFontUnits(long value, double pixelsPerUnit) {
    return static_cast<int>(std::lround(static_cast<double>(value) * pixelsPerUnit));
}

} // namespace

struct TFontFace::TFreeType {
    FT_Face Face = nullptr;
    ~TFreeType() {
        if (Face) FT_Done_Face(Face);
    }
};

TFontFace::TFontFace(const TSettings& settings) : FFt(std::make_unique<TFreeType>()), FSettings(settings) {
    if (OpenFace(settings.File, settings.Data, settings.Index, &FFt->Face) != 0) {
        // Clearing the handle before throwing stops the already-built FFt from passing it to
        // FT_Done_Face as it is destroyed during unwinding.
        FFt->Face = nullptr;
        throw std::runtime_error(settings.Data.empty() ? "cannot open font file \"" + settings.File + "\""
                                                       : std::string("cannot open a packed font"));
    }
    FT_Face face = FFt->Face;
    // The result is ignored, so a face without a Unicode map keeps whatever map FreeType chose,
    // and FT_Get_Char_Index may then miss.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    // The cell (ascent plus descent) follows the font's Windows metrics where it has them.
    long ascender = face->ascender;
    long descender = -face->descender;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    // A zero units_per_EM would divide by zero below, so 1000 is used instead.
    const long unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    // A height of 0 is treated like TSettings' default of -11.
    const int height = settings.Height == 0 ? -11 : settings.Height;
    double ppem = 0;
    // A negative height is the em size itself: -32 gives 32 pixels per em. A positive height is
    // the cell: 33 with 2048 units per em and a 2384-unit cell gives 33 * 2048 / 2384 = 28.35
    // pixels per em.
    if (height < 0) {
        ppem = -height;
    } else {
        ppem = static_cast<double>(height) * unitsPerEm / static_cast<double>(ascender + descender);
    }
    const double perUnit = ppem / static_cast<double>(unitsPerEm);
    FAscent = RoundFromFontUnits(ascender, perUnit);
    // For a positive height, the descent is whatever the rounded ascent leaves, so the cell equals
    // the height exactly. With the numbers above, an ascent of 26 leaves a descent of 7.
    FDescent = height > 0 ? height - FAscent : RoundFromFontUnits(descender, perUnit);
    // underline_position is negative below the baseline, so it is negated. Faces without the value
    // give 0, which is raised to one row.
    FUnderlineOffset = std::max(1, RoundFromFontUnits(-face->underline_position, perUnit));
    FLineThickness = std::max(1, RoundFromFontUnits(face->underline_thickness, perUnit));

    if (FT_IS_SCALABLE(face)) {
        // The size is given in 26.6 fixed point (28.35 * 64 = 1814), and at 72 dpi points equal
        // pixels.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
    } else if (face->num_fixed_sizes > 0) {
        // A bitmap-only face takes its first strike whatever the size; the metrics above still
        // follow the computed size.
        FT_Select_Size(face, 0);
    }
}

TFontFace::~TFontFace() = default;

const TGlyph& TFontFace::Glyph(char32_t ch) {
    if (auto it = FGlyphs.find(ch); it != FGlyphs.end()) {
        // splice moves the node without invalidating the iterators stored in FGlyphs.
        FRecent.splice(FRecent.begin(), FRecent, it->second);
        return it->second->Glyph;
    }
    TGlyph glyph = Rasterise(ch);
    FCoverageBytes += glyph.Coverage.size();
    FRecent.push_front(TCachedGlyph{ch, std::move(glyph)});
    FGlyphs.emplace(ch, FRecent.begin());
    // Trim never drops the front entry, so the glyph just added survives and the reference
    // returned below stays valid.
    Trim();
    return FRecent.front().Glyph;
}

// Releases the least recently used glyphs until the cache is within its bounds, never the newest.
void TFontFace::Trim() {
    // The loop stops at one glyph, so a single glyph larger than GlyphBudget is still kept alone.
    while (FRecent.size() > 1 && (FRecent.size() > GlyphCapacity || FCoverageBytes > GlyphBudget)) {
        FCoverageBytes -= FRecent.back().Glyph.Coverage.size();
        // The map entry is erased while back() still names the glyph.
        FGlyphs.erase(FRecent.back().Code);
        FRecent.pop_back();
    }
}

TGlyph TFontFace::Rasterise(char32_t ch) {
    TGlyph glyph;
    FT_Face face = FFt->Face;
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    // FT_LOAD_NO_BITMAP loads an outline, which the synthetic oblique and emboldening work on. If
    // loading fails, the glyph stays empty with no advance.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (FSettings.SyntheticItalic) FT_GlyphSlot_Oblique(slot);
        if (FSettings.SyntheticBold) FT_GlyphSlot_Embolden(slot);
        // The advance is in 26.6 units; adding 32 before the shift rounds to the nearest pixel, so
        // 600 becomes 632 >> 6 = 9.
        glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
            slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bm = slot->bitmap;
            glyph.Left = slot->bitmap_left;
            glyph.Top = slot->bitmap_top;
            glyph.Width = static_cast<int>(bm.width);
            glyph.Height = static_cast<int>(bm.rows);
            // Coverage is packed at Width bytes per row, while FreeType's rows may be padded to
            // the pitch, hence the row-by-row copy.
            glyph.Coverage.resize(static_cast<std::size_t>(glyph.Width) *
                                  static_cast<std::size_t>(glyph.Height));
            for (int y = 0; y < glyph.Height; ++y) {
                // A negative pitch means the rows are stored bottom-up.
                const unsigned char* src =
                    bm.pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch
                                  : bm.buffer + static_cast<std::ptrdiff_t>(glyph.Height - 1 - y) * -bm.pitch;
                std::copy(src, src + glyph.Width,
                          glyph.Coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.Width);
            }
        }
    }
    return glyph;
}

int TFontFace::TextWidth(std::string_view text) {
    int width = 0;
    while (!text.empty()) {
        // Measuring goes through Glyph, so it rasterises and caches glyphs just as drawing does;
        // an empty text gives 0.
        width += Glyph(NextCodePoint(text)).Advance;
    }
    return width;
}

std::optional<TFaceInfo> ReadFaceInfo(const std::string& file, std::span<const std::uint8_t> data,
                                      int index) {
    FT_Face face = nullptr;
    if (OpenFace(file, data, index, &face) != 0) return std::nullopt;
    TFaceInfo info;
    // A face without a family name leaves Family empty.
    if (face->family_name != nullptr) info.Family = face->family_name;
    info.Bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    info.Italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
    return info;
}

char32_t NextCodePoint(std::string_view& text) {
    constexpr char32_t Replacement = 0xFFFD;
    // The text must not be empty, since text[0] is read unchecked; TextWidth's loop ensures this.
    const auto b0 = static_cast<unsigned char>(text[0]);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b0 < 0x80) {
        text.remove_prefix(1);
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        // Each minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it
        // gives U+FFFD.
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        text.remove_prefix(1);
        return Replacement;
    }
    if (text.size() < static_cast<std::size_t>(length)) {
        // On any error only one byte is consumed, so the next byte is read again as a lead byte.
        // For example, E2 41 gives U+FFFD and then 'A'.
        text.remove_prefix(1);
        return Replacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates and values past U+10FFFF are refused: F4 90 80 80 decodes to 0x110000.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        text.remove_prefix(1);
        return Replacement;
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return cp;
}
