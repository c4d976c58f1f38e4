// The compositor keeps one RGBA image of the whole screen. A change anywhere composes just the
// changed rectangle again from every shown window, bottom to top, so what a window covers or
// uncovers is always right without asking any form to paint: forms keep their own surfaces.
// Surfaces and frames are 32-bit B, G, R, X; the screen is R, G, B, A with A opaque.
#include "platform/backends/web/WebCompositor.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Form.h"

#include <algorithm>

namespace {
// Caption text: the dialogs' own face, bold, at the frame's density.
constexpr const char* CaptionFontName = "Arial Cyr";
// What shows where no window stands (only ever beside a scaled-down screen's edge).
constexpr std::uint32_t BareScreen = 0xFF303030;

// Swaps the lowest and third bytes, keeps the second and sets the top byte to 0xFF, so the pixel
// goes from B, G, R, X to R, G, B, A with an opaque alpha. For example, 0x00112233 becomes
// 0xFF332211.
inline std::uint32_t ToScreenPixel(std::uint32_t bgrx) {
    return ((bgrx >> 16) & 0xFFU) | (bgrx & 0xFF00U) | ((bgrx & 0xFFU) << 16) | 0xFF000000U;
}

// Copies a rectangle of a 32-bit bitmap (at `from` in it) into the screen image at `to`.
void CopyBitmapRows(const TBitmap& source, TPoint from, std::uint32_t* screen, int screenWidth,
                    const TRect& to) {
    // Row y of `to` reads source row from.Y + (y - to.Top), starting at column from.X. Nothing is
    // bounds-checked here, so callers pass a `to` that already lies inside both the screen and the
    // source.
    for (int y = to.Top; y < to.Bottom; ++y) {
        const auto* in =
            reinterpret_cast<const std::uint32_t*>(source.ScanLine(from.Y + y - to.Top)) + from.X;
        // The row offset y * screenWidth is computed in ptrdiff_t rather than int.
        std::uint32_t* out = screen + static_cast<std::ptrdiff_t>(y) * screenWidth + to.Left;
        for (int x = 0; x < to.Width(); ++x) {
            out[x] = ToScreenPixel(in[x]);
        }
    }
}
} // namespace

void TWebCompositor::SetScreen(int width, int height, int pixelsPerInch) {
    // Sizes below 1 are raised to 1, so the image is never empty and the full-screen Compose below
    // is never skipped.
    FWidth = std::max(1, width);
    FHeight = std::max(1, height);
    FPixelsPerInch = pixelsPerInch;
    FPixels.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), BareScreen);
    // Frames are redrawn because their border and caption sizes scale with pixelsPerInch.
    for (auto& window : FWindows) {
        if (window->Framed) DrawFrame(*window);
    }
    // Pending rectangles belong to the old size; the whole-screen rectangle composed next covers
    // all of them.
    FChanged.clear();
    Compose(Rect(0, 0, FWidth, FHeight));
}

TWebWindow& TWebCompositor::Window(TForm& form) {
    // Asking again for a known form returns the same window. A new window is appended, so it
    // stands last (top) in stacking order, and its caption is copied from the form only this once.
    if (TWebWindow* known = Find(form)) return *known;
    auto window = std::make_unique<TWebWindow>();
    window->Form = &form;
    window->Caption = form.Caption();
    FWindows.push_back(std::move(window));
    return *FWindows.back();
}

// Linear search by address. It returns null for a form never given to Window or already forgotten.
TWebWindow* TWebCompositor::Find(const TForm& form) {
    for (auto& window : FWindows) {
        if (window->Form == &form) return window.get();
    }
    return nullptr;
}

// The pointers are owned by FWindows and stay valid only until their form is forgotten.
std::vector<TWebWindow*> TWebCompositor::Windows() const {
    std::vector<TWebWindow*> windows;
    for (const auto& window : FWindows) {
        windows.push_back(window.get());
    }
    return windows;
}

void TWebCompositor::Forget(const TForm& form) {
    TWebWindow* window = Find(form);
    if (window == nullptr) return;
    // Hiding first recomposes the area while the window is still listed, so whatever it covered
    // shows again. Erasing the window then destroys it and its frame bitmap.
    if (window->Shown) Hide(*window);
    std::erase_if(FWindows, [&](const auto& w) { return w.get() == window; });
}

