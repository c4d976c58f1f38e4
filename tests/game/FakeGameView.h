// A main window stand-in for the controller's tests: records what the controller asks of the screen.
#pragma once

#include "game/GameController.h"
#include "game/GameView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Implements each view call by recording into public fields, which the tests read and preset
// directly.
class TFakeGameView : public TGameView {
public:
    // The log of drawing and timer calls, one short line each, in the order they were made.
    std::vector<std::string> Log;
    // When false, DrawCell logs nothing, while every other call still logs.
    bool LogCells = true; // long games turn the per-cell lines off

    std::string ScoreText = "0";
    std::string PercentText = "0%";
    // "00:00" is the text before any reset, and the start-up test expects it to survive
    // FormActivate.
    std::string TimeLeftText = "00:00";
    TGameColor IndicatorColour = gcLime;
    // Indexed by TGameTimer. Enabled holds the latest state, and Starts counts only the calls that
    // enable a timer.
    std::array<bool, GameTimerCount> Enabled{};
    std::array<std::int32_t, GameTimerCount> Starts{};
    std::vector<std::string> EndMessages;
    std::int32_t BoardLeftResets = 0;
    std::int32_t Recentres = 0;

    std::string PlayerName;
    // When empty, AskPlayerName leaves PlayerName as it is, which acts as a cancelled dialog.
    std::string NameToGive = "ИГРОК"; // what the name dialog answers
    std::int32_t NameQuestions = 0;
    std::int32_t HallOfFameShows = 0;
    std::int32_t EnteredResultShows = 0;
    // Runs while either modal dialog is open (a test looks at the ticks, or ends the game meanwhile).
    std::function<void()> WhileDialogOpen;
    // The answer ConfirmExit returns to FormCloseQuery.
    bool ExitAnswer = false;
    std::vector<std::string> ExitQuestions;
    std::int32_t CloseRequests = 0;

    void DrawCell(std::int32_t column, std::int32_t row, bool marked) override {
        if (LogCells) {
            Log.push_back("cell " + std::to_string(column) + " " + std::to_string(row) +
                          (marked ? " marked" : ""));
        }
    }
    void DrawSelection(const TSelection& selection, bool marked) override {
        std::string line = marked ? "selection marked" : "selection";
        for (const TSelection::TCell& cell : selection) {
            line += " " + std::to_string(cell.Column) + "," + std::to_string(cell.Row);
        }
        Log.push_back(line);
    }
    void DrawBoard() override { Log.push_back("board"); }
    void FormResize() override { Log.push_back("resize"); }
    void ResetBoardLeft() override { ++BoardLeftResets; }
    void RecentreBoard() override {
        ++Recentres;
        Log.push_back("recentre");
    }
    void ShowScore(const std::string& text) override { ScoreText = text; }
    void ShowPercent(const std::string& text) override { PercentText = text; }
    void ShowTimeLeft(const std::string& text) override { TimeLeftText = text; }
    void SetIndicatorColour(TGameColor colour) override { IndicatorColour = colour; }
    void SetTimerEnabled(TGameTimer timer, bool enabled) override {
        Enabled[timer] = enabled;
        if (enabled) {
            ++Starts[timer];
        }
        Log.push_back(std::string(enabled ? "start " : "stop ") + TimerName(timer));
    }
    void EndGame(const std::string& message) override {
        EndMessages.push_back(message);
        Log.push_back("end " + message);
    }
    bool PlayerNameEmpty() const override { return PlayerName.empty(); }
    void AskPlayerName() override {
        ++NameQuestions;
        // The callback runs before any name is stored, so it sees the dialog still open and the
        // name not yet given.
        if (WhileDialogOpen) {
            WhileDialogOpen();
        }
        if (!NameToGive.empty()) {
            PlayerName = NameToGive;
        }
    }
    void ShowHallOfFame() override {
        ++HallOfFameShows;
        if (WhileDialogOpen) {
            WhileDialogOpen();
        }
    }
    void ShowEnteredResult() override {
        ++EnteredResultShows;
        Log.push_back("entered result");
    }
    bool ConfirmExit(const std::string& question) override {
        ExitQuestions.push_back(question);
        return ExitAnswer;
    }
    void CloseWindow() override { ++CloseRequests; }

    static const char* TimerName(TGameTimer timer) {
        // Indexed by the timer's value, so this order has to follow the order of TGameTimer.
        constexpr std::array<const char*, GameTimerCount> names{"GoDownTimer", "SelTimer", "Time", "Timer1"};
        return names[timer];
    }
};
