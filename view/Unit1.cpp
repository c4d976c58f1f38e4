// The main window: start-up and tear-down, the layout and geometry of the board, the board's drawing
// through the two off-screen bitmaps, the end-of-game banner, and the hand-over of every event to the
// game controller.
#include "view/Unit1.h"

#include "platform/graphics/PixelAccess.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "results/GameForm.h"
#include "results/ResultLine.h"
#include "results/Unit2.h"
#include "results/Unit4.h"
#include "results/Verdict.h"
#include "view/Unit3.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

TForm1* Form1 = nullptr;

std::function<std::string()> TForm1::ProgramFolder = [] { return ExtractFilePath(ProgramFilePath()); };

namespace {
// The end banner: the message at 72 points and the verdict at 54, bold, in the window's font.
constexpr int MessagePoints = 72;
constexpr int VerdictPoints = 54;
} // namespace

TForm1::TForm1(TComponent* owner)
    : TForm(owner), FGame(std::make_unique<TGameController>(static_cast<TGameView&>(*this))) {
    TFormBindings bindings;
    bindings.Handler("FormCreate", this, &TForm1::FormCreate)
        .Handler("FormDestroy", this, &TForm1::FormDestroy)
        .Handler("FormResize", this, static_cast<void (TForm1::*)(TObject*)>(&TForm1::FormResize))
        .Handler("FormActivate", this, &TForm1::FormActivate)
        .Handler("FormCloseQuery", this, &TForm1::FormCloseQuery)
        .Handler("FormKeyDown", this, &TForm1::FormKeyDown)
        .Handler("PBPaint", this, &TForm1::PBPaint)
        .Handler("PBMouseDown", this, &TForm1::PBMouseDown)
        .Handler("PBDblClick", this, &TForm1::PBDblClick)
        .Handler("GoDownTimerTimer", this, &TForm1::GoDownTimerTimer)
        .Handler("SelTimerTimer", this, &TForm1::SelTimerTimer)
        .Handler("TimeTimer", this, &TForm1::TimeTimer)
        .Handler("Timer1Timer", this, &TForm1::Timer1Timer)
        .Handler("OrvCoolBtn1Click", this, &TForm1::OrvCoolBtn1Click)
        .Handler("OrvCoolBtn2Click", this, &TForm1::OrvCoolBtn2Click)
        .Handler("OrvCoolBtn3Click", this, &TForm1::OrvCoolBtn3Click)
        .Handler("OrvCoolBtn4Click", this, &TForm1::OrvCoolBtn4Click)
        .Field("Panel1", Panel1)
        .Field("Image1", Image1)
        .Field("OrvCoolBtn1", OrvCoolBtn1)
        .Field("OrvCoolBtn2", OrvCoolBtn2)
        .Field("OrvCoolBtn3", OrvCoolBtn3)
        .Field("OrvCoolBtn4", OrvCoolBtn4)
        .Field("Label1", Label1)
        .Field("Label2", Label2)
        .Field("Label3", Label3)
        .Field("Label4", Label4)
        .Field("Label5", Label5)
        .Field("Label6", Label6)
        .Field("Label7", Label7)
        .Field("Label8", Label8)
        .Field("Label9", Label9)
        .Field("PB", PB)
        .Field("GoDownTimer", GoDownTimer)
        .Field("Time", Time)
        .Field("Timer1", Timer1)
        .Field("SelTimer", SelTimer);
    // On a screen too small for the window's minimum at its density, every form is laid out for a
    // less dense one, so that the panel's indicators stay inside the window.
    Application->FitPixelsPerInch(SmallestClientWidth, SmallestClientHeight);
    ReadGameForm(*this, "TForm1", "Unit1.dfm", bindings);
    // A screen too small for the designed minimum gets a window that fits its usable area, down to
    // what the layout needs to have cells at all; both bounds are the design's at the window's density.
    const TRect work = Application->Backend().WorkArea();
    SetMinClientSize(std::clamp(work.Width() - NonClientWidth(), ScaleValue(LayoutClientWidth),
                                ScaleValue(SmallestClientWidth)),
                     std::clamp(work.Height() - NonClientHeight(), ScaleValue(LayoutClientHeight),
                                ScaleValue(SmallestClientHeight)));
}

TForm1::~TForm1() = default;

// ---------------------------------------------------------------------------------------------------
// Start-up and tear-down.

