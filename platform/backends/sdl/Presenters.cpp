// The three ways a window shows its form's surface (see Presenters.h).
#include "platform/backends/sdl/Presenters.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Form.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Whether a window surface holds pixels as a 32-bit bitmap does: 0x00RRGGBB words.
bool HoldsBitmapPixels(const SDL_Surface& surface) {
    return surface.format->BytesPerPixel == 4 && surface.format->Rmask == 0x00FF0000 &&
           surface.format->Gmask == 0x0000FF00 && surface.format->Bmask == 0x000000FF &&
           !SDL_MUSTLOCK(&surface);
}

// The rectangles that lie within `bounds`, as SDL's.
std::vector<SDL_Rect> Within(std::span<const TRect> rects, const TRect& bounds) {
    std::vector<SDL_Rect> areas;
    areas.reserve(rects.size());
    for (const TRect& rect : rects) {
        const TRect r = rect.Intersect(bounds);
        if (!r.IsEmpty()) areas.push_back(SDL_Rect{r.Left, r.Top, r.Width(), r.Height()});
    }
    return areas;
}

// The form's surface copied into SDL's window surface, converted where its layout differs.
class TCopiedSurface : public TPresenter {
public:
    explicit TCopiedSurface(SDL_Window* window) : FWindow(window) {}
    void Present(TForm& form, std::span<const TRect> rects) override;

protected:
    SDL_Window* FWindow;
};

void TCopiedSurface::Present(TForm& form, std::span<const TRect> rects) {
    SDL_Surface* target = SDL_GetWindowSurface(FWindow);
    if (target == nullptr) return;
    const TBitmap& source = form.Surface();
    const std::vector<SDL_Rect> areas =
        Within(rects, Rect(0, 0, std::min(source.Width(), target->w), std::min(source.Height(), target->h)));
    // The surface holds 0x00RRGGBB words, which is what an X11 window surface holds too: whole rows
    // are copied; any other format is converted.
    const bool sameFormat = HoldsBitmapPixels(*target);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (const SDL_Rect& r : areas) {
        auto* dst = static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(r.y) * target->pitch +
                    static_cast<std::ptrdiff_t>(r.x) * target->format->BytesPerPixel;
        const Uint8* src = source.ScanLine(r.y) + static_cast<std::ptrdiff_t>(r.x) * 4;
        if (sameFormat) {
            const size_t bytes = static_cast<size_t>(r.w) * 4;
            for (int y = 0; y < r.h; ++y) {
                std::memcpy(dst, src, bytes);
                dst += target->pitch;
                src += source.BytesPerLine();
            }
        } else {
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_XRGB8888, src, source.BytesPerLine(),
                              target->format->format, dst, target->pitch);
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    // One update for all of them: the display is asked once per batch.
    if (!areas.empty()) SDL_UpdateWindowSurfaceRects(FWindow, areas.data(), static_cast<int>(areas.size()));
}

// SDL's window surface lent to the form, which draws straight into it. SDL keeps each window's
// pixels in memory of its own (shared with the X server where it can), which it frees and makes anew
// only inside SDL_GetWindowSurface, once the window's size has changed. So the pixels a form draws
// into stay valid until the form asks again, which it does whenever its size changes: after its own
// resizes, and after each resize the window system reports, since a report of a new size always
// reaches the form as one. While the sizes disagree nothing is lent, and the surface is copied.
class TLentSurface : public TCopiedSurface {
public:
    using TCopiedSurface::TCopiedSurface;
    bool Lend(TForm& form) override;
    void Present(TForm& form, std::span<const TRect> rects) override;
};

bool TLentSurface::Lend(TForm& form) {
    TBitmap& surface = form.Surface();
    // Pixels lent before may be freed by the call below: the form lets go of them first.
    if (surface.UsesForeignPixels()) surface.SetSize(0, 0);
    SDL_Surface* pixels = SDL_GetWindowSurface(FWindow);
    if (pixels == nullptr || !HoldsBitmapPixels(*pixels) || pixels->w != form.ClientWidth() ||
        pixels->h != form.ClientHeight()) {
        return false;
    }
    surface.UsePixels(static_cast<std::uint8_t*>(pixels->pixels), pixels->w, pixels->h, pixels->pitch);
    return true;
}

void TLentSurface::Present(TForm& form, std::span<const TRect> rects) {
    if (!form.Surface().UsesForeignPixels()) {
        TCopiedSurface::Present(form, rects);
        return;
    }
    // Drawn in place: only the update is left. SDL refuses it once the window's size has changed (its
    // surface is then due to be made anew); the resize is on its way to the form, which then repaints
    // all of it.
    const std::vector<SDL_Rect> areas =
        Within(rects, Rect(0, 0, form.Surface().Width(), form.Surface().Height()));
    if (!areas.empty()) SDL_UpdateWindowSurfaceRects(FWindow, areas.data(), static_cast<int>(areas.size()));
}

// A window of a scaled output: SDL's window surface is the size in points, so the form's own bitmap,
// of the output's pixels, goes into a streaming texture of the same size, copied one to one onto the
// window's buffer.
class TScaledTexture : public TPresenter {
public:
    explicit TScaledTexture(SDL_Window* window);
    ~TScaledTexture() override;
    TScaledTexture(const TScaledTexture&) = delete;
    TScaledTexture& operator=(const TScaledTexture&) = delete;
    void Present(TForm& form, std::span<const TRect> rects) override;

private:
    SDL_Renderer* FRenderer = nullptr;
    SDL_Texture* FTexture = nullptr;
    int FWidth = 0;
    int FHeight = 0;
};

TScaledTexture::TScaledTexture(SDL_Window* window)
    : FRenderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
    if (FRenderer == nullptr) {
        throw std::runtime_error(std::string("cannot draw into a window of the scaled screen: ") +
                                 SDL_GetError());
    }
}

