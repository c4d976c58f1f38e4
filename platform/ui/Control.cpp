// Controls: bounds, parent, look, canvas, painting requests and the common mouse handling.
#include "platform/ui/Control.h"

#include "platform/graphics/Bitmap.h"
#include "platform/system/RestoreOnExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

namespace {
// What a control draws on while it is on no form: nothing that anyone sees.
TBitmap& NowhereSurface() {
    // A function-local static, built on first use and shared by every control that is on no form;
    // PrepareCanvas points their canvases at it so Canvas() always has something to draw on.
    static TBitmap nowhere;
    return nowhere;
}
} // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // Any change to FFont ends taking the parent's font, unless ParentFontChanged is the one
    // assigning it (it sets FApplyingParentFont around its Assign); in both cases FontChanged
    // runs.
    FFontSubscription = FFont.OnChange.Subscribe([this] {
        if (!FApplyingParentFont) FParentFont = false;
        FontChanged();
    });
}

TControl::~TControl() {
    // The subscription goes first because its handler captures this.
    FFontSubscription.Reset();
    if (Application != nullptr && Application->CaptureControl() == this) {
        Application->SetCaptureControl(nullptr);
    }
    if (FParent != nullptr) {
        if (TForm* form = ParentForm(); form != nullptr && form->ActiveControl() == this) {
            form->SetActiveControl(nullptr);
        }
        // Must come before RemoveControl: VisibleFormRect and ParentForm walk the parent chain, so
        // once the link is cut the old area could no longer be found on the form.
        InvalidateRect(VisibleFormRect());
        FParent->RemoveControl(this);
        FParent = nullptr;
    }
}

void TControl::SetParent(TWinControl* parent) {
    // The same parent is a no-op: no removal, no reinsertion, no repaint.
    if (parent == FParent) return;
    if (FParent != nullptr) {
        if (TForm* form = ParentForm(); form != nullptr && form->ActiveControl() == this) {
            form->SetActiveControl(nullptr);
        }
        if (Application != nullptr && Application->CaptureControl() == this) {
            Application->SetCaptureControl(nullptr);
        }
        // The old area is marked while the old parent chain still exists, for the same reason as
        // in the destructor.
        InvalidateRect(VisibleFormRect());
        FParent->RemoveControl(this);
    }
    FParent = parent;
    if (FParent != nullptr) {
        FParent->InsertControl(this);
        // Runs after InsertControl so the new parent's font and colour are the ones copied.
        if (FParentFont) ParentFontChanged();
        if (FParentColor) ParentColorChanged();
        Invalidate();
    }
}

// For a parentless form this is the form itself; a chain whose top is not a form gives null.
TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->FParent != nullptr) {
        c = c->FParent;
    }
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// Adds each control's offset but not the root's, because the root's coordinates are its surface.
// Example: a button at (10, 5) in a panel at (20, 30) on a form gives (30, 35).
TPoint TControl::FormOrigin() const {
    TPoint p{0, 0};
    for (const TControl* c = this; c->FParent != nullptr; c = c->FParent) {
        p.X += c->FLeft;
        p.Y += c->FTop;
    }
    return p;
}

TRect TControl::VisibleFormRect() const {
    // A parentless form covers its client area; any other parentless control covers nothing.
    if (FParent == nullptr) return dynamic_cast<const TForm*>(this) ? ClientRect() : TRect{};
    TPoint o = FormOrigin();
    TRect r = Bounds(o.X, o.Y, FWidth, FHeight);
    // Each ancestor clips to its client area in form coordinates. Example: the button at (30, 35),
    // 100×20, in a panel at (20, 30) with an 80×40 client area ends at (30, 35)–(100, 55).
    for (const TWinControl* p = FParent; p != nullptr; p = p->Parent()) {
        TPoint po = p->FormOrigin();
        r = r.Intersect(Bounds(po.X, po.Y, p->ClientWidth(), p->ClientHeight()));
    }
    // Empty results are returned as one empty value, which InvalidateRect skips.
    if (r.IsEmpty()) return TRect{};
    return r;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Negative sizes become 0; positions are left as given.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    bool resized = width != FWidth || height != FHeight;
    // The old area is marked before the fields change and the new one after, so both the uncovered
    // and the covered parts are painted.
    InvalidateRect(VisibleFormRect());
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    if (FParent != nullptr && FAlign != alNone) FParent->Realign();
    // Resize fires only for a size change, after any realign.
    if (resized) Resize();
}

void TControl::ChangeScale(int m, int d) {
    // A factor of one changes nothing, so nothing is rounded.
    if (m == d) return;
    ScaleBounds(m, d);
    if (!FParentFont) FFont.SetHeight(MulDiv(FFont.Height(), m, d));
}

