// The time source of the message loop and its timers: the monotonic system clock, or a virtual one
// that only moves when told to, so tests run minutes of play in milliseconds.
#pragma once

#include <chrono>

class TClock {
public:
    // Time since an arbitrary fixed start; only differences mean anything.
    using TTime = std::chrono::nanoseconds;

    TTime Now() const;

    // Switches to virtual time, starting at `start`; from then on only SetTime and Advance move it.
    void MakeVirtual(TTime start = TTime{0});
    bool IsVirtual() const { return FVirtual; }

    // Virtual time only: moves the clock to `time`; a time in the past is ignored (time never runs
    // backwards).
    void SetTime(TTime time);
    void Advance(TTime delta);

private:
    bool FVirtual = false;
    TTime FVirtualNow{0};
};
