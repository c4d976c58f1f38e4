// Shared set-up of the dialog tests: a hall of fame and a name dialog on the headless backend, and
// readers of the hall of fame's table pixels.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/ui/PaintBox.h"
#include "results/ResultLine.h"
#include "results/ResultsTable.h"
#include "results/Unit2.h"
#include "results/Unit4.h"
#include "tests/kit/TestSupport.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The rows of a full table as the dialog lays them out: top and font cell height of each.
struct TRowPlace {
    int Top;
    int Height;
};
inline constexpr TRowPlace RowPlaces[8] = {{50, 24},  {79, 22},  {106, 22}, {133, 22},
                                           {160, 20}, {185, 20}, {210, 20}, {235, 20}};

// A line of the table; the date is fixed, and written in the C locale's short form ("02/05/24").
inline std::string ResultLineOf(int score, int seconds, const std::string& name) {
    return ComposeResultLine(score, seconds, name, TDate{2024, 2, 5});
}

inline bool NearColor(TColor a, TColor b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The main window stand-in opens the dialog modally when it is clicked, as the game's buttons do,
// and keeps the dialog's answer.
inline void OpenOnClick(TForm* main, TForm* dialog, TModalResult& answer) {
    main->SetClientWidth(200);
    main->SetClientHeight(100);
    main->OnClick = [dialog, &answer](TObject*) { answer = dialog->ShowModal(); };
    main->Show();
}

// The kit with a plain main window (so closing a dialog hides it rather than ending the program),
// the hall of fame made as the main window makes it, and its table.
class THallOfFameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(main);
        kit.App().CreateForm(Form2);
        form = Form2;
        form->SetResults(table);
        OpenOnClick(main, form, answer);
    }

    // Shows the dialog once without its table, keeps that picture as the backdrop the table is drawn
    // over, and hides it again.
    void CaptureBackdrop() {
        TNotifyEvent paint = form->PB->OnPaint;
        form->PB->OnPaint = nullptr;
        form->Show();
        kit.Run();
        backdrop = form->Surface();
        form->Hide();
        form->PB->OnPaint = paint;
        kit.Run();
    }
    // The same, then shows the dialog with its table and leaves it open (not modal).
    void ShowWithBackdrop() {
        CaptureBackdrop();
        form->Show();
        kit.Run();
    }
    // Scripts a modal showing, as the main window opens the dialog: by a click on it, far enough
    // from any earlier click not to make a double-click. The dialog has been painted once the next
    // scripted item comes (a pause ends the loop's batch of events, and painting follows).
    void OpenModal() { kit.Advance(1000).Click(main, 10, 10).Advance(10); }

    // A pixel of the paint box, on the dialog and on the backdrop.
    TColor At(int x, int y) const {
        return form->Surface().Pixels(form->PB->Left() + x, form->PB->Top() + y);
    }
    TColor BackdropAt(int x, int y) const {
        return backdrop.Pixels(form->PB->Left() + x, form->PB->Top() + y);
    }
    // Paint-box pixels of `area` that differ from the backdrop.
    int CountChanged(const TRect& area) const {
        int count = 0;
        for (int y = area.Top; y < area.Bottom; ++y) {
            for (int x = area.Left; x < area.Right; ++x) {
                if (At(x, y) != BackdropAt(x, y)) ++count;
            }
        }
        return count;
    }
    // How many more pixels of `area` lie near `color` on the dialog than on the backdrop.
    int CountGainedNear(const TRect& area, TColor color, int tolerance = 48) const {
        int count = 0;
        for (int y = area.Top; y < area.Bottom; ++y) {
            for (int x = area.Left; x < area.Right; ++x) {
                count += NearColor(At(x, y), color, tolerance) ? 1 : 0;
                count -= NearColor(BackdropAt(x, y), color, tolerance) ? 1 : 0;
            }
        }
        return count;
    }
    // The paint box's whole area below the separator, where the rows go.
    TRect RowsArea() const { return Rect(0, 42, form->PB->Width(), form->PB->Height()); }

    // The table outlives the kit, which frees the forms.
    TResultsTable table;
    TUiKit kit;
    TForm* main = nullptr;
    TForm2* form = nullptr;
    TBitmap backdrop;
    TModalResult answer = mrNone;
    // Dates are written in the C locale's short form.
    TScopedLocale locale{"C"};
};

// The kit with a plain main window and the name dialog, which records every confirmed name.
class TNameDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(main);
        kit.App().CreateForm(Form4);
        form = Form4;
        form->OnNameConfirmed = [this](const std::string& name) { confirmed.push_back(name); };
        OpenOnClick(main, form, answer);
    }
    // Scripts a modal showing, as the main window opens the dialog: by a click on it, far enough
    // from any earlier click not to make a double-click. The dialog has been painted once the next
    // scripted item comes (a pause ends the loop's batch of events, and painting follows).
    void OpenModal() { kit.Advance(1000).Click(main, 10, 10).Advance(10); }

    TUiKit kit;
    TForm* main = nullptr;
    TForm4* form = nullptr;
    std::vector<std::string> confirmed;
    TModalResult answer = mrNone;
};
