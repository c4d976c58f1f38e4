// The message box: layout, icon, buttons and keyboard answers. One button holds the keyboard focus
// at a time (the default one first) and shows it with a dotted rectangle inside its edge; Tab and
// the arrow keys move it along the row (round at the ends, Shift+Tab, Left and Up backwards), Space
// and Enter press it, and Escape answers with the cancelling button whichever holds the focus.
// MessageDlg builds the box in steps: the form's settings, the text beside the icon, the size that
// holds them above the row of buttons, the row with its focus, and the keys.
#include "platform/ui/Dialogs.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/SpeedButton.h"

#include <algorithm>
#include <cmath>

namespace {
struct TButtonInfo {
    TMsgDlgBtn Button;
    const char* Name;
    const char* Caption;
    TModalResult Result;
};

constexpr TButtonInfo ButtonInfos[] = {
    {mbYes, "Yes", "Да", mrYes},
    {mbNo, "No", "Нет", mrNo},
    {mbOK, "OK", "ОК", mrOk},
    {mbCancel, "Cancel", "Отмена", mrCancel},
    {mbAbort, "Abort", "Прервать", mrAbort},
    {mbRetry, "Retry", "Повторить", mrRetry},
    {mbIgnore, "Ignore", "Пропустить", mrIgnore},
    {mbAll, "All", "Все", mrAll},
    {mbHelp, "Help", "Справка", mrNone},
};

// A button of the box, which shows when the keyboard focus is on it as the system's buttons do.
class TMsgDlgButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;

    void SetShowsFocus(bool value) {
        if (value == FShowsFocus) return;
        FShowsFocus = value;
        Invalidate();
    }

protected:
    void Paint() override {
        TSpeedButton::Paint();
        if (FShowsFocus) PaintFocusRect();
    }

private:
    // Every other pixel of a rectangle inside the frame and the bevel, in the text's colour.
    void PaintFocusRect() {
        TCanvas& canvas = PaintCanvas();
        const TRect r = Rect(3, 3, Width() - 3, Height() - 3);
        if (r.IsEmpty()) return;
        const TColor ink = ColorToRGB(clWindowText);
        for (int x = r.Left; x < r.Right; x += 2) {
            canvas.SetPixels(x, r.Top, ink);
            canvas.SetPixels(x, r.Bottom - 1, ink);
        }
        for (int y = r.Top; y < r.Bottom; y += 2) {
            canvas.SetPixels(r.Left, y, ink);
            canvas.SetPixels(r.Right - 1, y, ink);
        }
    }

    bool FShowsFocus = false;
};

const char* Title(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return "Предупреждение";
    case mtError:
        return "Ошибка";
    case mtInformation:
        return "Информация";
    case mtConfirmation:
        return "Подтверждение";
    case mtCustom:
        break;
    }
    return nullptr;
}

// The type's sign, drawn in a square of `size` pixels (32 at the design density).
void DrawIcon(TCanvas& canvas, TMsgDlgType type, int size) {
    canvas.Brush.Style = bsSolid;
    const int centre = size / 2;
    auto disc = [&](TColor color) {
        canvas.Brush.Color = color;
        const double radius = size / 2.0 - 0.5;
        for (int y = 0; y < size; ++y) {
            double dy = y + 0.5 - centre;
            int half = static_cast<int>(std::sqrt(std::max(0.0, radius * radius - dy * dy)));
            canvas.FillRect(Rect(centre - half, y, centre + half, y + 1));
        }
    };
    const char* sign = "i";
    TColor signColor = clWhite;
    switch (type) {
    case mtWarning: {
        canvas.Brush.Color = clYellow;
        const int unit = std::max(1, size / 32);
        for (int y = unit; y < size - unit; ++y) {
            int half = (y * 15) / 30 + unit;
            canvas.FillRect(Rect(centre - half, y, centre + half, y + 1));
        }
        sign = "!";
        signColor = clBlack;
        break;
    }
    case mtError:
        disc(clRed);
        sign = "×";
        break;
    case mtConfirmation:
        disc(RGB(0x1F, 0x5F, 0xBF));
        sign = "?";
        break;
    case mtInformation:
        disc(RGB(0x1F, 0x5F, 0xBF));
        break;
    case mtCustom:
        return;
    }
    canvas.Font.SetName("Arial");
    canvas.Font.SetHeight(-MulDiv(20, size, 32));
    canvas.Font.SetStyle({fsBold});
    canvas.Font.SetColor(signColor);
    canvas.Brush.Style = bsClear;
    int w = canvas.TextWidth(sign);
    int h = canvas.TextHeight(sign);
    canvas.TextOut(centre - w / 2, (type == mtWarning ? MulDiv(19, size, 32) : centre) - h / 2, sign);
}

