// Images: painting a picture and following its changes.
#include "platform/ui/Image.h"

#include "platform/graphics/Canvas.h"

TImage::TImage(TComponent* owner) : TControl(owner) {
    SetBounds(0, 0, 105, 105);
    // Every OnChange of the picture runs PictureChanged, so resizing and repainting follow it
    // without the caller asking.
    FPictureSubscription = FPicture.OnChange.Subscribe([this] { PictureChanged(); });
}

TImage::~TImage() {
    // Ends the subscription so the lambda holding this is no longer called.
    FPictureSubscription.Reset();
}

void TImage::PictureChanged() {
    // An empty picture leaves the bounds alone instead of shrinking the control to nothing.
    if (FAutoSize && !FPicture.Empty()) SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    Invalidate();
}

void TImage::SetAutoSize(bool value) {
    FAutoSize = value;
    if (value) PictureChanged();
}

void TImage::SetCenter(bool value) {
    if (value == FCenter) return;
    FCenter = value;
    Invalidate();
}

void TImage::SetStretch(bool value) {
    if (value == FStretch) return;
    FStretch = value;
    Invalidate();
}

void TImage::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Invalidate();
}

void TImage::Paint() {
    if (FPicture.Empty()) return;
    TCanvas& canvas = PaintCanvas();
    bool wasTransparent = FPicture.Transparent;
    // The image's Transparent is lent to the picture only for this draw; the picture's own setting
    // is restored at the end.
    FPicture.Transparent = FTransparent;
    if (FStretch) {
        canvas.StretchDraw(ClientRect(), FPicture);
    } else if (FCenter) {
        // Example: a control 105 wide with a 50-wide picture gives x = 55 / 2 = 27.
        canvas.Draw((Width() - FPicture.Width()) / 2, (Height() - FPicture.Height()) / 2, FPicture);
    } else {
        canvas.Draw(0, 0, FPicture);
    }
    FPicture.Transparent = wasTransparent;
}
