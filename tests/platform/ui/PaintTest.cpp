// Painting: regions in stacking order, drawing from handlers, immediate repaint of opaque controls.
#include "platform/ui/Label.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(form);
        form->SetClientWidth(200);
        form->SetClientHeight(120);
        form->SetColor(clGray);
        panel = TComponent::Create<TPanel>(form);
        panel->SetParent(form);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clNavy);
        panel->SetAlign(alTop);
        panel->SetHeight(50);
        label = TComponent::Create<TLabel>(form);
        label->SetParent(panel);
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 40, 20);
        label->SetColor(clYellow);
        box = TComponent::Create<TPaintBox>(form);
        box->SetParent(form);
        box->SetBounds(20, 60, 100, 50);
        box->OnPaint = [this](TObject*) {
            ++paints;
            box->Canvas().Brush.Color = clWhite;
            box->Canvas().FillRect(box->ClientRect());
        };
        box->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            box->Canvas().Brush.Color = clRed;
            box->Canvas().FillRect(Rect(x, y, x + 3, y + 3));
        };
        form->Show();
        kit.Run();
    }

    TUiKit kit;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TLabel* label = nullptr;
    TPaintBox* box = nullptr;
    int paints = 0;
};
} // namespace

TEST_F(PaintTest, AShownFormPaintsBackgroundThenControlsInStackingOrder) {
    EXPECT_EQ(kit.Pixel(*form, 5, 100), clGray);
    EXPECT_EQ(kit.Pixel(*form, 100, 5), clNavy);
    EXPECT_EQ(kit.Pixel(*form, 15, 15), clYellow);
    EXPECT_EQ(kit.Pixel(*form, 30, 70), clWhite);
    EXPECT_EQ(panel->Width(), 200);
    EXPECT_EQ(paints, 1);
}

TEST_F(PaintTest, DrawingFromAHandlerShowsAtOnceAndIsPresentedOncePerBatch) {
    int presents = kit.Backend().PresentCount();
    kit.Press(form, 50, 80).Run();
    EXPECT_EQ(kit.Pixel(*form, 51, 81), clRed);
    EXPECT_EQ(kit.Backend().PresentCount(), presents + 1);
    // Nothing asked the box to paint: the mark was drawn by the handler alone.
    EXPECT_EQ(paints, 1);
}

TEST_F(PaintTest, AnInvalidRegionIsRepaintedWithWhatLiesInIt) {
    kit.Press(form, 50, 80).Release(form, 50, 80).Press(form, 100, 100).Release(form, 100, 100).Run();
    // Repaint only a part of the box that holds the first mark: the second one stays.
    form->InvalidateFormRect(Rect(40, 70, 60, 90));
    // Over the panel, the label (above the panel in stacking order) comes back too.
    form->InvalidateFormRect(Rect(0, 0, 30, 30));
    label->SetColor(clYellow);
    kit.Run();
    EXPECT_EQ(kit.Pixel(*form, 51, 81), clWhite);
    EXPECT_EQ(kit.Pixel(*form, 101, 101), clRed);
    EXPECT_EQ(kit.Pixel(*form, 15, 15), clYellow);
    EXPECT_EQ(kit.Pixel(*form, 5, 5), clNavy);
}

TEST_F(PaintTest, RepaintOfAnOpaqueControlIsImmediateAndCoversOnlyItself) {
    // Spoil the panel's and the form's pixels, then repaint the panel (opaque) alone.
    form->Surface().Canvas().Brush.Color = clRed;
    form->Surface().Canvas().FillRect(Rect(0, 0, 200, 120));
    panel->Repaint();
    EXPECT_EQ(kit.Pixel(*form, 100, 5), clNavy);
    EXPECT_EQ(kit.Pixel(*form, 15, 15), clYellow); // the label above it is repainted with it
    EXPECT_EQ(kit.Pixel(*form, 5, 100), clRed);    // the form below is left alone
}

TEST_F(PaintTest, ResizingTheFormRealignsAndRepaintsEverything) {
    int resizes = 0;
    form->OnResize = [&](TObject*) { ++resizes; };
    form->SetClientWidth(260);
    kit.Run();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(form->Surface().Width(), 260);
    EXPECT_EQ(panel->Width(), 260);
    EXPECT_EQ(kit.Pixel(*form, 250, 5), clNavy);
    EXPECT_EQ(kit.Pixel(*form, 250, 100), clGray);
}