TScaledTexture::~TScaledTexture() {
    if (FTexture != nullptr) SDL_DestroyTexture(FTexture);
    SDL_DestroyRenderer(FRenderer);
}

void TScaledTexture::Present(TForm& form, std::span<const TRect> rects) {
    const TBitmap& source = form.Surface();
    if (source.Width() <= 0 || source.Height() <= 0) return;
    const TRect bounds = Rect(0, 0, source.Width(), source.Height());
    bool whole = false;
    if (FTexture == nullptr || FWidth != source.Width() || FHeight != source.Height()) {
        if (FTexture != nullptr) SDL_DestroyTexture(FTexture);
        // 0x00RRGGBB words, as the bitmap holds them.
        FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     source.Width(), source.Height());
        if (FTexture == nullptr) return;
        FWidth = source.Width();
        FHeight = source.Height();
        whole = true;
    }
    const TRect wholeRect[] = {bounds};
    for (const SDL_Rect& area : Within(whole ? std::span<const TRect>(wholeRect) : rects, bounds)) {
        SDL_UpdateTexture(FTexture, &area, source.ScanLine(area.y) + static_cast<std::ptrdiff_t>(area.x) * 4,
                          source.BytesPerLine());
    }
    // The window's buffer is drawn whole each time (what a buffer held before is not kept), one
    // texture pixel to one pixel of the output.
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    SDL_RenderClear(FRenderer);
    const SDL_Rect placed{0, 0, FWidth, FHeight};
    SDL_RenderCopy(FRenderer, FTexture, nullptr, &placed);
    SDL_RenderPresent(FRenderer);
}
} // namespace

std::unique_ptr<TPresenter> MakePresenter(SDL_Window* window, int scale) {
    if (scale > 1) return std::make_unique<TScaledTexture>(window);
    // Where the display keeps 32-bit pixels with the bitmap's colour masks, SDL's window surface can
    // be lent (Lend checks the surface itself, which is made later).
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        return std::make_unique<TLentSurface>(window);
    }
    return std::make_unique<TCopiedSurface>(window);
}
