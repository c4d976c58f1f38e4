// TSpeedButton: a windowless button with a glyph and a caption that can latch down in a group.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Control.h"

enum TButtonState : std::uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

// A left press takes the mouse capture, shows the button pushed and raises OnMouseDown; the release
// gives the capture up, raises OnMouseUp and then, when it happens over the button, toggles Down
// for a grouped button (GroupIndex other than 0) and raises OnClick. Buttons of one parent with one
// GroupIndex latch down one at a time; with AllowAllUp the one down may also be raised again.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    // Up to four images side by side in equal cells: up, disabled, pushed, latched down.
    TBitmap& Glyph() { return FGlyph; }
    const TBitmap& Glyph() const { return FGlyph; }
    // Copies the picture (null: no glyph).
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    // Kept between 1 and 4.
    void SetNumGlyphs(int count);

    bool Down() const { return FDown; }
    // Stays false while GroupIndex is 0; a button cannot be raised when it is the group's last down
    // one unless AllowAllUp is set.
    void SetDown(bool down);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);

    // The state the painting shows.
    TButtonState State() const { return FState; }
    void CancelMode() override;

    // Raises OnClick (as a release over the button does).
    void Click() override;
    // A double-click takes the capture and raises OnDblClick, then the press handling runs.
    void WMLButtonDblClk(const TMouseInput& input) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void EnabledChanged() override;

private:
    void UpdateExclusive();

    TBitmap FGlyph;
    TChangeNotifier::TSubscription FGlyphSubscription;
    int FNumGlyphs = 1;
    bool FDown = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FFlat = false;
    bool FDragging = false;
    TButtonState FState = bsUp;
};
