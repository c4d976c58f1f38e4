// The end of a game end to end: the three endings and their banners, the verdicts, the red
// indicators, the result in the table and the file, and the hall of fame a second later.
#include "tests/view/GamePlayer.h"
#include "tests/view/MainWindowFixture.h"

#include "results/ResultLine.h"

#include <ostream>
#include <vector>

namespace {

// The stuck board with one vertical pair of kind 1 at the bottom of column 1: removing it leaves no
// move (the column falls by two and still alternates with its neighbour).
CellKind OnePairKind(std::int32_t column, std::int32_t row) {
    return column == 1 && row <= 2 ? 1 : StuckKind(column, row);
}

// One kind everywhere: a single group of 150.
CellKind AllOneKind(std::int32_t, std::int32_t) {
    return 1;
}

// A results file of lines with these scores, in this order.
std::string TableOf(const std::vector<int>& scores) {
    std::string bytes;
    for (int score : scores) {
        bytes += ComposeResultLine(score, 100, "ИГРОК") + "\r\n";
    }
    return bytes;
}

class GameEndTest : public MainWindowFixture {
protected:
    // Keeps what the window shows now: the board before the banner goes over it.
    void Snapshot() { FBefore.Assign(Form1->Surface()); }

    // Lets the pieces settle tick by tick, keeping what the window shows before each tick, so the
    // snapshot holds the board as the tick that ends the game found it.
    void SettleToTheEnd() {
        for (int tick = 0; tick < 1000 && !Form1->Game().GameOver(); ++tick) {
            Snapshot();
            kit.Advance(5).Run();
        }
        ASSERT_TRUE(Form1->Game().GameOver());
    }

    int TextHeight(const std::string& text, int points) {
        TBitmap scratch(1, 1);
        scratch.Canvas().Font.Assign(Form1->PB->Font());
        scratch.Canvas().Font.SetSize(points);
        scratch.Canvas().Font.SetStyle({fsBold});
        return scratch.Canvas().TextHeight(text);
    }

