// The controller's indicators, reset, new game, exit question and its state table.
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// A board with no move except two groups: kind 1 along the bottom left and kind 4 upright in
// column 10; (5, 5) holds a lone piece.
const std::vector<std::string> TwoGroups{
    "232323232323232", "323232323232323", "232323232323232", "323232323232323", "232323232423232",
    "323232323432323", "232323232323232", "323232323232323", "232323232323232", "111232323232323",
};

} // namespace

// StartTwoGroups loads TwoGroups after StartGame, so the loaded layout replaces whatever starting
// the game put on the board. In TwoGroups the last string is row 1 and the first is row 10;
// character i is column i + 1.
class ControllerTest : public TGameFixture {
protected:
    void StartTwoGroups() {
        StartGame();
        LoadBoard(TwoGroups);
    }
};

// The percent is score * 100 / 150, rounded down: 2 gives 1 (1.33), 149 gives 99, 75 gives 50.
// Score 0 comes last, after 150, so setting it is a real change that redraws the indicators.
TEST_F(ControllerTest, ScoreShowsPointsAndWholeNumberPercent) {
    const std::vector<std::tuple<int, std::string, std::string>> cases{
        {1, "1", "0%"},      {2, "2", "1%"},       {75, "75", "50%"},
        {149, "149", "99%"}, {150, "150", "100%"}, {0, "0", "0%"}};
    for (const auto& [score, text, percent] : cases) {
        Game.SetScore(score);
        EXPECT_EQ(Game.Score(), score);
        EXPECT_EQ(View.ScoreText, text);
        EXPECT_EQ(View.PercentText, percent) << score;
    }
}

// Time left is 180 - elapsed, shown as mm:ss. Elapsed 121 leaves 59 seconds, "00:59". Elapsed 0
// comes last for the same reason as score 0 above.
TEST_F(ControllerTest, ClockShowsTheTimeLeftAsMinutesAndSeconds) {
    const std::vector<std::pair<int, std::string>> cases{{1, "02:59"},   {60, "02:00"},  {121, "00:59"},
                                                         {179, "00:01"}, {180, "00:00"}, {0, "03:00"}};
    for (const auto& [elapsed, text] : cases) {
        Game.SetElapsed(elapsed);
        EXPECT_EQ(Game.Elapsed(), elapsed);
        EXPECT_EQ(View.TimeLeftText, text) << elapsed;
    }
}

// Score and elapsed already hold 0 here, so setting them to 0 again must not touch any indicator
// text.
TEST_F(ControllerTest, UnchangedValuesLeaveTheIndicatorsAlone) {
    View.ScoreText = View.PercentText = View.TimeLeftText = "untouched";
    Game.SetScore(0);
    Game.SetElapsed(0);
    EXPECT_EQ(View.ScoreText, "untouched");
    EXPECT_EQ(View.PercentText, "untouched");
    EXPECT_EQ(View.TimeLeftText, "untouched");
}

// With NameToGive empty, the fake leaves PlayerName empty, as if the name dialog were cancelled.
// Start-up then resets the board but starts no game.
TEST_F(ControllerTest, StartUpResetsAsksTheNameAndKeepsTheInitialTexts) {
    View.NameToGive = "";
    Game.FormActivate();
    EXPECT_EQ(View.NameQuestions, 1);
    EXPECT_EQ(View.ScoreText, "0");
    EXPECT_EQ(View.PercentText, "0%");
    EXPECT_EQ(View.TimeLeftText, "00:00"); // the first game's clock reads 00:00 until its first tick
    EXPECT_EQ(View.Log, TLog{"board"});
    EXPECT_FALSE(Game.InputEnabled());
    EXPECT_EQ(Game.Board().ColCount(), 15);
    EXPECT_EQ(Game.Board().KindAt(1, 1), 0);

    View.NameToGive = "ИГРОК";
    View.Log.clear();
    // The name is still empty, so the new game asks again. This time an answer is given, and the
    // game resizes, redraws and starts the Time clock.
    Game.OrvCoolBtn1Click();
    EXPECT_EQ(View.NameQuestions, 2);
    EXPECT_EQ(View.Log, (TLog{"board", "resize", "board", "start Time"}));
    EXPECT_EQ(View.TimeLeftText, "00:00");
    Game.TimeTimer();
    EXPECT_EQ(View.TimeLeftText, "02:59");
}

