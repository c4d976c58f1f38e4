// A controller wired to a fake window, with helpers to lay out boards as pictures and to play.
#pragma once

#include "tests/game/FakeGameView.h"

#include "game/GameController.h"
#include "game/SeededRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGameFixture : public ::testing::Test {
protected:
    TFakeGameView View;
    TGameController Game{View, std::make_unique<TSeededRandom>(), [] { return std::uint64_t{20240501}; }};

    // A dealt game in the Ready state, with the log of the deal forgotten.
    void StartGame() {
        View.PlayerName = "ИГРОК";
        Game.OrvCoolBtn1Click();
        View.Log.clear();
    }

    // Lays out the live area from a picture: one string per row, the last string is row 1, column 1
    // first; '.' is empty, digits are kinds. Cells the picture leaves out are empty.
    void LoadBoard(const std::vector<std::string>& rowsTopDown) {
        TBoard& board = Game.Board();
        for (std::int32_t c = 1; c <= board.ColCount(); ++c) {
            for (std::int32_t r = 1; r <= board.RowCount(); ++r) {
                board.SetKind(c, r, 0);
            }
        }
        const auto rows = static_cast<std::int32_t>(rowsTopDown.size());
        for (std::int32_t i = 0; i < rows; ++i) {
            const std::string& line = rowsTopDown[static_cast<std::size_t>(i)];
            for (std::size_t k = 0; k < line.size(); ++k) {
                if (line[k] != '.') {
                    board.SetKind(static_cast<std::int32_t>(k) + 1, rows - i,
                                  static_cast<CellKind>(line[k] - '0'));
                }
            }
        }
    }

    // The live area as a picture in the same form, all RowCount rows.
    std::vector<std::string> Picture() const {
        const TBoard& board = Game.Board();
        std::vector<std::string> rows;
        for (std::int32_t r = board.RowCount(); r >= 1; --r) {
            std::string line;
            for (std::int32_t c = 1; c <= board.ColCount(); ++c) {
                const CellKind kind = board.KindAt(c, r);
                line += kind == 0 ? '.' : static_cast<char>('0' + kind);
            }
            rows.push_back(line);
        }
        return rows;
    }

    // The cells of the selection in order.
    std::vector<std::pair<int, int>> SelectedCells() const {
        std::vector<std::pair<int, int>> cells;
        for (const TSelection::TCell& cell : Game.Selection()) {
            cells.emplace_back(cell.Column, cell.Row);
        }
        return cells;
    }

    // A double-click as the window delivers it: press, then double-click and press again.
    void DoubleClick(std::int32_t column, std::int32_t row) {
        Game.PBMouseDown(bbLeft, column, row);
        Game.PBDblClick();
        Game.PBMouseDown(bbLeft, column, row);
    }

    // Ticks the settling timer until it stops; returns the number of ticks, the resting one included.
    std::int32_t SettleToRest() {
        std::int32_t ticks = 0;
        while (Game.TimerRunning(gtGoDownTimer) && ticks < 10000) {
            Game.GoDownTimerTimer();
            ++ticks;
        }
        return ticks;
    }
};
