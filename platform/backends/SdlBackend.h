// The SDL2 backend's one way in; everything SDL stays inside SdlBackend.cpp.
#pragma once

#include "platform/ui/Backend.h"

#include <memory>
#include <string>

// Opens the display; throws std::runtime_error when no display can be opened. Every window carries
// `windowClass` as its class (X11's WM_CLASS, both parts; Wayland's application id), which desktops
// match with the desktop entry of that name; empty leaves SDL's own choice, the program file's name.
std::unique_ptr<TBackend> MakeSdlBackend(const std::string& windowClass = {});

// The virtual-key code the backend gives a key, by its SDL scancode (the key's USB usage number):
// never 0, since every key press reaches the form (a key without a code of its own as
// VK_UNMAPPED). Needs no display.
WORD SdlScancodeToVirtualKey(int scancode);