TEST_F(ControllerTest, NewGameWithoutANameLeavesTheBoardIdle) {
    View.NameToGive = "";
    Game.OrvCoolBtn1Click();
    EXPECT_EQ(View.NameQuestions, 1);
    EXPECT_FALSE(Game.TimerRunning(gtTime));
    EXPECT_FALSE(Game.InputEnabled());
    EXPECT_EQ(Game.Board().KindAt(1, 1), 0);
    EXPECT_EQ(View.Log, TLog{"board"});

    // Once a name is known it is not asked for again.
    View.NameToGive = "ИГРОК";
    // The first click asks, gets a name and starts. The second click finds a name already there,
    // so NameQuestions stays at 2.
    Game.OrvCoolBtn1Click();
    Game.OrvCoolBtn1Click();
    EXPECT_EQ(View.NameQuestions, 2);
    EXPECT_TRUE(Game.TimerRunning(gtTime));
    for (int c = 1; c <= 15; ++c) {
        for (int r = 1; r <= 10; ++r) {
            ASSERT_NE(Game.Board().KindAt(c, r), 0);
        }
    }
}

TEST_F(ControllerTest, ResetGameReturnsEverythingButInputAndTimer1ToIdle) {
    StartTwoGroups();
    Game.PBMouseDown(bbLeft, 1, 1);
    // The kind-1 group at (1,1) to (3,1) is removed. That disables input and starts GoDownTimer.
    Game.PBDblClick(); // removes three pieces, settling starts
    // Seven ticks make elapsed 7 and the clock text change, so the reset back to 0 and "03:00" is
    // visible.
    for (int i = 0; i < 7; ++i) {
        Game.TimeTimer();
    }
    // SelTimer and Timer1 are started by hand. The reset then has SelTimer to stop, and Timer1
    // shows that the reset leaves it running.
    Game.StartTimer(gtSelTimer);
    Game.StartTimer(gtTimer1);
    View.Log.clear();
    // The indicator is set to red so the reset's switch to lime can be seen.
    View.IndicatorColour = gcRed;
    const int resetsBefore = View.BoardLeftResets;

    Game.ResetGame();

    EXPECT_EQ(View.Log, (TLog{"stop SelTimer", "stop GoDownTimer", "stop Time", "board"}));
    EXPECT_EQ(View.ScoreText, "0");
    EXPECT_EQ(View.PercentText, "0%");
    EXPECT_EQ(View.TimeLeftText, "03:00");
    EXPECT_EQ(View.IndicatorColour, gcLime);
    EXPECT_EQ(View.BoardLeftResets, resetsBefore + 1);
    EXPECT_EQ(Game.Score(), 0);
    EXPECT_EQ(Game.Elapsed(), 0);
    EXPECT_EQ(Game.BlinkPhase(), 0);
    EXPECT_FALSE(Game.GameOver());
    EXPECT_FALSE(Game.InputEnabled()); // left as the removal set it
    EXPECT_TRUE(Game.TimerRunning(gtTimer1));
    EXPECT_TRUE(Game.Selection().Empty());
    EXPECT_EQ(Game.Board().ColCount(), 15);
    EXPECT_EQ(Picture(), std::vector<std::string>(10, "..............."));
}

// Starting a running timer and stopping an idle one must make no view call, so the log shows a
// single start.
TEST_F(ControllerTest, StartingARunningTimerDoesNotRestartIt) {
    Game.StartTimer(gtTime);
    Game.StartTimer(gtTime);
    Game.StopTimer(gtSelTimer);
    EXPECT_EQ(View.Log, TLog{"start Time"});
    Game.StopTimer(gtTime);
    Game.StartTimer(gtTime);
    // Starts counts only enabling calls: the first start plus the one after the stop.
    EXPECT_EQ(View.Starts[gtTime], 2);
}

