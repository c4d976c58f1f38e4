// TForm: a top-level window with its own 32-bit surface, its events, and plain or modal showing.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/ui/WinControl.h"

#include <functional>
#include <vector>

enum TPosition : std::uint8_t { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter };

// The results a modal form gives back.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

// The frame every window is reckoned to have around its client area, in pixels: a sizeable border,
// a dialog's fixed border and the caption above the client area. No window draws it (the window
// system draws its own); the outer sizes a form's description gives assume it, and the system
// metrics report it.
struct TFrameMetrics {
    static constexpr int SizeableBorder = 4;
    static constexpr int DialogBorder = 3;
    static constexpr int Caption = 19;
};

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Left, Top, Width and Height are the window's outer bounds (frame and caption included, by the
// fixed metrics of its border style); the client area is what the surface holds and where the
// children sit. Controls draw into the surface; the application presents what changed after each
// batch of events, and paints invalid regions before that.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TBitmap& Surface() { return FSurface; }

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    bool KeyPreview = false;

    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // Width and height of the frame and caption around the client area.
    int NonClientWidth() const;
    int NonClientHeight() const;
    // The smallest client area (0: no limit that way). The program's own sizing is held at it and
    // the window system is told, so the user cannot make the window smaller. A smaller size that
    // the window system reports all the same (a window manager may force one) still reaches the
    // form as it is, with its resize event: a layout must cope with any size.
    int MinClientWidth() const { return FMinClientWidth; }
    int MinClientHeight() const { return FMinClientHeight; }
    void SetMinClientSize(int width, int height);

    // The density (pixels per inch) the form's sizes are given for: 96 as designed, the screen's
    // once ScaleBy has brought a Scaled form to it. The reader of form descriptions does that.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    // Scales the whole form by m / d (client area, minimum size, controls, fonts) and its
    // PixelsPerInch with it.
    void ScaleBy(int m, int d);
    // A length of the 96-pixels-per-inch design at the form's density: what the program's own
    // drawing uses for its margins, line widths and pixel heights.
    int ScaleValue(int designPixels) const {
        return MulDiv(designPixels, FPixelsPerInch, DesignPixelsPerInch);
    }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnPaint;
    TCloseQueryEvent OnCloseQuery;

    void SetVisible(bool visible) override;
    void SetBounds(int left, int top, int width, int height) override;
    // Shows the form modally: the other windows ignore input, timers and painting go on, and the
    // call returns the ModalResult once it is set (a close that the close query allows sets mrCancel).
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    // Asks the close query; then a modal form ends its showing, the main form ends the program and
    // any other form hides.
    void Close();
    // Whether OnCloseQuery lets the form close.
    virtual bool CloseQuery();

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);

    // Keyboard input for this window: key preview, then the focused control (or the form).
    void DispatchKeyDown(WORD key, TShiftState shift);
    void DispatchKeyUp(WORD key, TShiftState shift);
    void DispatchText(const std::string& text);

    // Painting and presentation, for the application's loop. What was drawn since the last
    // presentation is kept as a few rectangles (see TakeDirty).
    void InvalidateFormRect(const TRect& rect);
    // Marks a rectangle of the surface as drawn and not yet presented: it joins the rectangles the
    // next presentation hands to the backend (TakeDirty).
    void MarkPresented(const TRect& rect);
    // Paints what is invalid now.
    void PaintInvalid();
    // The rectangles drawn since the last presentation, at most MaxDirtyRects of them, and
    // forgets them. Rectangles that touch or overlap are joined when their bounding box covers no
    // more than the two do; beyond MaxDirtyRects the two whose bounding box adds least are joined.
    // So a few cells drawn apart present as themselves, a row of them as one strip.
    std::vector<TRect> TakeDirty();
    static constexpr std::size_t MaxDirtyRects = 8;
    // A new client size reported by the window system (the user resized the window).
    void ClientResized(int width, int height);
    // Whether the window has been created (shown once); resize events start from then on.
    bool HandleAllocated() const { return FHandleAllocated; }

    // Raised by the application when the form becomes the active form.
    void Activate();
    void Deactivate();

    void AfterConstruction() override;

protected:
    void Paint() override;
    void BeforeDestruction() override;
    void TextChanged() override;
    void Resize() override;
    void Notification(TComponent* component, TOperation operation) override;
    void ScaleBounds(int m, int d) override;

private:
    void PlaceOnScreen();
    // Scales a dialog down, before it opens, when it would be larger than the usable area.
    void FitOnScreen();
    void ResizeSurface();

    TBitmap FSurface;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    TWinControl* FActiveControl = nullptr;
    TRect FInvalid;
    std::vector<TRect> FDirty;
    bool FHandleAllocated = false;
    bool FSizeFromWindow = false;
    int FMinClientWidth = 0;
    int FMinClientHeight = 0;
    int FPixelsPerInch = DesignPixelsPerInch;
    bool FScaled = true;
};

// Smallest rectangle holding both (an empty one adds nothing).
TRect UnionRect(const TRect& a, const TRect& b);
// Adds a rectangle to a short list of rectangles by the joining rules of TForm::TakeDirty.
void AddToRegion(std::vector<TRect>& region, const TRect& rect, std::size_t maxRects);