TEST_F(PaintTest, AWindowMovedToAScreenOfAnotherDensityIsLaidOutAndPaintedAtIt) {
    const int paintsBefore = paints;
    kit.Density(form, 192, 96).Run();
    EXPECT_EQ(form->PixelsPerInch(), 192);
    EXPECT_EQ(form->ClientWidth(), 400);
    EXPECT_EQ(form->ClientHeight(), 240);
    EXPECT_EQ(form->Surface().Width(), 400);
    EXPECT_EQ(panel->Height(), 100);
    EXPECT_EQ(box->BoundsRect(), Bounds(40, 120, 200, 100));
    // Painted whole at the new size: the box and the panel where the doubled layout puts them.
    EXPECT_GT(paints, paintsBefore);
    EXPECT_EQ(kit.Pixel(*form, 230, 210), clWhite);
    EXPECT_EQ(kit.Pixel(*form, 390, 90), clNavy);
    EXPECT_EQ(kit.Pixel(*form, 390, 230), clGray);

    // Back on the first screen: as it was.
    kit.Density(form, 96, 192).Run();
    EXPECT_EQ(form->PixelsPerInch(), 96);
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(box->BoundsRect(), Bounds(20, 60, 100, 50));
    EXPECT_EQ(kit.Pixel(*form, 115, 105), clWhite);

    // A density stepped down to fit keeps its step: 144 on a screen of 192 goes to 72 on one of 96.
    form->ScaleBy(144, 96);
    kit.Density(form, 96, 192).Run();
    EXPECT_EQ(form->PixelsPerInch(), 72);
    EXPECT_EQ(form->ClientWidth(), 150);

    // A form that is not Scaled keeps its pixels.
    form->SetScaled(false);
    kit.Density(form, 192, 96).Run();
    EXPECT_EQ(form->ClientWidth(), 150);
    EXPECT_EQ(form->PixelsPerInch(), 72);
}

namespace {
// A window-sized paint box whose handlers draw cells, as a board does from its timer ticks.
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(form);
        form->SetClientWidth(1000);
        form->SetClientHeight(700);
        box = TComponent::Create<TPaintBox>(form);
        box->SetParent(form);
        box->SetBounds(4, 121, 992, 574);
        box->OnPaint = [this](TObject*) {
            box->Canvas().Brush.Color = clSilver;
            box->Canvas().FillRect(box->ClientRect());
        };
        timer = TComponent::Create<TTimer>(form);
        timer->SetInterval(5);
        timer->SetEnabled(false);
        timer->OnTimer = [this](TObject*) {
            for (const TRect& cell : cells) {
                box->Canvas().Brush.Color = clRed;
                box->Canvas().FillRect(cell);
            }
        };
        form->Show();
        kit.Run();
        kit.Backend().ClearPresented();
    }

    // Runs one tick that draws `drawn` (paint-box coordinates) and answers what it presented.
    std::vector<TRect> Tick(std::vector<TRect> drawn) {
        cells = std::move(drawn);
        timer->SetEnabled(true);
        kit.Advance(5).Run();
        timer->SetEnabled(false);
        const auto& presented = kit.Backend().Presented();
        EXPECT_EQ(presented.size(), 1u) << "one presentation a batch";
        std::vector<TRect> rects = presented.empty() ? std::vector<TRect>{} : presented.back().Rects;
        kit.Backend().ClearPresented();
        return rects;
    }

    static long long Area(const std::vector<TRect>& rects) {
        long long a = 0;
        for (const TRect& r : rects) {
            a += static_cast<long long>(r.Width()) * r.Height();
        }
        return a;
    }

    TUiKit kit;
    TForm* form = nullptr;
    TPaintBox* box = nullptr;
    TTimer* timer = nullptr;
    std::vector<TRect> cells;
};

TRect OnForm(const TRect& boxRect) {
    return boxRect.Offset(4, 121);
}
} // namespace

TEST_F(PresentTest, OneSmallDrawOnALargeBoxPresentsThatRectangleOnly) {
    const TRect cell = Bounds(330, 400, 66, 57);
    EXPECT_EQ(Tick({cell}), std::vector<TRect>{OnForm(cell)});
    // Drawn partly outside the box: only the part on the box is drawn, and presented.
    EXPECT_EQ(Tick({Bounds(960, 540, 66, 57)}), std::vector<TRect>{OnForm(Rect(960, 540, 992, 574))});
}