    // The banner drawn by hand over the snapshot, and the paint box must show exactly that (as far
    // as the window shows it): the message at 72 points bold, its top a third down the box less half
    // its height, once in white and once in red two pixels up and to the left; the verdict at 54
    // points, 15 pixels below the message's cell, in white and then in purple. Both centred.
    void ExpectBanner(const std::string& message, const std::string& verdict) {
        EXPECT_EQ(Form1->BannerMessage(), message);
        EXPECT_EQ(Form1->BannerVerdict(), verdict);
        TBitmap expected(FBefore);
        TCanvas& canvas = expected.Canvas();
        canvas.SetOrigin(TPoint{Form1->PB->Left(), Form1->PB->Top()});
        canvas.SetClipRect(Form1->PB->ClientRect());
        canvas.Brush.Style = bsClear;
        const auto drawLine = [&](const std::string& text, int points, int top, TColor colour) {
            canvas.Font.Assign(Form1->PB->Font());
            canvas.Font.SetSize(points);
            canvas.Font.SetStyle({fsBold});
            const int left = Form1->PB->ClientWidth() / 2 - canvas.TextWidth(text) / 2;
            canvas.Font.SetColor(clWhite);
            canvas.TextOut(left, top, text);
            canvas.Font.SetColor(colour);
            canvas.TextOut(left - 2, top - 2, text);
        };
        const int h = TextHeight(message, 72);
        const int y = Form1->PB->ClientHeight() / 3 - h / 2;
        drawLine(message, 72, y, clRed);
        drawLine(verdict, 54, y + h + 15, clPurple);

        const TBitmap& screen = Form1->Surface();
        const TRect shown = Form1->PB->BoundsRect().Intersect(Rect(0, 0, screen.Width(), screen.Height()));
        int differing = 0;
        for (int row = shown.Top; row < shown.Bottom; ++row) {
            for (int column = shown.Left; column < shown.Right; ++column) {
                differing += screen.Pixels(column, row) != expected.Pixels(column, row) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels of the paint box that differ from the banner as placed";
    }

    // Ends a running game by the clock with a given score.
    void TimeOutWith(int score) {
        kit.Then([score] { Form1->Game().SetScore(score); }).Advance(179000).Then([this] { Snapshot(); });
        kit.Advance(1000).Run();
    }

    TBitmap FBefore;
};

TEST_F(GameEndTest, ATimeOutEndsWithItsBannerRedIndicatorsAndOneResultOf180Seconds) {
    StartAndName("вася");
    NewGame();
    TimeOutWith(87);
    ASSERT_TRUE(Form1->Game().GameOver());
    ExpectBanner("Время вышло !!!", "Лучший результат !!!");
    for (TLabel* label : {Form1->Label2, Form1->Label5, Form1->Label7}) {
        EXPECT_EQ(label->Font().Color(), clRed);
    }
    EXPECT_EQ(Form1->ResultsTable().Count(), 1);
    EXPECT_EQ(Form1->ResultsTable().ResultRank(), 0);
    EXPECT_EQ(Form1->ResultsTable()[0], ComposeResultLine(87, 180, "ВАСЯ"));
    // The hall of fame a second later; a key closes it and the banner is still whole.
    TForm* opened = nullptr;
    kit.Advance(1000).Then([&] { opened = kit.App().ModalForm(); }).Key(nullptr, 'A').Run();
    EXPECT_EQ(opened, Form2);
    EXPECT_EQ(kit.App().ModalForm(), nullptr);
    ExpectBanner("Время вышло !!!", "Лучший результат !!!");
    // A press returns to idle: the indicators are lime again and the clock reads 03:00.
    kit.Click(Form1, WindowX(100), WindowY(100), mbRight).Run();
    EXPECT_FALSE(Form1->Game().GameOver());
    for (TLabel* label : {Form1->Label2, Form1->Label5, Form1->Label7}) {
        EXPECT_EQ(label->Font().Color(), clLime);
    }
    EXPECT_EQ(Form1->Label2->Caption(), "0");
    EXPECT_EQ(Form1->Label5->Caption(), "0%");
    EXPECT_EQ(Form1->Label7->Caption(), "03:00");
    // At exit the file holds exactly the one line, in CP1251, with CR LF.
    const std::string expected = ComposeResultLine(87, 180, "ВАСЯ") + "\r\n";
    kit.Finish();
    EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), expected);
    EXPECT_EQ(expected.substr(14), "\xC2\xC0\xD1\xDF\r\n");
}

// Another copy of the game, started on the same folder, saves a better result during this game:
// the verdict reads it (no "best result" below it), and the result goes in below it, in the table
// and in the file.
TEST_F(GameEndTest, AResultAnotherCopySavedCountsForTheVerdictAndStaysInTheFile) {
    StartAndName("вася");
    NewGame();
    const std::string other = ComposeResultLine(130, 170, "АННА");
    TResultsTable otherCopy;
    otherCopy.LoadResults(folder.File("Scores.tbl"));
    otherCopy.EnterResult(other);
    ASSERT_TRUE(otherCopy.SaveResults());
    TimeOutWith(120);
    EXPECT_EQ(Form1->BannerVerdict(), "Думай лучше !!!");
    const std::string own = ComposeResultLine(120, 180, "ВАСЯ");
    EXPECT_EQ(Form1->ResultsTable().Count(), 2);
    EXPECT_EQ(Form1->ResultsTable().ResultRank(), 1);
    EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), other + "\r\n" + own + "\r\n");
    kit.Finish();
    EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), other + "\r\n" + own + "\r\n");
}

TEST_F(GameEndTest, AClearedBoardWinsWith150) {
    StartAndName("вася", 1000, 700, AllOneKind);
    NewGame();
    kit.DoubleClick(Form1, CellX(5), CellY(5)).Run();
    SettleToTheEnd();
    EXPECT_EQ(Form1->Game().Score(), 150);
    EXPECT_EQ(Form1->Game().Board().ColCount(), 0);
    ExpectBanner("Вы победитель !!!", "Лучший результат !!!");
    EXPECT_EQ(Form1->Label5->Caption(), "100%");
}

// A cleared board has no live column left. A press and a resize in the tick between the last
// column's closing and the end name no cell and size no cells (the layout divided by the column
// count); after the end, resizes keep the paint box in its place and the banner on it, and a press
// returns to idle.
TEST_F(GameEndTest, ResizesAfterAClearedBoardKeepTheBannerAndAPressReturnsToIdle) {
    StartAndName("вася", 1000, 700, AllOneKind);
    NewGame();
    kit.DoubleClick(Form1, CellX(5), CellY(5)).Run();
    while (Form1->Game().Board().ColCount() > 0 && Form1->GoDownTimer->Enabled()) {
        kit.Advance(5).Run();
    }
    ASSERT_EQ(Form1->Game().Board().ColCount(), 0);
    ASSERT_FALSE(Form1->Game().GameOver());
    const TRect place = Form1->PB->BoundsRect();
    kit.Advance(1).Click(Form1, WindowX(300), WindowY(200)).Resize(Form1, 1100, 760).Run();
    EXPECT_EQ(Form1->PB->BoundsRect(), place);
    SettleToTheEnd();
    ExpectBanner("Вы победитель !!!", "Лучший результат !!!");

    for (const TPoint size : {TPoint{900, 600}, TPoint{1000, 700}, TPoint{1400, 900}}) {
        kit.Resize(Form1, size.X, size.Y).Run();
        EXPECT_EQ(Form1->PB->BoundsRect(), place);
        ExpectBanner("Вы победитель !!!", "Лучший результат !!!");
    }
    kit.Click(Form1, WindowX(100), WindowY(100)).Run();
    EXPECT_FALSE(Form1->Game().GameOver());
    EXPECT_EQ(Form1->Label2->Font().Color(), clLime);
    EXPECT_EQ(Form1->Game().Board().ColCount(), TBoard::FullColCount);
    // The next game lays the window out for its size.
    NewGame();
    EXPECT_EQ(Form1->CellWidth(), 93);
    EXPECT_EQ(Form1->PB->BoundsRect(), Bounds(2, 121, 1397, 774));
}