// Covers both dialogs: OrvCoolBtn3Click shows the hall of fame and OrvCoolBtn4Click asks for the
// name. clockWhileOpen starts true, so the test also fails if the dialog callback never runs.
TEST_F(ControllerTest, TheClockStandsStillWhileEitherDialogIsOpen) {
    const struct {
        const char* Name;
        bool Running;
        bool EndsMeanwhile;
        bool RunsAfter;
    } cases[] = {
        {"a running clock goes on", true, false, true},
        {"an idle clock stays idle", false, false, false},
        {"a game that ends behind the dialog keeps its clock stopped", true, true, false},
    };
    for (const bool hallOfFame : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(hallOfFame ? "hall of fame: " : "name dialog: ") + c.Name);
            TFakeGameView view;
            view.PlayerName = "ИГРОК";
            TGameController game(view);
            if (c.Running) {
                game.OrvCoolBtn1Click();
            }
            bool clockWhileOpen = true;
            // The callback runs inside the fake's dialog method. It checks both the controller's
            // view of the clock and the view's enabled flag, and can end the game before the
            // dialog returns.
            view.WhileDialogOpen = [&] {
                clockWhileOpen = game.TimerRunning(gtTime) || view.Enabled[gtTime];
                if (c.EndsMeanwhile) {
                    game.EndGame(TGameController::GameOverMessage);
                }
            };
            const std::int32_t startsBefore = view.Starts[gtTime];
            hallOfFame ? game.OrvCoolBtn3Click() : game.OrvCoolBtn4Click();
            EXPECT_FALSE(clockWhileOpen);
            EXPECT_EQ(game.TimerRunning(gtTime), c.RunsAfter);
            EXPECT_EQ(view.Enabled[gtTime], c.RunsAfter);
            // A clock that goes on begins a full second again.
            EXPECT_EQ(view.Starts[gtTime], startsBefore + (c.RunsAfter ? 1 : 0));
        }
    }
}

// Once a game has ended, the one-shot Timer1 must disable itself before it shows the entered
// result, as the order of the log lines requires.
TEST_F(ControllerTest, TheOneShotAfterAnEndStopsItselfBeforeShowingTheEnteredResult) {
    StartGame();
    Game.EndGame(TGameController::GameOverMessage);
    View.Log.clear();
    Game.Timer1Timer();
    EXPECT_EQ(View.Log, (TLog{"stop Timer1", "entered result"}));
    EXPECT_FALSE(Game.TimerRunning(gtTimer1));
}

TEST_F(ControllerTest, EscapeAsksTheWindowToCloseAndTheCloseQueryAsksThePlayer) {
    // Enter, space and 'A' must not close the window. Neither must 0x11B, whose low byte equals
    // Escape's 0x1B, so the whole key value is compared.
    for (std::uint16_t key : {13, 32, 65, 0x1B + 0x100}) {
        Game.FormKeyDown(key);
    }
    EXPECT_EQ(View.CloseRequests, 0);
    // Both Escape and OrvCoolBtn2Click ask the window to close, which gives 2 requests.
    Game.FormKeyDown(27);
    Game.OrvCoolBtn2Click();
    EXPECT_EQ(View.CloseRequests, 2);

    // FormCloseQuery returns the player's answer unchanged and asks the same question each time.
    for (bool answer : {false, true}) {
        View.ExitAnswer = answer;
        EXPECT_EQ(Game.FormCloseQuery(), answer);
    }
    EXPECT_EQ(View.ExitQuestions, (std::vector<std::string>(2, "Вы желаете выйти из программы?")));
}

// The selection lists the pressed cell first, then the rest of its group. A press draws it marked
// at phase 0, and each SelTimer tick flips it. After three ticks it shows unmarked and BlinkPhase
// is 1.
TEST_F(ControllerTest, SelectionBlinksMarkedUnmarkedMarked) {
    StartTwoGroups();
    Game.PBMouseDown(bbLeft, 2, 1);
    EXPECT_EQ(View.Log, (TLog{"start SelTimer", "selection marked 2,1 1,1 3,1"}));
    View.Log.clear();
    Game.SelTimerTimer();
    Game.SelTimerTimer();
    Game.SelTimerTimer();
    EXPECT_EQ(View.Log,
              (TLog{"selection 2,1 1,1 3,1", "selection marked 2,1 1,1 3,1", "selection 2,1 1,1 3,1"}));
    EXPECT_EQ(Game.BlinkPhase(), 1);

    // Pressing the same group again restarts the blink from the new cell.
    View.Log.clear();
    // Pressing another cell of the same group first redraws the group unmarked. It then restarts
    // SelTimer so the next flip is a full period away, and draws the group marked, led by (3,1).
    Game.PBMouseDown(bbLeft, 3, 1);
    EXPECT_EQ(View.Log, (TLog{"selection 2,1 1,1 3,1", "stop SelTimer", "start SelTimer",
                              "selection marked 3,1 2,1 1,1"}));
    EXPECT_EQ(Game.BlinkPhase(), 0);
}

