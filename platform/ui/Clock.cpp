// The time source of the message loop: monotonic system time or virtual time.
#include "platform/ui/Clock.h"

#include <cassert>

TClock::TTime TClock::Now() const {
    if (FVirtual) return FVirtualNow;
    return std::chrono::duration_cast<TTime>(std::chrono::steady_clock::now().time_since_epoch());
}

void TClock::MakeVirtual(TTime start) {
    FVirtual = true;
    FVirtualNow = start;
}

void TClock::SetTime(TTime time) {
    assert(FVirtual && "only a virtual clock can be set");
    if (time > FVirtualNow) FVirtualNow = time;
}

void TClock::Advance(TTime delta) {
    assert(FVirtual && "only a virtual clock can be advanced");
    if (delta > TTime{0}) FVirtualNow += delta;
}