void TForm1::FormCreate(TObject*) {
    FForm3 = TComponent::Create<TForm3>(this);
    // ResultRank starts at -1 with the table, and no player has given a name yet.
    FPlayerName.clear();
    // The results file is found beside the program. When the folder cannot be entered, the program
    // stays in the current one.
    if (const std::string folder = ProgramFolder(); !folder.empty()) {
        SetCurrentDir(folder);
    }
    FWorkBitmap = std::make_unique<TBitmap>(0, 0, pf16bit);
    FBackBitmap = std::make_unique<TBitmap>(0, 0, pf16bit);

    // The window opens at the top-left corner, as large as a maximized window less a dialog frame.
    const int maxWidth = Application->GetSystemMetrics(SM_CXMAXIMIZED);
    const int maxHeight = Application->GetSystemMetrics(SM_CYMAXIMIZED);
    const int frameX = Application->GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = Application->GetSystemMetrics(SM_CYDLGFRAME);
    SetTop(0);
    SetLeft(0);
    SetWidth(maxWidth - 2 * frameX - 1);
    SetHeight(maxHeight - 2 * frameY - 1);

    for (int kind = 1; kind <= TBoard::KindCount; ++kind) {
        auto picture = std::make_unique<TBitmap>();
        picture->Assign(FForm3->PieceImage(kind).Picture());
        FPiecePictures[static_cast<std::size_t>(kind - 1)] = std::move(picture);
    }
    // GameOver is clear: the controller starts idle.
    FResultsTable.LoadResults();
}

