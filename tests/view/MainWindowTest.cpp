// The main window end to end: start-up and the name, the deal as drawn, selection marks and the blink,
// removal and settling, the clock, the exit question and resizing.
#include "tests/view/MainWindowFixture.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

class MainWindowTest : public MainWindowFixture {
protected:
    // The paint box's pixels of a cell's rectangle that are black, among those with x + y odd (the
    // shading) and those with x + y even.
    struct TBlack {
        int Odd = 0;
        int Even = 0;
        int OddPixels = 0;
    };
    TBlack BlackIn(const TRect& r) {
        TBlack count;
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
            for (int x = r.Left + 1; x < r.Right - 1; ++x) {
                const bool black = Screen(x, y) == clBlack;
                ((x + y) % 2 != 0 ? count.Odd : count.Even) += black ? 1 : 0;
                count.OddPixels += (x + y) % 2 != 0 ? 1 : 0;
            }
        }
        return count;
    }
    // Whether the outline runs along one edge: every pixel of the edge's pixel line (inside the cell,
    // corners left out) with x + y even is black. Without a line they show the fill.
    bool EdgeLined(const TRect& r, char edge) {
        int black = 0;
        int total = 0;
        const auto visit = [&](int x, int y) {
            if ((x + y) % 2 == 0) {
                ++total;
                black += Screen(x, y) == clBlack ? 1 : 0;
            }
        };
        for (int i = 2; i < (edge == 'l' || edge == 'r' ? r.Bottom - r.Top : r.Right - r.Left) - 2; ++i) {
            switch (edge) {
            case 'l':
                visit(r.Left, r.Top + i);
                break;
            case 'r':
                visit(r.Right - 1, r.Top + i);
                break;
            case 't':
                visit(r.Left + i, r.Top);
                break;
            default:
                visit(r.Left + i, r.Bottom - 1);
                break;
            }
        }
        EXPECT_TRUE(black == 0 || black == total) << "edge " << edge << ": " << black << " of " << total;
        return black == total;
    }
    // Pixel for pixel, a cell of a kind as it must show: its fill, and its picture scaled into the
    // rectangle p (relative to the cell's top-left corner).
    int DifferencesFromCell(int kind, const TRect& cell, const TRect& p) {
        TBitmap expected(cell.Width(), cell.Height(), pf16bit);
        expected.Canvas().Brush.Color = static_cast<TColor>(TBoard::KindColours[kind]);
        expected.Canvas().FillRect(Rect(0, 0, cell.Width(), cell.Height()));
        expected.Canvas().StretchDraw(p, Form1->PiecePicture(kind));
        int differing = 0;
        for (int y = 0; y < cell.Height(); ++y) {
            for (int x = 0; x < cell.Width(); ++x) {
                differing += Screen(cell.Left + x, cell.Top + y) != expected.Pixels(x, y) ? 1 : 0;
            }
        }
        return differing;
    }
    // Every cell shows its kind's fill at its corner and looks pixel for pixel like every other cell
    // of its kind (where the picture goes is held by the fitting table); an empty cell shows the
    // background.
    void ExpectBoardAsDrawn() {
        const TBoard& board = Form1->Game().Board();
        TRect firstOfKind[TBoard::KindCount + 1] = {};
        for (int c = 1; c <= board.ColCount(); ++c) {
            for (int r = 1; r <= board.RowCount(); ++r) {
                const int kind = board.KindAt(c, r);
                const TRect rect = Form1->CellRect(c, r);
                if (kind == 0) {
                    for (const TPoint p :
                         {Point(rect.Left, rect.Top), Point(rect.Right - 1, rect.Bottom - 1),
                          Point((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2)}) {
                        ASSERT_EQ(Screen(p.X, p.Y), Form1->BackBitmap().Pixels(p.X, p.Y))
                            << "empty cell " << c << ", " << r;
                    }
                    continue;
                }
                ASSERT_EQ(Screen(rect.Left + 1, rect.Top + 1), In565(TBoard::KindColours[kind]))
                    << "cell " << c << ", " << r;
                TRect& first = firstOfKind[kind];
                if (first.IsEmpty()) {
                    first = rect;
                    continue;
                }
                for (int y = 0; y < rect.Height(); ++y) {
                    for (int x = 0; x < rect.Width(); ++x) {
                        ASSERT_EQ(Screen(rect.Left + x, rect.Top + y), Screen(first.Left + x, first.Top + y))
                            << "cell " << c << ", " << r << " at (" << x << ", " << y << ")";
                    }
                }
            }
        }
    }
    // The text of the message box that is open, if any.
    std::string ExitQuestionText() {
        TForm* box = kit.App().ModalForm();
        if (box == nullptr) {
            return {};
        }
        const TControl* message = TUiKit::Find(*box, "Message");
        return message != nullptr ? message->Caption() : std::string();
    }
};

