// TFont: font settings with change notification.
#include "platform/graphics/Font.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Builds a new OnChange rather than copying it, so the copy starts with the same settings but no
// listeners.
TFont::TFont(const TFont& other)
    : FName(other.FName), FHeight(other.FHeight), FStyle(other.FStyle), FColor(other.FColor),
      FCharset(other.FCharset) {}

TFont& TFont::operator=(const TFont& other) {
    Assign(other);
    return *this;
}

void TFont::Assign(const TFont& source) {
    // Assigning a font to itself changes nothing and fires nothing.
    if (&source == this) return;
    // Compared before any field is overwritten, so a change to several fields fires OnChange only
    // once.
    const bool differs = FName != source.FName || FHeight != source.FHeight || FStyle != source.FStyle ||
                         FColor != source.FColor || FCharset != source.FCharset;
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FColor = source.FColor;
    FCharset = source.FCharset;
    if (differs) OnChange.Notify();
}

void TFont::SetName(const std::string& name) {
    if (name == FName) return;
    FName = name;
    OnChange.Notify();
}

void TFont::SetHeight(int height) {
    // Clamped before the comparison: asking for 5000 when the height is already 1000 stores 1000
    // again and fires nothing.
    height = std::clamp(height, -MaxFontHeight, MaxFontHeight);
    if (height == FHeight) return;
    FHeight = height;
    OnChange.Notify();
}

namespace {
// One density is shared by every font. Changing it fires no OnChange; it only changes what Size
// reads and what SetSize stores afterwards.
int GScreenLogPixels = DesignPixelsPerInch;
} // namespace

int ScreenLogPixels() {
    return GScreenLogPixels;
}

void SetScreenLogPixels(int pixelsPerInch) {
    GScreenLogPixels = std::clamp(pixelsPerInch, MinPixelsPerInch, MaxPixelsPerInch);
}

int TFont::Size() const {
    // At 96 pixels per inch, a Height of -11 gives -792 / 96 = -8.25, which reads back as a size
    // of about 8.
    return -MulDiv(FHeight, 72, GScreenLogPixels);
}

void TFont::SetSize(int points) {
    // At 96 pixels per inch, 12 points becomes -16. It goes through SetHeight, so the cap and the
    // notification rule apply.
    SetHeight(-MulDiv(points, GScreenLogPixels, 72));
}

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    OnChange.Notify();
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    OnChange.Notify();
}

void TFont::SetCharset(int charset) {
    if (charset == FCharset) return;
    FCharset = charset;
    OnChange.Notify();
}
