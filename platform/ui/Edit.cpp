// Edit boxes: filtering and casing of input, caret and selection movement, drawing.
#include "platform/ui/Edit.h"

#include "platform/graphics/Canvas.h"
#include "platform/system/Cp1251.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <algorithm>
#include <unordered_map>

namespace {
std::string ToUtf8(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars) {
        AppendUtf8(out, c);
    }
    return out;
}

// Maps a capital to its small letter: Latin A–Z and Cyrillic А–Я move up by 32, the block
// U+0400–U+040F moves up by 80 (Ё U+0401 becomes ё U+0451), and Ґ becomes ґ; every other character
// passes unchanged.
char32_t LowerCaseCp1251Char(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= U'\u0410' && c <= U'\u042F') return c + 32;
    if (c >= U'\u0400' && c <= U'\u040F') return c + 80;
    if (c == U'\u0490') return U'\u0491';
    return c;
}
} // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    ControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
}

// Re-running SetChars puts the text already held through the new casing at once, not just what is
// typed later.
void TEdit::SetCharCase(TEditCharCase charCase) {
    if (charCase == FCharCase) return;
    FCharCase = charCase;
    SetChars(FChars);
}

void TEdit::SetBorderStyle(TBorderStyle style) {
    SetLook(FBorderStyle, style);
}

// Drops control characters and DEL, and anything IsCp1251Char rejects, then applies the box's
// casing to each character kept.
std::u32string TEdit::Filter(std::u32string_view text) const {
    std::u32string out;
    for (char32_t c : text) {
        if (c < 0x20 || c == 0x7F || !IsCp1251Char(c)) continue;
        if (FCharCase == ecUpperCase) c = UpperCaseCp1251Char(c);
        if (FCharCase == ecLowerCase) c = LowerCaseCp1251Char(c);
        out.push_back(c);
    }
    return out;
}

void TEdit::TextChanged() {
    // Writing the filtered text back as the caption below may lead here again; the flag makes that
    // call return at once.
    if (FSyncing) return;
    // Text assigned from outside goes through the same filter as typing; the caret goes home.
    std::u32string chars = Filter(DecodeUtf8(Caption()));
    // Assigned text longer than MaxLength is cut to it, e.g. 7 characters with MaxLength 5 keep
    // the first 5.
    if (FMaxLength > 0 && static_cast<int>(chars.size()) > FMaxLength) {
        chars.resize(static_cast<size_t>(FMaxLength));
    }
    FChars = std::move(chars);
    FCaret = FAnchor = FScroll = 0;
    std::string utf8 = ToUtf8(FChars);
    if (utf8 != Caption()) {
        FSyncing = true;
        SetCaption(utf8);
        FSyncing = false;
    }
    Invalidate();
    // OnChange fires on every outside assignment, even when filtering left the text as it was.
    if (OnChange) OnChange(this);
}

void TEdit::SetChars(std::u32string chars) {
    chars = Filter(chars);
    if (FMaxLength > 0 && static_cast<int>(chars.size()) > FMaxLength) {
        chars.resize(static_cast<size_t>(FMaxLength));
    }
    int size = static_cast<int>(chars.size());
    // Caret and anchor are only clamped, not reset: a shrink from 7 to 5 characters moves a caret
    // at 7 to 5.
    FCaret = std::clamp(FCaret, 0, size);
    FAnchor = std::clamp(FAnchor, 0, size);
    std::string utf8 = ToUtf8(chars);
    bool changed = utf8 != Caption();
    FChars = std::move(chars);
    if (changed) {
        FSyncing = true;
        SetCaption(utf8);
        FSyncing = false;
    }
    Invalidate();
    // Unlike TextChanged, OnChange fires here only when the caption text really differs.
    if (changed && OnChange) OnChange(this);
}

int TEdit::SelStart() const {
    return std::min(FCaret, FAnchor);
}
int TEdit::SelLength() const {
    return std::abs(FCaret - FAnchor);
}

void TEdit::SetSelStart(int position) {
    FCaret = FAnchor = std::clamp(position, 0, static_cast<int>(FChars.size()));
    Invalidate();
}

void TEdit::SetSelLength(int length) {
    // The selection is rebuilt forward from its start, whichever end the caret was on; a negative
    // length selects nothing.
    FAnchor = SelStart();
    FCaret = std::clamp(FAnchor + std::max(0, length), 0, static_cast<int>(FChars.size()));
    Invalidate();
}

std::string TEdit::SelText() const {
    return ToUtf8(std::u32string_view(FChars).substr(static_cast<size_t>(SelStart()),
                                                     static_cast<size_t>(SelLength())));
}

void TEdit::SelectAll() {
    FAnchor = 0;
    FCaret = static_cast<int>(FChars.size());
    Invalidate();
}

