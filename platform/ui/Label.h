// TLabel: a line of text, aligned, sized to its text if asked, over its own colour or transparent.
#pragma once

#include "platform/ui/Control.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    // Sized to the caption: the width of its text and the height of the font's cell. A
    // right-aligned label keeps its right edge, a centred one its centre, others their left edge.
    // A label read from a description is sized once, after the whole description: its bounds,
    // font, alignment and caption arrive in any order and only together say where it ends.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // Draws only the text; what lies below shows through.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

    void Loaded() override;

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustBounds();

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FTransparent = false;
};
