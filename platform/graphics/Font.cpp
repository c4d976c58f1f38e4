// TFont: font settings with change notification.
#include "platform/graphics/Font.h"

#include <algorithm>
#include <climits>
#include <cmath>

TFont::TFont(const TFont& other)
    : FName(other.FName), FHeight(other.FHeight), FStyle(other.FStyle), FColor(other.FColor),
      FCharset(other.FCharset) {}

TFont& TFont::operator=(const TFont& other) {
    Assign(other);
    return *this;
}

void TFont::Assign(const TFont& source) {
    if (&source == this) return;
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
    height = std::clamp(height, -MaxFontHeight, MaxFontHeight);
    if (height == FHeight) return;
    FHeight = height;
    OnChange.Notify();
}

namespace {

// a * b / c rounded to the nearest integer, halves away from zero; a result beyond int is held at
// -INT_MAX .. INT_MAX, so that it can be negated.
int MulDiv(int a, int b, int c) {
    const double exact = std::round(static_cast<double>(a) * b / c);
    return static_cast<int>(std::clamp(exact, double{-INT_MAX}, double{INT_MAX}));
}

} // namespace

int TFont::Size() const {
    return -MulDiv(FHeight, 72, 96);
}

void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, 96, 72));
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
