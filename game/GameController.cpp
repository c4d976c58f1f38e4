// The controller as a set of small operations, each the whole reaction to one event: it changes the
// state, then asks the view to draw exactly what changed. The group search is a depth-first visit
// (below, left, right, above), so the selection keeps the order the blink and the removal draw in.
// Settling moves only the highest level with a hole, one tick at a time, then closes the leftmost
// empty column; the game ends when a tick finds nothing to move and no pair left.
#include "game/GameController.h"

#include <cstdio>

TGameController::TGameController(TGameView& view, std::unique_ptr<TRandomSource> random, TClockReading clock)
    : FView(view), FBoard(std::move(random), std::move(clock)) {}

void TGameController::SetScore(std::int32_t value) {
    if (value == FScore) {
        return;
    }
    FScore = value;
    FView.ShowScore(std::to_string(value));
    // Whole-number percent, the remainder dropped: 149 points still show 99%.
    FView.ShowPercent(std::to_string(value * 100 / FullScore) + "%");
}

void TGameController::SetElapsed(std::int32_t value) {
    if (value == FElapsed) {
        return;
    }
    FElapsed = value;
    const std::int32_t left = GameSeconds - value;
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", left / 60, left % 60);
    FView.ShowTimeLeft(text);
}

void TGameController::StartTimer(TGameTimer timer) {
    if (FRunning[timer]) {
        return;
    }
    FRunning[timer] = true;
    FView.SetTimerEnabled(timer, true);
}

void TGameController::StopTimer(TGameTimer timer) {
    if (!FRunning[timer]) {
        return;
    }
    FRunning[timer] = false;
    FView.SetTimerEnabled(timer, false);
}

void TGameController::ResetGame() {
    FBlinkPhase = 0;
    StopTimer(gtSelTimer);
    StopTimer(gtGoDownTimer);
    StopTimer(gtTime);
    SetScore(0);
    FView.SetIndicatorColour(gcLime);
    SetElapsed(0);
    FPhase = gpIdle;
    FBoard.ClearBoard();
    FView.ResetBoardLeft();
    FSelection.Clear();
    FView.DrawBoard();
    // InputEnabled stays as it is: the idle board is empty, so a press finds nothing anyway.
}

void TGameController::FormActivate() {
    ResetGame();
    OrvCoolBtn4Click();
}

void TGameController::OrvCoolBtn1Click() {
    ResetGame();
    if (FView.PlayerNameEmpty()) {
        OrvCoolBtn4Click();
        if (FView.PlayerNameEmpty()) {
            return;
        }
    }
    FBoard.DealBoard();
    FInputEnabled = true;
    FPhase = gpReady;
    FView.FormResize();
    FView.DrawBoard();
    StartTimer(gtTime);
}

void TGameController::OrvCoolBtn2Click() {
    FView.CloseWindow();
}

template <class TShow> void TGameController::WithClockPaused(TShow show) {
    const bool clockRan = FRunning[gtTime];
    StopTimer(gtTime);
    show();
    if (clockRan && FPhase != gpEnded) {
        StartTimer(gtTime);
    }
}

void TGameController::OrvCoolBtn3Click() {
    WithClockPaused([this] { FView.ShowHallOfFame(); });
}

void TGameController::OrvCoolBtn4Click() {
    WithClockPaused([this] { FView.AskPlayerName(); });
}

void TGameController::FormKeyDown(std::uint16_t key) {
    if (key == VkEscape) {
        OrvCoolBtn2Click();
    }
}

bool TGameController::FormCloseQuery() {
    return FView.ConfirmExit(ExitQuestion);
}

void TGameController::PBMouseDown(TBoardButton button, std::int32_t column, std::int32_t row) {
    // Any button on the end banner returns to the idle state.
    if (FPhase == gpEnded) {
        ResetGame();
        return;
    }
    // Falling pieces ignore the player; an idle board takes a press only if the last game ended at
    // rest, and finds nothing on it.
    if (FPhase == gpSettling || !FInputEnabled || button != bbLeft) {
        return;
    }
    FindGroup(column, row);
    if (FPhase == gpSelected) {
        // Restart the blink, so its first tick comes a full period after the press.
        StopTimer(gtSelTimer);
        FBlinkPhase = 0;
        StartTimer(gtSelTimer);
    }
    FView.DrawSelection(FSelection, true);
}

void TGameController::PBDblClick() {
    if (FPhase == gpEnded) {
        ResetGame();
        return;
    }
    // Only a selected group goes: not a lone piece, nor anything while pieces fall.
    if (FPhase == gpSelected) {
        RemoveGroup();
    }
}