void TWebCompositor::Show(TWebWindow& window) {
    // Raised: moved to the top, unless it is the bottom window, which stays under everything.
    auto it =
        std::find_if(FWindows.begin(), FWindows.end(), [&](const auto& w) { return w.get() == &window; });
    // Nothing moves when the window is the first (bottom) one, is not listed, or is already last.
    // Otherwise rotate moves it to the end and shifts every window above it down one place,
    // keeping their order.
    if (it != FWindows.begin() && it != FWindows.end() && it + 1 != FWindows.end()) {
        std::rotate(it, it + 1, FWindows.end());
    }
    window.Shown = true;
    // The frame is redrawn so a changed caption, active state or client size shows as soon as the
    // window appears.
    if (window.Framed) DrawFrame(window);
    Compose(OuterRect(window));
}

void TWebCompositor::Hide(TWebWindow& window) {
    // Hiding twice notes no second change.
    if (!window.Shown) return;
    window.Shown = false;
    Compose(OuterRect(window));
}

void TWebCompositor::MoveClientTo(TWebWindow& window, TPoint at) {
    // The old rectangle uncovers what the window left behind and the new one shows it. A hidden
    // window only records its new place.
    const TRect before = OuterRect(window);
    window.ClientAt = at;
    if (!window.Shown) return;
    Compose(before);
    Compose(OuterRect(window));
}

void TWebCompositor::Redraw(TWebWindow& window) {
    // An unframed window has nothing drawn here; its pixels come only from the form's surface.
    if (!window.Framed) return;
    DrawFrame(window);
    if (window.Shown) Compose(OuterRect(window));
}

TRect TWebCompositor::ClientRect(const TWebWindow& window) const {
    // The size is read from the form on every call, so a resized form moves the edges with no call
    // here.
    return Bounds(window.ClientAt.X, window.ClientAt.Y, window.Form->ClientWidth(),
                  window.Form->ClientHeight());
}

TRect TWebCompositor::OuterRect(const TWebWindow& window) const {
    const TRect client = ClientRect(window);
    if (!window.Framed) return client;
    const int frame = FrameWidth();
    // For example, at 96 pixels per inch a framed 200 by 100 client at (50, 60) gets frame 3 and
    // caption 19, so the outer rectangle runs from (47, 38) to (253, 163).
    return Rect(client.Left - frame, client.Top - frame - CaptionHeight(), client.Right + frame,
                client.Bottom + frame);
}

TRect TWebCompositor::CaptionRect(const TWebWindow& window) const {
    if (!window.Framed) return TRect{};
    const TRect client = ClientRect(window);
    return Rect(client.Left, client.Top - CaptionHeight(), client.Right, client.Top);
}

TWebWindow* TWebCompositor::WindowAt(TPoint at) {
    for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it) {
        if ((*it)->Shown && OuterRect(**it).Contains(at.X, at.Y)) return it->get();
    }
    return nullptr;
}

int TWebCompositor::FrameWidth() const {
    // 3 pixels at 96 pixels per inch, 6 at 192.
    return MulDiv(3, FPixelsPerInch, 96);
}

int TWebCompositor::CaptionHeight() const {
    // 19 pixels at 96 pixels per inch, 38 at 192.
    return MulDiv(19, FPixelsPerInch, 96);
}

