// Benchmarks of the game's hot rules: the group search, a settling sequence and the move test.
#include "game/GameController.h"
#include "game/SeededRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A window that draws nothing, so only the rules are measured.
class TNullGameView final : public TGameView {
public:
    std::string Name = "BENCH";
    void DrawCell(std::int32_t, std::int32_t, bool) override {}
    void DrawSelection(const TSelection&, bool) override {}
    void DrawBoard() override {}
    void FormResize() override {}
    void ResetBoardLeft() override {}
    void RecentreBoard() override {}
    void ShowScore(const std::string&) override {}
    void ShowPercent(const std::string&) override {}
    void ShowTimeLeft(const std::string&) override {}
    void SetIndicatorColour(TGameColor) override {}
    void SetTimerEnabled(TGameTimer, bool) override {}
    void EndGame(const std::string&) override {}
    bool PlayerNameEmpty() const override { return Name.empty(); }
    void AskPlayerName() override {}
    void ShowHallOfFame() override {}
    void ShowEnteredResult() override {}
    bool ConfirmExit(const std::string&) override { return false; }
    void CloseWindow() override {}
};

using TKindRule = std::function<CellKind(std::int32_t column, std::int32_t row)>;

void Fill(TBoard& board, const TKindRule& kindAt) {
    for (std::int32_t c = 1; c <= board.ColCount(); ++c) {
        for (std::int32_t r = 1; r <= board.RowCount(); ++r) {
            board.SetKind(c, r, kindAt(c, r));
        }
    }
}

// Kinds 2 and 3 alternating like a checkerboard: no two equal neighbours.
CellKind Checker(std::int32_t column, std::int32_t row) {
    return static_cast<CellKind>((column + row) % 2 + 2);
}

void GameFindGroupOneKind(benchmark::State& state) {
    TNullGameView view;
    TGameController game(view, std::make_unique<TSeededRandom>(), [] { return std::uint64_t{1}; });
    game.OrvCoolBtn1Click();
    Fill(game.Board(), [](std::int32_t, std::int32_t) { return CellKind{1}; });
    for (auto _ : state) {
        game.FindGroup(1, 1);
        benchmark::DoNotOptimize(game.Selection().Count());
    }
    state.counters["cells"] = game.Selection().Count();
}
BENCHMARK(GameFindGroupOneKind);

// Removes a large group and ticks settling until the board is at rest; only the ticks are timed.
void SettleAfterRemoving(benchmark::State& state, const TKindRule& kindAt, std::int32_t column,
                         std::int32_t row) {
    TNullGameView view;
    TGameController game(view, std::make_unique<TSeededRandom>(), [] { return std::uint64_t{1}; });
    std::int64_t ticks = 0;
    std::int32_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.OrvCoolBtn1Click();
        Fill(game.Board(), kindAt);
        game.FindGroup(column, row);
        removed = game.Selection().Count();
        game.RemoveGroup();
        state.ResumeTiming();
        while (game.TimerRunning(gtGoDownTimer)) {
            game.SettleStep();
            ++ticks;
        }
    }
    state.counters["removed"] = removed;
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}

// The bottom half (75 pieces) goes; the upper half falls five rows, one level per tick.
void GameSettleAfterBottomHalf(benchmark::State& state) {
    SettleAfterRemoving(
        state, [](std::int32_t c, std::int32_t r) { return r <= 5 ? CellKind{1} : Checker(c, r); }, 1, 1);
}
BENCHMARK(GameSettleAfterBottomHalf);

// The seven left columns (70 pieces) go; they close one per tick.
void GameSettleAfterLeftColumns(benchmark::State& state) {
    SettleAfterRemoving(
        state, [](std::int32_t c, std::int32_t r) { return c <= 7 ? CellKind{1} : Checker(c, r); }, 1, 1);
}
BENCHMARK(GameSettleAfterLeftColumns);

void GameHasMoveNoMove(benchmark::State& state) {
    TBoard board;
    Fill(board, Checker);
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.HasMove());
    }
}
BENCHMARK(GameHasMoveNoMove);

// The physical floor for comparison: copying the board's whole 30 x 20 storage once.
void GameBaselineMemcpyBoardStorage(benchmark::State& state) {
    unsigned char from[TBoard::StorageCols * TBoard::StorageRows] = {1};
    unsigned char to[sizeof from];
    for (auto _ : state) {
        benchmark::DoNotOptimize(from);
        std::memcpy(to, from, sizeof from);
        benchmark::DoNotOptimize(to);
    }
}
BENCHMARK(GameBaselineMemcpyBoardStorage);

} // namespace
