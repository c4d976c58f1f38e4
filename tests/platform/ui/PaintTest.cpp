// Painting: regions in stacking order, drawing from handlers, immediate repaint of opaque controls.
#include "platform/ui/Label.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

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
