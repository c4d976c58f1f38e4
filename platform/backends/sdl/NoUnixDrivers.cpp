// Where neither X11 nor Wayland can run, their rules are absent: SDL's own drivers need none.
#include "platform/backends/sdl/DriverRules.h"
#include "platform/backends/sdl/SdlBackend.h"

std::unique_ptr<TDriverRules> MakeX11Rules() {
    return nullptr;
}

std::unique_ptr<TDriverRules> MakeWaylandRules() {
    return nullptr;
}

std::optional<int> XftDpiFromResources(std::string_view) {
    return std::nullopt;
}
