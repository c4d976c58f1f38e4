// The key table of the SDL backend: virtual-key codes by scancode, and the shift state of SDL's
// modifier bits.
#pragma once

#include "platform/ui/Keys.h"

#include <SDL.h>

// The code a key has by its place on the keyboard; VK_UNMAPPED for a key without one of its own.
WORD VirtualKey(SDL_Scancode code);
TShiftState ShiftOf(Uint16 mod);