void TForm1::FormDestroy(TObject*) {
    // An end the player chose has saved already (FormCloseQuery); any other (a termination signal)
    // saves here, where no message can be shown any more.
    if (!FExitSaved) SaveTableAtExit(false);
    for (auto& picture : FPiecePictures) {
        picture.reset();
    }
    for (auto& looks : FCellPictures) {
        for (auto& picture : looks) {
            picture.reset();
        }
    }
    FWorkBitmap.reset();
    FBackBitmap.reset();
    if (FForm3 != nullptr) {
        FForm3->Free();
        FForm3 = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Layout and geometry.

void TForm1::FormResize(TObject*) {
    LayOut();
}

void TForm1::FormResize() {
    LayOut();
}

void TForm1::LayOut() {
    if (FWorkBitmap == nullptr || PB == nullptr) {
        return; // before start-up has made the bitmaps
    }
    const TBoard& board = FGame->Board();
    if (board.ColCount() < 1) {
        // The board has been cleared: no column is left to size cells for. The paint box keeps its
        // place, and with it the end banner, until the next game lays the window out again.
        return;
    }
    // The margins are the design's 5 pixels at the window's density.
    const int margin = ScaleValue(5);
    const int panelHeight = Panel1->Height();
    const int top = panelHeight;                                           // 1
    const int height = std::max(ClientHeight() - panelHeight - margin, 0); // 2
    FCellWidth = std::max(ClientWidth() - margin, 0) / board.ColCount();   // 3
    const int width = FCellWidth * board.ColCount() + 2;                   // 4
    const int left = ClientWidth() / 2 - width / 2;                        // 5
    PB->SetBounds(left, top, width, height);
    FCellHeight = PB->ClientHeight() / board.RowCount(); // 6
    // 7: only one cell at a time is composed in the work bitmap, so it takes one cell's size.
    if (FWorkBitmap->Width() != FCellWidth || FWorkBitmap->Height() != FCellHeight) {
        FWorkBitmap->SetSize(FCellWidth, FCellHeight);
        for (auto& looks : FCellPictures) {
            for (auto& picture : looks) {
                picture.reset(); // drawn at the old size
            }
        }
    }
    FBackBitmap->SetSize(PB->ClientWidth(), PB->ClientHeight());
    ComposeBackground(); // 8
    // The paint box now fits the live columns, so the centring rule puts a narrowed board back at
    // its left edge and the whole board lies inside the box.
    RecentreBoard();
}

void TForm1::ComposeBackground() {
    TBitmap emblem;
    emblem.Assign(FForm3->Image6->Picture());
    TCanvas& canvas = FBackBitmap->Canvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = emblem.TransparentColor();
    canvas.FillRect(Rect(0, 0, FBackBitmap->Width(), FBackBitmap->Height()));
    if (emblem.Empty()) {
        return;
    }
    const double ratio = static_cast<double>(emblem.Width()) / emblem.Height();
    // The one rounding of the layout: an exact half goes to the even neighbour.
    const int margin = ScaleValue(25);
    const int emblemWidth = static_cast<int>(std::nearbyint((FBackBitmap->Height() - 2 * margin) * ratio));
    const int left = FBackBitmap->Width() / 2 - emblemWidth / 2;
    canvas.StretchDraw(Rect(left, margin, left + emblemWidth, FBackBitmap->Height() - margin), emblem);
}

void TForm1::RecentreBoard() {
    FBoardLeft = PB->ClientWidth() / 2 - (FCellWidth * FGame->Board().ColCount() + 2) / 2;
}

TRect TForm1::CellRect(std::int32_t column, std::int32_t row) const {
    TRect r;
    r.Left = FBoardLeft + (column - 1) * FCellWidth + 1;
    r.Top = PB->ClientHeight() - row * FCellHeight;
    r.Right = r.Left + FCellWidth;
    r.Bottom = r.Top + FCellHeight;
    return r;
}

TPoint TForm1::CellAtPoint(std::int32_t x, std::int32_t y) const {
    const TBoard& board = FGame->Board();
    assert(FCellWidth >= 1 && FCellHeight >= 1 && board.ColCount() >= 1);
    const std::int32_t column = (x - FBoardLeft) / FCellWidth + 1;
    const std::int32_t row = (PB->ClientHeight() - y) / FCellHeight + 1;
    return TPoint{std::clamp(column, 1, board.ColCount()), std::clamp(row, 1, board.RowCount())};
}

// ---------------------------------------------------------------------------------------------------
// Drawing.

bool TForm1::CanDraw() const {
    return FCellWidth >= 1 && FCellHeight >= 1 && FWorkBitmap != nullptr && !FWorkBitmap->Empty();
}

const TBitmap& TForm1::PiecePicture(int kind) const {
    assert(kind >= 1 && kind <= TBoard::KindCount);
    return *FPiecePictures[static_cast<std::size_t>(kind - 1)];
}

TRect TForm1::FittedPicture(const TRect& cell, const TBitmap& picture) const {
    // The limiting side keeps a 5-pixel allowance; the other follows from the full cell size.
    const double ratio = static_cast<double>(picture.Height()) / picture.Width();
    const int allowance = ScaleValue(5);
    int w = FCellWidth - allowance;
    int h = static_cast<int>(FCellWidth * ratio);
    if (h > FCellHeight) {
        h = FCellHeight - allowance;
        w = static_cast<int>(FCellHeight / ratio);
    }
    TRect p;
    p.Left = cell.Left + FCellWidth / 2 - w / 2;
    p.Right = p.Left + w;
    p.Top = cell.Top + FCellHeight / 2 - h / 2;
    p.Bottom = p.Top + h;
    return p;
}

void TForm1::DrawOutline(TCanvas& canvas, const TRect& r, std::int32_t column, std::int32_t row,
                         CellKind kind) {
    // A line wherever the group ends: at the board's edge or against another kind.
    const TBoard& board = FGame->Board();
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = ScaleValue(2);
    if (column == 1 || board.KindAt(column - 1, row) != kind) {
        canvas.MoveTo(r.Left, r.Top);
        canvas.LineTo(r.Left, r.Bottom);
    }
    if (column == board.ColCount() || board.KindAt(column + 1, row) != kind) {
        canvas.MoveTo(r.Right, r.Top);
        canvas.LineTo(r.Right, r.Bottom);
    }
    if (row == 1 || board.KindAt(column, row - 1) != kind) {
        canvas.MoveTo(r.Left, r.Bottom);
        canvas.LineTo(r.Right, r.Bottom);
    }
    if (row == board.RowCount() || board.KindAt(column, row + 1) != kind) {
        canvas.MoveTo(r.Left, r.Top);
        canvas.LineTo(r.Right, r.Top);
    }
}

void TForm1::ShadeCell(const TRect& r) {
    // Every pixel with x + y odd, both edges of the rectangle included, turns black. The work
    // bitmap lies over the cell: what falls beyond it would only reach the neighbours' pixels,
    // which never show, so it is left out.
    TBitmap& work = *FWorkBitmap;
    const TPoint origin = work.Canvas().Origin();
    const std::uint32_t black = work.ColorToRaw(clBlack);
    const int right = std::min(r.Right, work.Width() - 1 - origin.X);
    const int bottom = std::min(r.Bottom, work.Height() - 1 - origin.Y);
    const TPixelFormat format = work.PixelFormat();
    for (int y = std::max(r.Top, -origin.Y); y <= bottom; ++y) {
        std::uint8_t* line = work.ScanLine(y + origin.Y);
        int x = std::max(r.Left, -origin.X);
        if ((x + y) % 2 == 0) {
            ++x;
        }
        for (; x <= right; x += 2) {
            PixelAccess::SetRaw(line, format, x + origin.X, black);
        }
    }
    work.Changed();
}

void TForm1::ComposeCell(const TRect& r, CellKind kind) {
    // The work bitmap is laid over r: its canvas takes paint-box coordinates.
    TCanvas& work = FWorkBitmap->Canvas();
    work.SetOrigin(TPoint{-r.Left, -r.Top});
    if (kind == 0) {
        work.CopyRect(r, FBackBitmap->Canvas(), r);
        return;
    }
    // The fill covers the whole cell, so the background under it is not copied first.
    work.Brush.Style = bsSolid;
    work.Brush.Color = static_cast<TColor>(TBoard::KindColours[kind]);
    work.FillRect(r);
    const TBitmap& picture = PiecePicture(kind);
    work.StretchDraw(FittedPicture(r, picture), picture);
}

TBitmap& TForm1::CellPicture(CellKind kind, int look) {
    std::unique_ptr<TBitmap>& picture = FCellPictures[static_cast<std::size_t>(kind - 1)][look];
    if (picture == nullptr) {
        // Composed in 5-6-5 as every cell is, and widened once to the screen's pixels. Composed one
        // pixel to the right, the shading's checkerboard turns the corner pixel black.
        const TRect at = Rect(0, 0, FCellWidth, FCellHeight).Offset(look == ShadedCornerLook ? 1 : 0, 0);
        ComposeCell(at, kind);
        if (look != PlainLook) {
            ShadeCell(at);
        }
        picture = std::make_unique<TBitmap>(FCellWidth, FCellHeight, pf32bit);
        picture->Canvas().CopyRect(Rect(0, 0, FCellWidth, FCellHeight), FWorkBitmap->Canvas(), at);
    }
    return *picture;
}

void TForm1::DrawCell(std::int32_t column, std::int32_t row, bool marked) {
    if (!CanDraw()) {
        return;
    }
    const TRect r = CellRect(column, row);
    const CellKind kind = FGame->Board().KindAt(column, row);
    TCanvas& screen = PB->Canvas();
    if (kind == 0) {
        if (!marked) {
            screen.CopyRect(r, FBackBitmap->Canvas(), r);
            return;
        }
        // Never drawn by the game (a group has pieces): composed in full.
        ComposeCell(r, kind);
        DrawOutline(FWorkBitmap->Canvas(), r, column, row, kind);
        ShadeCell(r);
        screen.CopyRect(r, FWorkBitmap->Canvas(), r);
        return;
    }
    // One copy of the kind's cell as composed at this size; a marked cell's shading is already in
    // it (the pixels with x + y odd), and its outline is drawn over it, kept inside the cell.
    const int look = !marked ? PlainLook : ((r.Left + r.Top) % 2 != 0 ? ShadedCornerLook : ShadedLook);
    screen.CopyRect(r, CellPicture(kind, look).Canvas(), Rect(0, 0, FCellWidth, FCellHeight));
    if (marked) {
        const TCanvas::TState state = screen.SaveState();
        screen.IntersectClipRect(r);
        screen.Pen.Color = clBlack;
        DrawOutline(screen, r, column, row, kind);
        screen.RestoreState(state);
    }
}

void TForm1::DrawSelection(bool marked) {
    DrawSelection(FGame->Selection(), marked);
}

void TForm1::DrawSelection(const TSelection& selection, bool marked) {
    for (const TSelection::TCell& cell : selection) {
        DrawCell(cell.Column, cell.Row, marked);
    }
}

void TForm1::DrawBoard() {
    if (!CanDraw()) {
        return;
    }
    const TBoard& board = FGame->Board();
    const int width = PB->ClientWidth();
    const int height = PB->ClientHeight();
    TCanvas& screen = PB->Canvas();
    const TCanvas& back = FBackBitmap->Canvas();
    const TRect top = Rect(0, 0, width, height - board.RowCount() * FCellHeight);
    screen.CopyRect(top, back, top);
    const TRect left = Rect(0, 0, FBoardLeft + 1, height);
    screen.CopyRect(left, back, left);
    for (std::int32_t c = 1; c <= board.ColCount(); ++c) {
        for (std::int32_t r = 1; r <= board.RowCount(); ++r) {
            DrawCell(c, r, false);
        }
    }
    const TRect right = Rect(FBoardLeft + board.ColCount() * FCellWidth + 1, 0, width, height);
    screen.CopyRect(right, back, right);
}

void TForm1::PBPaint(TObject*) {
    DrawBoard();
    // A cleared board shows nothing but the background, so a repaint (the window resized) keeps the
    // end banner on it; a board with pieces left shows them over the banner instead.
    if (FGame->GameOver() && FGame->Board().ColCount() < 1) {
        DrawBannerLines();
    }
}

// ---------------------------------------------------------------------------------------------------
// Indicators and ticks.

void TForm1::ShowScore(const std::string& text) {
    Label2->SetCaption(text);
}

void TForm1::ShowPercent(const std::string& text) {
    Label5->SetCaption(text);
}

void TForm1::ShowTimeLeft(const std::string& text) {
    Label7->SetCaption(text);
}

void TForm1::SetIndicatorColour(TGameColor colour) {
    for (TLabel* label : {Label2, Label5, Label7}) {
        label->Font().SetColor(static_cast<TColor>(colour));
    }
}

void TForm1::SetTimerEnabled(TGameTimer timer, bool enabled) {
    TTimer* const timers[GameTimerCount] = {GoDownTimer, SelTimer, Time, Timer1};
    timers[timer]->SetEnabled(enabled);
}

void TForm1::GoDownTimerTimer(TObject*) {
    FGame->GoDownTimerTimer();
}

void TForm1::SelTimerTimer(TObject*) {
    FGame->SelTimerTimer();
}

void TForm1::TimeTimer(TObject*) {
    FGame->TimeTimer();
}

// ---------------------------------------------------------------------------------------------------
// Commands and input.

void TForm1::FormActivate(TObject*) {
    // Only the first activation starts the program's dialogue; later ones (focus coming back) are
    // no new start.
    if (FActivated) {
        return;
    }
    FActivated = true;
    FGame->FormActivate();
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = FGame->FormCloseQuery();
    // The player leaves: the results are saved now, while a message can still reach the player.
    if (CanClose) SaveTableAtExit(true);
}

void TForm1::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    FGame->FormKeyDown(Key);
}

bool TForm1::ConfirmExit(const std::string& question) {
    return MessageDlg(question, mtConfirmation, {mbYes, mbCancel}, 0) == mrYes;
}

void TForm1::PBMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    const TBoardButton button = Button == mbLeft ? bbLeft : Button == mbRight ? bbRight : bbMiddle;
    if (FCellWidth < 1 || FCellHeight < 1 || FGame->Board().ColCount() < 1) {
        // No cell can be named in a window this small, nor on a board whose last column has closed;
        // only the return to idle still works.
        if (FGame->GameOver()) {
            FGame->PBMouseDown(button, 1, 1);
        }
        return;
    }
    const TPoint cell = CellAtPoint(X, Y);
    FGame->PBMouseDown(button, cell.X, cell.Y);
}

