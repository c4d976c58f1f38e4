// The system colour table behind ColorToRGB, and MulDiv.
#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

// The look of a plain light desktop theme; indexed by the low byte of a system colour.
constexpr std::array<TColor, 25> SystemColors = {
    RGB(200, 200, 200), // clScrollBar
    RGB(0, 78, 152),    // clBackground
    RGB(153, 180, 209), // clActiveCaption
    RGB(191, 205, 219), // clInactiveCaption
    RGB(240, 240, 240), // clMenu
    RGB(255, 255, 255), // clWindow
    RGB(100, 100, 100), // clWindowFrame
    RGB(0, 0, 0),       // clMenuText
    RGB(0, 0, 0),       // clWindowText
    RGB(0, 0, 0),       // clCaptionText
    RGB(180, 180, 180), // clActiveBorder
    RGB(244, 247, 252), // clInactiveBorder
    RGB(171, 171, 171), // clAppWorkSpace
    RGB(0, 120, 215),   // clHighlight
    RGB(255, 255, 255), // clHighlightText
    RGB(240, 240, 240), // clBtnFace
    RGB(160, 160, 160), // clBtnShadow
    RGB(109, 109, 109), // clGrayText
    RGB(0, 0, 0),       // clBtnText
    RGB(0, 0, 0),       // clInactiveCaptionText
    RGB(255, 255, 255), // clBtnHighlight
    RGB(105, 105, 105), // cl3DDkShadow
    RGB(227, 227, 227), // cl3DLight
    RGB(0, 0, 0),       // clInfoText
    RGB(255, 255, 225), // clInfoBk
};

} // namespace

TColor ColorToRGB(TColor color) {
    if ((color & clSystemColor) != 0) {
        const TColor index = color & 0xFF;
        return index < SystemColors.size() ? SystemColors[index] : clBlack;
    }
    return color & 0x00FFFFFF;
}

int MulDiv(int a, int b, int c) {
    const double exact = std::round(static_cast<double>(a) * b / c);
    return static_cast<int>(std::clamp(exact, double{-INT_MAX}, double{INT_MAX}));
}
