// MakeFont: a font of a family, height and style, as the font tests ask for them.
#pragma once

#include "platform/graphics/Font.h"

#include <string>

inline TFont MakeFont(const std::string& name, int height, TFontStyles style = {}) {
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    return f;
}