void TForm1::PBDblClick(TObject*) {
    FGame->PBDblClick();
}

void TForm1::OrvCoolBtn1Click(TObject*) {
    FGame->OrvCoolBtn1Click();
}

void TForm1::OrvCoolBtn2Click(TObject*) {
    FGame->OrvCoolBtn2Click();
}

void TForm1::ConnectDialogs() {
    // The dialogs are created after this window, so they are tied to it when first needed.
    if (FDialogsConnected) {
        return;
    }
    FDialogsConnected = true;
    Form2->SetResults(FResultsTable);
    Form2->OnTableCleared = [this] { SaveTable(); };
    Form4->OnNameConfirmed = [this](const std::string& name) { FPlayerName = name; };
}

void TForm1::OrvCoolBtn3Click(TObject*) {
    FGame->OrvCoolBtn3Click();
}

void TForm1::OrvCoolBtn4Click(TObject*) {
    FGame->OrvCoolBtn4Click();
}

void TForm1::ShowHallOfFame() {
    ConnectDialogs();
    Form2->ShowModal();
}

void TForm1::AskPlayerName() {
    ConnectDialogs();
    Form4->ShowModal();
    Label9->SetCaption(FPlayerName);
}

// ---------------------------------------------------------------------------------------------------
// The end of a game.

