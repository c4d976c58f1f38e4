// TCanvasState: a scope guard that restores a canvas's origin and clip when it goes out of scope.
#pragma once

#include "platform/graphics/Canvas.h"

// Typical use: a control narrows the clip to its bounds and moves the origin to its corner, draws,
// and leaves the canvas as it found it on every path out.
class TCanvasState {
public:
    explicit TCanvasState(TCanvas& canvas) : FCanvas(canvas), FState(canvas.SaveState()) {}
    TCanvasState(const TCanvasState&) = delete;
    TCanvasState& operator=(const TCanvasState&) = delete;
    ~TCanvasState() { FCanvas.RestoreState(FState); }

private:
    TCanvas& FCanvas;
    TCanvas::TState FState;
};
