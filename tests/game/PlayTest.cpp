// Whole games played through the controller on a virtual clock, checking the rules after every event.
#include "tests/game/FakeGameView.h"
#include "tests/game/TickLengths.h"

#include "game/GameController.h"
#include "game/SeededRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

// Deals from only the first few kinds, so some games can be cleared and others get stuck.
class TFewKindsRandom : public TRandomSource {
public:
    explicit TFewKindsRandom(std::int32_t kinds) : Kinds(kinds) {}
    void Reseed(std::uint64_t seed) override { Inner.Reseed(seed); }
    std::int32_t Draw(std::int32_t range) override { return Inner.Draw(std::min(Kinds, range)); }

private:
    TSeededRandom Inner;
    std::int32_t Kinds;
};

// The fake window with real periods: a started tick fires a full interval later, then every interval.
class TClockedView : public TFakeGameView {
public:
    std::int64_t Now = 0;
    std::array<std::optional<std::int64_t>, GameTimerCount> Due{};

    void SetTimerEnabled(TGameTimer timer, bool enabled) override {
        TFakeGameView::SetTimerEnabled(timer, enabled);
        Due[timer] = enabled ? std::optional<std::int64_t>(Now + TickLengthMs(timer)) : std::nullopt;
    }
};

class TPlayedGames {
public:
    std::map<std::string, int> Endings;

    // Plays one game from the new-game command to its end, a few seconds past it, and back to idle.
    void Play(std::uint64_t seed, std::int32_t kinds, std::int64_t playerDelayMs) {
        View.LogCells = false;
        View.PlayerName = "ИГРОК";
        TGameController game(View, std::make_unique<TFewKindsRandom>(kinds), [seed] { return seed; });
        Game = &game;
        Player.Reseed(seed * 7919 + 1);
        View.EndMessages.clear();

        game.OrvCoolBtn1Click();
        CheckAfterEvent();
        std::int64_t playerAt = View.Now + playerDelayMs;
        std::optional<std::int64_t> stopAt;
        while (!stopAt || View.Now < *stopAt) {
            const std::optional<TGameTimer> timer = EarliestTimer();
            const bool playerActs =
                !game.GameOver() && playerDelayMs > 0 && (!timer || playerAt < *View.Due[*timer]);
            if (playerActs) {
                View.Now = playerAt;
                Act();
                playerAt += playerDelayMs;
            } else if (timer) {
                Fire(*timer);
            } else {
                break; // nothing left to happen
            }
            CheckAfterEvent();
            if (HasFailure()) {
                return;
            }
            if (game.GameOver() && !stopAt) {
                stopAt = View.Now + 3000; // no tick after the end may end the game again
            }
        }
        ASSERT_EQ(View.EndMessages.size(), 1u) << "seed " << seed;
        ++Endings[View.EndMessages[0]];

        // Any press on the banner returns to the idle state.
        game.PBMouseDown(bbRight, 1, 1);
        EXPECT_FALSE(game.GameOver());
        EXPECT_EQ(game.Score(), 0);
        EXPECT_EQ(View.TimeLeftText, "03:00");
        EXPECT_FALSE(game.Board().HasMove());
        EXPECT_EQ(game.Board().KindAt(1, 1), 0);
        Game = nullptr;
    }

private:
    static bool HasFailure() { return ::testing::Test::HasFailure(); }

    std::optional<TGameTimer> EarliestTimer() const {
        std::optional<TGameTimer> earliest;
        for (std::int32_t t = 0; t < GameTimerCount; ++t) {
            if (View.Due[t] && (!earliest || *View.Due[t] < *View.Due[*earliest])) {
                earliest = static_cast<TGameTimer>(t);
            }
        }
        return earliest;
    }

    void Fire(TGameTimer timer) {
        const std::int64_t due = *View.Due[timer];
        const std::int32_t startsBefore = View.Starts[timer];
        View.Now = due;
        switch (timer) {
        case gtGoDownTimer:
            Game->GoDownTimerTimer();
            break;
        case gtSelTimer:
            Game->SelTimerTimer();
            break;
        case gtTime:
            Game->TimeTimer();
            break;
        case gtTimer1:
            Game->Timer1Timer();
            break;
        }
        // A tick that was neither stopped nor restarted by its handler keeps its period.
        if (View.Due[timer] && View.Starts[timer] == startsBefore) {
            View.Due[timer] = due + TickLengthMs(timer);
        }
    }

