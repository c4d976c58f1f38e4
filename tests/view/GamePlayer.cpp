// The headless player: the moves are scripted through the kit like a user's double-clicks.
#include "tests/view/GamePlayer.h"

#include "tests/kit/UiKit.h"
#include "view/Unit1.h"

#include <vector>

namespace {
// The size of the same-kind group at a cell, marking its cells as seen.
int GroupSize(const TBoard& board, std::int32_t column, std::int32_t row, std::vector<bool>& seen) {
    const CellKind kind = board.KindAt(column, row);
    std::vector<TPoint> stack{TPoint{column, row}};
    seen[static_cast<std::size_t>(column * 32 + row)] = true;
    int size = 0;
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        ++size;
        for (const TPoint n :
             {TPoint{p.X + 1, p.Y}, TPoint{p.X - 1, p.Y}, TPoint{p.X, p.Y + 1}, TPoint{p.X, p.Y - 1}}) {
            const std::size_t index = static_cast<std::size_t>(n.X * 32 + n.Y);
            if (n.X >= 1 && n.Y >= 1 && board.KindAt(n.X, n.Y) == kind && !seen[index]) {
                seen[index] = true;
                stack.push_back(n);
            }
        }
    }
    return size;
}
} // namespace

std::optional<TPoint> TGamePlayer::FindGroup() const {
    // The smallest group first: the bigger ones have the chance to grow meanwhile, and a game is
    // cleared now and then.
    const TBoard& board = FForm.Game().Board();
    std::vector<bool> seen(32 * 32, false);
    std::optional<TPoint> best;
    int bestSize = 0;
    for (std::int32_t r = 1; r <= board.RowCount(); ++r) {
        for (std::int32_t c = 1; c <= board.ColCount(); ++c) {
            if (board.KindAt(c, r) == 0 || seen[static_cast<std::size_t>(c * 32 + r)]) {
                continue;
            }
            const int size = GroupSize(board, c, r, seen);
            if (size >= 2 && (!best || size < bestSize)) {
                best = TPoint{c, r};
                bestSize = size;
            }
        }
    }
    return best;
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
