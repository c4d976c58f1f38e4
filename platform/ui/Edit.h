// TEdit: a single-line edit box with caret, selection, clipboard and letter casing.
#pragma once

#include "platform/ui/WinControl.h"

#include <string>

enum TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

// The box holds only characters that the Windows-1251 code page can store: typed, pasted or
// assigned characters outside it, line breaks and other control characters are dropped. With
// ecUpperCase every letter becomes its capital as it arrives (Latin and Cyrillic, ё to Ё).
// Positions (SelStart, SelLength) count characters, not bytes.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);

    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase charCase);
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length) { FMaxLength = length < 0 ? 0 : length; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);

    int SelStart() const;
    void SetSelStart(int position);
    int SelLength() const;
    void SetSelLength(int length);
    std::string SelText() const;
    void SelectAll();
    // Replaces the selection with text (filtered like typing) and puts the caret after it.
    void SetSelText(const std::string& text);
    void PasteFromClipboard();
    void CopyToClipboard() const;
    void CutToClipboard();
    // Position of the caret, in characters.
    int CaretPos() const { return FCaret; }

    bool CanFocus() const override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void TextInput(const std::string& text) override;
    void FocusChanged(bool focused) override;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void TextChanged() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    std::u32string Filter(std::u32string_view text) const;
    void ReplaceSelection(const std::u32string& text);
    void SetChars(std::u32string chars);
    void MoveCaret(int position, bool extend);
    // The keys of KeyDown: Left, Right, Home and End move the caret (true when the key was one of
    // them); the others delete, and go through the clipboard.
    bool MoveCaretByKey(WORD key, bool extend);
    void EditByKey(WORD key, TShiftState shift);
    // Paint's steps: the sunken edge and the ground (the rectangle inside the edge is returned), the
    // scroll that keeps the caret in view (the caret's offset in the text is returned), the
    // highlighted selection.
    TRect PaintFrame(TCanvas& canvas);
    int ScrollToCaret(const TCanvas& canvas, const TRect& inside);
    void PaintSelection(TCanvas& canvas, const TRect& textArea, TPoint origin, int height);
    int CharAtX(int x);
    int TextLeft() const;

    std::u32string FChars;
    int FCaret = 0;
    int FAnchor = 0;
    int FScroll = 0;
    int FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    TBorderStyle FBorderStyle = bsSingle;
    bool FSyncing = false;
};