void TControl::ScaleBounds(int m, int d) {
    // The right and bottom edges are scaled on their own and the size is derived from them.
    // Example, m=3, d=2: left 5, width 5 gives left 8, right 15, width 7; a neighbour starting at
    // 10 also starts at 15.
    const int left = MulDiv(FLeft, m, d);
    const int top = MulDiv(FTop, m, d);
    SetBounds(left, top, MulDiv(FLeft + FWidth, m, d) - left, MulDiv(FTop + FHeight, m, d) - top);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign) return;
    FAlign = align;
    // Realigns even when the new value is alNone, so the parent lays out the others without this
    // control.
    if (FParent != nullptr) FParent->Realign();
}

bool TControl::Showing() const {
    // Starts with this control itself, so any hidden link up to and including the form hides it.
    for (const TControl* c = this; c != nullptr; c = c->FParent) {
        if (!c->FVisible) return false;
    }
    return ParentForm() != nullptr;
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    // Marked directly: after the change Showing is false and Invalidate would skip the area.
    if (!visible) InvalidateRect(VisibleFormRect());
    FVisible = visible;
    // A hidden control gives up the mouse capture.
    if (!visible && Application != nullptr && Application->CaptureControl() == this) {
        Application->SetCaptureControl(nullptr);
    }
    if (FParent != nullptr && FAlign != alNone) FParent->Realign();
    VisibleChanged();
}

void TControl::VisibleChanged() {
    // Hiding was handled in SetVisible; only showing needs a repaint here.
    if (FVisible) Invalidate();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    EnabledChanged();
}

void TControl::EnabledChanged() {
    Invalidate();
}

void TControl::SetColor(TColor color) {
    // Ends taking the parent's colour even when the colour is unchanged.
    FParentColor = false;
    if (color == FColor) return;
    FColor = color;
    ColorChanged();
}

void TControl::ColorChanged() {
    Invalidate();
}

void TControl::SetParentColor(bool value) {
    FParentColor = value;
    if (value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || FParent == nullptr) return;
    // Copies and notifies only when the parent's colour differs.
    if (FParent->Color() != FColor) {
        FColor = FParent->Color();
        ColorChanged();
    }
}

TColor TControl::EffectiveColor() const {
    return FColor;
}

