// The game controller: runs a game from the deal to its end, free of any window.
#pragma once

#include "game/Board.h"
#include "game/GameView.h"
#include "game/Selection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Where a game stands; every rule that depends on more than one event reads it. The phases and what
// leaves them:
//
//   gpIdle      empty board, no clock        new game with a name: Ready
//   gpReady     board dealt or at rest       press on a group: Selected; clock at 180: Ended
//   gpSelected  a group of two or more       press elsewhere: Ready or Selected; double-click:
//               blinks                       Settling; clock at 180: Ended
//   gpSettling  pieces fall, columns close   at rest with a move: Ready; without one, or the clock at
//                                            180: Ended
//   gpEnded     the banner, clock stopped    any press on the board: Idle; new game: Ready
//
// InputEnabled is kept beside the phase because a reset leaves it as it was: an idle board remembers
// whether the last game ended at rest (a press then searches the empty board and finds nothing) or
// while pieces were falling (a press is ignored). The blink, the settling tick and Timer1 are
// independent of the phase: a group that blinked when the clock ran out goes on blinking over the
// banner, and pieces that were falling stop at the next settling tick.
enum TGamePhase { gpIdle, gpReady, gpSelected, gpSettling, gpEnded };

inline constexpr std::int32_t GamePhaseCount = 5;

// Holds the state of the running game, answers the main window's commands and mouse events, and
// drives the four ticks. It reaches the screen only through TGameView, which the main window owns
// and which must outlive the controller. The window's event handlers call the operations of the
// same names here.
class TGameController {
public:
    static constexpr std::int32_t FullScore = TBoard::FullColCount * TBoard::FullRowCount;
    static constexpr std::int32_t GameSeconds = 180;
    static constexpr std::uint16_t VkEscape = 27;

    static constexpr const char* TimeOutMessage = "Время вышло !!!";
    static constexpr const char* WinnerMessage = "Вы победитель !!!";
    static constexpr const char* GameOverMessage = "Игра окончена";
    static constexpr const char* ExitQuestion = "Вы желаете выйти из программы?";

    // The random source and the clock reading go to the board's deal; empty means the defaults.
    explicit TGameController(TGameView& view, std::unique_ptr<TRandomSource> random = nullptr,
                             TClockReading clock = {});

    TBoard& Board() { return FBoard; }
    const TBoard& Board() const { return FBoard; }
    const TSelection& Selection() const { return FSelection; }

    std::int32_t Score() const { return FScore; }
    std::int32_t Elapsed() const { return FElapsed; }
    TGamePhase Phase() const { return FPhase; }
    bool GameOver() const { return FPhase == gpEnded; }
    bool InputEnabled() const { return FInputEnabled; }
    std::int32_t BlinkPhase() const { return FBlinkPhase; }

    // The indicators change only through these two, and only when the value changes.
    void SetScore(std::int32_t value);
    void SetElapsed(std::int32_t value);

    // Back to the idle state: no ticks but Timer1, zero points and time, an empty board.
    void ResetGame();

    // The ticks, which the controller alone starts and stops. Starting a running tick leaves its
    // period alone.
    bool TimerRunning(TGameTimer timer) const { return FRunning[timer]; }
    void StartTimer(TGameTimer timer);
    void StopTimer(TGameTimer timer);

    // Window events.
    void FormActivate();
    void OrvCoolBtn1Click(); // new game
    void OrvCoolBtn2Click(); // exit
    void OrvCoolBtn3Click(); // hall of fame, with the clock stopped while it is open
    void OrvCoolBtn4Click(); // new player, with the clock stopped while the name dialog is open
    void FormKeyDown(std::uint16_t key);
    bool FormCloseQuery(); // true when the window may close
    // A press on the board; the window names the cell under the pointer.
    void PBMouseDown(TBoardButton button, std::int32_t column, std::int32_t row);
    void PBDblClick();
    void GoDownTimerTimer() { SettleStep(); }
    void SelTimerTimer();
    void TimeTimer();
    void Timer1Timer(); // one shot: stops itself and shows the entered result

    // Group selection and removal.
    void FindGroup(std::int32_t column, std::int32_t row);
    void RemoveGroup();

    // One step of falling and column closing; ends the game when the board comes to rest cleared or
    // without a move.
    void SettleStep();

    // The one way a game ends: sets GameOver, stops the clock, turns the indicators red, lets the
    // window draw the banner and enter the result, then starts Timer1.
    void EndGame(const std::string& message);

private:
    // Runs a modal dialog with the clock stopped, and lets the clock go on afterwards if it ran and
    // the game has not ended meanwhile (pieces go on falling behind the dialog).
    template <class TShow> void WithClockPaused(TShow show);
    void Visit(std::int32_t column, std::int32_t row);
    std::int32_t FallLevel() const;
    bool CloseLeftmostEmptyColumn();

    TGameView& FView;
    TBoard FBoard;
    TSelection FSelection;
    CellKind FTargetKind = 0;

    std::int32_t FScore = 0;
    std::int32_t FElapsed = 0;
    TGamePhase FPhase = gpIdle;
    bool FInputEnabled = false;
    std::int32_t FBlinkPhase = 0;
    std::array<bool, GameTimerCount> FRunning{};
};