void TForm1::DrawBanner(const std::string& message) {
    FBannerMessage = message;
    FBannerVerdict = Verdict(FResultsTable, FGame->Score());
    DrawBannerLines();
}

void TForm1::DrawBannerLines() {
    // Straight onto the paint box, over the board: each line in white, then in its colour two
    // pixels up and to the left, so the white copy shows as its lower-right edge. The point sizes
    // grow with the screen's density by themselves; the offsets and the gap are scaled alike.
    const int shift = ScaleValue(2);
    const std::string& message = FBannerMessage;
    const std::string& verdict = FBannerVerdict;
    TCanvas& canvas = PB->Canvas();
    const int width = PB->ClientWidth();
    canvas.Font.Assign(PB->Font());
    canvas.Font.SetSize(MessagePoints);
    canvas.Font.SetStyle({fsBold});
    const int h = canvas.TextHeight(message);
    const int w = canvas.TextWidth(message);
    canvas.Brush.Style = bsClear;
    canvas.Font.SetColor(clWhite);
    int y = PB->ClientHeight() / 3 - h / 2;
    canvas.TextOut(width / 2 - w / 2, y, message);
    canvas.Font.SetColor(clRed);
    canvas.TextOut(width / 2 - w / 2 - shift, y - shift, message);
    y = y + h + ScaleValue(15);

    canvas.Font.Assign(PB->Font());
    canvas.Font.SetSize(VerdictPoints);
    canvas.Font.SetStyle({fsBold});
    const int w2 = canvas.TextWidth(verdict);
    canvas.Brush.Style = bsClear;
    canvas.Font.SetColor(clWhite);
    canvas.TextOut(width / 2 - w2 / 2, y, verdict);
    canvas.Font.SetColor(clPurple);
    canvas.TextOut(width / 2 - w2 / 2 - shift, y - shift, verdict);
}

