// Keyboard routing (key preview, focus) and the edit box: filtering, casing, editing keys, paste.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/Cp1251.h"
#include "platform/ui/Edit.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(form);
        form->SetClientWidth(300);
        form->SetClientHeight(100);
        edit = TComponent::Create<TEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 200, 30);
        edit->SetCharCase(ecUpperCase);
        form->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            log.push_back("form " + std::to_string(key));
            if (key == swallow) key = 0;
        };
        edit->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            log.push_back("edit " + std::to_string(key));
        };
        edit->OnChange = [this](TObject*) { ++changes; };
        form->Show();
        edit->SetFocus();
        kit.Run();
    }

    TUiKit kit;
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    std::vector<std::string> log;
    WORD swallow = 0;
    int changes = 0;
};
} // namespace

TEST_F(KeyboardTest, KeyPreviewShowsTheFormEachKeyBeforeTheFocusedControl) {
    struct TCase {
        const char* Name;
        bool Preview;
        bool Focus;
        WORD Swallow;
        std::vector<std::string> Expected;
    };
    const TCase cases[] = {
        {"preview", true, true, 0, {"form 65", "edit 65"}},
        {"preview swallows", true, true, 65, {"form 65"}},
        {"no preview", false, true, 0, {"edit 65"}},
        {"no focused control", true, false, 0, {"form 65"}},
    };
    for (const TCase& c : cases) {
        form->KeyPreview = c.Preview;
        form->SetActiveControl(c.Focus ? edit : nullptr);
        swallow = c.Swallow;
        log.clear();
        kit.KeyDown(form, 'A').Run();
        EXPECT_EQ(log, c.Expected) << c.Name;
    }
}

TEST_F(KeyboardTest, TypedTextIsUpperCasedAndKeptToTheCp1251Repertoire) {
    struct TCase {
        const char* Typed;
        const char* Shown;
    };
    const TCase cases[] = {
        {"abc xyz", "ABC XYZ"},
        {"привет", "ПРИВЕТ"},
        {"ёжик Ёлка", "ЁЖИК ЁЛКА"},
        {"ґанок їжак ўсё", "ҐАНОК ЇЖАК ЎСЁ"},
        {"Hello, мир! №5", "HELLO, МИР! №5"},
        // Outside the code page: CJK, an emoji, Latin letters with accents it lacks.
        {"a漢b😀cé", "ABC"},
        // Control characters and line breaks never enter a single line.
        {"a\tb\r\nc\x7f", "ABC"},
    };
    for (const TCase& c : cases) {
        edit->SetText("");
        kit.Type(form, c.Typed).Run();
        EXPECT_EQ(edit->Text(), c.Shown) << c.Typed;
    }
}

TEST_F(KeyboardTest, PastedTextLosesLineBreaksAndIsCasedToo) {
    kit.Backend().SetClipboardText("перв\r\nвтор\tend");
    kit.Type(form, "<").Key(form, 'V', ssCtrl).Type(form, ">").Run();
    EXPECT_EQ(edit->Text(), "<ПЕРВВТОРEND>");
}

TEST_F(KeyboardTest, EditingKeysMoveTheCaretAndChangeTheText) {
    struct TStep {
        const char* Name;
        WORD Key;
        TShiftState Shift;
        const char* Text;
        int SelStart;
        int SelLength;
    };
    kit.Type(form, "абвг").Run();
    const TStep steps[] = {
        {"home", VK_HOME, 0, "АБВГ", 0, 0},
        {"right", VK_RIGHT, 0, "АБВГ", 1, 0},
        {"delete", VK_DELETE, 0, "АВГ", 1, 0},
        {"end", VK_END, 0, "АВГ", 3, 0},
        {"backspace", VK_BACK, 0, "АВ", 2, 0},
        {"shift+left", VK_LEFT, ssShift, "АВ", 1, 1},
        {"shift+home", VK_HOME, ssShift, "АВ", 0, 2},
        {"left drops the selection", VK_LEFT, 0, "АВ", 0, 0},
        {"backspace at the start", VK_BACK, 0, "АВ", 0, 0},
    };
    for (const TStep& s : steps) {
        kit.Key(form, s.Key, s.Shift).Run();
        EXPECT_EQ(edit->Text(), s.Text) << s.Name;
        EXPECT_EQ(edit->SelStart(), s.SelStart) << s.Name;
        EXPECT_EQ(edit->SelLength(), s.SelLength) << s.Name;
    }
}

TEST_F(KeyboardTest, TypingReplacesTheSelectionAndChangeFiresOncePerChange) {
    kit.Type(form, "old").Run();
    changes = 0;
    edit->SelectAll();
    kit.Type(form, "n").Key(form, VK_LEFT).Key(form, VK_HOME).Type(form, "ё").Run();
    EXPECT_EQ(edit->Text(), "ЁN");
    // The replacement and the insertion changed the text; the caret moves did not.
    EXPECT_EQ(changes, 2);
}

TEST_F(KeyboardTest, RefusedTextLeavesTheSelectionWhereDeletingRemovesIt) {
    kit.Type(form, "вася").Run();
    changes = 0;
    // Characters the box cannot hold (an emoji, a control character, CJK) change nothing at all.
    edit->SelectAll();
    kit.Type(form, "\xF0\x9F\x98\x80").Type(form, "\x01").Type(form, "漢").Run();
    EXPECT_EQ(edit->Text(), "ВАСЯ");
    EXPECT_EQ(edit->SelLength(), 4);
    EXPECT_EQ(changes, 0);
    // A deletion of the selection still empties the box.
    kit.Key(form, VK_DELETE).Run();
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(changes, 1);
}

TEST_F(KeyboardTest, AssignedTextIsFilteredLikeTypedText) {
    edit->SetText("ab\ncd");
    EXPECT_EQ(edit->Text(), "ABCD");
    edit->SetCharCase(ecNormal);
    edit->SetText("ёж");
    EXPECT_EQ(edit->Text(), "ёж");
}

// A click puts the caret at the character boundary nearest to it: checked at every pixel across the
// box against a slow reference that measures every prefix of the text; Shift extends the selection
// from the caret.
TEST_F(KeyboardTest, AClickPutsTheCaretAtTheNearestBoundaryBetweenCharacters) {
    edit->SetText("ЁЖ iW mЩ.1");
    const std::u32string chars = DecodeUtf8(edit->Text());
    TBitmap scratch(1, 1);
    scratch.Canvas().Font.Assign(edit->Font());
    const auto edge = [&](std::size_t count) { // the text starts 3 pixels in, past the sunken edge
        std::string prefix;
        for (std::size_t k = 0; k < count; ++k) {
            AppendUtf8(prefix, chars[k]);
        }
        return 3 + scratch.Canvas().TextWidth(prefix);
    };
    for (int x = 0; x < edit->Width(); ++x) {
        std::size_t expected = 0;
        while (expected < chars.size() && x >= (edge(expected) + edge(expected + 1)) / 2) {
            ++expected;
        }
        kit.Click(form, edit->Left() + x, edit->Top() + 15).Advance(1000).Run();
        ASSERT_EQ(edit->SelStart(), static_cast<int>(expected)) << "x = " << x;
        ASSERT_EQ(edit->SelLength(), 0);
    }
    kit.Click(form, edit->Left() + edge(2), edit->Top() + 15).Advance(1000).Run();
    kit.Press(form, edit->Left() + edge(5), edit->Top() + 15, mbLeft, ssShift)
        .Release(form, edit->Left() + edge(5), edit->Top() + 15)
        .Run();
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 3);
}
