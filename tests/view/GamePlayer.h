// A player for the real main window on the headless backend: finds a group, double-clicks it and
// lets the pieces settle, move after move, so a test can play a game to its end without knowing the
// deal.
#pragma once

#include "platform/graphics/Graphics.h"

#include <functional>
#include <optional>

class TForm1;
class TUiKit;

class TGamePlayer {
public:
    TGamePlayer(TUiKit& kit, TForm1& form) : FKit(kit), FForm(form) {}

    // A cell of the smallest group of two or more (X the column, Y the row), read from the board the
    // window shows; nothing when the board has no move.
    std::optional<TPoint> FindGroup() const;
    // Double-clicks a group and lets the board come to rest, 5 ms at a time. False when there was no
    // group to play or the game is over.
    bool PlayMove();
    // Plays moves until none is left or the game has ended; answers the pieces removed meanwhile.
    int PlayToEnd();

    // Called after the double-click and after every settling tick.
    std::function<void()> AfterEachStep;

private:
    TUiKit& FKit;
    TForm1& FForm;
};
