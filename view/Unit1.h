// TForm1: the main window, the whole playing surface: top panel with banner, buttons and indicators,
// and the board's paint box below it.
#pragma once

#include "controls/Orvcool.h"
#include "game/GameController.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"
#include "results/ResultsTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TForm3;

// The window's components, settings and handler bindings come from Unit1.dfm. It owns the game (the
// controller with the board, the selection and the game state), the geometry, the two off-screen
// bitmaps the board is drawn through, the picture holder with the piece pictures, and the results
// table. The controller reaches the screen through the TGameView side of this class; the window's
// event handlers hand over to the controller.
//
// Drawing: BackBitmap holds the background (the emblem over its flat ground) at the paint box's size;
// WorkBitmap is the scratch surface of one cell's size, laid over the cell being composed, so a cell
// reaches the screen in one copy and never flickers. Each kind's cell (its fill with its picture
// fitted in, plain or shaded) is composed once per cell size and kept in the screen's pixel format,
// so a cell is drawn by one copy, of that or of the background, and a marked one gets its outline
// on top.
class TForm1 : public TForm, private TGameView {
public:
    explicit TForm1(TComponent* owner);
    ~TForm1() override;

    // Components, as the description names them.
    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TOrvCoolBtn* OrvCoolBtn1 = nullptr; // "Новая игра"
    TOrvCoolBtn* OrvCoolBtn2 = nullptr; // "Выход"
    TOrvCoolBtn* OrvCoolBtn3 = nullptr; // "Доска почёта"
    TOrvCoolBtn* OrvCoolBtn4 = nullptr; // "Новый игрок"
    TLabel* Label1 = nullptr;           // credit line
    TLabel* Label2 = nullptr;           // points
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr; // percent of the board cleared
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr; // time left
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr; // player's name
    TPaintBox* PB = nullptr;
    TTimer* GoDownTimer = nullptr;
    TTimer* Time = nullptr;
    TTimer* Timer1 = nullptr;
    TTimer* SelTimer = nullptr;

    // The folder start-up makes the current directory (the results file is found there): the
    // program's own; tests give each window a folder of its own.
    static std::function<std::string()> ProgramFolder;

    // The smallest client area: the whole top panel and cells of at least 20 x 20 pixels; on a
    // screen whose usable area is smaller, what fits there, but never less than the layout needs
    // for cells of one pixel.
    static constexpr int SmallestClientWidth = 800;
    static constexpr int SmallestClientHeight = 121 + 5 + TBoard::FullRowCount * 20;
    static constexpr int LayoutClientWidth = 5 + TBoard::FullColCount;
    static constexpr int LayoutClientHeight = 126 + TBoard::FullRowCount;

