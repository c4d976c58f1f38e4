// How a window shows its form's surface, chosen once, when the window is made: pixels lent to the
// form (it draws straight into the window's own), pixels copied from the form's surface, or a
// streaming texture drawn through a renderer (a window of a scaled output).
#pragma once

#include "platform/graphics/Graphics.h"

#include <SDL.h>

#include <memory>
#include <span>

class TForm;

class TPresenter {
public:
    virtual ~TPresenter() = default;
    // Makes the window's pixels the form's surface where they fit (TBackend::LendWindowPixels).
    virtual bool Lend(TForm&) { return false; }
    // Shows the rectangles (client coordinates) of the form's surface in the window.
    virtual void Present(TForm& form, std::span<const TRect> rects) = 0;
};

// The presenter of a window just made: the scaled texture where `scale` is above 1, else lent pixels
// where SDL's window surface holds them as a bitmap does, else copied ones. Throws when a window of
// a scaled output has no renderer.
std::unique_ptr<TPresenter> MakePresenter(SDL_Window* window, int scale);