TEST_F(PresentTest, DrawsOfOneBatchPresentNoMoreThanWasDrawn) {
    struct Case {
        const char* What;
        std::vector<TRect> Cells;
        std::size_t MaxRects;
    };
    std::vector<TRect> row, scattered;
    for (int c = 0; c < 15; ++c) {
        row.push_back(Bounds(1 + c * 66, 460, 66, 57));
        scattered.push_back(Bounds(1 + c * 66, (c * 7 % 10) * 57, 66, 57));
    }
    const Case cases[] = {
        {"two cells far apart", {Bounds(1, 0, 66, 57), Bounds(925, 517, 66, 57)}, 2},
        {"a column of falling cells",
         {Bounds(67, 58, 66, 57), Bounds(67, 115, 66, 57), Bounds(67, 172, 66, 57)},
         1},
        {"a whole row", row, 1},
        {"the same cell twice", {Bounds(199, 229, 66, 57), Bounds(199, 229, 66, 57)}, 1},
        {"cells all over the board", scattered, TForm::MaxDirtyRects},
    };
    for (const Case& c : cases) {
        std::vector<TRect> drawn;
        long long drawnArea = 0;
        for (const TRect& cell : c.Cells) {
            drawn.push_back(OnForm(cell));
            if (std::find(drawn.begin(), drawn.end() - 1, drawn.back()) == drawn.end() - 1) {
                drawnArea += static_cast<long long>(cell.Width()) * cell.Height();
            }
        }
        const std::vector<TRect> presented = Tick(c.Cells);
        EXPECT_LE(presented.size(), c.MaxRects) << c.What;
        for (const TRect& d : drawn) {
            const bool covered = std::any_of(presented.begin(), presented.end(),
                                             [&](const TRect& p) { return p.Intersect(d) == d; });
            EXPECT_TRUE(covered) << c.What << ": a drawn cell was not presented";
        }
        if (c.MaxRects < TForm::MaxDirtyRects) {
            EXPECT_EQ(Area(presented), drawnArea) << c.What << ": presented more than was drawn";
        } else {
            // More pieces than the list holds: some are joined, still far less than the box.
            EXPECT_LT(Area(presented), 992LL * 574 / 2) << c.What;
        }
    }
}

TEST_F(PaintTest, TheMinimumClientSizeHoldsTheProgramButAForcedSmallerSizeStillArrives) {
    int resizes = 0;
    form->OnResize = [&](TObject*) { ++resizes; };
    // Set on a shown window: it grows at once and the window system is told.
    form->SetMinClientSize(220, 150);
    EXPECT_EQ(form->ClientWidth(), 220);
    EXPECT_EQ(form->ClientHeight(), 150);
    EXPECT_EQ(kit.Backend().MinimumClientSize(*form), (TPoint{220, 150}));
    form->SetClientWidth(100);
    form->SetBounds(form->Left(), form->Top(), 10, 10);
    EXPECT_EQ(form->ClientWidth(), 220);
    EXPECT_EQ(form->ClientHeight(), 150);

    // A window manager may force the window smaller: the form takes the size, lays out and paints.
    resizes = 0;
    for (const TPoint size : {TPoint{120, 60}, TPoint{0, 0}, TPoint{1, 300}, TPoint{260, 200}}) {
        kit.Resize(form, size.X, size.Y).Run();
        EXPECT_EQ(form->ClientWidth(), size.X);
        EXPECT_EQ(form->ClientHeight(), size.Y);
        EXPECT_EQ(form->Surface().Width(), size.X);
        EXPECT_EQ(panel->Width(), size.X);
    }
    EXPECT_EQ(resizes, 4);
    EXPECT_EQ(kit.Pixel(*form, 250, 5), clNavy);
    EXPECT_EQ(kit.Pixel(*form, 250, 150), clGray);

    // No minimum: the program may make it as small as it likes, and a window shown later is told.
    form->SetMinClientSize(0, 0);
    form->SetClientWidth(90);
    EXPECT_EQ(form->ClientWidth(), 90);
    EXPECT_EQ(kit.Backend().MinimumClientSize(*form), (TPoint{0, 0}));
    TForm* other = nullptr;
    kit.App().CreateForm(other);
    other->SetMinClientSize(300, 200);
    EXPECT_EQ(other->ClientWidth(), 300);
    other->Show();
    EXPECT_EQ(kit.Backend().MinimumClientSize(*other), (TPoint{300, 200}));
}
