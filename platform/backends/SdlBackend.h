// The SDL2 backend's one way in; everything SDL stays inside SdlBackend.cpp.
#pragma once

#include "platform/ui/Backend.h"

#include <memory>

// Opens the display; throws std::runtime_error when no display can be opened.
std::unique_ptr<TBackend> MakeSdlBackend();