void TControl::SetParentFont(bool value) {
    FParentFont = value;
    if (value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    // The flag keeps the font handler from clearing FParentFont during this Assign.
    if (!FParentFont || FParent == nullptr) return;
    FApplyingParentFont = true;
    FFont.Assign(FParent->Font());
    FApplyingParentFont = false;
}

void TControl::FontChanged() {
    Invalidate();
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    TextChanged();
}

void TControl::TextChanged() {
    Invalidate();
}

void TControl::PrepareCanvas() {
    TForm* form = ParentForm();
    TBitmap* target = form != nullptr ? &form->Surface() : &NowhereSurface();
    // A new canvas is made on first use and whenever the control is now on another form's surface;
    // the font is copied only then.
    if (FCanvas == nullptr || FCanvasTarget != target) {
        FCanvas = std::make_unique<TCanvas>(*target);
        FCanvas->Font.Assign(FFont);
        // What is drawn is presented after the batch; the canvas's device is the form's surface.
        FCanvas->OnDrawn = [this](const TRect& formRect) {
            // ParentForm and Showing are asked when drawing happens, not when the canvas was made.
            if (TForm* form = ParentForm(); form != nullptr && Showing()) form->MarkPresented(formRect);
        };
        FCanvasTarget = target;
    }
    // Origin and clip are refreshed on every call because bounds and parents may have changed
    // since the last one.
    TPoint o = FormOrigin();
    FCanvas->SetOrigin(o);
    TRect visible = VisibleFormRect();
    FCanvas->SetClipRect(visible.Offset(-o.X, -o.Y));
}

TCanvas& TControl::PaintCanvas() {
    // Reuses an existing canvas as it stands, keeping whatever clip PaintArea set.
    if (FCanvas == nullptr) PrepareCanvas();
    return *FCanvas;
}

TCanvas& TControl::Canvas() {
    // While painting, the canvas keeps the clip of the region being painted.
    if (FPainting && FCanvas != nullptr) return *FCanvas;
    // Outside painting, the clip is reset to the whole visible part.
    PrepareCanvas();
    return *FCanvas;
}

void TControl::PaintArea(const TRect& formRect) {
    PrepareCanvas();
    // Only the part of the request that the control shows is painted; nothing, when they don't
    // overlap.
    TRect area = VisibleFormRect().Intersect(formRect);
    if (area.IsEmpty()) return;
    TPoint o = FormOrigin();
    FCanvas->SetClipRect(area.Offset(-o.X, -o.Y));
    {
        // While Paint runs, Canvas() returns this canvas without resetting the narrowed clip; the
        // flag is restored at the block's end.
        TRestoreOnExit<bool> painting(FPainting, true);
        Paint();
    }
    if (TForm* form = ParentForm()) form->MarkPresented(area);
}

void TControl::InvalidateRect(const TRect& formRect) {
    // Empty areas and controls on no form mark nothing.
    if (formRect.IsEmpty()) return;
    if (TForm* form = ParentForm()) form->InvalidateFormRect(formRect);
}

void TControl::Invalidate() {
    if (Showing()) InvalidateRect(VisibleFormRect());
}

void TControl::Repaint() {
    if (!Showing()) return;
    TForm* form = ParentForm();
    // Without a window handle nothing can be painted at once.
    if (form == nullptr || !form->HandleAllocated()) return;
    TRect area = VisibleFormRect();
    // An opaque control has its parent paint just its area from this control upward; otherwise the
    // area is marked and the whole invalid region is painted, so the controls beneath it come
    // first.
    if ((ControlStyle & csOpaque) != 0 && FParent != nullptr) {
        FParent->PaintControls(area, this);
    } else {
        form->InvalidateFormRect(area);
        form->PaintInvalid();
    }
}

void TControl::Update() {
    // Paints everything invalid on the form, not only this control's area.
    if (TForm* form = ParentForm()) form->PaintInvalid();
}

bool TControl::MouseCapture() const {
    return Application != nullptr && Application->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool capture) {
    // Without an application, or when the state already matches, nothing happens.
    if (Application == nullptr || capture == MouseCapture()) return;
    Application->SetCaptureControl(capture ? this : nullptr);
}

TControl* TControl::ControlAtPos(int x, int y, bool) {
    // The base control has no children, so the flag for disabled ones is ignored.
    return ClientRect().Contains(x, y) ? this : nullptr;
}

void TControl::MouseInput(const TMouseInput& input) {
    const bool doubleClicks = (ControlStyle & csDoubleClicks) != 0;
    if (input.Action == maMove) {
        WMMouseMove(input);
    } else if (input.Button != mbLeft) {
        if (input.Action == maDown) {
            // A right or middle double-click arrives as a press with ssDouble, and only when
            // csDoubleClicks is set.
            const bool dbl = input.DoubleClick && doubleClicks;
            MouseDown(input.Button, input.Shift | (dbl ? ssDouble : 0u), input.X, input.Y);
        } else {
            MouseUp(input.Button, input.Shift, input.X, input.Y);
        }
    } else if (input.Action == maUp) {
        WMLButtonUp(input);
    } else if (input.DoubleClick && doubleClicks) {
        WMLButtonDblClk(input);
    } else {
        // The copy is cleared so an override of WMLButtonDown sees a plain press.
        TMouseInput press = input;
        press.DoubleClick = false;
        WMLButtonDown(press);
    }
}

void TControl::WMMouseMove(const TMouseInput& input) {
    MouseMove(input.Shift, input.X, input.Y);
}

void TControl::WMLButtonDown(const TMouseInput& input) {
    if ((ControlStyle & csCaptureMouse) != 0) SetMouseCapture(true);
    // Only with csClickEvents does a press arm the click for the release.
    if ((ControlStyle & csClickEvents) != 0) FClicked = true;
    MouseDown(mbLeft, input.Shift, input.X, input.Y);
}

void TControl::WMLButtonUp(const TMouseInput& input) {
    if ((ControlStyle & csCaptureMouse) != 0) SetMouseCapture(false);
    if (FClicked) {
        FClicked = false;
        // Click needs the release inside the client area; with the capture the position may be
        // outside. Example: press, drag to x = -5, release: no Click, and FClicked is still reset.
        if (ClientRect().Contains(input.X, input.Y)) Click();
    }
    MouseUp(mbLeft, input.Shift, input.X, input.Y);
}

void TControl::WMLButtonDblClk(const TMouseInput& input) {
    if ((ControlStyle & csCaptureMouse) != 0) SetMouseCapture(true);
    // A double-click does not arm FClicked: the first release cleared it, so the second release
    // raises no Click.
    if ((ControlStyle & csClickEvents) != 0) DblClick();
    MouseDown(mbLeft, input.Shift | ssDouble, input.X, input.Y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
