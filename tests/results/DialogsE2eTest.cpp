// The hall of fame and the name dialog shown modally and driven through the test kit: the ways
// each one closes, the clear question, and typing, confirming and reopening a name.
#include "controls/Orvcool.h"
#include "platform/system/Cp1251.h"
#include "platform/ui/Edit.h"
#include "tests/results/DialogFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using HallOfFameE2eTest = THallOfFameFixture;
using NameDialogE2eTest = TNameDialogFixture;

// Each case opens the same fixture's dialog modally in turn and must end the showing with
// mrCancel, hide the dialog and leave the one-line table alone. The two clicks fall inside the
// paint box, which spans x 16 to 528 and y 128 to 384 of the form: (300, 300) among the rows and
// (20, 130) two pixels below its top, in the header.
TEST_F(HallOfFameE2eTest, AnyKeyAClickOnTheTableOrCloseEndsTheShowing) {
    const struct {
        const char* Name;
        std::function<void(TUiKit&, TForm2&)> Act;
    } cases[] = {
        {"a letter", [](TUiKit& k, TForm2& f) { k.Key(&f, 'A'); }},
        {"Shift alone", [](TUiKit& k, TForm2& f) { k.Key(&f, VK_SHIFT, ssShift); }},
        {"Ctrl alone", [](TUiKit& k, TForm2& f) { k.Key(&f, VK_CONTROL, ssCtrl); }},
        {"Escape", [](TUiKit& k, TForm2& f) { k.Key(&f, VK_ESCAPE); }},
        {"Enter", [](TUiKit& k, TForm2& f) { k.Key(&f, VK_RETURN); }},
        {"F1", [](TUiKit& k, TForm2& f) { k.Key(&f, VK_F1); }},
        {"a click on the table", [](TUiKit& k, TForm2& f) { k.Click(&f, 300, 300); }},
        {"a click on the table's header", [](TUiKit& k, TForm2& f) { k.Click(&f, 20, 130); }},
        {"Закрыть", [](TUiKit& k, TForm2& f) { k.Click(*f.OrvCoolBtn1); }},
    };
    table.EnterResult(ResultLineOf(100, 60, "ИГРОК"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reset per case, so a case whose action does not close the dialog cannot pass on the
        // previous case's mrCancel.
        answer = mrNone;
        // OpenModal starts with a 1000 ms pause, so this case's click on the main window is not
        // paired with the last case's click into a double-click.
        OpenModal();
        c.Act(kit, *form);
        kit.Run();
        EXPECT_EQ(answer, mrCancel);
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(table.Count(), 1);
    }
}

// (6, 300) lies left of the paint box's left edge at 16, on the lower picture, and (400, 60) lies
// on the top picture right of the second button, which ends at 264; neither click may end the
// showing.
TEST_F(HallOfFameE2eTest, AClickBesideTheTableLeavesItOpen) {
    bool stillOpen = false;
    OpenModal();
    kit.Click(form, 6, 300)   // the emblem, left of the table
        .Click(form, 400, 60) // the banner, beside the buttons
        .Then([&] { stillOpen = kit.App().ModalForm() == form; })
        .Key(form, VK_ESCAPE)
        .Run();
    // Read between the clicks and Escape, while the dialog would still be the modal form if
    // nothing closed it.
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, mrCancel);
}

// Three rows are entered before the backdrop is taken, so CountChanged later measures only what
// the table draws over the dialog's pictures.
TEST_F(HallOfFameE2eTest, CancellingTheClearQuestionKeepsTheTable) {
    for (int k = 0; k < 3; ++k) {
        table.EnterResult(ResultLineOf(100 - k, 60, "ИГРОК"));
    }
    CaptureBackdrop();
    int cleared = 0;
    form->OnTableCleared = [&] { ++cleared; };
    int rowsDrawn = 0;
    std::string question;
    OpenModal();
    kit.Click(*form->OrvCoolBtn2)
        .Then([&] {
            // Inside this step the message box's own modal loop is running, so it, not the dialog,
            // is the application's modal form.
            TForm* box = kit.App().ModalForm();
            ASSERT_NE(box, nullptr);
            question = TUiKit::Find(*box, "Message")->Caption();
            EXPECT_EQ(kit.Backend().WindowCaption(*box), "Предупреждение");
            EXPECT_NE(TUiKit::Find(*box, "Yes"), nullptr);
            EXPECT_NE(TUiKit::Find(*box, "Cancel"), nullptr);
            EXPECT_EQ(TUiKit::Find(*box, "No"), nullptr);
        })
        .Key(nullptr, VK_ESCAPE) // the box's Cancel
        .Advance(10)             // ends the batch, so the box's loop sees its answer and returns
        .Then([&] { rowsDrawn = CountChanged(RowsArea()); })
        .Key(form, VK_ESCAPE)
        .Run();
    EXPECT_EQ(question, "Желаете очистить результаты прошлых игр?");
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(cleared, 0);
    // After Cancel the three rows must still be on screen; more than 500 changed pixels in the
    // rows area shows that they were not erased.
    EXPECT_GT(rowsDrawn, 500);
}

