// The headless player: the moves are scripted through the kit like a user's double-clicks.
#include "tests/view/GamePlayer.h"

#include "tests/kit/UiKit.h"
#include "view/Unit1.h"

std::optional<TPoint> TGamePlayer::FindGroup() const {
    const TBoard& board = FForm.Game().Board();
    for (std::int32_t r = 1; r <= board.RowCount(); ++r) {
        for (std::int32_t c = 1; c <= board.ColCount(); ++c) {
            const CellKind kind = board.KindAt(c, r);
            if (kind != 0 && (board.KindAt(c + 1, r) == kind || board.KindAt(c, r + 1) == kind)) {
                return TPoint{c, r};
            }
        }
    }
    return std::nullopt;
}

bool TGamePlayer::PlayMove() {
    if (FForm.Game().GameOver()) {
        return false;
    }
    const std::optional<TPoint> cell = FindGroup();
    if (!cell) {
        return false;
    }
    const TRect r = FForm.CellRect(cell->X, cell->Y);
    const int x = FForm.PB->Left() + (r.Left + r.Right) / 2;
    const int y = FForm.PB->Top() + (r.Top + r.Bottom) / 2;
    FKit.DoubleClick(&FForm, x, y).Run();
    if (AfterEachStep) {
        AfterEachStep();
    }
    while (FForm.GoDownTimer->Enabled()) {
        FKit.Advance(5).Run();
        if (AfterEachStep) {
            AfterEachStep();
        }
    }
    return true;
}

int TGamePlayer::PlayToEnd() {
    const int before = FForm.Game().Score();
    while (PlayMove()) {
    }
    return FForm.Game().Score() - before;
}