void TWebCompositor::DrawFrame(TWebWindow& window) {
    // The outer rectangle moved to the origin, so its Right and Bottom are the frame bitmap's
    // width and height.
    const TRect outer = OuterRect(window).Offset(-OuterRect(window).Left, -OuterRect(window).Top);
    // The bitmap is resized only when its size differs, not on every caption or activity change.
    if (window.Frame.Width() != outer.Width() || window.Frame.Height() != outer.Height()) {
        window.Frame.SetSize(outer.Width(), outer.Height());
    }
    TCanvas& canvas = window.Frame.Canvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(outer);
    // A raised edge: light above and to the left, dark below and to the right.
    canvas.Brush.Color = clBtnHighlight;
    // The light edges stop one pixel short, so the dark bottom and right edges own the corner
    // pixels.
    canvas.FillRect(Rect(0, 0, outer.Right - 1, 1));
    canvas.FillRect(Rect(0, 0, 1, outer.Bottom - 1));
    canvas.Brush.Color = cl3DDkShadow;
    canvas.FillRect(Rect(0, outer.Bottom - 1, outer.Right, outer.Bottom));
    canvas.FillRect(Rect(outer.Right - 1, 0, outer.Right, outer.Bottom));
    const int frame = FrameWidth();
    // The bar sits inside the border and is one pixel shorter than CaptionHeight, leaving one row
    // of button face between it and the client area, which begins at frame + CaptionHeight.
    const TRect bar = Rect(frame, frame, outer.Right - frame, frame + CaptionHeight() - 1);
    canvas.Brush.Color = window.Active ? clActiveCaption : clInactiveCaption;
    canvas.FillRect(bar);
    canvas.Font.SetName(CaptionFontName);
    canvas.Font.SetHeight(-MulDiv(11, FPixelsPerInch, 96));
    canvas.Font.SetStyle({fsBold});
    canvas.Font.SetColor(window.Active ? clCaptionText : clInactiveCaptionText);
    // A clear brush draws the text straight over the bar's colour.
    canvas.Brush.Style = bsClear;
    // The text is centred vertically in the bar and inset 4 pixels (at 96 pixels per inch) from
    // its left.
    const int textTop = bar.Top + (bar.Height() - canvas.TextHeight(window.Caption)) / 2;
    canvas.TextRect(bar, bar.Left + MulDiv(4, FPixelsPerInch, 96), textTop, window.Caption);
}

void TWebCompositor::Compose(const TRect& rect) {
    // Clipping to the screen first means off-screen parts cost nothing, and an empty result
    // records no change.
    const TRect r = rect.Intersect(Rect(0, 0, FWidth, FHeight));
    if (r.IsEmpty()) return;
    // Painting bare screen and then every shown window, bottom to top, lets higher windows
    // overwrite lower ones without any overlap test.
    FillBare(r);
    for (auto& window : FWindows) {
        if (window->Shown) ComposeWindow(*window, r);
    }
    // Rectangles are recorded as composed, even when they overlap or repeat earlier ones.
    FChanged.push_back(r);
}

void TWebCompositor::ComposeClient(TWebWindow& window, const TRect& clientRect) {
    if (!window.Shown) return;
    // The rectangle is shifted by ClientAt and clipped to the client area, so a form cannot
    // repaint its frame or neighbours. For example, (0, 0, 10, 10) with the client at (50, 60)
    // becomes (50, 60, 60, 70).
    Compose(clientRect.Offset(window.ClientAt.X, window.ClientAt.Y).Intersect(ClientRect(window)));
}

void TWebCompositor::ComposeWindow(TWebWindow& window, const TRect& rect) {
    const TRect outer = OuterRect(window);
    // The frame bitmap covers the whole outer rectangle, including the part under the client,
    // which the surface then paints over. A frame never drawn is skipped.
    if (window.Framed && !window.Frame.Empty()) {
        const TRect part = rect.Intersect(outer);
        if (!part.IsEmpty()) {
            CopyBitmapRows(window.Frame, TPoint{part.Left - outer.Left, part.Top - outer.Top}, FPixels.data(),
                           FWidth, part);
        }
    }
    const TBitmap& surface = window.Form->Surface();
    const TRect client = ClientRect(window);
    // Only the overlap of the surface's size with the client area is copied. Where the surface is
    // smaller, what was composed before it stays visible.
    const TRect shown = Bounds(client.Left, client.Top, surface.Width(), surface.Height()).Intersect(client);
    const TRect part = rect.Intersect(shown);
    // Only 32-bit surfaces are copied, since CopyBitmapRows reads four bytes per pixel.
    if (part.IsEmpty() || surface.PixelFormat() != pf32bit) return;
    CopyBitmapRows(surface, TPoint{part.Left - client.Left, part.Top - client.Top}, FPixels.data(), FWidth,
                   part);
}

void TWebCompositor::FillBare(const TRect& r) {
    // The fill goes row by row because the rectangle's rows are contiguous only when it spans the
    // full screen width.
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::fill_n(FPixels.begin() + static_cast<std::ptrdiff_t>(y) * FWidth + r.Left, r.Width(),
                    BareScreen);
    }
}

std::vector<TRect> TWebCompositor::TakeChanged() {
    std::vector<TRect> changed;
    // The swap hands over the list without copying and leaves FChanged empty for the next batch.
    changed.swap(FChanged);
    return changed;
}