void TEdit::ReplaceSelection(const std::u32string& text) {
    std::u32string insert = Filter(text);
    if (FMaxLength > 0) {
        // Room is the limit minus what stays after the selection goes: limit 10, 8 characters, 3
        // selected leaves room 5, so a 7-character insert keeps its first 5.
        int room = FMaxLength - (static_cast<int>(FChars.size()) - SelLength());
        if (room < static_cast<int>(insert.size())) insert.resize(static_cast<size_t>(std::max(0, room)));
    }
    // Text the box refuses entirely (characters a name cannot hold) changes nothing, the selection
    // included; only an empty text (a deletion) removes the selection.
    if (insert.empty() && (SelLength() == 0 || !text.empty())) return;
    std::u32string chars = FChars;
    int start = SelStart();
    chars.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), insert);
    // The caret is set before SetChars, which then clamps it against the final text.
    FCaret = FAnchor = start + static_cast<int>(insert.size());
    SetChars(std::move(chars));
}

void TEdit::SetSelText(const std::string& text) {
    ReplaceSelection(DecodeUtf8(text));
}

void TEdit::PasteFromClipboard() {
    if (Application != nullptr) SetSelText(Application->Backend().ClipboardText());
}

void TEdit::CopyToClipboard() const {
    if (Application != nullptr && SelLength() > 0) Application->Backend().SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
    if (SelLength() == 0) return;
    CopyToClipboard();
    // Copy comes before the deletion, while SelText still holds the selection.
    ReplaceSelection(U"");
}

bool TEdit::CanFocus() const {
    return Visible() && Enabled();
}

// Caret and selection are drawn only while focused, so a focus change needs a repaint.
void TEdit::FocusChanged(bool) {
    Invalidate();
}

void TEdit::MoveCaret(int position, bool extend) {
    FCaret = std::clamp(position, 0, static_cast<int>(FChars.size()));
    if (!extend) FAnchor = FCaret;
    Invalidate();
}

void TEdit::KeyDown(WORD& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    // The base class sees the key first; only keys that are not caret moves reach the editing
    // keys.
    if (!MoveCaretByKey(key, (shift & ssShift) != 0)) EditByKey(key, shift);
}

bool TEdit::MoveCaretByKey(WORD key, bool extend) {
    // Left and Right without Shift first collapse a selection to the end they point at.
    const bool collapse = SelLength() > 0 && !extend;
    switch (key) {
    case VK_LEFT:
        MoveCaret(collapse ? SelStart() : FCaret - 1, extend);
        return true;
    case VK_RIGHT:
        MoveCaret(collapse ? SelStart() + SelLength() : FCaret + 1, extend);
        return true;
    case VK_HOME:
        MoveCaret(0, extend);
        return true;
    case VK_END:
        MoveCaret(static_cast<int>(FChars.size()), extend);
        return true;
    default:
        return false;
    }
}

void TEdit::EditByKey(WORD key, TShiftState shift) {
    const bool extend = (shift & ssShift) != 0;
    const bool ctrl = (shift & ssCtrl) != 0;
    const int size = static_cast<int>(FChars.size());
    switch (key) {
    case VK_BACK:
        // Widening the empty selection by one character to the left lets the same deletion path
        // remove it; at position 0 nothing is selected and ReplaceSelection returns unchanged.
        if (SelLength() == 0 && FCaret > 0) FAnchor = FCaret - 1;
        ReplaceSelection(U"");
        break;
    case VK_DELETE:
        // Shift+Delete cuts, Shift+Insert pastes and Ctrl+Insert copies, beside the Ctrl+X/V/C
        // keys.
        if (extend) {
            CutToClipboard();
            break;
        }
        if (SelLength() == 0 && FCaret < size) FAnchor = FCaret + 1;
        ReplaceSelection(U"");
        break;
    case VK_INSERT:
        if (extend) PasteFromClipboard();
        if (ctrl) CopyToClipboard();
        break;
    case 'V':
        if (ctrl) PasteFromClipboard();
        break;
    case 'C':
        if (ctrl) CopyToClipboard();
        break;
    case 'X':
        if (ctrl) CutToClipboard();
        break;
    case 'A':
        if (ctrl) SelectAll();
        break;
    default:
        break;
    }
}

void TEdit::TextInput(const std::string& text) {
    ReplaceSelection(DecodeUtf8(text));
}

int TEdit::TextLeft() const {
    // With the single border the text starts past the two-pixel sunken edge and one pixel more.
    return FBorderStyle == bsSingle ? 3 : 1;
}

