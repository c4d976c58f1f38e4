// The picture holder: its description creates the six images and loads their pictures from the
// embedded files; the main window copies the piece pictures out of it once at start-up.
#include "view/Unit3.h"

#include "assets/Assets.h"
#include "platform/forms/FormReader.h"

#include <cassert>

TForm3::TForm3(TComponent* owner) : TForm(owner) {
    RegisterOnce([](TClassRegistry& registry) { registry.RegisterClass<TForm3>("TForm3", "TForm"); });
    TFormBindings bindings;
    bindings.Field("Image1", Image1)
        .Field("Image2", Image2)
        .Field("Image3", Image3)
        .Field("Image4", Image4)
        .Field("Image5", Image5)
        .Field("Image6", Image6);
    ReadForm(*this, "Unit3.dfm", bindings, FindAsset);
}

TImage& TForm3::PieceImage(int kind) const {
    TImage* const images[] = {Image1, Image2, Image3, Image4, Image5};
    assert(kind >= 1 && kind <= 5);
    return *images[kind - 1];
}