TEST_F(MainWindowTest, StartUpAsksForTheNameAndATypedNameIsStoredInCapitals) {
    StartProgram();
    TForm* asked = nullptr;
    ShowMainWindow()
        .Then([&] { asked = kit.App().ModalForm(); })
        .Type(nullptr, "вася")
        .Then([&] { EXPECT_EQ(Form4->Edit1->Text(), "ВАСЯ"); })
        .Key(nullptr, VK_RETURN)
        .Run();
    EXPECT_EQ(asked, Form4);
    EXPECT_EQ(Form1->PlayerName(), "ВАСЯ");
    EXPECT_EQ(Form1->Label9->Caption(), "ВАСЯ");
    EXPECT_EQ(kit.App().ModalForm(), nullptr);
    // The idle window: empty board, first-game indicators, no clock.
    EXPECT_EQ(Form1->Label2->Caption(), "0");
    EXPECT_EQ(Form1->Label5->Caption(), "0%");
    EXPECT_EQ(Form1->Label7->Caption(), "00:00");
    EXPECT_FALSE(Form1->Time->Enabled());
    EXPECT_EQ(Form1->Game().Board().KindAt(1, 1), 0);
}

TEST_F(MainWindowTest, EscapeAtTheFirstQuestionLeavesTheBoardIdleAndTheNextNewGameAsksAgain) {
    StartProgram();
    ShowMainWindow().Key(nullptr, VK_ESCAPE).Run();
    EXPECT_TRUE(Form1->PlayerName().empty());
    EXPECT_EQ(Form1->Label9->Caption(), "");

    TForm* askedAgain = nullptr;
    kit.Click(*Form1->OrvCoolBtn1)
        .Then([&] { askedAgain = kit.App().ModalForm(); })
        .Key(nullptr, VK_ESCAPE)
        .Run();
    EXPECT_EQ(askedAgain, Form4);
    EXPECT_EQ(Form1->Game().Board().KindAt(1, 1), 0);
    EXPECT_FALSE(Form1->Time->Enabled());

    kit.Click(*Form1->OrvCoolBtn1).Type(nullptr, "Petya").Key(nullptr, VK_RETURN).Run();
    EXPECT_EQ(Form1->PlayerName(), "PETYA");
    EXPECT_EQ(Form1->Game().Board().KindAt(1, 1), 1);
    EXPECT_TRUE(Form1->Time->Enabled());
}

TEST_F(MainWindowTest, TheWorkedExampleLayoutAndTheDealAsDrawn) {
    StartAndName();
    NewGame();
    EXPECT_EQ(Form1->PB->BoundsRect(), Rect(4, 121, 996, 695));
    EXPECT_EQ(Form1->CellWidth(), 66);
    EXPECT_EQ(Form1->CellHeight(), 57);
    EXPECT_EQ(Form1->BackBitmap().Width(), 992);
    EXPECT_EQ(Form1->BackBitmap().Height(), 574);
    EXPECT_EQ(Form1->WorkBitmap().PixelFormat(), pf16bit);
    EXPECT_EQ(Form1->CellRect(1, 10), Rect(1, 4, 67, 61));
    EXPECT_EQ(Form1->CellRect(15, 1), Rect(925, 517, 991, 574));
    // The background: the emblem's flat ground in the top strip and the one-pixel side strips, the
    // emblem itself in (223, 25, 769, 549).
    const TColor ground = In565(TColor(0x00A0A0A0));
    EXPECT_EQ(Screen(500, 1), ground);
    EXPECT_EQ(Screen(0, 300), ground);
    EXPECT_EQ(Screen(991, 300), ground);
    EXPECT_EQ(Form1->BackBitmap().Pixels(222, 300), ground);
    EXPECT_EQ(Form1->BackBitmap().Pixels(769, 300), ground);
    EXPECT_NE(Form1->BackBitmap().Pixels(496, 40), ground);
    ExpectBoardAsDrawn();
}