// OnTableCleared must run after the table is emptied, so the count seen inside it is 0; the dialog
// stays open and repaints at once with the header alone.
TEST_F(HallOfFameE2eTest, YesEmptiesTheTableAndTheDialogShowsTheHeaderOnly) {
    for (int k = 0; k < 3; ++k) {
        table.EnterResult(ResultLineOf(100 - k, 60, "ИГРОК"));
    }
    CaptureBackdrop();
    int cleared = 0;
    int countWhenCalled = -1;
    form->OnTableCleared = [&] {
        ++cleared;
        countWhenCalled = table.Count();
    };
    int rowsBefore = 0;
    int rowsAfter = -1;
    bool stillOpen = false;
    OpenModal();
    kit.Then([&] { rowsBefore = CountChanged(RowsArea()); })
        .Click(*form->OrvCoolBtn2)
        .Key(nullptr, VK_RETURN) // the box's Yes
        .Advance(10)             // ends the batch, so the box's loop sees its answer and returns
        // Looked at before any later batch could paint: the repaint is immediate.
        .Then([&] {
            rowsAfter = CountChanged(RowsArea());
            stillOpen = kit.App().ModalForm() == form;
        })
        .Key(form, 'X')
        .Run();
    // Taken after the dialog has been painted once, so the three rows are on screen before Clear
    // is pressed.
    EXPECT_GT(rowsBefore, 500);
    EXPECT_EQ(rowsAfter, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(table.Count(), 0);
    // The last entered line scored 98, the third of 100, 99 and 98, so its rank 2 is expected to
    // survive the clearing.
    EXPECT_EQ(table.ResultRank(), 2);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(countWhenCalled, 0);
}

// OK follows the box: disabled while it is empty, enabled after one letter, disabled again after
// Backspace removes it.
TEST_F(NameDialogE2eTest, OkIsEnabledWhileTheBoxHoldsAName) {
    bool emptyAtFirst = false;
    std::vector<bool> enabled;
    const auto look = [&] { enabled.push_back(form->OrvCoolBtn1->Enabled()); };
    OpenModal();
    kit.Then([&] {
           emptyAtFirst = form->Edit1->Text().empty() && form->Edit1->Focused();
           look();
       })
        .Type(nullptr, "в")
        .Then(look)
        .Key(nullptr, VK_BACK)
        .Then(look)
        .Key(nullptr, VK_ESCAPE)
        .Run();
    EXPECT_TRUE(emptyAtFirst);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(answer, mrCancel);
    EXPECT_TRUE(confirmed.empty());
}

// The cases mix Cyrillic, Latin, ё, a space and a digit. They confirm by Enter or by the OK
// button. Each expects the capitals both in the box and in the confirmed name.
TEST_F(NameDialogE2eTest, SmallLettersShowAndAreConfirmedInCapitals) {
    const struct {
        const char* Typed;
        const char* Name;
        bool ByButton;
    } cases[] = {
        {"вася", "ВАСЯ", false},
        {"vasya", "VASYA", true},
        {"ёжик 2", "ЁЖИК 2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The fixture lives across all cases, so names confirmed by an earlier case are dropped
        // first.
        confirmed.clear();
        std::string shown;
        OpenModal();
        kit.Type(nullptr, c.Typed).Then([&] { shown = form->Edit1->Text(); });
        if (c.ByButton) {
            kit.Click(*form->OrvCoolBtn1);
        } else {
            kit.Key(nullptr, VK_RETURN);
        }
        kit.Run();
        EXPECT_EQ(shown, c.Name);
        EXPECT_EQ(confirmed, std::vector<std::string>{c.Name});
        EXPECT_EQ(answer, mrOk);
        EXPECT_FALSE(form->Visible());
    }
}

// The first Enter falls on an empty box; the dialog must still be the modal form after it, and
// only Escape ends the showing.
TEST_F(NameDialogE2eTest, EnterOnAnEmptyBoxDoesNothing) {
    bool stillOpen = false;
    OpenModal();
    kit.Key(nullptr, VK_RETURN)
        .Then([&] { stillOpen = kit.App().ModalForm() == form; })
        .Key(nullptr, VK_ESCAPE)
        .Run();
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(confirmed.empty());
}

// Text typed before leaving must not reach OnNameConfirmed either way.
TEST_F(NameDialogE2eTest, EscapeOrTheCloseBoxLeaveWithoutAName) {
    const struct {
        const char* Name;
        std::function<void(TUiKit&, TForm4&)> Leave;
    } cases[] = {
        {"Escape", [](TUiKit& k, TForm4&) { k.Key(nullptr, VK_ESCAPE); }},
        {"close box", [](TUiKit& k, TForm4& f) { k.CloseBox(&f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        answer = mrNone;
        OpenModal();
        kit.Type(nullptr, "петя");
        c.Leave(kit, *form);
        kit.Run();
        EXPECT_EQ(answer, mrCancel);
        EXPECT_TRUE(confirmed.empty());
        EXPECT_FALSE(form->Visible());
    }
}

// Leaving by Escape still keeps the typed text for the next opening.
TEST_F(NameDialogE2eTest, TheNextOpeningShowsTheLastTextSelected) {
    OpenModal();
    kit.Type(nullptr, "петя").Key(nullptr, VK_ESCAPE).Run();

    std::string shown;
    int selStart = -1;
    int selLength = -1;
    bool focused = false;
    bool okEnabled = false;
    OpenModal();
    kit.Then([&] {
           shown = form->Edit1->Text();
           selStart = form->Edit1->SelStart();
           selLength = form->Edit1->SelLength();
           focused = form->Edit1->Focused();
           okEnabled = form->OrvCoolBtn1->Enabled();
       })
        .Type(nullptr, "к")
        .Key(nullptr, VK_RETURN)
        .Run();
    EXPECT_EQ(shown, "ПЕТЯ");
    EXPECT_EQ(selStart, 0);
    // Four is the count of characters in ПЕТЯ, not of its eight UTF-8 bytes.
    EXPECT_EQ(selLength, 4);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(okEnabled);
    // Typing replaced the selected name.
    EXPECT_EQ(confirmed, std::vector<std::string>{"К"});
}

// A name is at most 255 characters, as many as a result line stores and the hall of fame shows:
// typed a character at a time, pasted whole (a paste of 300,000 characters) or pasted into the room
// a shorter text leaves, the box stops there, and that is the name confirmed.
TEST_F(NameDialogE2eTest, ANameStopsAt255CharactersTypedOrPasted) {
    // Two Cyrillic letters of two UTF-8 bytes each and a Latin B of one byte, so character and
    // byte counts differ and a cut by bytes would show.
    const std::u32string letters = U"ЯBВ";
    // text(n) is the first n characters of the repeating pattern, so text(n + 1) always begins
    // with text(n); for example, text(4) is text(3) followed by Я again.
    const auto text = [&](std::size_t length) {
        std::string out;
        for (std::size_t i = 0; i < length; ++i) {
            AppendUtf8(out, letters[i % letters.size()]);
        }
        return out;
    };
    const struct {
        const char* Name;
        std::function<void(TUiKit&)> Enter;
    } cases[] = {
        {"typed",
         [&](TUiKit& k) {
             // Each step types one character, the part of text(i + 1) past text(i)'s bytes; 260
             // characters are typed, 5 more than the limit allows.
             for (std::size_t i = 0; i < 260; ++i) {
                 k.Type(nullptr, text(i + 1).substr(text(i).size()));
             }
         }},
        {"pasted", [](TUiKit& k) { k.Key(nullptr, 'V', ssCtrl); }},
        // 249 characters, a whole number of the pattern, so the paste goes on with it.
        {"pasted after typing", [&](TUiKit& k) { k.Type(nullptr, text(249)).Key(nullptr, 'V', ssCtrl); }},
    };
    // Set once for all cases; the pasted text starts with the same pattern as the typed text.
    kit.Backend().SetClipboardText(text(300000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        confirmed.clear();
        std::string shown;
        OpenModal();
        kit.Key(nullptr, VK_DELETE); // the opening selected the last text
        c.Enter(kit);
        kit.Then([&] { shown = form->Edit1->Text(); }).Key(nullptr, VK_RETURN).Run();
        // Decoded first, so the limit is checked in characters rather than bytes.
        EXPECT_EQ(DecodeUtf8(shown).size(), static_cast<std::size_t>(ResultNameMaxLength));
        // In every case the kept text is the pattern's first 255 characters. After 249 typed
        // characters the paste adds exactly 6, and they continue the pattern.
        EXPECT_EQ(shown, text(ResultNameMaxLength));
        EXPECT_EQ(confirmed, std::vector<std::string>{text(ResultNameMaxLength)});
    }
}

} // namespace