    // Event handlers, bound by name from the description.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void PBPaint(TObject* Sender);
    void PBMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PBDblClick(TObject* Sender);
    void GoDownTimerTimer(TObject* Sender);
    void SelTimerTimer(TObject* Sender);
    void TimeTimer(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void OrvCoolBtn1Click(TObject* Sender);
    void OrvCoolBtn2Click(TObject* Sender);
    void OrvCoolBtn3Click(TObject* Sender);
    void OrvCoolBtn4Click(TObject* Sender);

    // Geometry, in paint-box pixels.
    std::int32_t CellWidth() const { return FCellWidth; }
    std::int32_t CellHeight() const { return FCellHeight; }
    std::int32_t BoardLeft() const { return FBoardLeft; }
    // The pixels of cell (column, row): Left <= x < Right, Top <= y < Bottom; any cell is accepted.
    TRect CellRect(std::int32_t column, std::int32_t row) const;
    // The live cell under a point, clamped to the board; X is the column, Y the row. Only for cell
    // sizes of at least 1 and a board with a live column.
    TPoint CellAtPoint(std::int32_t x, std::int32_t y) const;

    // Drawing, at once, onto the paint box.
    void DrawCell(std::int32_t column, std::int32_t row, bool marked) override;
    void DrawSelection(bool marked);
    void DrawBoard() override;

    // The game and what the window holds for it.
    TGameController& Game() { return *FGame; }
    const TGameController& Game() const { return *FGame; }
    const std::string& PlayerName() const { return FPlayerName; }
    TResultsTable& ResultsTable() { return FResultsTable; }
    TForm3* Form3() const { return FForm3; }
    const TBitmap& PiecePicture(int kind) const;
    const TBitmap& WorkBitmap() const { return *FWorkBitmap; }
    // The two lines of the last end banner: the end message and the verdict on the result.
    const std::string& BannerMessage() const { return FBannerMessage; }
    const std::string& BannerVerdict() const { return FBannerVerdict; }
    // How many games have ended in this run (each end enters one result).
    int GamesEnded() const { return FGamesEnded; }
    const TBitmap& BackBitmap() const { return *FBackBitmap; }

private:
    // TGameView.
    void DrawSelection(const TSelection& selection, bool marked) override;
    void FormResize() override;
    void ResetBoardLeft() override { FBoardLeft = 0; }
    void RecentreBoard() override;
    void ShowScore(const std::string& text) override;
    void ShowPercent(const std::string& text) override;
    void ShowTimeLeft(const std::string& text) override;
    void SetIndicatorColour(TGameColor colour) override;
    void SetTimerEnabled(TGameTimer timer, bool enabled) override;
    void EndGame(const std::string& message) override;
    bool PlayerNameEmpty() const override { return FPlayerName.empty(); }
    void AskPlayerName() override;
    void ShowHallOfFame() override;
    void ShowEnteredResult() override;
    bool ConfirmExit(const std::string& question) override;
    void CloseWindow() override { Close(); }

    // Layout and drawing steps.
    void LayOut();
    void ComposeBackground();
    bool CanDraw() const;
    TRect FittedPicture(const TRect& cell, const TBitmap& picture) const;
    void ComposeCell(const TRect& r, CellKind kind);
    TBitmap& CellPicture(CellKind kind, int look);
    void DrawOutline(TCanvas& canvas, const TRect& r, std::int32_t column, std::int32_t row, CellKind kind);
    void ShadeCell(const TRect& r);
    // Chooses the verdict and draws the banner; DrawBannerLines draws the last one again.
    void DrawBanner(const std::string& message);
    void DrawBannerLines();
    void ConnectDialogs();
    // Saves the table after a change; a failed save leaves one line on the error output, and its
    // change waits in the table for the next save (the next change's, or the exit's).
    void SaveTable();
    // The exit's save. When it fails: one line on the error output, the last resort (the player's
    // data folder, TResultsTable::SaveResultsInUserFolder), and, where the player can still be told
    // (`tell`: the player chose to leave, the program is not ending yet), a warning saying which
    // file could not be written, why, and where the results went instead (ExitSaveMessage).
    void SaveTableAtExit(bool tell);

    std::unique_ptr<TGameController> FGame;
    std::string FPlayerName;
    TResultsTable FResultsTable;
    TForm3* FForm3 = nullptr;
    std::array<std::unique_ptr<TBitmap>, TBoard::KindCount> FPiecePictures;
    std::unique_ptr<TBitmap> FWorkBitmap;
    std::unique_ptr<TBitmap> FBackBitmap;
    // Each kind's cell at the current cell size in the screen's pixels, by look: unmarked, and
    // shaded as a marked cell is, on either of the two checkerboards (the one whose corner pixel
    // stays, and the one whose corner turns black). Null until first drawn at this size.
    static constexpr int PlainLook = 0, ShadedLook = 1, ShadedCornerLook = 2;
    std::array<std::array<std::unique_ptr<TBitmap>, 3>, TBoard::KindCount> FCellPictures;
    std::int32_t FCellWidth = 0;
    std::int32_t FCellHeight = 0;
    std::int32_t FBoardLeft = 0;
    std::string FBannerMessage;
    std::string FBannerVerdict;
    int FGamesEnded = 0;
    bool FActivated = false;
    bool FDialogsConnected = false;
    // The exit's save has run (the player chose to leave): the destroy handler does not repeat it.
    bool FExitSaved = false;
};

// The warning of an exit whose save failed, in Russian: the file that could not be written and the
// system's reason, then where the results were kept instead (`keptIn`), or that they could not be.
std::string ExitSaveMessage(const TSaveFailure& failure, const std::string& keptIn);

extern TForm1* Form1;