int TEdit::CharAtX(int x) {
    TCanvas& canvas = PaintCanvas();
    canvas.Font.Assign(Font());
    // A text's width is the sum of its characters' advances, so the scan adds them up from the
    // first character and stops at the one whose middle lies right of x; each distinct character
    // is measured once.
    std::unordered_map<char32_t, int> advances;
    std::string character;
    int left = TextLeft() - FScroll;
    for (size_t i = 0; i < FChars.size(); ++i) {
        auto [at, added] = advances.try_emplace(FChars[i], 0);
        if (added) {
            character.clear();
            AppendUtf8(character, FChars[i]);
            at->second = canvas.TextWidth(character);
        }
        const int right = left + at->second;
        // Each character spans left to right; x left of its middle (integer halved) picks it. With
        // advances 6 and 8 from left 3: x 5 gives 0, x 7 gives 1 (the second spans 9–17, middle
        // 13), x 20 gives the end, 2.
        if (x < (left + right) / 2) return static_cast<int>(i);
        left = right;
    }
    return static_cast<int>(FChars.size());
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        if (CanFocus()) SetFocus();
        // Shift with a click extends from the existing anchor instead of starting a new selection.
        MoveCaret(CharAtX(x), (shift & ssShift) != 0);
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
    // Dragging extends the selection only while the left button is held and the box holds the
    // mouse capture.
    if ((shift & ssLeft) != 0 && MouseCapture()) MoveCaret(CharAtX(x), true);
    TWinControl::MouseMove(shift, x, y);
}

void TEdit::Paint() {
    TCanvas& canvas = PaintCanvas();
    const TRect inside = PaintFrame(canvas);
    canvas.Font.Assign(Font());
    // The scroll is brought up to date before origin is computed from it, so text and caret use
    // the same offset.
    const int caretX = ScrollToCaret(canvas, inside);
    const TRect textArea = Rect(inside.Left + 1, inside.Top, inside.Right - 1, inside.Bottom);
    const TPoint origin{TextLeft() - FScroll, inside.Top + 1};
    const std::string text = Caption();
    canvas.Brush.Style = bsClear;
    // The whole caption is drawn first; the selection is drawn over it in highlight colours.
    canvas.TextRect(textArea, origin.X, origin.Y, text);
    if (!Focused()) return;
    // An empty text is measured as "0" so the caret still has a line's height.
    const int height = canvas.TextHeight(text.empty() ? std::string_view("0") : std::string_view(text));
    if (SelLength() > 0) PaintSelection(canvas, textArea, origin, height);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Font().Color();
    // The caret is a one-pixel bar in the font colour, clipped to the text area.
    canvas.FillRect(
        Rect(origin.X + caretX, origin.Y, origin.X + caretX + 1, origin.Y + height).Intersect(textArea));
}

TRect TEdit::PaintFrame(TCanvas& canvas) {
    TRect r = ClientRect();
    canvas.Brush.Style = bsSolid;
    if (FBorderStyle == bsSingle) {
        // A sunken edge two pixels deep.
        auto edge = [&](TColor topLeft, TColor bottomRight) {
            canvas.Brush.Color = topLeft;
            canvas.FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
            canvas.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
            canvas.Brush.Color = bottomRight;
            canvas.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
            canvas.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
            // Each pass draws one pixel of frame and shrinks the rectangle, so the second pass
            // lies inside the first.
            r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        };
        edge(clBtnShadow, clBtnHighlight);
        edge(cl3DDkShadow, cl3DLight);
    }
    canvas.Brush.Color = Color();
    canvas.FillRect(r);
    return r;
}

int TEdit::ScrollToCaret(const TCanvas& canvas, const TRect& inside) {
    const std::string before = ToUtf8(std::u32string_view(FChars).substr(0, static_cast<size_t>(FCaret)));
    const int caretX = canvas.TextWidth(before);
    // Room excludes the text area's one-pixel inset on each side and is at least 1.
    const int room = std::max(1, inside.Width() - 2);
    // Caret at 150 with room 100 and scroll 0 sets scroll 50; a later caret at 30 sets scroll 30,
    // keeping the caret in view from either side.
    if (caretX - FScroll > room) FScroll = caretX - room;
    if (caretX < FScroll) FScroll = caretX;
    return caretX;
}

void TEdit::PaintSelection(TCanvas& canvas, const TRect& textArea, TPoint origin, int height) {
    const std::string head = ToUtf8(std::u32string_view(FChars).substr(0, static_cast<size_t>(SelStart())));
    const int selX = origin.X + canvas.TextWidth(head);
    const int selW = canvas.TextWidth(SelText());
    const TRect band = Rect(selX, origin.Y, selX + selW, origin.Y + height).Intersect(textArea);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clHighlight;
    const TColor textColor = Font().Color();
    // The font colour is saved and restored so the caret and later drawing keep the normal text
    // colour.
    canvas.Font.SetColor(clHighlightText);
    canvas.TextRect(band, selX, origin.Y, SelText());
    canvas.Font.SetColor(textColor);
}
