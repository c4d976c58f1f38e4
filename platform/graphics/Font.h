// TFont: the description of a text font (family, height, style, colour) that canvases draw with.
#pragma once

#include "platform/graphics/ChangeNotifier.h"
#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <initializer_list>
#include <string>

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles) {
            FBits = static_cast<std::uint8_t>(FBits | Bit(s));
        }
    }
    constexpr bool Contains(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TFontStyles& Include(TFontStyle s) {
        FBits = static_cast<std::uint8_t>(FBits | Bit(s));
        return *this;
    }
    constexpr TFontStyles& Exclude(TFontStyle s) {
        FBits = static_cast<std::uint8_t>(FBits & ~Bit(s));
        return *this;
    }
    friend constexpr bool operator==(const TFontStyles&, const TFontStyles&) = default;

private:
    static constexpr std::uint8_t Bit(TFontStyle s) { return static_cast<std::uint8_t>(1u << s); }
    std::uint8_t FBits = 0;
};

// Character sets are stored as given and play no part in drawing: all text is UTF-8.
constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SHIFTJIS_CHARSET = 128;
constexpr int RUSSIAN_CHARSET = 204;

// The largest font height in pixels, either way of giving it: one glyph of a larger font could cost
// hundreds of megabytes to rasterise, and no window shows a character that tall.
inline constexpr int MaxFontHeight = 1000;

// The screen's density in pixels per inch, by which a size in points becomes pixels: 96 until the
// application learns the desktop's (held within MinPixelsPerInch .. MaxPixelsPerInch).
inline constexpr int DesignPixelsPerInch = 96;
inline constexpr int MinPixelsPerInch = 48;
inline constexpr int MaxPixelsPerInch = 480;
int ScreenLogPixels();
void SetScreenLogPixels(int pixelsPerInch);

// Height: negative for the character height in pixels (the em size), positive for the cell height
// (ascent plus descent), held within -MaxFontHeight .. MaxFontHeight. Size is in points at the
// screen's density: setting it sets Height to -(size * ScreenLogPixels() / 72), rounded (and held
// at the cap); reading it converts Height back. OnChange fires after every change that alters the value.
class TFont {
public:
    TFont() = default;
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Charset() const { return FCharset; }
    void SetCharset(int charset);

    // Copies name, height, style, colour and character set; fires OnChange once if any differed.
    void Assign(const TFont& source);

    TChangeNotifier OnChange;

private:
    std::string FName = "Arial";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    int FCharset = DEFAULT_CHARSET;
};
