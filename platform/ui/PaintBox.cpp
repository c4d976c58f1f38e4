// Paint boxes: hand painting to the owner.
#include "platform/ui/PaintBox.h"

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner) {
    SetBounds(0, 0, 105, 105);
    SetParentColor(true);
}

void TPaintBox::Paint() {
    TCanvas& canvas = PaintCanvas();
    canvas.Font.Assign(Font());
    canvas.Brush.Color = Color();
    if (OnPaint) OnPaint(this);
}
