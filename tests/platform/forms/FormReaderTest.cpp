// Reading form descriptions: every kind of value, stored order, references fixed up after
// reading, handlers and fields bound by name, and the platform's controls built into a tree.
#include "tests/kit/UiKit.h"
#include "tests/platform/forms/TestClasses.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

namespace {
// Read names every description "Test.dfm". Recorder records a failure naming the component when it
// is missing or is not a TRecorder.
class FormReaderTest : public ::testing::Test {
protected:
    void Read(const std::string& text) { classes.Reader().ReadText(*form, text, "Test.dfm", form->Bindings); }
    TRecorder& Recorder(const char* name) {
        auto* recorder = dynamic_cast<TRecorder*>(form->FindComponent(name));
        EXPECT_NE(recorder, nullptr) << name;
        return *recorder;
    }

    TUiKit kit;
    TTestRegistry classes;
    // The form has no owner; the fixture's unique_ptr frees it, and the reader makes it the owner
    // of what it builds.
    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>(nullptr);
};
} // namespace

// The case of keywords does not matter ("OBJECT", "End"). '' is a quote inside a string and #13#10
// add the characters 13 and 10, so Text logs "\r\n" before "!". $7FFFFFFF is 2147483647, the
// largest value NumberOutOfRange's 2147483648 goes past.
TEST_F(FormReaderTest, EveryKindOfValueIsAppliedInStoredOrderAndReferencesAfterTheWholeForm) {
    Read(R"(// a comment line
object Form1: TTestForm
  object First: TRecorder
    Buddy = Second              { refers to a component further down }
    Text = 'Ёж ''в'' тумане'#13#10'!'
    Number = -12
    Colour = $0024DCFD
    Flag = True
    Styles = [fsItalic, fsBold]
    Picture = 'tile.bmp'
    Alignment = taCenter
  end
  OBJECT Second: TRecorder
    Colour = clBtnFace
    Styles = []
    Number = $7FFFFFFF
  End
end
)");
    TRecorder& first = Recorder("First");
    TRecorder& second = Recorder("Second");
    // Values are logged in the order written, except Buddy: it is written first but logged after
    // Alignment, because Second does not exist yet when First is read. Loaded comes last. The two
    // styles log as the single number 3, and Picture logs as width x height.
    const std::vector<std::string> firstLog = {"Text=Ёж 'в' тумане\r\n!",
                                               "Number=-12",
                                               "Colour=" + std::to_string(0x0024DCFD),
                                               "Flag=1",
                                               "Styles=3",
                                               "Picture=4x2",
                                               "Alignment=2",
                                               "Buddy=Second",
                                               "Loaded"};
    EXPECT_EQ(first.Log, firstLog);
    const std::vector<std::string> secondLog = {"Colour=" + std::to_string(clBtnFace), "Styles=0",
                                                "Number=2147483647", "Loaded"};
    EXPECT_EQ(second.Log, secondLog);
    EXPECT_EQ(first.Buddy, &second);
    // (3,1) is the last pixel of the 4x2 picture.
    EXPECT_EQ(first.Picture.Pixels(0, 0), clRed);
    EXPECT_EQ(first.Picture.Pixels(3, 1), clWhite);
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(first.Owner(), form.get());
}

// "ping" in the text binds the handler that logs "Ping", so handler names are matched without
// regard to case. Calls records each handler's name with its sender's name.
TEST_F(FormReaderTest, HandlersAreBoundByNameAndCalledWithTheirSender) {
    Read(R"(object Form1: TTestForm
  OnClick = ping
  object R: TRecorder
    OnPing = Ping
    OnPoke = Poke
  end
end
)");
    TRecorder& r = Recorder("R");
    ASSERT_TRUE(r.OnPing);
    ASSERT_TRUE(r.OnPoke);
    ASSERT_TRUE(form->OnClick);
    // The handlers are called directly with explicit senders, not through input; Poke's last two
    // arguments show up as "7,9".
    r.OnPing(&r);
    r.OnPoke(&r, mbLeft, 0, 7, 9);
    form->OnClick(form.get());
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"Ping:R", "Poke:R:7,9", "Ping:Form1"}));
}

TEST_F(FormReaderTest, ControlsAreOwnedByTheFormAndParentedByTheirEnclosingObject) {
    TPanel* panelField = nullptr;
    TLabel* labelField = nullptr;
    // Field returns the bindings, so several fields chain. Both pointers are filled by name during
    // reading.
    form->Bindings.Field("Panel1", panelField).Field("Label1", labelField);
    Read(R"(object Form1: TTestForm
  BorderStyle = bsDialog
  Caption = 'Имя игрока'
  ClientHeight = 83
  ClientWidth = 355
  Color = clGreen
  Font.Name = 'Arial Cyr'
  Font.Height = -11
  KeyPreview = True
  Position = poScreenCenter
  object Panel1: TPanel
    Align = alTop
    Height = 40
    BevelOuter = bvNone
    object Label1: TLabel
      Left = 8
      Top = 8
      Font.Color = clYellow
      Font.Style = [fsBold]
      Font.Charset = RUSSIAN_CHARSET
      Caption = 'Введите Ваше имя'
    end
  end
  object Edit1: TEdit
    Left = 8
    Top = 48
    CharCase = ecUpperCase
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 5
  end
end
)");
    ASSERT_NE(panelField, nullptr);
    ASSERT_NE(labelField, nullptr);
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
    auto* timer = dynamic_cast<TTimer*>(form->FindComponent("Timer1"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(timer, nullptr);

    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->Caption(), "Имя игрока");
    EXPECT_EQ(form->ClientWidth(), 355);
    EXPECT_EQ(form->ClientHeight(), 83);
    EXPECT_EQ(form->Color(), clGreen);
    EXPECT_EQ(form->Font().Name(), "Arial Cyr");
    EXPECT_TRUE(form->KeyPreview);
    EXPECT_EQ(form->Position(), poScreenCenter);

    EXPECT_EQ(panelField->Owner(), form.get());
    EXPECT_EQ(panelField->Parent(), form.get());
    // Width comes from alTop stretching the panel across ClientWidth 355, which was read before
    // the panel.
    EXPECT_EQ(panelField->Width(), 355); // aligned to the top of the client area
    EXPECT_EQ(panelField->Height(), 40);
    EXPECT_EQ(labelField->Owner(), form.get());
    EXPECT_EQ(labelField->Parent(), panelField);
    EXPECT_EQ(labelField->Font().Color(), clYellow);
    EXPECT_TRUE(labelField->Font().Style().Contains(fsBold));
    EXPECT_EQ(labelField->Font().Charset(), RUSSIAN_CHARSET);
    // Setting colour, style and charset on the label keeps the other font parts copied from the
    // form, but clears ParentFont.
    EXPECT_EQ(labelField->Font().Name(), "Arial Cyr"); // the rest of the font is still the form's
    EXPECT_FALSE(labelField->ParentFont());
    EXPECT_EQ(edit->Parent(), form.get());
    EXPECT_EQ(edit->CharCase(), ecUpperCase);
    EXPECT_FALSE(timer->Enabled());
    // The literal is 5u because Interval is compared as an unsigned value.
    EXPECT_EQ(timer->Interval(), 5u);
}
