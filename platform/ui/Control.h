// TControl: a rectangle of a window that paints itself, answers the mouse and sits in its parent.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Component.h"
#include "platform/ui/Keys.h"

#include <functional>
#include <memory>
#include <string>

class TBitmap;
class TForm;
class TWinControl;

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
// A window's frame; bsNone and bsSingle double as the plain border of a control.
enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

// How a control takes part in the mouse and painting rules, as a set of bits.
using TControlStyle = unsigned;
enum TControlStyleItem : unsigned {
    csCaptureMouse = 1u << 0, // a left press takes the mouse capture until the release
    csClickEvents = 1u << 1,  // a press and release inside raise Click
    csOpaque = 1u << 2,       // paints every pixel of its bounds, so its repaint needs no parent
    csDoubleClicks = 1u << 3, // a second quick press arrives as a double-click
    csAcceptsControls = 1u << 4,
};

// What a mouse event did.
enum TMouseAction : std::uint8_t { maMove, maDown, maUp };

// A mouse event as the application hands it to a control: the action, the button of a press or a
// release, whether a press is the second of a pair (a double-click), the position in the receiving
// control's coordinates (outside its bounds while it holds the capture) and the keys and buttons
// held.
struct TMouseInput {
    TMouseAction Action = maMove;
    TMouseButton Button = mbLeft;
    bool DoubleClick = false;
    int X = 0;
    int Y = 0;
    TShiftState Shift = 0;
};

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

// Every control paints into its form's surface through its Canvas, whose origin is the control's
// top-left corner and whose clip is the control's visible part. Painting happens when the form
// paints an invalid region (all controls there, in stacking order), on Repaint (at once), and from
// any handler that draws on the canvas directly; what was drawn is presented after the batch.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);
    // The form this control is drawn on (itself for a form), or null when not on one.
    TForm* ParentForm() const;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    // Where the control's (0, 0) lies on its form's surface.
    TPoint FormOrigin() const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a visible form.
    bool Showing() const;

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);

    // Changing the font (its fields through Font(), or SetFont) ends taking the parent's font.
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font) { FFont.Assign(font); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    const std::string& Text() const { return FCaption; }
    void SetText(const std::string& text) { SetCaption(text); }

    // The canvas for drawing on this control now (also from event handlers); what is drawn, and
    // only that, reaches the screen after the current batch of events.
    TCanvas& Canvas();

    // Marks the control's area for painting after the current batch.
    void Invalidate();
    // Paints the control's area at once: an opaque control paints itself and what lies above it,
    // any other control has its parent's region painted in stacking order.
    virtual void Repaint();
    void Refresh() { Repaint(); }
    // Paints what is invalid on the control's form now.
    void Update();

    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    TControlStyle ControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;

    // A mouse event as the application routes it: a move, and the left button's press, release and
    // double-click go to the handlers below, named after the window messages they stand for; a
    // right or middle press or release goes straight to MouseDown or MouseUp. A double-click reaches
    // a control without csDoubleClicks as a plain press.
    void MouseInput(const TMouseInput& input);
    // The defaults do what every control does (capture, click, events); a control replaces or
    // extends them and calls these for the common part.
    virtual void WMMouseMove(const TMouseInput& input);
    virtual void WMLButtonDown(const TMouseInput& input);
    virtual void WMLButtonUp(const TMouseInput& input);
    virtual void WMLButtonDblClk(const TMouseInput& input);
    // Told when the mouse capture is taken from the control because a modal window opened: it gives
    // up any gesture under way and looks as it does without the mouse.
    virtual void CancelMode() {}

    // Paints the part of the control inside `formRect` (form surface coordinates) now; for the
    // form's painting.
    void PaintArea(const TRect& formRect);
    // The topmost visible control at a point of this control's client area that takes the mouse
    // (enabled); this control itself when none of its children does. Null when the point is outside.
    virtual TControl* ControlAtPos(int x, int y, bool allowDisabled);

    // The colour and font the control paints with, resolved through its parents.
    TColor EffectiveColor() const;

    // Scales the control by m / d, for a screen whose density differs from the one it was laid out
    // for: its edges (each rounded on its own, so neighbours stay neighbours) and, when the control
    // has a font of its own, the font's height. A container scales its children first and lays the
    // aligned ones out once at the end.
    virtual void ChangeScale(int m, int d);

protected:
    friend class TWinControl;

    // Draws the control on Canvas(); the canvas's font is the control's font when it starts.
    virtual void Paint() {}
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void Resize();
    // Hooks for changes that alter the look; the defaults invalidate.
    virtual void FontChanged();
    virtual void TextChanged();
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void ColorChanged();
    // Called when the parent's font or colour changed, for controls that take them.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();

    // ChangeScale's part for the bounds (a form scales its client area instead).
    virtual void ScaleBounds(int m, int d);

    // The canvas without marking anything for presentation (for painting, which marks its region).
    TCanvas& PaintCanvas();
    // The part of the form's surface the control covers, clipped by its parents.
    TRect VisibleFormRect() const;

    void InvalidateRect(const TRect& formRect);

    // The one shape of a setter whose property changes only the look: an unchanged value does
    // nothing; a new one is stored and the control drawn again, with the next batch (Invalidate) or
    // at once (Repaint, for a control that must show the change before the handler returns).
    template <class T> void SetLook(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Invalidate();
    }
    template <class T> void SetLookNow(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Repaint();
    }

    bool FClicked = false;

private:
    void PrepareCanvas();

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TFont FFont;
    bool FParentFont = true;
    bool FApplyingParentFont = false;
    TChangeNotifier::TSubscription FFontSubscription;
    std::string FCaption;
    TBitmap* FCanvasTarget = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    bool FPainting = false;
};