TEST_F(MainWindowTest, TheDealAsDrawnAtAnOddSize) {
    StartAndName("вася", 1237, 803);
    NewGame();
    EXPECT_EQ(Form1->CellWidth(), (1237 - 5) / 15);
    EXPECT_EQ(Form1->CellHeight(), (803 - 121 - 5) / 10);
    EXPECT_EQ(Form1->PB->Left(), 1237 / 2 - (Form1->CellWidth() * 15 + 2) / 2);
    ExpectBoardAsDrawn();
}

// Where a kind's picture goes in its cell (relative to the cell's top-left corner): the limiting
// side keeps 5 pixels, the other follows from the full cell size, and a height equal to the cell's
// stays. Each window size gives the cell size named.
struct TFitCase {
    int ClientWidth, ClientHeight;
    int CellWidth, CellHeight;
    int Kind;
    TRect Picture;
};
const TFitCase FitCases[] = {
    // Height-limited, all five kinds: 32 x 52, 29 x 52, 28 x 52, 56 x 52 and 19 x 52.
    {1000, 700, 66, 57, 1, Rect(17, 2, 49, 54)},
    {1000, 700, 66, 57, 2, Rect(19, 2, 48, 54)},
    {1000, 700, 66, 57, 3, Rect(19, 2, 47, 54)},
    {1000, 700, 66, 57, 4, Rect(5, 2, 61, 54)},
    {1000, 700, 66, 57, 5, Rect(24, 2, 43, 54)},
    // Width-limited: 40 x 78 / 77 gives 40 and 40 x 189 / 95 gives 79, neither more than 80.
    {605, 926, 40, 80, 4, Rect(3, 20, 38, 60)},
    {605, 926, 40, 80, 3, Rect(3, 1, 38, 80)},
    // 100 x 78 / 77 truncates to 101, more than 100.
    {1505, 1126, 100, 100, 4, Rect(1, 3, 99, 98)},
    // 40 x 78 / 77 truncates to 40, equal to the cell's height: it stays, and the width is 35.
    {605, 526, 40, 40, 4, Rect(3, 0, 38, 40)},
};

TEST_F(MainWindowTest, EachKindsPictureIsFittedIntoItsCell) {
    StartAndName();
    NewGame();
    const TBoard& board = Form1->Game().Board();
    for (const TFitCase& c : FitCases) {
        SCOPED_TRACE(testing::Message() << c.ClientWidth << " x " << c.ClientHeight << ", kind " << c.Kind);
        kit.Resize(Form1, c.ClientWidth, c.ClientHeight).Run();
        ASSERT_EQ(Form1->CellWidth(), c.CellWidth);
        ASSERT_EQ(Form1->CellHeight(), c.CellHeight);
        int column = 1;
        while (board.KindAt(column, 2) != c.Kind) {
            ++column;
        }
        EXPECT_EQ(DifferencesFromCell(c.Kind, Form1->CellRect(column, 2), c.Picture), 0);
    }
}

