// The SDL2 backend's one way in; everything SDL stays inside SdlBackend.cpp.
#pragma once

#include "platform/ui/Backend.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// No display could be opened; the message names the displays the environment names.
class ENoDisplay : public std::runtime_error {
public:
    explicit ENoDisplay(const std::string& message);
};

// Opens the display; throws ENoDisplay when no display can be opened. Every window carries
// `windowClass` as its X11 class (WM_CLASS, both parts), which desktops match with a desktop entry's
// StartupWMClass, and `applicationId` as its Wayland application id, which they match with the
// desktop entry's file name (empty: the window class). Both empty leave SDL's own choice, the
// program file's name.
std::unique_ptr<TBackend> MakeSdlBackend(const std::string& windowClass = {},
                                         const std::string& applicationId = {});

// The virtual-key code the backend gives a key, by its SDL scancode (the key's USB usage number):
// never 0, since every key press reaches the form (a key without a code of its own as
// VK_UNMAPPED). Needs no display.
WORD SdlScancodeToVirtualKey(int scancode);

// Shows a message box saying why the program cannot go on, for a start from the desktop's menu,
// where nobody sees the error output; it needs neither an open backend nor the program's fonts.
// Waits until the box is closed; shows nothing where no display can be opened.
void ShowStartFailure(const std::string& message);

// The density an X desktop sets for its programs: the value of Xft.dpi in the text of a resource
// database (lines "name:\tvalue", as xrdb loads them onto the root window), rounded to whole pixels
// per inch; none when the resource is missing or not a positive number.
std::optional<int> XftDpiFromResources(std::string_view resources);
