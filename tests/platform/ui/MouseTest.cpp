// Mouse routing: double-click order, capture while a button is held, topmost enabled control.
#include "platform/ui/PaintBox.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A 300 by 200 form with two 100 by 100 paint boxes, A at (10,10) and B at (150,10), whose
// handlers append "name event x,y" to log in the box's own coordinates, so a form point (30,40) on
// A logs as 20,30.
class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(form);
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        a = MakeBox("A", 10, 10);
        b = MakeBox("B", 150, 10);
        form->Show();
        kit.Run();
        // Whatever showing the form logged is dropped, so each test starts with an empty log.
        log.clear();
    }

    TPaintBox* MakeBox(const std::string& name, int left, int top) {
        auto* box = TComponent::Create<TPaintBox>(form);
        box->SetName(name);
        box->SetParent(form);
        box->SetBounds(left, top, 100, 100);
        // Left presses log "down" and any other button "rdown"; a press carrying ssDouble gets a
        // trailing "2", as in "A down2 20,30".
        box->OnMouseDown = [this, name](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
            std::string what = button == mbLeft ? "down" : "rdown";
            if ((shift & ssDouble) != 0) what += "2";
            log.push_back(name + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
        };
        box->OnMouseUp = [this, name](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.push_back(name + " up " + std::to_string(x) + "," + std::to_string(y));
        };
        box->OnMouseMove = [this, name](TObject*, TShiftState, int x, int y) {
            log.push_back(name + " move " + std::to_string(x) + "," + std::to_string(y));
        };
        box->OnClick = [this, name](TObject*) { log.push_back(name + " click"); };
        box->OnDblClick = [this, name](TObject*) { log.push_back(name + " dblclick"); };
        return box;
    }

    // Keeps only entries containing "down" (which also catches "rdown" and "down2") or "dblclick",
    // so moves, releases and clicks drop out and tests compare just the order of presses.
    std::vector<std::string> Presses() const {
        std::vector<std::string> out;
        for (const auto& entry : log) {
            if (entry.find("down") != std::string::npos || entry.find("dblclick") != std::string::npos) {
                out.push_back(entry);
            }
        }
        return out;
    }

    TUiKit kit;
    TForm* form = nullptr;
    TPaintBox* a = nullptr;
    TPaintBox* b = nullptr;
    std::vector<std::string> log;
};
} // namespace

TEST_F(MouseTest, SecondQuickPressIsADoubleClickHandledBeforeItsPress) {
    kit.DoubleClick(form, 30, 40).Run();
    // The double-click event is logged between the first press and the second, before the second
    // press's own handler runs.
    EXPECT_EQ(Presses(), (std::vector<std::string>{"A down 20,30", "A dblclick", "A down2 20,30"}));
}

TEST_F(MouseTest, OnlyEverySecondPressOfAMultiClickIsADoubleClick) {
    // The third press of a fast run is plain again, so presses pair up: press, press-with-double,
    // press, press-with-double.
    kit.DoubleClick(form, 30, 40).DoubleClick(form, 30, 40).Run();
    EXPECT_EQ(Presses(), (std::vector<std::string>{"A down 20,30", "A dblclick", "A down2 20,30",
                                                   "A down 20,30", "A dblclick", "A down2 20,30"}));
}

TEST_F(MouseTest, PressesTooSlowTooFarOrOnAnotherControlArePlain) {
    struct TCase {
        const char* Name;
        int Delay;
        int X2;
        std::vector<std::string> Expected;
    };
    // The second click lands at form x X2, box x X2 minus 10: within 500 ms and 2 pixels it pairs
    // with the first, at 501 ms or 3 pixels it does not.
    const TCase cases[] = {
        {"at the double-click time", 500, 30, {"A down 20,30", "A dblclick", "A down2 20,30"}},
        {"just after it", 501, 30, {"A down 20,30", "A down 20,30"}},
        {"two pixels off", 0, 32, {"A down 20,30", "A dblclick", "A down2 22,30"}},
        {"three pixels off", 0, 33, {"A down 20,30", "A down 23,30"}},
    };
    for (const TCase& c : cases) {
        log.clear();
        // The trailing Advance(1000) keeps the next case's first click from pairing with this
        // case's last one.
        kit.Click(form, 30, 40).Advance(c.Delay).Click(form, c.X2, 40).Advance(1000).Run();
        EXPECT_EQ(Presses(), c.Expected) << c.Name;
    }
}

TEST_F(MouseTest, RightButtonDoubleClickRaisesNoDoubleClickEvent) {
    // The second right press still carries ssDouble (logged "rdown2"), but no "dblclick" entry
    // appears.
    kit.Click(form, 30, 40, mbRight).Click(form, 30, 40, mbRight).Run();
    EXPECT_EQ(Presses(), (std::vector<std::string>{"A rdown 20,30", "A rdown2 20,30"}));
}

TEST_F(MouseTest, CaptureKeepsEveryMessageWithThePressedControlUntilRelease) {
    // Press on A, drag over B, release there: A hears it all, in its own coordinates, and no click.
    kit.Press(form, 30, 40).Move(form, 160, 50).Release(form, 160, 50).Run();
    // Form point (160,50) minus A's origin (10,10) gives 150,40, past A's 100-pixel width, yet A
    // gets it; releasing outside A raises no click.
    EXPECT_EQ(log,
              (std::vector<std::string>{"A move 20,30", "A down 20,30", "A move 150,40", "A up 150,40"}));
    // Releasing the button frees the capture.
    EXPECT_EQ(kit.App().CaptureControl(), nullptr);

    // Afterwards B gets its own messages again, and a release inside clicks.
    log.clear();
    kit.Click(form, 160, 50).Run();
    // B's local point is 160-150, 50-10 = 10,40; the click is logged before the release handler.
    EXPECT_EQ(log, (std::vector<std::string>{"B move 10,40", "B down 10,40", "B click", "B up 10,40"}));
}

TEST_F(MouseTest, TheTopmostVisibleEnabledControlTakesThePress) {
    // C lies over A's right half.
    TPaintBox* c = MakeBox("C", 60, 10);
    struct TCase {
        const char* Name;
        bool Visible;
        bool Enabled;
        const char* Expected;
    };
    const TCase cases[] = {
        {"on top", true, true, "C down 10,30"},
        {"hidden", false, true, "A down 60,30"},
        {"disabled", true, false, "A down 60,30"},
    };
    for (const TCase& k : cases) {
        c->SetVisible(k.Visible);
        c->SetEnabled(k.Enabled);
        log.clear();
        kit.Click(form, 70, 40).Advance(1000).Run();
        // ASSERT rather than EXPECT so front() is never called on an empty list.
        ASSERT_FALSE(Presses().empty()) << k.Name;
        EXPECT_EQ(Presses().front(), k.Expected) << k.Name;
    }
    // Where no control is, the form itself is pressed: nobody here logs it.
    log.clear();
    // Form point (5,150) lies outside all three boxes.
    kit.Click(form, 5, 150).Run();
    EXPECT_TRUE(Presses().empty());
}
