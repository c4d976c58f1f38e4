// What the game controller needs of the main window: drawing, indicators, ticks and questions.
#pragma once

#include "game/GameColor.h"
#include "game/Selection.h"

#include <cstdint>
#include <string>

// The four periodic ticks of the main window. Their periods are the window's description's (the
// timers' Interval in Unit1.dfm): a settling step every 5 ms, a blink every 500 ms, the clock and the
// one shot after a game's end every 1000 ms.
enum TGameTimer {
    gtGoDownTimer, // one settling step
    gtSelTimer,    // blink of the selected group
    gtTime,        // the game clock
    gtTimer1,      // one shot after a game end
};

inline constexpr std::int32_t GameTimerCount = 4;

// Which mouse button a press on the board came from.
enum TBoardButton { bbLeft, bbRight, bbMiddle };

// The main window implements this; tests fake it. Every call is made on the user-interface thread
// from inside one of the controller's operations; none of them calls back into the controller except
// where noted. Texts are UTF-8.
class TGameView {
public:
    virtual ~TGameView() = default;

    // Draws one cell at once, with or without the selection marks.
    virtual void DrawCell(std::int32_t column, std::int32_t row, bool marked) = 0;
    // Draws every cell of the selection, in its order, with or without the marks.
    virtual void DrawSelection(const TSelection& selection, bool marked) = 0;
    // Repaints the whole board.
    virtual void DrawBoard() = 0;
    // Lays the window and the board out again for the live column count.
    virtual void FormResize() = 0;
    // Puts the board back at the paint box's left edge (BoardLeft 0), as at every reset.
    virtual void ResetBoardLeft() = 0;
    // Recentres the narrower board after a column has closed (the board offset rule).
    virtual void RecentreBoard() = 0;

    // The three indicators: points, percent of the board cleared, time left.
    virtual void ShowScore(const std::string& text) = 0;
    virtual void ShowPercent(const std::string& text) = 0;
    virtual void ShowTimeLeft(const std::string& text) = 0;
    // The font colour of all three indicators.
    virtual void SetIndicatorColour(TGameColor colour) = 0;

    // Starts or stops a tick. The controller owns which ticks run and calls this only when that
    // really changes, so a start always begins a full period; the window turns its timer on or off
    // and decides nothing itself.
    virtual void SetTimerEnabled(TGameTimer timer, bool enabled) = 0;

    // The window's part of a game's end: the banner with message and verdict over the board, and the
    // result entered into the table. The controller has already set GameOver, stopped the clock and
    // turned the indicators red; it starts Timer1 right after this returns.
    virtual void EndGame(const std::string& message) = 0;

    // Whether a player's name has been given.
    virtual bool PlayerNameEmpty() const = 0;
    // The two modal dialogs: the name dialog, which asks for the player's name, and the hall of
    // fame. The controller stops the clock around them.
    virtual void AskPlayerName() = 0;
    virtual void ShowHallOfFame() = 0;
    // A second after a game's end: shows the hall of fame with the result the end entered, when it
    // made the table (a hall of fame already open shows it at once).
    virtual void ShowEnteredResult() = 0;
    // Shows the exit question; true when the answer is yes.
    virtual bool ConfirmExit(const std::string& question) = 0;
    // Asks the main window to close; the close query then comes back to the controller.
    virtual void CloseWindow() = 0;
};