TEST_F(GameEndTest, ABoardWithoutAMoveEndsTheGame) {
    StartAndName("вася", 1000, 700, OnePairKind);
    NewGame();
    kit.DoubleClick(Form1, CellX(1), CellY(1)).Run();
    SettleToTheEnd();
    EXPECT_EQ(Form1->Game().Score(), 2);
    ExpectBanner("Игра окончена", "Лучший результат !!!");
    // A real repaint (after a resize) shows the board again where the banner was.
    kit.Advance(1000).Key(nullptr, VK_ESCAPE).Resize(Form1, 1000, 720).Run();
    const TRect r = Form1->CellRect(8, 8);
    EXPECT_EQ(Screen(r.Left + 1, r.Top + 1), In565(TBoard::KindColours[Form1->Game().Board().KindAt(8, 8)]));
}

struct TVerdictCase {
    const char* Name;
    std::vector<int> Table;
    int Score;
    const char* Verdict;
    int Rank;
};
void PrintTo(const TVerdictCase& c, std::ostream* os) {
    *os << c.Name;
}

class VerdictTest : public GameEndTest, public ::testing::WithParamInterface<TVerdictCase> {};

TEST_P(VerdictTest, TheVerdictIsReadBeforeTheResultGoesIn) {
    const TVerdictCase& c = GetParam();
    if (!c.Table.empty()) {
        WriteBytes(folder.File("Scores.tbl"), TableOf(c.Table));
    }
    StartAndName();
    NewGame();
    TimeOutWith(c.Score);
    EXPECT_EQ(Form1->BannerVerdict(), c.Verdict);
    EXPECT_EQ(Form1->ResultsTable().ResultRank(), c.Rank);
    // The hall of fame opens a second later exactly when the result made the table.
    TForm* at999 = nullptr;
    TForm* at1000 = nullptr;
    kit.Advance(999).Then([&] { at999 = kit.App().ModalForm(); }).Advance(1).Then([&] {
        at1000 = kit.App().ModalForm();
    });
    if (c.Rank < MaxResults) {
        kit.Key(nullptr, VK_SPACE);
    }
    kit.Run();
    EXPECT_EQ(at999, nullptr);
    EXPECT_EQ(at1000, c.Rank < MaxResults ? Form2 : nullptr);
    EXPECT_FALSE(Form1->Timer1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Table, VerdictTest,
    ::testing::Values(
        TVerdictCase{"EmptyTable", {}, 0, "Лучший результат !!!", 0},
        TVerdictCase{"AboveALowBest", {5, 3}, 6, "Лучший результат !!!", 0},
        TVerdictCase{"Of140", {150}, 140, "Очень хорошо !!!", 1},
        TVerdictCase{"Of139", {150}, 139, "Не плохо !!!", 1},
        TVerdictCase{"Of130", {150}, 130, "Не плохо !!!", 1},
        TVerdictCase{"Of129", {150}, 129, "Думай лучше !!!", 1},
        TVerdictCase{"EqualToTheBest", {100, 100, 90}, 100, "Думай лучше !!!", 2},
        TVerdictCase{"BelowAFullTable", {150, 150, 150, 150, 150, 150, 150, 150}, 10, "Думай лучше !!!", 8}),
    [](const ::testing::TestParamInfo<TVerdictCase>& info) { return std::string(info.param.Name); });

TEST_F(GameEndTest, TheHallOfFameStopsTheClockWhileItIsOpen) {
    StartAndName();
    NewGame();
    kit.Advance(2000).Click(*Form1->OrvCoolBtn3).Advance(5000).Then([this] {
        EXPECT_EQ(kit.App().ModalForm(), Form2);
        EXPECT_EQ(Form1->Label7->Caption(), "02:58");
    });
    kit.ClickOn("OrvCoolBtn1").Advance(1000).Run();
    EXPECT_EQ(kit.App().ModalForm(), nullptr);
    EXPECT_EQ(Form1->Label7->Caption(), "02:57");
    EXPECT_TRUE(Form1->Time->Enabled());
}

TEST_F(GameEndTest, AGameEndingBehindTheOpenHallOfFameShowsThereAndTheClockStaysStopped) {
    StartAndName("вася", 1000, 700, OnePairKind);
    NewGame();
    int modalShowings = 0;
    TColor band = clBlack;
    kit.DoubleClick(Form1, CellX(1), CellY(1))
        .Click(*Form1->OrvCoolBtn3)
        .Then([&] { modalShowings += kit.App().ModalForm() == Form2 ? 1 : 0; })
        .Advance(200)
        .Advance(1000)
        .Then([&] {
            EXPECT_EQ(kit.App().ModalForm(), Form2);
            // The new result, rank 0, shows highlighted in the open dialog.
            band = kit.Pixel(*Form2, Form2->PB->Left() + Form2->PB->Width() - 3, Form2->PB->Top() + 52);
        })
        .Key(nullptr, VK_ESCAPE)
        .Advance(2000)
        .Run();
    EXPECT_EQ(modalShowings, 1);
    EXPECT_TRUE(Form1->Game().GameOver());
    EXPECT_EQ(Form1->ResultsTable().ResultRank(), 0);
    EXPECT_EQ(band, clLime);
    EXPECT_EQ(kit.App().ModalForm(), nullptr);
    EXPECT_FALSE(Form1->Time->Enabled());
    EXPECT_FALSE(Form1->Timer1->Enabled());
}

TEST_F(GameEndTest, AButtonHotWhenTheHallOfFameOpensByItselfIsDrawnPlainAgain) {
    StartAndName();
    NewGame();
    TimeOutWith(10);
    TOrvCoolBtn& button = *Form1->OrvCoolBtn1;
    const TRect area = Bounds(Form1->Panel1->Left() + button.Left(), Form1->Panel1->Top() + button.Top(),
                              button.Width(), button.Height());
    TBitmap plain(area.Width(), area.Height());
    const auto copyButton = [&](TBitmap& into) {
        into.Canvas().CopyRect(Rect(0, 0, area.Width(), area.Height()), Form1->Surface().Canvas(), area);
    };
    copyButton(plain);
    bool hotBefore = false;
    bool hotUnderDialog = true;
    bool samePixels = false;
    kit.Move(Form1, area.Left + 20, area.Top + 10)
        .Then([&] { hotBefore = button.Hot(); })
        .Advance(1000)
        .Then([&] {
            hotUnderDialog = button.Hot();
            TBitmap now(area.Width(), area.Height());
            copyButton(now);
            samePixels = true;
            for (int y = 0; y < area.Height() && samePixels; ++y) {
                for (int x = 0; x < area.Width(); ++x) {
                    samePixels = samePixels && now.Pixels(x, y) == plain.Pixels(x, y);
                }
            }
        })
        .ClickOn("OrvCoolBtn1")
        .Run();
    EXPECT_TRUE(hotBefore);
    EXPECT_FALSE(hotUnderDialog);
    EXPECT_TRUE(samePixels) << "the button is still drawn hot under the hall of fame";
    EXPECT_EQ(kit.App().ModalForm(), nullptr);
}

TEST_F(GameEndTest, ThePlayerPlaysWholeGamesToTheirEnd) {
    StartAndName();
    TGamePlayer player(kit, *Form1);
    const auto piecesLeft = [] {
        const TBoard& board = Form1->Game().Board();
        int n = 0;
        for (int c = 1; c <= board.ColCount(); ++c) {
            for (int r = 1; r <= board.RowCount(); ++r) {
                n += board.KindAt(c, r) != 0 ? 1 : 0;
            }
        }
        return n;
    };
    for (int game = 0; game < 3; ++game) {
        Form1->Game().Board().SetRandom(
            std::make_unique<TScriptedDeal>([game](std::int32_t c, std::int32_t r) {
                return static_cast<CellKind>((c * (7 + game) + r * 3 + c * r * (game + 1)) % 5 + 1);
            }));
        NewGame();
        player.AfterEachStep = [&] { ASSERT_EQ(Form1->Game().Score() + piecesLeft(), 150); };
        const int removed = player.PlayToEnd();
        ASSERT_TRUE(Form1->Game().GameOver());
        EXPECT_EQ(Form1->Game().Score(), removed);
        EXPECT_TRUE(removed == 150 || !Form1->Game().Board().HasMove());
        // Close the hall of fame if the result made it, then start again.
        kit.Advance(1000);
        if (Form1->ResultsTable().ResultRank() < MaxResults) {
            kit.Key(nullptr, VK_ESCAPE);
        }
        kit.Run();
        EXPECT_EQ(kit.App().ModalForm(), nullptr);
    }
    EXPECT_EQ(Form1->ResultsTable().Count(), 3);
}

} // namespace
