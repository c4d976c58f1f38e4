// TImage: shows a picture, unscaled at its corner, centred, or stretched; can size itself to it.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Control.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    // The picture; changes to it (size, pixels) repaint the image and, with AutoSize, resize it.
    TBitmap& Picture() { return FPicture; }
    const TBitmap& Picture() const { return FPicture; }
    // The picture's canvas: reading and drawing go to the picture itself.
    TCanvas& Canvas() { return FPicture.Canvas(); }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    // Leaves out the picture's transparent colour when drawing.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

protected:
    void Paint() override;

private:
    void PictureChanged();

    TBitmap FPicture;
    TChangeNotifier::TSubscription FPictureSubscription;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FStretch = false;
    bool FTransparent = false;
};