void TGameController::SelTimerTimer() {
    FView.DrawSelection(FSelection, FBlinkPhase != 0);
    FBlinkPhase = 1 - FBlinkPhase;
}

void TGameController::Timer1Timer() {
    StopTimer(gtTimer1);
    FView.ShowEnteredResult();
}

void TGameController::TimeTimer() {
    SetElapsed(FElapsed + 1);
    if (FElapsed >= GameSeconds) {
        EndGame(TimeOutMessage);
    }
}

void TGameController::FindGroup(std::int32_t column, std::int32_t row) {
    if (!FSelection.Empty()) {
        FView.DrawSelection(FSelection, false);
    }
    FSelection.Clear();
    FTargetKind = FBoard.KindAt(column, row);
    if (FTargetKind != 0) {
        Visit(column, row);
    }
    // A lone piece is never selected.
    if (FSelection.Count() < 2) {
        FSelection.Clear();
    }
    // Only a board in play has groups to select; the idle board is empty, and a search made while
    // pieces fall or over the banner leaves the phase alone.
    if (FPhase == gpReady || FPhase == gpSelected) {
        FPhase = FSelection.Empty() ? gpReady : gpSelected;
    }
}

void TGameController::Visit(std::int32_t column, std::int32_t row) {
    // Outside the live area the board reads 0, which never equals the (non-zero) target kind.
    if (FBoard.KindAt(column, row) != FTargetKind) {
        return;
    }
    if (FSelection.Contains(column, row)) {
        return;
    }
    FSelection.Append(column, row);
    Visit(column, row - 1); // below
    Visit(column - 1, row); // left
    Visit(column + 1, row); // right
    Visit(column, row + 1); // above
}

void TGameController::RemoveGroup() {
    for (const TSelection::TCell& cell : FSelection) {
        FBoard.SetKind(cell.Column, cell.Row, 0);
        SetScore(FScore + 1);
        FView.DrawCell(cell.Column, cell.Row, false);
    }
    FBlinkPhase = 0;
    StopTimer(gtSelTimer);
    FSelection.Clear();
    StartTimer(gtGoDownTimer);
    FInputEnabled = false;
    FPhase = gpSettling;
}

std::int32_t TGameController::FallLevel() const {
    std::int32_t level = 0;
    for (std::int32_t r = 1; r <= FBoard.RowCount(); ++r) {
        for (std::int32_t c = 1; c <= FBoard.ColCount(); ++c) {
            if (FBoard.KindAt(c, r) == 0 && FBoard.KindAt(c, r + 1) != 0) {
                level = r;
            }
        }
    }
    return level;
}

bool TGameController::CloseLeftmostEmptyColumn() {
    for (std::int32_t c = 1; c <= FBoard.ColCount(); ++c) {
        if (FBoard.ColumnEmpty(c)) {
            FBoard.CloseColumn(c);
            FView.RecentreBoard();
            FView.DrawBoard();
            return true;
        }
    }
    return false;
}

void TGameController::SettleStep() {
    // The clock ran out while pieces were falling: they stay where they are under the banner.
    if (FPhase == gpEnded) {
        StopTimer(gtGoDownTimer);
        return;
    }
    // Only the highest level with a hole moves in one tick, in every column with its hole there.
    const std::int32_t level = FallLevel();
    if (level > 0) {
        for (std::int32_t c = 1; c <= FBoard.ColCount(); ++c) {
            const CellKind above = FBoard.KindAt(c, level + 1);
            if (FBoard.KindAt(c, level) == 0 && above != 0) {
                FBoard.SetKind(c, level, above);
                FBoard.SetKind(c, level + 1, 0);
                FView.DrawCell(c, level, false);
                FView.DrawCell(c, level + 1, false);
            }
        }
    }
    const bool closed = CloseLeftmostEmptyColumn();
    const bool moved = level > 0 || closed;
    const bool over = !moved && !FBoard.HasMove();
    if (!moved) {
        StopTimer(gtGoDownTimer);
    }
    FInputEnabled = !moved;
    FPhase = moved ? gpSettling : gpReady;
    if (over) {
        EndGame(FScore == FullScore ? WinnerMessage : GameOverMessage);
    }
}

void TGameController::EndGame(const std::string& message) {
    FPhase = gpEnded;
    StopTimer(gtTime);
    FView.SetIndicatorColour(gcRed);
    FView.EndGame(message);
    StartTimer(gtTimer1);
}
