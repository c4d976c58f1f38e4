// Forms: the window's surface, painting of invalid regions, showing, modal showing and closing.
#include "platform/ui/Form.h"

#include "platform/ui/Application.h"

#include <algorithm>

TRect UnionRect(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b.IsEmpty() ? TRect{} : b;
    if (b.IsEmpty()) return a;
    return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
}

namespace {
long long Area(const TRect& r) {
    return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

// What joining two rectangles would present beyond the pixels of the two.
long long JoiningWaste(const TRect& a, const TRect& b) {
    return Area(UnionRect(a, b)) - Area(a) - Area(b) + Area(a.Intersect(b));
}
} // namespace

void AddToRegion(std::vector<TRect>& region, const TRect& rect, std::size_t maxRects) {
    if (rect.IsEmpty()) return;
    TRect r = rect;
    // Join with every rectangle that costs nothing to join, as often as a join makes another free.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = region.begin(); it != region.end(); ++it) {
            if (JoiningWaste(r, *it) <= 0) {
                r = UnionRect(r, *it);
                region.erase(it);
                joined = true;
                break;
            }
        }
    }
    region.push_back(r);
    while (region.size() > std::max<std::size_t>(maxRects, 1)) {
        std::size_t bestA = 0, bestB = 1;
        long long best = JoiningWaste(region[0], region[1]);
        for (std::size_t a = 0; a < region.size(); ++a) {
            for (std::size_t b = a + 1; b < region.size(); ++b) {
                const long long waste = JoiningWaste(region[a], region[b]);
                if (waste < best) {
                    best = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        region[bestA] = UnionRect(region[bestA], region[bestB]);
        region.erase(region.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

TForm::TForm(TComponent* owner) : TWinControl(owner), FSurface(0, 0, pf32bit) {
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    Font().SetName("Arial");
    Font().SetHeight(-11);
    ControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csAcceptsControls;
}

TForm::~TForm() {
    if (Application != nullptr) {
        Application->FormHidden(*this);
        Application->Backend().DestroyWindow(*this);
    }
}

void TForm::AfterConstruction() {
    if (OnCreate) OnCreate(this);
}

void TForm::BeforeDestruction() {
    if (OnDestroy) OnDestroy(this);
    if (Visible()) {
        TControl::SetVisible(false);
        if (Application != nullptr) {
            Application->Backend().HideWindow(*this);
            Application->FormHidden(*this);
        }
    }
    TWinControl::BeforeDestruction();
}

void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == FActiveControl) FActiveControl = nullptr;
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == FBorderStyle) return;
    int cw = ClientWidth();
    int ch = ClientHeight();
    FBorderStyle = style;
    // The client area keeps its size; the outer bounds follow the new frame.
    SetBounds(Left(), Top(), cw + NonClientWidth(), ch + NonClientHeight());
}

int TForm::NonClientWidth() const {
    switch (FBorderStyle) {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 2 * TFrameMetrics::SizeableBorder;
    default:
        return 2 * TFrameMetrics::DialogBorder;
    }
}

int TForm::NonClientHeight() const {
    switch (FBorderStyle) {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 2 * TFrameMetrics::SizeableBorder + TFrameMetrics::Caption;
    default:
        return 2 * TFrameMetrics::DialogBorder + TFrameMetrics::Caption;
    }
}

int TForm::ClientWidth() const {
    return std::max(0, Width() - NonClientWidth());
}
int TForm::ClientHeight() const {
    return std::max(0, Height() - NonClientHeight());
}

void TForm::SetClientWidth(int width) {
    SetWidth(width + NonClientWidth());
}
void TForm::SetClientHeight(int height) {
    SetHeight(height + NonClientHeight());
}

void TForm::ResizeSurface() {
    // Where the window system keeps the window's pixels itself, the form draws straight into them:
    // no second copy of the window is kept, nor copied at each presentation.
    if (FHandleAllocated && Application != nullptr && Application->Backend().LendWindowPixels(*this)) return;
    if (FSurface.Width() != ClientWidth() || FSurface.Height() != ClientHeight()) {
        FSurface.SetSize(ClientWidth(), ClientHeight());
    }
}

void TForm::SetMinClientSize(int width, int height) {
    FMinClientWidth = std::max(0, width);
    FMinClientHeight = std::max(0, height);
    // Told before the bounds grow, so the window system never sees the window below its minimum.
    if (Visible() && Application != nullptr) {
        Application->Backend().SetMinimumClientSize(*this, FMinClientWidth, FMinClientHeight);
    }
    SetBounds(Left(), Top(), Width(), Height());
}

void TForm::SetPixelsPerInch(int value) {
    FPixelsPerInch = std::clamp(value, MinPixelsPerInch, MaxPixelsPerInch);
}

void TForm::ScaleBy(int m, int d) {
    if (m == d) return;
    ChangeScale(m, d);
    SetPixelsPerInch(MulDiv(FPixelsPerInch, m, d));
}

void TForm::ScaleBounds(int m, int d) {
    // The client area scales; the frame around it is the window system's. The place on the screen
    // stays (a centred form is centred when shown).
    const int width = MulDiv(ClientWidth(), m, d);
    const int height = MulDiv(ClientHeight(), m, d);
    const int minWidth = MulDiv(FMinClientWidth, m, d);
    const int minHeight = MulDiv(FMinClientHeight, m, d);
    FMinClientWidth = 0;
    FMinClientHeight = 0;
    SetBounds(Left(), Top(), width + NonClientWidth(), height + NonClientHeight());
    if (minWidth > 0 || minHeight > 0) SetMinClientSize(minWidth, minHeight);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    if (!FSizeFromWindow) {
        if (FMinClientWidth > 0) width = std::max(width, FMinClientWidth + NonClientWidth());
        if (FMinClientHeight > 0) height = std::max(height, FMinClientHeight + NonClientHeight());
    }
    // Whoever asks (the program, the window system, a tool), the window grows no larger than a
    // screen can show; a window made larger than that is told the size it has instead.
    bool clamped = false;
    if (Application != nullptr) {
        const TPoint most = Application->MaxClientSize();
        clamped = width > most.X + NonClientWidth() || height > most.Y + NonClientHeight();
        width = std::min(width, most.X + NonClientWidth());
        height = std::min(height, most.Y + NonClientHeight());
    }
    bool resized = width != Width() || height != Height();
    bool moved = left != Left() || top != Top();
    // A form's own bounds are on the screen: nothing of its surface is invalid because it moved.
    TWinControl::SetBounds(left, top, width, height);
    // The window first, so that a surface lent by the window system already has the new size.
    if ((resized || moved || clamped) && Visible() && (!FSizeFromWindow || clamped) &&
        Application != nullptr) {
        Application->Backend().SetWindowBounds(*this, Left(), Top(), ClientWidth(), ClientHeight());
    }
    if (resized) {
        // A window that was never shown gets its pixels when it is first shown: forms that wait
        // hidden (dialogs, a picture holder) cost no memory for them meanwhile.
        if (FHandleAllocated) ResizeSurface();
        InvalidateFormRect(ClientRect());
    }
}

void TForm::Resize() {
    // Resize events start once the window exists, the first one when it is created.
    if (FHandleAllocated) TWinControl::Resize();
}

void TForm::ClientResized(int width, int height) {
    if (width == ClientWidth() && height == ClientHeight()) return;
    // The window already has this size: the backend is not told again.
    FSizeFromWindow = true;
    SetBounds(Left(), Top(), width + NonClientWidth(), height + NonClientHeight());
    FSizeFromWindow = false;
}

void TForm::TextChanged() {
    if (Visible() && Application != nullptr) Application->Backend().SetCaption(*this, Caption());
}

void TForm::PlaceOnScreen() {
    if (Application == nullptr) return;
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter ||
        (FPosition == poMainFormCenter && Application->MainForm() == nullptr)) {
        TRect screen = Application->Backend().ScreenRect();
        SetBounds(screen.Left + (screen.Width() - Width()) / 2, screen.Top + (screen.Height() - Height()) / 2,
                  Width(), Height());
    } else if (FPosition == poMainFormCenter) {
        TForm* main = Application->MainForm();
        SetBounds(main->Left() + (main->Width() - Width()) / 2, main->Top() + (main->Height() - Height()) / 2,
                  Width(), Height());
    }
}

void TForm::FitOnScreen() {
    // The main window has its minimum fitted to the screen and takes the size the user gives it.
    if (Application == nullptr || Application->MainForm() == this) return;
    const TRect work = Application->Backend().WorkArea();
    const int roomX = work.Width() - NonClientWidth();
    const int roomY = work.Height() - NonClientHeight();
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (roomX <= 0 || roomY <= 0 || width <= 0 || height <= 0 || (width <= roomX && height <= roomY)) return;
    // As if laid out for a less dense screen, by the ratio of the tighter way: that way then fills
    // the room exactly and the other fits.
    if (static_cast<long long>(roomX) * height <= static_cast<long long>(roomY) * width) {
        ScaleBy(roomX, width);
    } else {
        ScaleBy(roomY, height);
    }
}

void TForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (Application == nullptr) {
        TControl::SetVisible(visible);
        return;
    }
    if (visible) {
        FitOnScreen();
        PlaceOnScreen();
        TControl::SetVisible(true);
        TForm* owner = FModal && Application->ModalForm() == this ? Application->ActiveForm() : nullptr;
        Application->Backend().ShowWindow(*this, owner);
        // The surface once the window exists, so that it can be the window's own pixels.
        const bool created = !FHandleAllocated;
        FHandleAllocated = true;
        ResizeSurface();
        if (created) Resize();
        InvalidateFormRect(ClientRect());
        if (OnShow) OnShow(this);
        Application->FormShown(*this);
    } else {
        if (Application->CaptureControl() != nullptr && Application->CaptureControl()->ParentForm() == this) {
            Application->SetCaptureControl(nullptr);
        }
        TControl::SetVisible(false);
        Application->Backend().HideWindow(*this);
        if (OnHide) OnHide(this);
        Application->FormHidden(*this);
    }
}

