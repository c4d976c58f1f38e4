// TFont: font settings with change notification.
#include "platform/graphics/Font.h"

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
    if (height == FHeight) return;
    FHeight = height;
    OnChange.Notify();
}

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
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