// The background at two heights: the emblem's ground, and the emblem stretched into a rectangle
// 25 pixels below the top and above the bottom, centred, as wide as (height - 50) x 619 / 594 to the
// nearest integer.
TEST_F(MainWindowTest, TheEmblemIsStretchedIntoItsRoundedRectangle) {
    StartAndName();
    const struct {
        int ClientHeight;
        TRect Emblem;
    } cases[] = {
        {700, Rect(223, 25, 769, 549)}, // 524 x 619 / 594 = 546.05
        {473, Rect(341, 25, 651, 322)}, // 297 x 619 / 594 = 309.5, an exact half: 310
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ClientHeight);
        kit.Resize(Form1, 1000, c.ClientHeight).Run();
        const TBitmap& back = Form1->BackBitmap();
        ASSERT_EQ(back.Width(), 992);
        ASSERT_EQ(back.Height(), c.ClientHeight - 126);
        TBitmap expected(back.Width(), back.Height(), pf16bit);
        expected.Canvas().Brush.Color = TColor(0x00A0A0A0);
        expected.Canvas().FillRect(Rect(0, 0, back.Width(), back.Height()));
        expected.Canvas().StretchDraw(c.Emblem, Form1->Form3()->Image6->Picture());
        int differing = 0;
        for (int y = 0; y < back.Height(); ++y) {
            for (int x = 0; x < back.Width(); ++x) {
                differing += back.Pixels(x, y) != expected.Pixels(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// The cell under a point is not the exact inverse of the cells' rectangles: the last pixel column of
// a cell names the column to its right, a cell's top pixel row the row above; points off the board
// name the nearest live cell. Cells of 66 x 57 in a paint box 574 high.
TEST_F(MainWindowTest, TheCellUnderAPointAtTheCellsEdgesAndOffTheBoard) {
    StartAndName();
    NewGame();
    for (int k = 1; k <= 15; ++k) {
        EXPECT_EQ(Form1->CellAtPoint(66 * k - 1, 300).X, k) << "x " << 66 * k - 1;
        EXPECT_EQ(Form1->CellAtPoint(66 * k, 300).X, std::min(k + 1, 15)) << "x " << 66 * k;
    }
    const struct {
        int Y;
        int Row;
    } rows[] = {{0, 10},  {3, 10},  {4, 10},  {61, 10}, {62, 9},
                {516, 2}, {517, 2}, {518, 1}, {573, 1}, {700, 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(Form1->CellAtPoint(500, r.Y).Y, r.Row) << "y " << r.Y;
    }
    EXPECT_EQ(Form1->CellAtPoint(-20, 300).X, 1);
    // A press on the strip above the top row picks the top row: column 1's group of ten.
    kit.Click(Form1, CellX(1), WindowY(1)).Run();
    EXPECT_EQ(Form1->Game().Selection().Count(), 10);

    // With column 1 closed the board begins at x = 34: x = 33 + 66 k ends column k.
    kit.Advance(1000).DoubleClick(Form1, CellX(1), CellY(1)).Advance(100).Run();
    ASSERT_EQ(Form1->BoardLeft(), 33);
    for (int k = 1; k <= 14; ++k) {
        EXPECT_EQ(Form1->CellAtPoint(33 + 66 * k - 1, 300).X, k) << "x " << 33 + 66 * k - 1;
        EXPECT_EQ(Form1->CellAtPoint(33 + 66 * k, 300).X, std::min(k + 1, 14)) << "x " << 33 + 66 * k;
    }
}

TEST_F(MainWindowTest, APressMarksTheGroupWhereItEndsAndTheBlinkUnmarksIt) {
    StartAndName();
    NewGame();
    kit.Click(Form1, CellX(1), CellY(5)).Run();
    ASSERT_EQ(Form1->Game().Selection().Count(), 10);
    // Column 1: the group runs along the board's left edge and against other kinds on the right;
    // row 10 ends it at the top, row 1 at the bottom, and no line runs between two of its cells.
    const TRect middle = Form1->CellRect(1, 5);
    const TBlack shaded = BlackIn(middle);
    EXPECT_EQ(shaded.Odd, shaded.OddPixels);
    EXPECT_LT(shaded.Even, shaded.OddPixels / 2);
    EXPECT_TRUE(EdgeLined(middle, 'l'));
    EXPECT_TRUE(EdgeLined(middle, 'r'));
    EXPECT_FALSE(EdgeLined(middle, 't'));
    EXPECT_FALSE(EdgeLined(middle, 'b'));
    EXPECT_TRUE(EdgeLined(Form1->CellRect(1, 10), 't'));
    EXPECT_TRUE(EdgeLined(Form1->CellRect(1, 1), 'b'));
    // A cell of another kind is untouched.
    EXPECT_EQ(BlackIn(Form1->CellRect(2, 5)).Odd, 0);

    kit.Advance(499).Run();
    EXPECT_GT(BlackIn(middle).Odd, 0);
    kit.Advance(1).Run();
    EXPECT_EQ(BlackIn(middle).Odd, 0);
    EXPECT_FALSE(EdgeLined(middle, 'l'));
    kit.Advance(500).Run();
    EXPECT_GT(BlackIn(middle).Odd, 0);
}

TEST_F(MainWindowTest, ADoubleClickRemovesThePiecesFallALevelATickAndAClosedColumnRecentres) {
    StartAndName();
    NewGame();
    // The bottom pair first: the columns above it fall one level per 5 ms tick.
    const CellKind above = Form1->Game().Board().KindAt(3, 2);
    kit.DoubleClick(Form1, CellX(3), CellY(1)).Run();
    EXPECT_EQ(Form1->Game().Score(), 2);
    EXPECT_EQ(Form1->Label2->Caption(), "2");
    EXPECT_EQ(Form1->Label5->Caption(), "1%");
    const TRect bottom = Form1->CellRect(3, 1);
    EXPECT_EQ(Screen(bottom.Left + 1, bottom.Top + 1),
              Form1->BackBitmap().Pixels(bottom.Left + 1, bottom.Top + 1));
    kit.Advance(5).Run();
    EXPECT_EQ(Form1->Game().Board().KindAt(3, 1), above);
    EXPECT_EQ(Screen(bottom.Left + 1, bottom.Top + 1), In565(TBoard::KindColours[above]));
    EXPECT_TRUE(Form1->GoDownTimer->Enabled());
    kit.Advance(100).Run();
    EXPECT_FALSE(Form1->GoDownTimer->Enabled());
    EXPECT_EQ(Form1->Game().Board().KindAt(3, 10), 0);

    // Column 1 goes: the column closes on the next tick and the board of 14 columns is centred.
    kit.DoubleClick(Form1, CellX(1), CellY(1)).Advance(5).Run();
    EXPECT_EQ(Form1->Game().Board().ColCount(), 14);
    EXPECT_EQ(Form1->BoardLeft(), 33);
    EXPECT_EQ(Form1->CellRect(1, 1).Left, 34);
    const TColor ground = In565(TColor(0x00A0A0A0));
    EXPECT_EQ(Screen(20, 560), ground);
    EXPECT_EQ(Screen(975, 560), ground);
    ExpectBoardAsDrawn();
}

TEST_F(MainWindowTest, TheClockCountsDownAndTheGameTimesOutAtThreeMinutes) {
    StartAndName();
    NewGame();
    kit.Advance(999).Run();
    EXPECT_EQ(Form1->Label7->Caption(), "00:00");
    kit.Advance(1).Run();
    EXPECT_EQ(Form1->Label7->Caption(), "02:59");
    kit.Advance(178 * 1000).Run();
    EXPECT_EQ(Form1->Label7->Caption(), "00:01");
    EXPECT_FALSE(Form1->Game().GameOver());
    // The hall of fame opens a second after the end; it is closed with a key when it does.
    kit.Advance(1000).Advance(1000).Key(nullptr, VK_ESCAPE).Run();
    EXPECT_EQ(Form1->Label7->Caption(), "00:00");
    EXPECT_TRUE(Form1->Game().GameOver());
    EXPECT_FALSE(Form1->Time->Enabled());
    EXPECT_EQ(Form1->Game().Elapsed(), 180);
}

TEST_F(MainWindowTest, EscapeAsksBeforeLeavingAndCancelKeepsTheClockRunning) {
    StartAndName();
    NewGame();
    std::string question;
    kit.Advance(1000)
        .Key(Form1, VK_ESCAPE)
        .Advance(2000)
        .Then([&] { question = ExitQuestionText(); })
        .ClickOn("Cancel")
        .Run();
    EXPECT_EQ(question, "Вы желаете выйти из программы?");
    EXPECT_EQ(Form1->Label7->Caption(), "02:57");
    EXPECT_TRUE(Form1->Time->Enabled());
    EXPECT_FALSE(kit.App().Terminated());
}

TEST_F(MainWindowTest, AResizeAfterColumnsClosedKeepsTheBoardInsideThePaintBox) {
    StartAndName();
    NewGame();
    kit.DoubleClick(Form1, CellX(1), CellY(1)).Advance(100).Run();
    ASSERT_EQ(Form1->Game().Board().ColCount(), 14);
    for (const auto& [w, h] : {std::pair{900, 600}, std::pair{1400, 900}, std::pair{1000, 700}}) {
        kit.Resize(Form1, w, h).Run();
        EXPECT_EQ(Form1->PB->Width(), Form1->CellWidth() * 14 + 2);
        EXPECT_GE(Form1->CellRect(1, 1).Left, 1);
        EXPECT_LE(Form1->CellRect(14, 1).Right, Form1->PB->ClientWidth() - 1);
        ExpectBoardAsDrawn();
    }
}

TEST_F(MainWindowTest, TheWindowOpensAtTheTopLeftCornerSizedToTheScreen) {
    StartAndName();
    EXPECT_EQ(Form1->Left(), 0);
    EXPECT_EQ(Form1->Top(), 0);
    EXPECT_EQ(Form1->ClientWidth(), 1000);
    EXPECT_EQ(Form1->ClientHeight(), 700);
    EXPECT_EQ(Form1->Caption(), "Брумзики");
    EXPECT_EQ(Form1->MinClientWidth(), TForm1::SmallestClientWidth);
    EXPECT_EQ(Form1->MinClientHeight(), 121 + 5 + 10 * 20);
}

TEST(MainWindowScreenTest, OnAScreenSmallerThanTheMinimumTheMinimumShrinksToTheUsableArea) {
    TTempFolder folder;
    const auto programFolder = TForm1::ProgramFolder;
    TForm1::ProgramFolder = [&folder] { return folder.Path().string() + "/"; };
    struct TCase {
        int WorkWidth, WorkHeight;
        int MinWidth, MinHeight; // the frame (8 x 27) fits the usable area, the layout's floor below
    };
    const TCase cases[] = {
        {640, 480, 632, 326},   {800, 320, 792, 293}, {808, 353, 800, 326},
        {1920, 1040, 800, 326}, {16, 100, 20, 136},
    };
    for (const TCase& c : cases) {
        TUiKit local;
        local.Backend().SetScreen(Rect(0, 0, c.WorkWidth, c.WorkHeight + 40),
                                  Rect(0, 0, c.WorkWidth, c.WorkHeight));
        TForm1* form = nullptr;
        local.App().CreateForm(form);
        const std::string screen = std::to_string(c.WorkWidth) + "x" + std::to_string(c.WorkHeight);
        EXPECT_EQ(form->MinClientWidth(), c.MinWidth) << screen;
        EXPECT_EQ(form->MinClientHeight(), c.MinHeight) << screen;
        // Where the floor allows, the window opens at its start-up size, which the minimum no longer
        // overrides: the client area ends inside the usable area.
        if (c.MinWidth < c.WorkWidth) {
            EXPECT_EQ(form->ClientWidth(), c.WorkWidth - 7) << screen;
        }
        if (c.MinHeight < c.WorkHeight - 26) {
            EXPECT_EQ(form->ClientHeight(), c.WorkHeight - 26) << screen;
        }
    }
    TForm1::ProgramFolder = programFolder;
}

// A window manager or a tool may ask for any size: the client area stops at twice the screen each
// way, and nothing the window allocates for its pixels (its surface, the board's background) is any
// larger. A game goes on at the bounded size.
TEST_F(MainWindowTest, AHugeResizeRequestIsHeldAtTwiceTheScreen) {
    StartAndName();
    NewGame();
    const TRect screen = kit.Backend().ScreenRect();
    const TPoint most = kit.App().MaxClientSize();
    ASSERT_EQ(most, Point(2 * screen.Width(), 2 * screen.Height()));
    for (const auto& [width, height] :
         {std::pair{30000, 30000}, std::pair{30000, 200}, std::pair{700, 30000}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        kit.Resize(Form1, width, height).Run();
        EXPECT_EQ(Form1->ClientWidth(), std::min(width, most.X));
        EXPECT_EQ(Form1->ClientHeight(), std::min(height, most.Y));
        const TBitmap& surface = Form1->Surface();
        EXPECT_LE(surface.Width(), most.X);
        EXPECT_LE(surface.Height(), most.Y);
        const TBitmap& back = Form1->BackBitmap();
        EXPECT_LE(back.Width(), most.X);
        EXPECT_LE(back.Height(), most.Y);
    }
    // Back to an ordinary size, the board is drawn whole again.
    kit.Resize(Form1, 1000, 700).Run();
    EXPECT_EQ(Form1->CellWidth(), 66);
    ExpectBoardAsDrawn();
}

TEST_F(MainWindowTest, AWindowForcedBelowItsMinimumNeitherDrawsNorTakesClicksWithoutCells) {
    StartAndName();
    NewGame();
    // A window manager may still force a size the window did not ask for: cells of 0 pixels.
    kit.Resize(Form1, 14, 130).Click(Form1, 5, 124).Advance(600).Run();
    EXPECT_EQ(Form1->CellWidth(), 0);
    EXPECT_TRUE(Form1->Game().Selection().Empty());
    // Back to a playable size, the board is whole again.
    kit.Resize(Form1, 1000, 700).Run();
    EXPECT_EQ(Form1->CellWidth(), 66);
    ExpectBoardAsDrawn();
}

} // namespace
