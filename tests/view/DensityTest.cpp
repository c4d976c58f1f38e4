// The game on a dense screen: the windows, the board's place and its cells, and the pictures take
// the screen's density, and a game plays there as it does at 96 pixels per inch.
#include "tests/view/MainWindowFixture.h"

namespace {
struct TDensityCase {
    int PixelsPerInch;
    // The name dialog's client area and the board's top (the top panel's height) at that density;
    // at 96 they are the design's 355 x 83 and 121.
    int NameWidth;
    int NameHeight;
    int BoardTop;
};

class DensityTest : public MainWindowFixture, public ::testing::WithParamInterface<TDensityCase> {};
} // namespace

TEST_P(DensityTest, TheWindowsAndTheBoardTakeTheScreensDensity) {
    const TDensityCase c = GetParam();
    kit.Backend().SetPixelsPerInch(c.PixelsPerInch);
    const auto scaled = [&](int length) { return MulDiv(length, c.PixelsPerInch, 96); };
    StartProgram(scaled(1000), scaled(700));
    TRect nameDialog;
    ShowMainWindow()
        .Then([&] { nameDialog = Rect(0, 0, Form4->ClientWidth(), Form4->ClientHeight()); })
        .Type(nullptr, "вася")
        .Key(nullptr, VK_RETURN)
        .Run();
    EXPECT_EQ(nameDialog, Rect(0, 0, c.NameWidth, c.NameHeight));
    EXPECT_EQ(Form1->Panel1->Height(), c.BoardTop);
    EXPECT_EQ(Form1->PB->Top(), c.BoardTop);
    EXPECT_EQ(Form1->MinClientHeight(), scaled(TForm1::SmallestClientHeight));

    // The board below the panel follows the layout's rules with the 5-pixel margin scaled.
    NewGame();
    const int margin = Form1->ScaleValue(5);
    EXPECT_EQ(Form1->CellWidth(), (Form1->ClientWidth() - margin) / 15);
    EXPECT_EQ(Form1->PB->Height(), Form1->ClientHeight() - c.BoardTop - margin);
    // A removal works at any density: column 1 (ten pieces of kind 1) goes at a double-click.
    kit.DoubleClick(Form1, CellX(1), CellY(5)).Advance(2000).Run();
    EXPECT_EQ(Form1->Game().Score(), 10);

    // Pictures and fonts: the banner at the scaled size, the clock's digits twice as tall at twice
    // the density, the buttons' glyphs with them.
    EXPECT_EQ(Form1->Image1->Picture().Width(), scaled(541));
    EXPECT_EQ(Form1->Label7->Font().Height(), -scaled(32));
    EXPECT_EQ(Form1->OrvCoolBtn1->Glyph().Height(), scaled(16));
}

INSTANTIATE_TEST_SUITE_P(Densities, DensityTest,
                         ::testing::Values(TDensityCase{96, 355, 83, 121}, TDensityCase{120, 444, 104, 151},
                                           TDensityCase{144, 533, 125, 182},
                                           TDensityCase{192, 710, 166, 242}),
                         [](const auto& info) { return std::to_string(info.param.PixelsPerInch) + "ppi"; });

// On a screen too small for the main window's minimum at the screen's density, the density steps
// down a quarter of the design's at a time until it fits; the panel's indicators then lie inside the
// window, and neither dialog is larger than the usable area. A screen large enough keeps its density.
// (At 144 on 1024 x 768 the minimum's 1200 pixels do not fit: it steps down too.)
TEST(DensityFitTest, TheDensityStepsDownUntilTheMainWindowsMinimumFitsTheWorkArea) {
    TTempFolder folder;
    const auto programFolder = TForm1::ProgramFolder;
    TForm1::ProgramFolder = [&folder] { return folder.Path().string() + "/"; };
    struct TCase {
        int WorkWidth, WorkHeight;
        int ScreenPixelsPerInch;
        int PixelsPerInch; // the forms'
    };
    const TCase cases[] = {
        {1024, 768, 96, 96},
        {1024, 768, 120, 120},
        {1024, 768, 144, 120},
        {1024, 768, 192, 120},
        {1024, 768, 480, 120},
        {1920, 1080, 144, 144},
        {1920, 1080, 192, 192},
        {1920, 1080, 480, 216},
        {640, 480, 192, 96},
        // Below the design's density no further: the hall of fame, taller than this area, is scaled
        // down by itself as it opens.
        {640, 400, 96, 96},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.WorkWidth) + "x" + std::to_string(c.WorkHeight) + " at " +
                     std::to_string(c.ScreenPixelsPerInch));
        TUiKit kit;
        kit.Backend().SetScreen(Rect(0, 0, c.WorkWidth, c.WorkHeight + 40),
                                Rect(0, 0, c.WorkWidth, c.WorkHeight));
        kit.Backend().SetPixelsPerInch(c.ScreenPixelsPerInch);
        kit.App().CreateForm(Form1);
        kit.App().CreateForm(Form2);
        kit.App().CreateForm(Form4);
        EXPECT_EQ(Form1->PixelsPerInch(), c.PixelsPerInch);
        EXPECT_EQ(Form2->PixelsPerInch(), c.PixelsPerInch);
        EXPECT_EQ(Form4->PixelsPerInch(), c.PixelsPerInch);
        if (c.PixelsPerInch > 96) {
            // The minimum fits, and the rightmost indicator ends inside the window.
            EXPECT_LE(Form1->MinClientWidth(), c.WorkWidth);
            EXPECT_LE(Form1->MinClientHeight(), c.WorkHeight);
            EXPECT_LE(Form1->Label9->Left() + Form1->Label9->Width(), Form1->MinClientWidth());
        }
        // Each dialog, shown over the main window, lies within the usable area.
        TRect hallOfFame;
        TRect nameDialog;
        kit.Then([&] { Form1->Show(); })
            .Then([&] { nameDialog = Form4->BoundsRect(); })
            .Type(nullptr, "вася")
            .Key(nullptr, VK_RETURN)
            .Then([&] { Form2->Show(); })
            .Then([&] { hallOfFame = Form2->BoundsRect(); })
            .Run();
        for (const TRect& dialog : {nameDialog, hallOfFame}) {
            EXPECT_LE(dialog.Width(), c.WorkWidth);
            EXPECT_LE(dialog.Height(), c.WorkHeight);
        }
    }
    TForm1::ProgramFolder = programFolder;
}
