// Timers: scheduling against the application's clock, coalesced ticks.
#include "platform/ui/Timer.h"

#include "platform/ui/Application.h"

#include <chrono>

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    Reschedule();
}

TTimer::~TTimer() {
    if (Application != nullptr) Application->TimerScheduled(*this, false);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    Reschedule();
}

void TTimer::SetInterval(unsigned milliseconds) {
    if (milliseconds == FInterval) return;
    FInterval = milliseconds;
    // A new interval starts a new period.
    FScheduled = false;
    Reschedule();
}

void TTimer::Reschedule() {
    bool run = FEnabled && FInterval > 0 && Application != nullptr;
    if (run && !FScheduled) FDue = Application->Clock().Now() + std::chrono::milliseconds(FInterval);
    FScheduled = run;
    if (Application != nullptr) Application->TimerScheduled(*this, run);
}

void TTimer::Tick(TClock::TTime now) {
    // Keep the period; a tick that came late moves the next one a full period on, so ticks never
    // pile up into a burst.
    auto period = std::chrono::duration_cast<TClock::TTime>(std::chrono::milliseconds(FInterval));
    FDue += period;
    if (FDue <= now) FDue = now + period;
    // The handler may free this timer: call a copy.
    TNotifyEvent handler = OnTimer;
    if (handler) handler(this);
}
