// TWebCompositor: the browser's windows as rectangles on one screen image, in stacking order, and
// the composition of their surfaces and drawn frames into that image.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TForm;

// One form's window on the canvas. The client area stands at ClientAt on the screen; a framed
// window has a border and a caption bar around it, drawn here, not by the form.
struct TWebWindow {
    TForm* Form = nullptr;
    bool Shown = false;
    bool Framed = false;
    bool Active = false;
    TPoint ClientAt{0, 0};
    std::string Caption;
    TBitmap Frame; // the outer rectangle's pixels (32-bit) around the client area; empty unframed
};

// The screen image is RGBA bytes, row after row without padding, as a canvas takes them. Windows
// listed later stand above earlier ones; the first window (the main form) stays at the bottom.
class TWebCompositor {
public:
    // Sets the screen's size and density (for the frames' metrics); everything is composed again.
    void SetScreen(int width, int height, int pixelsPerInch);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    const std::uint8_t* Pixels() const { return reinterpret_cast<const std::uint8_t*>(FPixels.data()); }

    // The form's window, made (hidden, unframed, at the top) on first use.
    TWebWindow& Window(TForm& form);
    TWebWindow* Find(const TForm& form);
    void Forget(const TForm& form);
    // Every known window, bottom first.
    std::vector<TWebWindow*> Windows() const;
    // Shows the window at the top of the stack (the bottom window stays where it is).
    void Show(TWebWindow& window);
    void Hide(TWebWindow& window);
    void MoveClientTo(TWebWindow& window, TPoint at);
    // Draws the frame again (caption text, active colours, size) and composes it.
    void Redraw(TWebWindow& window);

    TRect ClientRect(const TWebWindow& window) const;
    TRect OuterRect(const TWebWindow& window) const;
    TRect CaptionRect(const TWebWindow& window) const;
    // The topmost shown window whose outer rectangle holds the point; null over bare screen.
    TWebWindow* WindowAt(TPoint at);

    // Composes the screen rectangle from every shown window, bottom to top, and notes it changed.
    void Compose(const TRect& rect);
    // The form's client rectangles (client coordinates) changed: composes them.
    void ComposeClient(TWebWindow& window, const TRect& clientRect);
    // The rectangles composed since the last call.
    std::vector<TRect> TakeChanged();

private:
    void DrawFrame(TWebWindow& window);
    void ComposeWindow(TWebWindow& window, const TRect& rect);
    void FillBare(const TRect& rect);
    int FrameWidth() const;
    int CaptionHeight() const;

    int FWidth = 0;
    int FHeight = 0;
    int FPixelsPerInch = 96;
    std::vector<std::uint32_t> FPixels;
    // Stacking order, bottom first; a pointer stays valid while its form is known.
    std::vector<std::unique_ptr<TWebWindow>> FWindows;
    std::vector<TRect> FChanged;
};
