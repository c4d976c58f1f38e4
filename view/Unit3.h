// TForm3: the hidden picture holder, six images carrying the piece pictures and the emblem.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/Image.h"

// Created by the main window, owned by it and never shown. Image1 to Image5 hold the pictures of
// piece kinds 1 to 5, Image6 the emblem the board's background is composed from. Everything comes
// from the description Unit3.dfm among the embedded files.
class TForm3 : public TForm {
public:
    explicit TForm3(TComponent* owner);

    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;

    // The image holding the picture of piece kind k, 1 to 5.
    TImage& PieceImage(int kind) const;
};