// The box's lengths at its density; the numbers are the design's at 96 pixels per inch.
struct TBoxLayout {
    int Margin;
    int ButtonW;
    int ButtonH;
    int ButtonGap;
    int IconSize;
    bool Icon;

    int TextLeft() const { return Icon ? Margin + IconSize + Margin : Margin; }
    int RowWidth(std::size_t buttons) const {
        const int count = static_cast<int>(buttons);
        return count * ButtonW + std::max(0, count - 1) * ButtonGap;
    }
};

// Where the row of buttons starts.
struct TRowPlace {
    int Left;
    int Top;
};

// The buttons of the row and the one that holds the keyboard focus.
struct TFocusRow {
    std::vector<TMsgDlgButton*> Buttons;
    std::size_t Focus = 0;

    void Move(bool forward) {
        if (Buttons.empty()) return;
        Buttons[Focus]->SetShowsFocus(false);
        Focus = (Focus + (forward ? 1 : Buttons.size() - 1)) % Buttons.size();
        Buttons[Focus]->SetShowsFocus(true);
    }
    void Press() const {
        if (!Buttons.empty()) Buttons[Focus]->Click();
    }
};

bool Offers(const std::vector<TMsgDlgBtn>& buttons, TMsgDlgBtn button) {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

// The form's own settings: a modal dialog with the type's title, at the screen's density.
void DressBox(TForm& dialog, TMsgDlgType type) {
    dialog.SetName("MessageDlg");
    dialog.SetBorderStyle(bsDialog);
    dialog.SetPosition(poScreenCenter);
    dialog.KeyPreview = true;
    const char* title = Title(type);
    dialog.SetCaption(title != nullptr ? title : Application->Title());
    dialog.SetPixelsPerInch(ScreenLogPixels());
    dialog.Font().SetHeight(dialog.ScaleValue(dialog.Font().Height()));
}

TBoxLayout LayOutBox(const TForm& dialog, TMsgDlgType type) {
    return {dialog.ScaleValue(12), dialog.ScaleValue(75), dialog.ScaleValue(25),
            dialog.ScaleValue(8),  dialog.ScaleValue(32), type != mtCustom};
}

// The text right of the icon, a one-line text centred on it; answers the text's label.
TLabel* PlaceMessage(TForm& dialog, const std::string& message, TMsgDlgType type, const TBoxLayout& layout) {
    TLabel* text = TComponent::Create<TLabel>(&dialog);
    text->SetName("Message");
    text->SetParent(&dialog);
    text->SetCaption(message);
    text->SetBounds(layout.TextLeft(), layout.Margin, text->Width(), text->Height());
    if (!layout.Icon) return text;
    TPaintBox* image = TComponent::Create<TPaintBox>(&dialog);
    image->SetName("Image");
    image->SetParent(&dialog);
    image->SetBounds(layout.Margin, layout.Margin, layout.IconSize, layout.IconSize);
    image->OnPaint = [image, type, size = layout.IconSize](TObject*) {
        DrawIcon(image->Canvas(), type, size);
    };
    if (text->Height() < layout.IconSize) {
        text->SetTop(layout.Margin + (layout.IconSize - text->Height()) / 2);
    }
    return text;
}

// The buttons asked for, in the standard order.
std::vector<const TButtonInfo*> ShownButtons(const std::vector<TMsgDlgBtn>& buttons) {
    std::vector<const TButtonInfo*> shown;
    for (const TButtonInfo& info : ButtonInfos) {
        if (Offers(buttons, info.Button)) shown.push_back(&info);
    }
    return shown;
}

// Sizes the box around the text, the icon and the row of buttons; answers where the row goes.
TRowPlace SizeBox(TForm& dialog, const TLabel& text, const TBoxLayout& layout, std::size_t buttons) {
    const int rowW = layout.RowWidth(buttons);
    const int contentBottom =
        std::max(text.Top() + text.Height(), layout.Icon ? layout.Margin + layout.IconSize : 0);
    const int clientW = std::max(layout.TextLeft() + text.Width() + layout.Margin, rowW + 2 * layout.Margin);
    const int buttonTop = contentBottom + layout.Margin + dialog.ScaleValue(4);
    dialog.SetClientWidth(clientW);
    dialog.SetClientHeight(buttonTop + layout.ButtonH + layout.Margin);
    return {(clientW - rowW) / 2, buttonTop};
}

// One button per entry, each answering its result; the default one (OK or Yes, else the first)
// has the focus when the box opens.
TFocusRow AddButtons(TForm& dialog, const std::vector<const TButtonInfo*>& shown, const TBoxLayout& layout,
                     TRowPlace place) {
    TFocusRow row;
    bool focusChosen = false;
    int x = place.Left;
    for (const TButtonInfo* info : shown) {
        auto* button = TComponent::Create<TMsgDlgButton>(&dialog);
        button->SetName(info->Name);
        button->SetParent(&dialog);
        button->SetCaption(info->Caption);
        button->SetBounds(x, place.Top, layout.ButtonW, layout.ButtonH);
        button->OnClick = [&dialog, result = info->Result](TObject*) { dialog.SetModalResult(result); };
        x += layout.ButtonW + layout.ButtonGap;
        if (!focusChosen && (info->Button == mbYes || info->Button == mbOK)) {
            row.Focus = row.Buttons.size();
            focusChosen = true;
        }
        row.Buttons.push_back(button);
    }
    if (!row.Buttons.empty()) row.Buttons[row.Focus]->SetShowsFocus(true);
    return row;
}

// What Escape answers: Cancel's result, else No's where the box has No but no Cancel.
TModalResult CancelResult(const std::vector<TMsgDlgBtn>& buttons) {
    return !Offers(buttons, mbCancel) && Offers(buttons, mbNo) ? mrNo : mrCancel;
}

// The box's keys; answers whether the key was one of them.
bool AnswerKey(TForm& dialog, TFocusRow& row, TModalResult cancel, WORD key, TShiftState shift) {
    switch (key) {
    case VK_TAB:
        row.Move((shift & ssShift) == 0);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        row.Move(true);
        return true;
    case VK_LEFT:
    case VK_UP:
        row.Move(false);
        return true;
    case VK_RETURN:
    case VK_SPACE:
        row.Press();
        return true;
    case VK_ESCAPE:
        dialog.SetModalResult(cancel);
        return true;
    default:
        return false;
    }
}
} // namespace

TModalResult MessageDlg(const std::string& message, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons,
                        int) {
    assert(Application != nullptr);
    TForm* dialog = TComponent::Create<TForm>(Application);
    struct TFree {
        TForm* Form;
        ~TFree() { Form->Free(); }
    } freeAtEnd{dialog};
    DressBox(*dialog, type);
    const TBoxLayout layout = LayOutBox(*dialog, type);
    const TLabel* text = PlaceMessage(*dialog, message, type, layout);
    const std::vector<const TButtonInfo*> shown = ShownButtons(buttons);
    const TRowPlace place = SizeBox(*dialog, *text, layout, shown.size());
    TFocusRow row = AddButtons(*dialog, shown, layout, place);
    dialog->OnKeyDown = [dialog, row, cancel = CancelResult(buttons)](TObject*, WORD& key,
                                                                      TShiftState shift) mutable {
        if (AnswerKey(*dialog, row, cancel, key, shift)) key = 0;
    };
    // The close box and a termination give mrCancel through the form; nothing else is possible.
    return dialog->ShowModal();
}
