// TOrvCoolBtn: the game's command button, a speed button with its own glyph layouts, wrapped caption,
// hot tracking, bevel and see-through background copied from an image beneath it.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ChangeNotifier.h"
#include "platform/ui/SpeedButton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TCanvas;
class TImage;

// Where the glyph goes relative to the caption (its own eight values, not the base class's four).
enum TButtonLayout : std::uint8_t {
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom,
    blGlyphCenter,
    blGlyphFill,
    blGlyphStretch,
    blNone
};

enum TVertAlignment : std::uint8_t { tvaTopJustify, tvaBottomJustify, tvaCenter };

// The button is opaque: every repaint it asks for is immediate and covers exactly its bounds, and
// each paint composes the whole face off-screen before one copy reaches the window.
//
// Mouse states, as the message handlers below drive them:
//
//     message          condition                       capture (hot)   Pressed   then
//     move inside      not holding the capture         take            -         repaint
//     move outside     holding the capture             give up         False     repaint
//     left press       enabled                         take (base)     True      repaint
//     left release     -                               give up (base)  False     repaint, OnClick
//
// "Inside" includes the right and bottom edges (x == Width, y == Height). Dragging off a pressed
// button drops the capture, so the release then reaches nothing and fires no click.
//
// Transparency: with ParentBackGround set, the button copies the image's pixels under its bounds
// into SnapshotBitmap and paints over that copy. Any number of buttons may share one image; each
// listens to the image's picture for as long as it refers to it, and forgets the image when it goes.
class TOrvCoolBtn : public TSpeedButton {
public:
    explicit TOrvCoolBtn(TComponent* owner);
    ~TOrvCoolBtn() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TVertAlignment AlignmentVert() const { return FAlignmentVert; }
    void SetAlignmentVert(TVertAlignment value);
    bool WordWarp() const { return FWordWarp; }
    void SetWordWarp(bool value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    // The button's own colour; the control's inherited colour plays no part in its look.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // The image the button blends into (not owned; null for none).
    TImage* ParentBackGround() const { return FParentBackGround; }
    void SetParentBackGround(TImage* image);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool value);
    bool BorderActiveVisible() const { return FBorderActiveVisible; }
    void SetBorderActiveVisible(bool value) { FBorderActiveVisible = value; }
    // The glyph shown while the button is latched down; assigning copies the picture (null: none).
    const TBitmap& DownGlyph() const { return FDownGlyph; }
    void SetDownGlyph(const TBitmap* glyph);
    int DownNumGlyphs() const { return FDownNumGlyphs; }
    // Values of 0 and below are refused, so a cell width is never a division by zero.
    void SetDownNumGlyphs(int value);

    // The button's click, raised once per left release that reaches it, after the released look has
    // been painted. It takes the place of the inherited click event, which the button never raises.
    TNotifyEvent OnClick;

    // The inherited click event stays silent: the button's own OnClick is raised by FireClick.
    void Click() override {}

    // A left press went down on the button and has been neither released nor dragged off.
    bool Pressed() const { return FPressed; }
    // Hot: the button holds the mouse capture.
    bool Hot() const { return MouseCapture(); }

    // The copy of the parent image under the button and where it was taken from (image coordinates).
    const TBitmap& SnapshotBitmap() const { return FSnapshotBitmap; }
    const TRect& SnapshotRect() const { return FSnapshotRect; }
    // The glyph tiled for blGlyphFill.
    const TBitmap& FillBitmap() const { return FFillBitmap; }

    // Copies the parent image's pixels under the button; a failure leaves the Color fill and is tried
    // again at the next paint.
    void CaptureBackground();
    // Tiles the enabled glyph cell over FillBitmap (only for blGlyphFill with a glyph).
    void BuildFillBitmap();
    void FireClick();

    void WMMouseMove(const TMouseInput& input) override;
    void WMLButtonDown(const TMouseInput& input) override;
    void WMLButtonUp(const TMouseInput& input) override;
    // The capture went to a modal window: no longer hot nor pressed, and drawn so at once.
    void CancelMode() override;

