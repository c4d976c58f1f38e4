// The tick lengths the game counts on, in milliseconds: its rules are written for them (a second of
// the clock is one Time tick). The main window's description is checked against them, and the fake
// windows of the game's tests run their ticks on them.
#pragma once

#include "game/GameView.h"

#include <cstdint>

constexpr std::int32_t TickLengthMs(TGameTimer timer) {
    switch (timer) {
    case gtGoDownTimer:
        return 5;
    case gtSelTimer:
        return 500;
    case gtTime:
    case gtTimer1:
        return 1000;
    }
    return 0;
}