TEST_F(ControllerTest, DoubleClickRemovesTheGroupCellByCellAndStartsSettling) {
    StartTwoGroups();
    DoubleClick(1, 1);
    // The press marks the group, the double-click erases each cell with DrawCell, and then
    // blinking stops and settling begins.
    EXPECT_EQ(View.Log, (TLog{"start SelTimer", "selection marked 1,1 2,1 3,1", "cell 1 1", "cell 2 1",
                              "cell 3 1", "stop SelTimer", "start GoDownTimer"}));
    EXPECT_EQ(Game.Score(), 3);
    EXPECT_EQ(View.ScoreText, "3");
    // 3 * 100 / 150 = 2, so the percent shows 2%.
    EXPECT_EQ(View.PercentText, "2%");
    EXPECT_FALSE(Game.InputEnabled());
    EXPECT_TRUE(Game.Selection().Empty());
    EXPECT_EQ(Game.BlinkPhase(), 0);
    // The bottom row has its first three columns empty, because no piece has fallen yet.
    EXPECT_EQ(Picture().back(), "...232323232323");

    // A group of two scores two.
    SettleToRest();
    // Kind 4 stands at (10,5) and (10,6), away from the settled columns, so removing it adds 2 to
    // the earlier 3.
    DoubleClick(10, 5); // the upright kind-4 pair
    EXPECT_EQ(Game.Score(), 5);
}

// A pair is selected first, to show that the game's end does not stop its blinking. 179 ticks
// leave one second, and the 180th tick ends the game exactly once.
TEST_F(ControllerTest, TimeOutEndsTheGameOnceAtOneHundredEightySeconds) {
    StartTwoGroups();
    Game.PBMouseDown(bbLeft, 10, 5);
    for (int i = 0; i < 179; ++i) {
        Game.TimeTimer();
    }
    EXPECT_EQ(View.TimeLeftText, "00:01");
    EXPECT_FALSE(Game.GameOver());
    View.Log.clear();
    Game.TimeTimer();
    EXPECT_EQ(View.TimeLeftText, "00:00");
    EXPECT_TRUE(Game.GameOver());
    EXPECT_EQ(View.EndMessages, std::vector<std::string>{"Время вышло !!!"});
    // The clock stops before the end message, and then the one-shot Timer1 starts.
    EXPECT_EQ(View.Log, (TLog{"stop Time", "end Время вышло !!!", "start Timer1"}));
    EXPECT_EQ(View.IndicatorColour, gcRed);
    EXPECT_TRUE(Game.TimerRunning(gtSelTimer)); // the group goes on blinking over the banner
}

// The state table: what a left press, a right press and a double-click do in each phase.
namespace {

enum TAction { acLeft, acRight, acDouble };

// The names follow the phase values from Idle to Ended, so the phase indexes the array directly.
const char* PhaseName(TGamePhase phase) {
    constexpr const char* names[GamePhaseCount] = {"Idle", "Ready", "Selected", "Settling", "Ended"};
    return names[phase];
}

// Built from GamePhaseCount, so a phase added later joins the coverage check on its own.
std::vector<TGamePhase> AllPhases() {
    std::vector<TGamePhase> phases;
    for (int p = 0; p < GamePhaseCount; ++p) {
        phases.push_back(static_cast<TGamePhase>(p));
    }
    return phases;
}

} // namespace