TModalResult TForm::ShowModal() {
    if (Visible() || FModal) throw std::logic_error("a visible window cannot be made modal");
    FModalResult = mrNone;
    FModal = true;
    Application->BeginModal(*this);
    struct TModalEnd {
        TForm& Form;
        ~TModalEnd() {
            Form.SetVisible(false);
            Form.FModal = false;
            Application->EndModal(Form);
        }
    } modalEnd{*this};
    SetVisible(true);
    while (true) {
        Application->HandleMessage();
        if (Application->Terminated()) {
            FModalResult = mrCancel;
            break;
        }
        if (FModalResult != mrNone) {
            if (CloseQuery()) break;
            FModalResult = mrNone;
        }
    }
    return FModalResult;
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    if (Application != nullptr && Application->MainForm() == this) {
        Application->Terminate();
    } else {
        Hide();
    }
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl) return;
    TWinControl* previous = FActiveControl;
    FActiveControl = control;
    if (previous != nullptr) previous->FocusChanged(false);
    if (control != nullptr) control->FocusChanged(true);
}

void TForm::DispatchKeyDown(WORD key, TShiftState shift) {
    TWinControl* target = FActiveControl != nullptr ? FActiveControl : this;
    if (KeyPreview && target != this) {
        KeyDown(key, shift);
        if (key == 0) return;
    }
    target->KeyDown(key, shift);
}

