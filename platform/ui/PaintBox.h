// TPaintBox: a rectangle its owner draws on, in OnPaint and from any other handler.
#pragma once

#include "platform/ui/Control.h"

class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* owner);

    // Raised whenever the box must be painted; the canvas's font and brush colour are the box's.
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};
