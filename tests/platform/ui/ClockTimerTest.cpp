// Timers: period, coalescing of late ticks, enabling twice, and the virtual clock.
#include "platform/ui/Timer.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Each test gets its own kit, whose clock moves only when the test advances it; every timer made
// here belongs to the kit's application.
class TimerTest : public ::testing::Test {
protected:
    // Each tick records the kit's clock count at that moment. The ticks vector is held by
    // reference, so it must outlive the timer's ticking.
    TTimer* MakeTimer(unsigned interval, std::vector<long>& ticks) {
        TTimer* timer = TComponent::Create<TTimer>(&kit.App());
        timer->SetInterval(interval);
        timer->OnTimer = [this, &ticks](TObject*) { ticks.push_back(static_cast<long>(kit.Now().count())); };
        return timer;
    }
    TUiKit kit;
};
} // namespace

TEST_F(TimerTest, TicksEveryIntervalFromWhenItWasEnabled) {
    std::vector<long> ticks;
    kit.Advance(30).Run();
    MakeTimer(100, ticks);
    kit.Advance(450).Run();
    // The timer is enabled at 30 with a period of 100, so it ticks at 130, 230, 330 and 430. The
    // next tick would be at 530, past the end at 480.
    EXPECT_EQ(ticks, (std::vector<long>{130, 230, 330, 430}));
}

TEST_F(TimerTest, ALateTickFiresOnceAndTheNextComesAFullPeriodLater) {
    std::vector<long> ticks;
    std::vector<long> slow;
    MakeTimer(100, ticks);
    // A handler that keeps the loop busy from t = 150 to 500: the ticks due at 200, 300 and 400
    // come as one at 500, and the period goes on from there.
    TTimer* busy = MakeTimer(150, slow);
    // The busy timer first fires at 150. It disables itself so that it runs once, then moves the
    // clock by 350, so its handler returns at 500.
    busy->OnTimer = [&](TObject*) {
        busy->SetEnabled(false);
        kit.App().Clock().Advance(std::chrono::milliseconds(350));
    };
    kit.Advance(800).Run();
    EXPECT_EQ(ticks, (std::vector<long>{100, 500, 600, 700, 800}));
}

// The timer keeps its default interval. The cases show that interval is 1000, since setting 1000
// again changes nothing.
TEST(TimerPeriodTest, EnablingARunningTimerKeepsItsPeriodAndRestartingDoesNot) {
    struct TCase {
        const char* Name;
        void (*Change)(TTimer&);
        long FirstTickAfterChange;
    };
    const TCase cases[] = {
        {"enabled again", [](TTimer& t) { t.SetEnabled(true); }, 1000},
        {"same interval again", [](TTimer& t) { t.SetInterval(1000); }, 1000},
        {"disabled and enabled",
         [](TTimer& t) {
             t.SetEnabled(false);
             t.SetEnabled(true);
         },
         1600},
        {"new interval", [](TTimer& t) { t.SetInterval(500); }, 1100},
    };
    for (const TCase& c : cases) {
        TUiKit local;
        std::vector<long> ticks;
        TTimer* timer = TComponent::Create<TTimer>(&local.App());
        timer->OnTimer = [&](TObject*) { ticks.push_back(static_cast<long>(local.Now().count())); };
        // The change comes at 600. Keeping the period gives a first tick at 1000. Restarting at
        // 600 gives 1600 with a period of 1000, and 1100 with a period of 500.
        local.Advance(600).Then([&] { c.Change(*timer); }).Advance(1200).Run();
        ASSERT_FALSE(ticks.empty()) << c.Name;
        EXPECT_EQ(ticks.front(), c.FirstTickAfterChange) << c.Name;
    }
}

// The handler frees its own timer during the tick. The other timer, due at the same moments, must
// still tick at 100, 200 and 300.
TEST_F(TimerTest, AHandlerMayStopOrFreeItsOwnTimer) {
    std::vector<long> ticks;
    TTimer* once = MakeTimer(100, ticks);
    once->OnTimer = [&](TObject*) {
        ticks.push_back(static_cast<long>(kit.Now().count()));
        once->Free();
    };
    std::vector<long> other;
    MakeTimer(100, other);
    kit.Advance(300).Run();
    EXPECT_EQ(ticks, (std::vector<long>{100}));
    EXPECT_EQ(other, (std::vector<long>{100, 200, 300}));
}

TEST_F(TimerTest, ThreeMinutesOfOneSecondTicksPassInstantly) {
    std::vector<long> ticks;
    MakeTimer(1000, ticks);
    std::vector<long> fast;
    TTimer* fastTimer = MakeTimer(5, fast);
    // 180000 / 1000 gives 180 ticks and 180000 / 5 gives 36000, all on the kit's clock, with no
    // real waiting.
    kit.Advance(180000).Run();
    EXPECT_EQ(ticks.size(), 180u);
    EXPECT_EQ(ticks.back(), 180000);
    EXPECT_EQ(fast.size(), 36000u);
    fastTimer->SetEnabled(false);
}
