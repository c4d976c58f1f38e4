// TPanel: a plain container with a colour, an optional bevel and a centred caption.
#pragma once

#include "platform/ui/WinControl.h"

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);

protected:
    void Paint() override;

private:
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
    TAlignment FAlignment = taCenter;
};

// Draws a one-pixel-wide edge of `width` rings inside `rect`, raised or lowered, and shrinks `rect`
// by it; bvNone and bvSpace leave the pixels alone but bvSpace still takes the room.
void DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut, int width);
