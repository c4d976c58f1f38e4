// The hall of fame drawn headless: its description, the header and separator, the rows with their
// fields, colours and places, the band of the last entered result, and the name's clip.
#include "controls/Orvcool.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/results/DialogFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HallOfFameTest = THallOfFameFixture;

TEST_F(HallOfFameTest, DescriptionLaysOutTheDialogAndItsControls) {
    EXPECT_EQ(Form2, form);
    EXPECT_EQ(form->Caption(), "Доска почёта");
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->ClientWidth(), 541);
    EXPECT_EQ(form->ClientHeight(), 388);
    EXPECT_EQ(form->Color(), clBlack);
    EXPECT_TRUE(form->KeyPreview);
    EXPECT_EQ(form->Position(), poScreenCenter);
    EXPECT_EQ(form->PB->Font().Name(), "Arial Cyr");
    EXPECT_EQ(form->PB->Font().Height(), -11);
    EXPECT_TRUE(form->PB->Font().Style().Empty());

    const struct {
        TControl* Control;
        TRect Bounds;
    } places[] = {
        {form->Image1, Bounds(0, 0, 541, 121)},       {form->Image2, Bounds(0, 121, 541, 267)},
        {form->OrvCoolBtn1, Bounds(16, 8, 120, 40)},  {form->PB, Bounds(16, 128, 513, 257)},
        {form->OrvCoolBtn2, Bounds(144, 8, 120, 40)},
    };
    for (int i = 0; i < static_cast<int>(std::size(places)); ++i) {
        EXPECT_EQ(places[i].Control->BoundsRect(), places[i].Bounds) << places[i].Control->Name();
        EXPECT_EQ(form->Controls(i), places[i].Control) << "stacking order at " << i;
    }

    EXPECT_EQ(form->Image1->Picture().Width(), 541);
    EXPECT_EQ(form->Image1->Picture().Height(), 119);
    EXPECT_EQ(form->Image2->Picture().Width(), 619);
    EXPECT_EQ(form->Image2->Picture().Height(), 594);
    EXPECT_EQ(form->Image2->Picture().PixelFormat(), pf24bit);
    EXPECT_TRUE(form->Image2->Center());
    EXPECT_FALSE(form->Image2->Stretch());

    for (TOrvCoolBtn* button : {form->OrvCoolBtn1, form->OrvCoolBtn2}) {
        SCOPED_TRACE(button->Name());
        EXPECT_EQ(button->ParentBackGround(), form->Image1);
        EXPECT_TRUE(button->Transparent());
        EXPECT_EQ(button->Font().Name(), "Arial Cyr");
        EXPECT_EQ(button->Font().Height(), -16);
        EXPECT_EQ(button->Glyph().Width(), 32);
        EXPECT_EQ(button->NumGlyphs(), 2);
        EXPECT_EQ(button->DownNumGlyphs(), 2);
        EXPECT_EQ(button->Layout(), blGlyphLeft);
        EXPECT_EQ(button->Alignment(), taCenter);
        EXPECT_EQ(button->AlignmentVert(), tvaCenter);
        EXPECT_EQ(button->BorderStyle(), bsNone);
        EXPECT_EQ(button->Color(), clBtnFace);
        EXPECT_TRUE(button->WordWarp());
        EXPECT_TRUE(button->BorderVisible());
        EXPECT_TRUE(button->BorderActiveVisible());
    }
    EXPECT_EQ(form->OrvCoolBtn1->Caption(), "Закрыть");
    EXPECT_EQ(form->OrvCoolBtn2->Caption(), "Очистить");

    kit.Finish();
    EXPECT_EQ(Form2, nullptr);
}

