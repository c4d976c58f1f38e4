// TWinControl: a control that holds other controls, lays out the aligned ones and takes the focus.
#pragma once

#include "platform/ui/Control.h"

#include <vector>

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // Children in stacking order, the bottom one first.
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }

    // Lays out the aligned children again (top, bottom, left, right, then client).
    void Realign();

    // Whether the control can take the keyboard focus, and taking it.
    virtual bool CanFocus() const;
    virtual void SetFocus();
    bool Focused() const;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // Keyboard input as the form routes it to its focused control.
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void TextInput(const std::string& text);
    virtual void FocusChanged(bool focused);

    TControl* ControlAtPos(int x, int y, bool allowDisabled) override;
    void SetBounds(int left, int top, int width, int height) override;
    void ChangeScale(int m, int d) override;
    // Paints the children that meet `formRect`, from `first` (or the bottom one) upward, onto the
    // form's surface; for the form's painting.
    void PaintControls(const TRect& formRect, TControl* first);

protected:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void FontChanged() override;
    void ColorChanged() override;
    void ParentColorChanged() override;

private:
    std::vector<TControl*> FControls;
    bool FAligning = false;
};