class ControllerStateTest : public ControllerTest {
protected:
    // Brings the controller into a phase by playing, and checks that it is there.
    void Enter(TGamePhase phase) {
        // Each phase is reached by real play from the TwoGroups layout.
        switch (phase) {
        case gpIdle: // after a finished game, with input left enabled
            StartTwoGroups();
            Game.EndGame(TGameController::GameOverMessage);
            // After the end, a press resets to Idle but leaves input enabled, so presses still
            // reach the controller.
            Game.PBMouseDown(bbRight, 1, 1);
            break;
        case gpReady:
            StartTwoGroups();
            break;
        case gpSelected:
            StartTwoGroups();
            Game.PBMouseDown(bbLeft, 1, 1);
            break;
        case gpSettling:
            StartTwoGroups();
            Game.PBMouseDown(bbLeft, 1, 1);
            Game.PBDblClick();
            break;
        case gpEnded:
            StartTwoGroups();
            // 180 ticks use up the whole three minutes and end the game by time.
            for (int i = 0; i < 180; ++i) {
                Game.TimeTimer();
            }
            break;
        }
        // A failed ASSERT returns from Enter only and the failure is recorded. The log is cleared
        // so that expected logs start at the action under test.
        ASSERT_EQ(Game.Phase(), phase);
        View.Log.clear();
    }

    void Act(TAction action, int column, int row) {
        if (action == acDouble) {
            // The double-click takes no cell, so column and row are ignored and it acts on the
            // current selection.
            Game.PBDblClick();
        } else {
            Game.PBMouseDown(action == acLeft ? bbLeft : bbRight, column, row);
        }
    }

    // Describes the state a reset leaves. Timer1 is not checked, since a reset leaves it as it
    // was.
    void ExpectIdle() {
        EXPECT_FALSE(Game.GameOver());
        EXPECT_EQ(Game.Score(), 0);
        EXPECT_EQ(View.TimeLeftText, "03:00");
        EXPECT_EQ(View.IndicatorColour, gcLime);
        EXPECT_FALSE(Game.TimerRunning(gtTime));
        EXPECT_FALSE(Game.TimerRunning(gtSelTimer));
        EXPECT_FALSE(Game.TimerRunning(gtGoDownTimer));
        EXPECT_TRUE(Game.Selection().Empty());
        EXPECT_EQ(Picture(), std::vector<std::string>(10, "..............."));
    }
};

TEST_F(ControllerStateTest, PressesAndDoubleClicksInEveryState) {
    struct TCase {
        TGamePhase Phase;
        TAction Action;
        int Column, Row;
        // "same": nothing changes; "idle": back to Idle; otherwise the expected log.
        TLog Expected;
        TGamePhase After;
    };
    // The two one-word logs act as markers, compared by content against Expected, and no real log
    // is either of them.
    const TLog same{"same"};
    const TLog idle{"idle"};
    // A left press on the lone piece at (5,5), or on the empty board, selects nothing and logs
    // "selection marked" with no cells. In Selected, pressing the other group (10,6) unmarks the
    // old group, restarts SelTimer and marks the new one.
    const std::vector<TCase> cases{
        {gpIdle, acLeft, 1, 1, {"selection marked"}, gpIdle}, // the empty board has nothing to select
        {gpIdle, acRight, 1, 1, same, gpIdle},
        {gpIdle, acDouble, 1, 1, {}, gpIdle},
        {gpReady, acLeft, 1, 1, {"start SelTimer", "selection marked 1,1 2,1 3,1"}, gpSelected},
        {gpReady, acLeft, 5, 5, {"selection marked"}, gpReady},
        {gpReady, acRight, 1, 1, same, gpReady},
        {gpReady, acDouble, 1, 1, same, gpReady},
        {gpSelected,
         acLeft,
         10,
         6,
         {"selection 1,1 2,1 3,1", "stop SelTimer", "start SelTimer", "selection marked 10,6 10,5"},
         gpSelected},
        {gpSelected, acLeft, 5, 5, {"selection 1,1 2,1 3,1", "selection marked"}, gpReady},
        {gpSelected, acRight, 10, 6, same, gpSelected},
        {gpSelected,
         acDouble,
         1,
         1,
         {"cell 1 1", "cell 2 1", "cell 3 1", "stop SelTimer", "start GoDownTimer"},
         gpSettling},
        {gpSettling, acLeft, 10, 6, same, gpSettling},
        {gpSettling, acRight, 10, 6, same, gpSettling},
        {gpSettling, acDouble, 10, 6, same, gpSettling},
        {gpEnded, acLeft, 1, 1, idle, gpIdle},
        {gpEnded, acRight, 1, 1, idle, gpIdle},
        {gpEnded, acDouble, 1, 1, idle, gpIdle},
    };
    // Every phase and every action has its row.
    for (TGamePhase phase : AllPhases()) {
        // Every phase and action pair must have at least one row in the table.
        for (TAction action : {acLeft, acRight, acDouble}) {
            EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                                    [&](const TCase& c) { return c.Phase == phase && c.Action == action; }))
                << PhaseName(phase) << " action " << action;
        }
    }
    for (const TCase& test : cases) {
        SCOPED_TRACE(std::string(PhaseName(test.Phase)) + " action " + std::to_string(test.Action));
        Enter(test.Phase);
        // These snapshots are only compared on "same" rows, where the action must change nothing.
        const auto pictureBefore = Picture();
        const auto selectionBefore = SelectedCells();
        const int scoreBefore = Game.Score();
        Act(test.Action, test.Column, test.Row);
        if (test.Expected == same) {
            EXPECT_EQ(View.Log, TLog{});
            EXPECT_EQ(Picture(), pictureBefore);
            EXPECT_EQ(SelectedCells(), selectionBefore);
            EXPECT_EQ(Game.Score(), scoreBefore);
        } else if (test.Expected == idle) {
            ExpectIdle();
        } else {
            EXPECT_EQ(View.Log, test.Expected);
        }
        EXPECT_EQ(Game.Phase(), test.After);
    }
}

