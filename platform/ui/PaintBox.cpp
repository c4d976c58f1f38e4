// A paint box has no look of its own: painting hands OnPaint the canvas, clipped to the box, offset
// to its corner and set to the box's font and colour; it is not opaque, so what the handler leaves
// alone shows what lies beneath it.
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
