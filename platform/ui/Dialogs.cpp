// The message box: layout, icon, buttons and keyboard answers. One button holds the keyboard focus
// at a time (the default one first) and shows it with a dotted rectangle inside its edge; Tab and
// the arrow keys move it along the row (round at the ends, Shift+Tab, Left and Up backwards), Space
// and Enter press it, and Escape answers with the cancelling button whichever holds the focus.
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
} // namespace

TModalResult MessageDlg(const std::string& message, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons,
                        int) {
    assert(Application != nullptr);
    TForm* dialog = TComponent::Create<TForm>(Application);
    struct TFree {
        TForm* Form;
        ~TFree() { Form->Free(); }
    } freeAtEnd{dialog};
    dialog->SetName("MessageDlg");
    dialog->SetBorderStyle(bsDialog);
    dialog->SetPosition(poScreenCenter);
    dialog->KeyPreview = true;
    const char* title = Title(type);
    dialog->SetCaption(title != nullptr ? title : Application->Title());

    // Laid out at the screen's density: the lengths below are the design's at 96 pixels per inch.
    dialog->SetPixelsPerInch(ScreenLogPixels());
    dialog->Font().SetHeight(dialog->ScaleValue(dialog->Font().Height()));
    const int margin = dialog->ScaleValue(12);
    const int buttonW = dialog->ScaleValue(75);
    const int buttonH = dialog->ScaleValue(25);
    const int buttonGap = dialog->ScaleValue(8);
    const int iconSize = dialog->ScaleValue(32);
    bool icon = type != mtCustom;

    TLabel* text = TComponent::Create<TLabel>(dialog);
    text->SetName("Message");
    text->SetParent(dialog);
    text->SetCaption(message);
    int textLeft = icon ? margin + iconSize + margin : margin;
    text->SetBounds(textLeft, margin, text->Width(), text->Height());
    if (icon) {
        TPaintBox* image = TComponent::Create<TPaintBox>(dialog);
        image->SetName("Image");
        image->SetParent(dialog);
        image->SetBounds(margin, margin, iconSize, iconSize);
        image->OnPaint = [image, type, iconSize](TObject*) { DrawIcon(image->Canvas(), type, iconSize); };
        // Centre a one-line text on the icon.
        if (text->Height() < iconSize) text->SetTop(margin + (iconSize - text->Height()) / 2);
    }

    std::vector<const TButtonInfo*> shown;
    for (const TButtonInfo& info : ButtonInfos) {
        if (std::find(buttons.begin(), buttons.end(), info.Button) != buttons.end()) shown.push_back(&info);
    }
    int rowW = static_cast<int>(shown.size()) * buttonW +
               std::max(0, static_cast<int>(shown.size()) - 1) * buttonGap;
    int contentBottom = std::max(text->Top() + text->Height(), icon ? margin + iconSize : 0);
    int clientW = std::max(textLeft + text->Width() + margin, rowW + 2 * margin);
    int buttonTop = contentBottom + margin + dialog->ScaleValue(4);
    dialog->SetClientWidth(clientW);
    dialog->SetClientHeight(buttonTop + buttonH + margin);

    std::vector<TMsgDlgButton*> row;
    std::size_t focus = 0;
    bool focusChosen = false;
    TModalResult cancelResult = mrCancel;
    int x = (clientW - rowW) / 2;
    for (const TButtonInfo* info : shown) {
        auto* button = TComponent::Create<TMsgDlgButton>(dialog);
        button->SetName(info->Name);
        button->SetParent(dialog);
        button->SetCaption(info->Caption);
        button->SetBounds(x, buttonTop, buttonW, buttonH);
        TModalResult result = info->Result;
        button->OnClick = [dialog, result](TObject*) { dialog->SetModalResult(result); };
        x += buttonW + buttonGap;
        // The default button (OK or Yes, else the first) has the focus when the box opens.
        if (!focusChosen && (info->Button == mbYes || info->Button == mbOK)) {
            focus = row.size();
            focusChosen = true;
        }
        row.push_back(button);
    }
    bool hasCancel = std::find(buttons.begin(), buttons.end(), mbCancel) != buttons.end();
    bool hasNo = std::find(buttons.begin(), buttons.end(), mbNo) != buttons.end();
    if (!hasCancel && hasNo) cancelResult = mrNo;
    if (!row.empty()) row[focus]->SetShowsFocus(true);

    dialog->OnKeyDown = [dialog, row, focus, cancelResult](TObject*, WORD& key, TShiftState shift) mutable {
        const auto moveFocus = [&](bool forward) {
            if (row.empty()) return;
            row[focus]->SetShowsFocus(false);
            focus = (focus + (forward ? 1 : row.size() - 1)) % row.size();
            row[focus]->SetShowsFocus(true);
        };
        switch (key) {
        case VK_TAB:
            moveFocus((shift & ssShift) == 0);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            moveFocus(true);
            break;
        case VK_LEFT:
        case VK_UP:
            moveFocus(false);
            break;
        case VK_RETURN:
        case VK_SPACE:
            if (!row.empty()) row[focus]->Click();
            break;
        case VK_ESCAPE:
            dialog->SetModalResult(cancelResult);
            break;
        default:
            return;
        }
        key = 0;
    };
    TModalResult answer = dialog->ShowModal();
    // The close box and a termination give mrCancel through the form; nothing else is possible.
    return answer;
}