    // Composes the button off-screen and copies it onto the control's canvas.
    void Paint() override;
    // A one-pixel edge o pixels inside the button: style 0 none, 1 sunken, 2 raised.
    void DrawBevel(TCanvas& canvas, int style, int o) const;
    // Draws the current glyph cell with its top-left corner at (d.Left, d.Top), leaving out every
    // pixel of the cell's bottom-left colour.
    void DrawGlyphMasked(TCanvas& canvas, const TRect& d);

    // Without leading and trailing spaces (0x20 only).
    static std::string TrimSpaces(std::string_view text);
    // The caption broken into lines no wider than `width` as `canvas` measures them: at the last space
    // that fits, else inside a word; a character wider than `width` stands alone. Lines are trimmed and
    // lines of spaces alone dropped.
    static std::vector<std::string> WrapCaption(const TCanvas& canvas, std::string_view text, int width);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The glyph a paint shows: DownGlyph while latched down (when it has one), else Glyph.
    struct TGlyphCell {
        TBitmap* Picture = nullptr;
        int Width = 0;
        int Height = 0;
        TRect Source;
        bool Empty() const { return Picture == nullptr || Picture->Empty(); }
    };
    TGlyphCell CurrentGlyph();
    TGlyphCell CellOf(TBitmap& picture, int count) const;
    TRect SourceRectInImage() const;
    void ForgetParentBackGround();
    // The capture itself: fills the snapshot with Color and copies the image over it; false when
    // the image has no picture to read.
    bool CopyImageUnderButton();
    bool OverImage() const;

    // What a paint works out before it draws; the values of one paint, kept for no longer.
    struct TFaceLayout {
        int Width = 0;
        int Height = 0;
        bool Hot = false;
        TRect Background;   // inside the rings the bevel and frame take
        TRect Text;         // the background narrowed by the glyph
        int TextWidth = 0;  // cw: the text area's width, which the disabled look does not change
        int TextHeight = 0; // ch
        TGlyphCell Glyph;
        std::vector<std::string> Lines;
        int TotalHeight = 0; // of all lines
        int MaxWidth = 0;    // of the widest line
        int MinX = 0;        // the leftmost line's offset in the text area
        int Top = 0;         // the text block's offset in the text area
        int Press = 0;       // 1 while pressed or latched down: glyph and caption move right and down
    };
    TFaceLayout LayOutFace(const TCanvas& canvas, bool hot);
    // How many one-pixel rings inside the edge the background leaves to the bevel and the frame.
    int RingCount(bool hot) const;
    TRect TextArea(const TRect& background, const TGlyphCell& glyph) const;
    // Where the alignment puts a line of that width in the text area (the measure the glyph hugs).
    int LineOffset(int areaWidth, int lineWidth) const;
    void MeasureTextBlock(const TCanvas& canvas, TFaceLayout& face) const;
    // The glyph's rectangle for the layouts that place one cell (left, right, top, bottom, centre).
    std::optional<TRect> GlyphRect(const TFaceLayout& face) const;
    void PaintBackground(TCanvas& canvas, const TFaceLayout& face);
    void PaintGlyph(TCanvas& canvas, const TFaceLayout& face);
    void PaintCaption(TCanvas& canvas, const TFaceLayout& face) const;
    void PaintCaptionLines(TCanvas& canvas, const TFaceLayout& face, const TRect& r) const;
    void PaintBevelAndFrame(TCanvas& canvas, const TFaceLayout& face) const;

    TAlignment FAlignment = taLeftJustify;
    TVertAlignment FAlignmentVert = tvaTopJustify;
    TBorderStyle FBorderStyle = bsNone;
    TButtonLayout FLayout = blGlyphLeft;
    TBitmap FFillBitmap;
    TBitmap FMaskBitmap;
    TBitmap FCellBitmap;
    TBitmap FSnapshotBitmap;
    TColor FColor = clBlack;
    TImage* FParentBackGround = nullptr;
    TChangeNotifier::TSubscription FPictureSubscription;
    bool FTransparent = false;
    bool FPressed = false;
    bool FWordWarp = false;
    TRect FSnapshotRect;
    bool FBorderVisible = false;
    bool FBorderActiveVisible = false;
    TBitmap FDownGlyph;
    int FDownNumGlyphs = 0;
    TChangeNotifier::TSubscription FGlyphSubscription;
    bool FInPaint = false;
};