// From every phase, a new game must reach Ready without recording an end result. It must also
// start the clock afresh and fill the whole board.
TEST_F(ControllerStateTest, NewGameFromEveryStateLeadsToReadyAndEntersNoResult) {
    for (TGamePhase phase : AllPhases()) {
        SCOPED_TRACE(PhaseName(phase));
        Enter(phase);
        const auto endsBefore = View.EndMessages.size();
        const int clockStarts = View.Starts[gtTime];
        Game.OrvCoolBtn1Click();
        EXPECT_EQ(View.EndMessages.size(), endsBefore);
        EXPECT_FALSE(Game.GameOver());
        EXPECT_TRUE(Game.InputEnabled());
        EXPECT_EQ(Game.Phase(), gpReady);
        EXPECT_EQ(Game.Score(), 0);
        EXPECT_EQ(Game.Elapsed(), 0);
        EXPECT_TRUE(Game.Selection().Empty());
        EXPECT_FALSE(Game.TimerRunning(gtSelTimer));
        EXPECT_FALSE(Game.TimerRunning(gtGoDownTimer));
        // The clock starts afresh: a running clock is stopped first.
        EXPECT_TRUE(Game.TimerRunning(gtTime));
        EXPECT_EQ(View.Starts[gtTime], clockStarts + 1);
        EXPECT_EQ(View.IndicatorColour, gcLime);
        EXPECT_EQ(Game.Board().ColCount(), 15);
        for (const std::string& line : Picture()) {
            EXPECT_EQ(line.find('.'), std::string::npos);
        }
    }
}

TEST_F(ControllerStateTest, TimeOutWhileSettlingEndsTheGameOnceAndFreezesThePieces) {
    Enter(gpSettling);
    // One fall step before the timeout leaves the pieces part-way down, so the frozen picture is a
    // mid-fall one.
    Game.GoDownTimerTimer(); // one level falls
    for (int i = 0; i < 180; ++i) {
        Game.TimeTimer();
    }
    EXPECT_EQ(View.EndMessages, std::vector<std::string>{"Время вышло !!!"});
    EXPECT_TRUE(Game.TimerRunning(gtGoDownTimer));
    const auto frozen = Picture();
    View.Log.clear();

    // The next settling tick after the end only disables GoDownTimer. The pieces stay where they
    // are and no second end message appears.
    Game.GoDownTimerTimer();
    EXPECT_EQ(View.Log, TLog{"stop GoDownTimer"});
    EXPECT_FALSE(Game.TimerRunning(gtGoDownTimer));
    EXPECT_EQ(Picture(), frozen);
    EXPECT_EQ(View.EndMessages.size(), 1u);
    EXPECT_FALSE(Game.InputEnabled());

    Game.PBMouseDown(bbLeft, 1, 1);
    ExpectIdle();
}
