// TTimer: a periodic tick fired from the message loop, in every loop, nested modal ones included.
#pragma once

#include "platform/ui/Clock.h"
#include "platform/ui/Component.h"

// A timer ticks every Interval milliseconds while Enabled, counting from the moment it was enabled.
// A tick that comes late fires once, never in a burst, and the next one keeps the period. Enabling
// a running timer changes nothing; disabling and enabling it, or changing its interval, starts the
// period afresh.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Milliseconds; 0 stops the ticks.
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned milliseconds);

    TNotifyEvent OnTimer;

    // For the message loop: whether the timer is scheduled, when it is due, and the tick itself
    // (the next tick is scheduled before OnTimer runs, so the handler may stop or restart it).
    bool Scheduled() const { return FScheduled; }
    TClock::TTime Due() const { return FDue; }
    void Tick(TClock::TTime now);

private:
    void Reschedule();

    bool FEnabled = true;
    unsigned FInterval = 1000;
    bool FScheduled = false;
    TClock::TTime FDue{0};
};
