// The browser backend's one way in: every form composed onto the page's one canvas.
#pragma once

#include "platform/ui/Backend.h"

#include <memory>
#include <string>

// Takes the page's canvas (the element with id "screen") and the browser's viewport as the screen,
// at the page's devicePixelRatio (96 pixels per inch times the ratio). A viewport smaller than
// smallestWidth x smallestHeight (given at 96 pixels per inch) makes a screen of that size in the
// direction it lacks, which the page shows scaled down to fit: the program lays itself out on it.
std::unique_ptr<TBackend> MakeWebBackend(int smallestWidth, int smallestHeight);

// Replaces the canvas with a message once the program has ended: why it could not go on, or (for
// an empty reason) that the player closed it and how to start again.
void ShowProgramEnd(const std::string& reason);