    // A player who presses anywhere: sometimes with the right button, sometimes once, mostly twice.
    void Act() {
        const TBoard& board = Game->Board();
        const std::int32_t columns = std::max(board.ColCount(), 1);
        const std::int32_t column = Player.Draw(columns) + 1;
        const std::int32_t row = Player.Draw(board.RowCount()) + 1;
        const std::int32_t choice = Player.Draw(10);
        if (choice == 0) {
            Game->PBMouseDown(bbRight, column, row);
        } else if (choice < 4) {
            Game->PBMouseDown(bbLeft, column, row);
        } else {
            Game->PBMouseDown(bbLeft, column, row);
            Game->PBDblClick();
            Game->PBMouseDown(bbLeft, column, row);
        }
    }

    std::int32_t PiecesOnBoard() const {
        std::int32_t pieces = 0;
        for (std::int32_t c = 1; c <= TBoard::FullColCount; ++c) {
            for (std::int32_t r = 1; r <= TBoard::FullRowCount; ++r) {
                pieces += Game->Board().KindAt(c, r) != 0;
            }
        }
        return pieces;
    }

    void CheckAfterEvent() {
        const TBoard& board = Game->Board();
        for (std::int32_t c = 1; c <= TBoard::StorageCols; ++c) {
            for (std::int32_t r = 1; r <= TBoard::StorageRows; ++r) {
                if (c > board.ColCount() || r > board.RowCount()) {
                    ASSERT_EQ(board.StoredKind(c, r), 0) << "outside the live area at " << c << "," << r;
                }
            }
        }

        ASSERT_EQ(Game->Score(), TGameController::FullScore - PiecesOnBoard()) << "score and pieces removed";
        ASSERT_EQ(View.ScoreText, std::to_string(Game->Score()));
        ASSERT_GE(Game->Elapsed(), 0);
        ASSERT_LE(Game->Elapsed(), TGameController::GameSeconds);

        const bool settling = Game->TimerRunning(gtGoDownTimer);
        const bool timedOut =
            !View.EndMessages.empty() && View.EndMessages[0] == TGameController::TimeOutMessage;
        if (!Game->GameOver()) {
            ASSERT_EQ(Game->InputEnabled(), !settling);
        }
        if (!settling && !timedOut) {
            // At rest: nothing floats above a hole, and no live column is empty.
            for (std::int32_t c = 1; c <= board.ColCount(); ++c) {
                ASSERT_FALSE(board.ColumnEmpty(c)) << "empty column " << c;
                for (std::int32_t r = 1; r < board.RowCount(); ++r) {
                    ASSERT_FALSE(board.KindAt(c, r) == 0 && board.KindAt(c, r + 1) != 0)
                        << "floating at " << c << "," << r;
                }
            }
        }
        if (!View.EndMessages.empty()) {
            ASSERT_EQ(View.EndMessages.size(), 1u) << "a game ended twice";
            ASSERT_TRUE(Game->GameOver());
            ASSERT_FALSE(Game->TimerRunning(gtTime));
            ASSERT_EQ(View.IndicatorColour, gcRed);
            const std::string& message = View.EndMessages[0];
            if (message == TGameController::WinnerMessage) {
                ASSERT_EQ(Game->Score(), 150);
                ASSERT_EQ(board.ColCount(), 0);
            } else if (message == TGameController::GameOverMessage) {
                ASSERT_LT(Game->Score(), 150);
                ASSERT_FALSE(board.HasMove());
            } else {
                ASSERT_EQ(message, TGameController::TimeOutMessage);
                ASSERT_EQ(Game->Elapsed(), 180);
                ASSERT_EQ(View.TimeLeftText, "00:00");
            }
        }
    }

    TClockedView View;
    TGameController* Game = nullptr;
    TSeededRandom Player;
};

} // namespace

TEST(PlayTest, SeededGamesPlayedToTheirEndKeepTheRulesAndEndExactlyOnce) {
    TPlayedGames games;
    // Kinds and the player's pace vary with the seed: one kind is cleared by one double-click, a few
    // kinds are often cleared or stuck, five kinds played slowly run out of time, and a player who
    // never presses always does.
    constexpr std::array<std::int32_t, 6> kinds{1, 2, 3, 4, 5, 5};
    constexpr std::array<std::int64_t, 5> delays{40, 300, 1100, 4000, 0};
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        games.Play(seed, kinds[seed % kinds.size()], delays[seed / kinds.size() % delays.size()]);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
    }
    EXPECT_GT(games.Endings["Вы победитель !!!"], 0);
    EXPECT_GT(games.Endings["Игра окончена"], 0);
    EXPECT_GT(games.Endings["Время вышло !!!"], 0);
    for (const auto& [message, count] : games.Endings) {
        std::printf("%s: %d games\n", message.c_str(), count);
    }
}