TEST_F(HallOfFameTest, EmptyTableShowsTheHeaderAndTheSeparatorOnly) {
    ShowWithBackdrop();
    const int width = form->PB->Width();

    // The separator: black on rows 37-38 and white on rows 39-40, across the box.
    for (int x = 2; x < width - 2; ++x) {
        ASSERT_EQ(At(x, 37), clBlack) << x;
        ASSERT_EQ(At(x, 38), clBlack) << x;
        ASSERT_EQ(At(x, 39), clWhite) << x;
        ASSERT_EQ(At(x, 40), clWhite) << x;
    }
    // Above it the header, exactly as drawn by hand over the backdrop: "ИГРОК" from x = 10 and
    // "СЧЁТ", "ВРЕМЯ" and "ДАТА" centred on 280, 370 and 460, top 1, in cells 26 pixels high, once in
    // white and once in black one pixel up and to the left.
    TBitmap expected = backdrop;
    TCanvas& canvas = expected.Canvas();
    canvas.SetOrigin(TPoint{form->PB->Left(), form->PB->Top()});
    canvas.SetClipRect(form->PB->ClientRect());
    canvas.Brush.Style = bsClear;
    canvas.Font.Assign(form->PB->Font());
    canvas.Font.SetHeight(26);
    for (int p = 0; p < 2; ++p) {
        canvas.Font.SetColor(p == 0 ? clWhite : clBlack);
        canvas.TextRect(Rect(10 - p, -p, 250, 28 - p), 10 - p, 1 - p, "ИГРОК");
        canvas.TextOut(280 - p - canvas.TextWidth("СЧЁТ") / 2, 1 - p, "СЧЁТ");
        canvas.TextOut(370 - p - canvas.TextWidth("ВРЕМЯ") / 2, 1 - p, "ВРЕМЯ");
        canvas.TextOut(460 - p - canvas.TextWidth("ДАТА") / 2, 1 - p, "ДАТА");
    }
    int differing = 0;
    for (int y = 0; y < 37; ++y) {
        for (int x = 0; x < width; ++x) {
            differing += At(x, y) != expected.Pixels(form->PB->Left() + x, form->PB->Top() + y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the header that differ from the header as placed";
    EXPECT_EQ(CountChanged(RowsArea()), 0);
}

TEST_F(HallOfFameTest, TheBandLiesBehindTheRowOfTheResultRankAlone) {
    ShowWithBackdrop();
    TTempFolder folder;
    const int width = form->PB->Width();
    // Eight lines scoring 150, 140, ... 80; a new score of 155 - 10 * rank then lands at that rank.
    const auto fill = [&](int rank) {
        table = TResultsTable();
        for (int k = 0; k < 8; ++k) {
            table.EnterResult(ResultLineOf(150 - 10 * k, 100, "ИГРОК"));
        }
        table.EnterResult(ResultLineOf(155 - 10 * rank, 100, "НОВЫЙ"));
        ASSERT_EQ(table.ResultRank(), rank);
    };
    const auto loaded = [&] {
        std::string file;
        for (int k = 0; k < 8; ++k) {
            file += ResultLineOf(150 - 10 * k, 100, "ИГРОК") + "\r\n";
        }
        WriteBytes(folder.File("Scores.tbl"), file);
        table = TResultsTable();
        table.LoadResults(folder.File("Scores.tbl"));
        ASSERT_EQ(table.Count(), 8);
        ASSERT_EQ(table.ResultRank(), -1);
    };

    for (int rank = -1; rank <= 8; ++rank) {
        SCOPED_TRACE("ResultRank " + std::to_string(rank));
        if (rank < 0) {
            loaded();
        } else {
            fill(rank);
        }
        form->PB->Repaint();
        kit.Run();
        // Both edge columns hold no text: lime exactly from one pixel above the row's top to one
        // pixel below its cell, and the emblem everywhere else.
        for (int x : {0, width - 1}) {
            for (int y = 42; y < form->PB->Height(); ++y) {
                const bool inBand = rank >= 0 && rank < 8 && y >= RowPlaces[rank].Top - 1 &&
                                    y < RowPlaces[rank].Top + RowPlaces[rank].Height + 1;
                ASSERT_EQ(At(x, y), inBand ? clLime : BackdropAt(x, y)) << "x " << x << " y " << y;
            }
        }
    }
}

TEST_F(HallOfFameTest, RowsTakeTheColourOfTheirRank) {
    ShowWithBackdrop();
    for (int k = 0; k < 8; ++k) {
        table.EnterResult(ResultLineOf(150 - 10 * k, 100, "ИГРОК"));
    }
    form->PB->Repaint();
    kit.Run();

    const TColor colours[] = {clRed, clGreen, clBlue};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const TColor expected = i == 0 ? clRed : i <= 3 ? clGreen : clBlue;
        const TRect score = Rect(255, RowPlaces[i].Top - 1, 305, RowPlaces[i].Top + RowPlaces[i].Height);
        EXPECT_GT(CountGainedNear(score, expected), 15);
        for (TColor other : colours) {
            if (other != expected) {
                EXPECT_LE(CountGainedNear(score, other), 0) << other;
            }
        }
    }
}

// Every row is what DrawResultRow draws for its line's fields: the stored score with its zeros, the
// seconds as minutes and seconds, the stored date, the name; the font and colour of its rank. A
// second dialog with an empty table draws the expected rows by hand, and the two must agree.
TEST_F(HallOfFameTest, EachRowShowsTheFieldsOfItsLine) {
    table.EnterResult(ResultLineOf(150, 180, "ПЕТЯ"));
    table.EnterResult(ResultLineOf(5, 0, ""));
    table.EnterResult("x7y9z!02/05/24LOM"); // a damaged line: its numbers read as 0
    table.EnterResult(ResultLineOf(87, 75, "ВАСЯ"));
    ASSERT_EQ(table.ResultRank(), 1);
    form->Show();

    TForm2* reference = nullptr;
    kit.App().CreateForm(reference);
    reference->Show();
    kit.Run();
    // The composed lines' date in the user's short form ("02/05/24" in the C locale).
    const std::string date = ResultDate(ResultLineOf(5, 0, ""));
    reference->DrawResultRow(50, "ПЕТЯ", "150", "03:00", date, 24, clRed, false);
    reference->DrawResultRow(79, "ВАСЯ", "087", "01:15", date, 22, clGreen, true);
    reference->DrawResultRow(106, "", "005", "00:00", date, 22, clGreen, false);
    reference->DrawResultRow(133, "LOM", "x7y", "00:00", "02/05/24", 22, clGreen, false);
    kit.Run();

    int differing = 0;
    for (int y = 0; y < form->PB->Height(); ++y) {
        for (int x = 0; x < form->PB->Width(); ++x) {
            const int fx = form->PB->Left() + x;
            const int fy = form->PB->Top() + y;
            differing += form->Surface().Pixels(fx, fy) != reference->Surface().Pixels(fx, fy) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The row's geometry against plain text drawing: every text once in white at its place (the name's
// left edge at 10, the others centred on 280, 370 and 460), then once in the row's colour one pixel
// up and to the left, over a lime band from one pixel above the top to one below the cell.
TEST_F(HallOfFameTest, RowIsDrawnWhiteThenColouredOnePixelUpAndLeft) {
    form->Show();
    kit.Run();
    TBitmap expected = form->Surface();
    form->DrawResultRow(133, "ИМЯ", "150", "03:00", "02/05/24", 22, clGreen, true);
    kit.Run();

    TCanvas& canvas = expected.Canvas();
    canvas.SetOrigin(TPoint{form->PB->Left(), form->PB->Top()});
    canvas.SetClipRect(form->PB->ClientRect());
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clLime;
    canvas.FillRect(Rect(0, 132, form->PB->Width(), 156));
    canvas.Brush.Style = bsClear;
    canvas.Font.Assign(form->PB->Font());
    canvas.Font.SetHeight(22);
    for (int p = 0; p < 2; ++p) {
        canvas.Font.SetColor(p == 0 ? clWhite : clGreen);
        canvas.TextRect(Rect(10 - p, 132 - p, 250, 156 - p), 10 - p, 133 - p, "ИМЯ");
        canvas.TextOut(280 - p - canvas.TextWidth("150") / 2, 133 - p, "150");
        canvas.TextOut(370 - p - canvas.TextWidth("03:00") / 2, 133 - p, "03:00");
        canvas.TextOut(460 - p - canvas.TextWidth("02/05/24") / 2, 133 - p, "02/05/24");
    }

    int differing = 0;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            differing += form->Surface().Pixels(x, y) != expected.Pixels(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(HallOfFameTest, ALongNameIsClippedAt250InBothPasses) {
    ShowWithBackdrop();
    // Underscores make an unbroken line, so the last column before the clip surely holds text.
    const std::string name = "ИМЯ" + std::string(80, '_');
    form->DrawResultRow(50, name, "", "", "", 24, clRed, false);
    kit.Run();

    const int width = form->PB->Width();
    EXPECT_EQ(CountChanged(Rect(250, 42, width, form->PB->Height())), 0);
    // The red copy, drawn second and one pixel further left, still reaches the last column.
    EXPECT_GT(CountGainedNear(Rect(249, 48, 250, 76), clRed, 64), 0);
}

} // namespace
