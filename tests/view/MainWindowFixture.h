// The game's real windows on the headless backend: a fixture that starts the program as main does,
// with a scripted deal, in a folder of its own, and reads the board back from the screen.
#pragma once

#include "game/RandomSource.h"
#include "results/Unit2.h"
#include "results/Unit4.h"
#include "tests/kit/TestSupport.h"
#include "tests/kit/UiKit.h"
#include "view/Unit1.h"
#include "view/Unit3.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Deals a given layout: the deal draws column by column, bottom to top, so the n-th draw is the cell
// (n div 10 + 1, n mod 10 + 1). Each deal starts the layout afresh.
class TScriptedDeal : public TRandomSource {
public:
    using TLayout = std::function<CellKind(std::int32_t column, std::int32_t row)>;
    explicit TScriptedDeal(TLayout layout) : FLayout(std::move(layout)) {}
    void Reseed(std::uint64_t) override { FDraws = 0; }
    std::int32_t Draw(std::int32_t) override {
        const std::int32_t column = FDraws / TBoard::FullRowCount + 1;
        const std::int32_t row = FDraws % TBoard::FullRowCount + 1;
        ++FDraws;
        return FLayout(column, row) - 1;
    }

private:
    TLayout FLayout;
    std::int32_t FDraws = 0;
};

// A board without a single move: neighbours always differ (kinds 2 to 5 along the diagonals).
inline CellKind StuckKind(std::int32_t column, std::int32_t row) {
    return static_cast<CellKind>((column + row) % 4 + 2);
}

// The stuck board with two groups of kind 1 planted: all of column 1 (ten pieces), and the pair
// (3, 1)-(4, 1) at the bottom, which keeps a move on the board once column 1 is gone.
inline CellKind PlantedKind(std::int32_t column, std::int32_t row) {
    if (column == 1 || (row == 1 && (column == 3 || column == 4))) {
        return 1;
    }
    return StuckKind(column, row);
}

class MainWindowFixture : public ::testing::Test {
protected:
    // The screen's work area is chosen so that the start-up size gives this client area.
    void StartProgram(int clientWidth = 1000, int clientHeight = 700,
                      TScriptedDeal::TLayout layout = PlantedKind) {
        const std::string here = folder.Path().string() + "/";
        TForm1::ProgramFolder = [here] { return here; };
        // Start-up: client = maximized size - 2 dialog frames - 1 - the sizeable frame and caption.
        const int workWidth = clientWidth + 7;
        const int workHeight = clientHeight + 26;
        kit.Backend().SetScreen(Rect(0, 0, workWidth, workHeight + 40), Rect(0, 0, workWidth, workHeight));
        kit.App().CreateForm(Form1);
        kit.App().CreateForm(Form2);
        kit.App().CreateForm(Form4);
        Form1->Game().Board().SetRandom(std::make_unique<TScriptedDeal>(std::move(layout)));
    }

    // Shows the main window as the loop does at start-up. Its first activation opens the name dialog
    // at once, whose loop then takes what the script holds next.
    TUiKit& ShowMainWindow() {
        return kit.Then([] { Form1->Show(); });
    }

    // Starts the program and gives the name the first activation asks for.
    void StartAndName(const std::string& name = "вася", int clientWidth = 1000, int clientHeight = 700,
                      TScriptedDeal::TLayout layout = PlantedKind) {
        StartProgram(clientWidth, clientHeight, std::move(layout));
        ShowMainWindow().Type(nullptr, name).Key(nullptr, VK_RETURN).Run();
    }

    void NewGame() { kit.Click(*Form1->OrvCoolBtn1).Run(); }

    void TearDown() override {
        kit.Finish();
        Form1 = nullptr;
        Form2 = nullptr;
        Form4 = nullptr;
        TForm1::ProgramFolder = [] { return std::string(); };
    }

    // A point of the paint box as a point of the window.
    int WindowX(int x) const { return Form1->PB->Left() + x; }
    int WindowY(int y) const { return Form1->PB->Top() + y; }
    // The centre of a cell, in window coordinates.
    int CellX(int column) const {
        const TRect r = Form1->CellRect(column, 1);
        return WindowX((r.Left + r.Right) / 2);
    }
    int CellY(int row) const {
        const TRect r = Form1->CellRect(1, row);
        return WindowY((r.Top + r.Bottom) / 2);
    }
    // What the window shows at a paint-box pixel.
    TColor Screen(int x, int y) { return kit.Pixel(*Form1, WindowX(x), WindowY(y)); }
    // A colour as it comes back from the 16-bit bitmaps the board is drawn through.
    static TColor In565(TColor color) {
        TBitmap b(1, 1, pf16bit);
        return b.RawToColor(b.ColorToRaw(color));
    }

    // Declared before the kit, which must go first (its end runs the windows' destroy handlers).
    TTempFolder folder;
    TUiKit kit;
};
