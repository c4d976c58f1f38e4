// The game controller.
#include "game/GameController.h"

#include <cstdio>

TGameController::TGameController(TGameView& view, std::unique_ptr<TRandomSource> random, TClockReading clock)
    : View(view), BoardValue(std::move(random), std::move(clock)) {}

void TGameController::SetScore(std::int32_t value) {
    if (value == ScoreValue) {
        return;
    }
    ScoreValue = value;
    View.ShowScore(std::to_string(value));
    // Whole-number percent, the remainder dropped: 149 points still show 99%.
    View.ShowPercent(std::to_string(value * 100 / FullScore) + "%");
}

void TGameController::SetElapsed(std::int32_t value) {
    if (value == ElapsedValue) {
        return;
    }
    ElapsedValue = value;
    const std::int32_t left = GameSeconds - value;
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", left / 60, left % 60);
    View.ShowTimeLeft(text);
}

void TGameController::StartTimer(TGameTimer timer) {
    if (Running[timer]) {
        return;
    }
    Running[timer] = true;
    View.SetTimerEnabled(timer, true);
}

void TGameController::StopTimer(TGameTimer timer) {
    if (!Running[timer]) {
        return;
    }
    Running[timer] = false;
    View.SetTimerEnabled(timer, false);
}

void TGameController::ResetGame() {
    BlinkPhaseValue = 0;
    StopTimer(gtSelTimer);
    StopTimer(gtGoDownTimer);
    StopTimer(gtTime);
    SetScore(0);
    View.SetIndicatorColour(gcLime);
    SetElapsed(0);
    GameOverValue = false;
    BoardValue.ClearBoard();
    View.ResetBoardLeft();
    SelectionValue.Clear();
    View.DrawBoard();
    // InputEnabled stays as it is: the idle board is empty, so a press finds nothing anyway.
}

void TGameController::FormActivate() {
    ResetGame();
    View.AskPlayerName();
}

void TGameController::OrvCoolBtn1Click() {
    ResetGame();
    if (View.PlayerNameEmpty()) {
        View.AskPlayerName();
        if (View.PlayerNameEmpty()) {
            return;
        }
    }
    BoardValue.DealBoard();
    InputEnabledValue = true;
    View.FormResize();
    View.DrawBoard();
    StartTimer(gtTime);
}

void TGameController::OrvCoolBtn2Click() {
    View.CloseWindow();
}

void TGameController::FormKeyDown(std::uint16_t key) {
    if (key == VkEscape) {
        OrvCoolBtn2Click();
    }
}

bool TGameController::FormCloseQuery() {
    return View.ConfirmExit(ExitQuestion);
}

void TGameController::PBMouseDown(TBoardButton button, std::int32_t column, std::int32_t row) {
    // Any button on the end banner returns to the idle state.
    if (GameOverValue) {
        GameOverValue = false;
        ResetGame();
        return;
    }
    if (!InputEnabledValue || Running[gtGoDownTimer] || button != bbLeft) {
        return;
    }
    FindGroup(column, row);
    if (SelectionValue.Count() >= 2) {
        // Restart the blink, so its first tick comes a full period after the press.
        StopTimer(gtSelTimer);
        BlinkPhaseValue = 0;
        StartTimer(gtSelTimer);
    }
    View.DrawSelection(SelectionValue, true);
}

void TGameController::PBDblClick() {
    if (GameOverValue) {
        GameOverValue = false;
        ResetGame();
        return;
    }
    if (!InputEnabledValue || Running[gtGoDownTimer]) {
        return;
    }
    if (SelectionValue.Count() < 2) {
        return;
    }
    RemoveGroup();
}

void TGameController::SelTimerTimer() {
    View.DrawSelection(SelectionValue, BlinkPhaseValue != 0);
    BlinkPhaseValue = 1 - BlinkPhaseValue;
}

void TGameController::TimeTimer() {
    SetElapsed(ElapsedValue + 1);
    if (ElapsedValue >= GameSeconds) {
        EndGame(TimeOutMessage);
    }
}

void TGameController::FindGroup(std::int32_t column, std::int32_t row) {
    if (!SelectionValue.Empty()) {
        View.DrawSelection(SelectionValue, false);
    }
    SelectionValue.Clear();
    TargetKind = BoardValue.KindAt(column, row);
    if (TargetKind != 0) {
        Visit(column, row);
    }
    // A lone piece is never selected.
    if (SelectionValue.Count() < 2) {
        SelectionValue.Clear();
    }
}

void TGameController::Visit(std::int32_t column, std::int32_t row) {
    // Outside the live area the board reads 0, which never equals the (non-zero) target kind.
    if (BoardValue.KindAt(column, row) != TargetKind) {
        return;
    }
    if (SelectionValue.Contains(column, row)) {
        return;
    }
    SelectionValue.Append(column, row);
    Visit(column, row - 1); // below
    Visit(column - 1, row); // left
    Visit(column + 1, row); // right
    Visit(column, row + 1); // above
}

void TGameController::RemoveGroup() {
    for (const TSelection::TCell& cell : SelectionValue) {
        BoardValue.SetKind(cell.Column, cell.Row, 0);
        SetScore(ScoreValue + 1);
        View.DrawCell(cell.Column, cell.Row, false);
    }
    BlinkPhaseValue = 0;
    StopTimer(gtSelTimer);
    SelectionValue.Clear();
    StartTimer(gtGoDownTimer);
    InputEnabledValue = false;
}

std::int32_t TGameController::FallLevel() const {
    std::int32_t level = 0;
    for (std::int32_t r = 1; r <= BoardValue.RowCount(); ++r) {
        for (std::int32_t c = 1; c <= BoardValue.ColCount(); ++c) {
            if (BoardValue.KindAt(c, r) == 0 && BoardValue.KindAt(c, r + 1) != 0) {
                level = r;
            }
        }
    }
    return level;
}

bool TGameController::CloseLeftmostEmptyColumn() {
    for (std::int32_t c = 1; c <= BoardValue.ColCount(); ++c) {
        if (BoardValue.ColumnEmpty(c)) {
            BoardValue.CloseColumn(c);
            View.RecentreBoard();
            View.DrawBoard();
            return true;
        }
    }
    return false;
}

void TGameController::SettleStep() {
    // The clock ran out while pieces were falling: they stay where they are under the banner.
    if (GameOverValue) {
        StopTimer(gtGoDownTimer);
        return;
    }
    // Only the highest level with a hole moves in one tick, in every column with its hole there.
    const std::int32_t level = FallLevel();
    if (level > 0) {
        for (std::int32_t c = 1; c <= BoardValue.ColCount(); ++c) {
            const CellKind above = BoardValue.KindAt(c, level + 1);
            if (BoardValue.KindAt(c, level) == 0 && above != 0) {
                BoardValue.SetKind(c, level, above);
                BoardValue.SetKind(c, level + 1, 0);
                View.DrawCell(c, level, false);
                View.DrawCell(c, level + 1, false);
            }
        }
    }
    const bool closed = CloseLeftmostEmptyColumn();
    const bool moved = level > 0 || closed;
    const bool over = !moved && !BoardValue.HasMove();
    if (!moved) {
        StopTimer(gtGoDownTimer);
    }
    InputEnabledValue = !moved;
    if (over) {
        EndGame(ScoreValue == FullScore ? WinnerMessage : GameOverMessage);
    }
}

void TGameController::EndGame(const std::string& message) {
    GameOverValue = true;
    StopTimer(gtTime);
    View.SetIndicatorColour(gcRed);
    View.EndGame(message);
    StartTimer(gtTimer1);
}