void TForm1::EndGame(const std::string& message) {
    // The controller has set GameOver, stopped the clock and turned the indicators red; it starts
    // Timer1 when this returns. The verdict is read from the table before the result goes in, with
    // the results another copy of the game saved meanwhile taken in first, so that a better score
    // saved there is no "best result" here.
    ++FGamesEnded;
    FResultsTable.ReloadResults();
    DrawBanner(message);
    FResultsTable.EnterResult(ComposeResultLine(FGame->Score(), FGame->Elapsed(), FPlayerName));
    SaveTable();
}

// ---------------------------------------------------------------------------------------------------
// Saving the results: after every change, and at exit with a last resort and a word to the player.

namespace {

// One line on the error output for each failed save.
void ReportSaveFailure(const TSaveFailure& failure) {
    std::fprintf(stderr, "brumziki: the results could not be saved to %s: %s\n", failure.FileName.c_str(),
                 failure.Reason.c_str());
}

} // namespace

std::string ExitSaveMessage(const TSaveFailure& failure, const std::string& keptIn) {
    std::string text = "Не удалось записать результаты в файл «" + failure.FileName + "»: " + failure.Reason + ".";
    if (!keptIn.empty()) return text + " Результаты сохранены в файле «" + keptIn + "».";
    return text + " Сохранить их в другом месте тоже не удалось, и результаты этого запуска потеряны.";
}

void TForm1::SaveTable() {
    if (!FResultsTable.SaveResults()) ReportSaveFailure(FResultsTable.SaveFailure());
}

void TForm1::SaveTableAtExit(bool tell) {
    FExitSaved = true;
    if (FResultsTable.SaveResults()) return;
    const TSaveFailure failure = FResultsTable.SaveFailure();
    ReportSaveFailure(failure);
    const std::string keptIn = FResultsTable.SaveResultsInUserFolder(UserResultsFolder());
    if (keptIn.empty() && !FResultsTable.SaveFailure().FileName.empty()) {
        ReportSaveFailure(FResultsTable.SaveFailure());
    }
    if (tell) MessageDlg(ExitSaveMessage(failure, keptIn), mtWarning, {mbOK}, 0);
}

void TForm1::Timer1Timer(TObject*) {
    FGame->Timer1Timer();
}

void TForm1::ShowEnteredResult() {
    if (FResultsTable.ResultRank() >= MaxResults) {
        return;
    }
    ConnectDialogs();
    // A game can end while the hall of fame is open (pieces go on falling behind it): the open
    // dialog then shows the new result at once instead of being opened a second time.
    if (Form2->Modal() && Form2->Visible()) {
        Form2->PB->Repaint();
        return;
    }
    Form2->ShowModal();
}
