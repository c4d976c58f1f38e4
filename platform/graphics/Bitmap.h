// TBitmap: a picture in memory in one of the pixel formats, with its canvas, palette and change event.
#pragma once

#include "platform/graphics/ChangeNotifier.h"
#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TCanvas;

// How pixels are stored. Palette formats hold indices into the bitmap's palette; pf15bit is RGB
// 5-5-5, pf16bit RGB 5-6-5 (red mask 0xF800, green 0x07E0, blue 0x001F); pf24bit bytes B, G, R;
// pf32bit the 32-bit value 0x00RRGGBB (bytes B, G, R, unused).
enum TPixelFormat : std::uint8_t { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// Bits per pixel of a format (1, 4, 8, 16, 16, 24, 32).
int BitsPerPixel(TPixelFormat format);
bool IsPaletteFormat(TPixelFormat format);

enum TTransparentMode : std::uint8_t { tmAuto, tmFixed };

// Rows are stored top row first, each padded to a multiple of 4 bytes; ScanLine(y) is row y.
// A colour written to a format of lower precision keeps that precision: reading it back gives the
// stored colour, each channel widened by repeating its top bits (5-6-5 white reads as white).
// A colour written to a palette format becomes the nearest palette entry.
//
// OnChange fires after every change of size, format, palette or pixels made through the bitmap or
// its canvas (writes through ScanLine are the caller's to announce with Changed()).
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height, TPixelFormat format = pf32bit);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap();

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    TPixelFormat PixelFormat() const { return FFormat; }
    // Sizes below 0 count as 0. Pixels inside both the old and the new size are kept; new ones
    // are white (palette formats: the entry nearest to white).
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    // Converts every pixel to the new format (through its colour).
    void SetPixelFormat(TPixelFormat format);
    // A two-colour picture.
    bool Monochrome() const { return FFormat == pf1bit; }

    // Makes the bitmap a 32-bit picture whose pixels are the memory at `bits` (rows `stride` bytes
    // apart, at least 4 * width), as that memory holds them, without copying: memory owned by
    // something else, such as the buffer a window system shows a window from. The owner keeps it
    // alive while the bitmap uses it. The next change of size or format moves the bitmap back to
    // storage of its own (keeping the pixels as any resize does); a copy owns its storage.
    void UsePixels(std::uint8_t* bits, int width, int height, int stride);
    // Whether the pixels are memory that the bitmap does not own.
    bool UsesForeignPixels() const { return FPixels != nullptr && FBits == nullptr; }

    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;
    int BytesPerLine() const { return FStride; }

    // The bitmap's own canvas, bound to it for its whole life.
    TCanvas& Canvas();

    // Single pixels as colours; outside the bitmap a read gives CLR_INVALID and a write does nothing.
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // The palette of a palette format (at most 2, 16 or 256 entries as 0x00BBGGRR colours); empty
    // for the other formats. Setting a palette keeps the stored indices; an index beyond the
    // palette reads as black.
    const std::vector<TColor>& Palette() const { return FPalette; }
    void SetPalette(std::vector<TColor> palette);

    // The transparent-colour rule: an explicitly set colour (tmFixed); otherwise white for a
    // monochrome picture and the colour of the bottom-left pixel (0, Height - 1) for any other.
    // An empty bitmap answers clBlack.
    bool Transparent = false;
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode mode) { FTransparentMode = mode; }

    // Copies size, format, palette, pixels and transparency settings (not the listeners), then
    // announces the change.
    void Assign(const TBitmap& source);

    // Reads a BMP file's bytes; on a damaged or truncated file throws EInvalidGraphic and leaves the
    // bitmap as it was.
    void LoadFromBMP(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> SaveToBMP() const;
    // The same through a file; an unreadable or unwritable file throws EInvalidGraphic too.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    TChangeNotifier OnChange;
    void Changed() {
        ++FGeneration;
        OnChange.Notify();
    }

    // For caches of data derived from the picture: Serial() belongs to this bitmap alone for the
    // life of the process (a copy or an assignment gets a fresh one), and Generation() moves on
    // with every change of size, format, palette or pixels, including each non-const ScanLine.
    std::uint64_t Serial() const { return FSerial; }
    std::uint64_t Generation() const { return FGeneration; }

    // Raw storage value of a pixel (index, or packed bits of the format); for the drawing code.
    std::uint32_t RawPixel(int x, int y) const;
    void SetRawPixel(int x, int y, std::uint32_t raw);
    // The raw value a colour is stored as in this bitmap (nearest palette entry for palette formats).
    std::uint32_t ColorToRaw(TColor color) const;
    TColor RawToColor(std::uint32_t raw) const;

private:
    // New own storage of the size and format, white, with the old pixels copied in where they are
    // kept; its steps: the palette the new format takes, the white, the copy (converting the pixels
    // when the format changes).
    void Reallocate(int width, int height, TPixelFormat format, bool keepPixels);
    std::vector<TColor> PaletteFor(TPixelFormat format, bool keepPixels) const;
    static void FillWhite(std::uint8_t* bits, int width, int height, int stride, TPixelFormat format,
                          const std::vector<TColor>& palette);
    void CopyPixelsTo(std::uint8_t* bits, int width, int height, int stride, TPixelFormat format,
                      const std::vector<TColor>& palette) const;
    // Own storage holding a copy of the source's rows, laid out as its format lays them (its size
    // already taken).
    void CopyBitsFrom(const TBitmap& source);
    static std::uint64_t NextSerial();

    int FWidth = 0;
    int FHeight = 0;
    int FStride = 0;
    TPixelFormat FFormat = pf32bit;
    std::unique_ptr<std::uint8_t[]> FBits; // FStride * FHeight bytes; null when empty or foreign
    std::uint8_t* FPixels = nullptr;       // the first row: FBits, or foreign memory (UsePixels)
    std::vector<TColor> FPalette;
    TColor FTransparentColor = clBlack;
    TTransparentMode FTransparentMode = tmAuto;
    std::unique_ptr<TCanvas> FCanvas;
    std::uint64_t FSerial = NextSerial();
    std::uint64_t FGeneration = 0;
};

// The palette a palette format starts with: black and white; the sixteen standard colours; or
// those sixteen followed by a 6x6x6 colour cube and greys.
std::vector<TColor> DefaultPalette(TPixelFormat format);