void TForm::DispatchKeyUp(WORD key, TShiftState shift) {
    TWinControl* target = FActiveControl != nullptr ? FActiveControl : this;
    if (KeyPreview && target != this) {
        KeyUp(key, shift);
        if (key == 0) return;
    }
    target->KeyUp(key, shift);
}

void TForm::DispatchText(const std::string& text) {
    if (FActiveControl != nullptr) FActiveControl->TextInput(text);
}

void TForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TForm::InvalidateFormRect(const TRect& rect) {
    TRect r = rect.Intersect(ClientRect());
    if (r.IsEmpty() || !Visible()) return;
    FInvalid = UnionRect(FInvalid, r);
}

void TForm::MarkPresented(const TRect& rect) {
    AddToRegion(FDirty, rect.Intersect(ClientRect()), MaxDirtyRects);
}

void TForm::PaintInvalid() {
    if (!Visible()) {
        FInvalid = TRect{};
        return;
    }
    // Painting may invalidate again (a handler that changes a caption); those regions wait for the
    // next batch rather than looping here.
    TRect region = FInvalid;
    FInvalid = TRect{};
    if (region.IsEmpty()) return;
    PaintArea(region);
    PaintControls(region, nullptr);
}

std::vector<TRect> TForm::TakeDirty() {
    std::vector<TRect> dirty;
    dirty.swap(FDirty);
    return dirty;
}

void TForm::Paint() {
    TCanvas& canvas = PaintCanvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
    if (OnPaint) OnPaint(this);
}
