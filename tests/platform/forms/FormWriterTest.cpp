// Writing form descriptions: every kind of value, what is left out, nesting, and the round trip.
#include "tests/kit/UiKit.h"
#include "tests/platform/forms/TestClasses.h"
#include "tests/platform/ui/sample/SampleForm.h"

#include "platform/forms/FormWriter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

namespace {
class TComponentDerivedNobodyKnows : public TComponent {
public:
    using TComponent::TComponent;
};

class FormWriterTest : public ::testing::Test {
protected:
    void Read(TTestForm& target, const std::string& text) {
        classes.Reader().ReadText(target, text, "Test.dfm", target.Bindings);
    }

    TUiKit kit;
    TTestRegistry classes;
    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>(nullptr);
};

// Written by the writer's own rules: a recorder's properties in their class's order, defaults left
// out, a string with quotes, line breaks and Cyrillic, a colour without a name as a number.
const char* const RecorderText = R"(object Form1: TTestForm
  Left = 0
  Top = 0
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial'
  Font.Style = []
  OnClick = Ping
  ClientHeight = 0
  ClientWidth = 0
  object First: TRecorder
    Number = -12
    Flag = True
    Alignment = taCenter
    Colour = $0024DCFD
    Text = 'Ёж ''в'' тумане'#13#10'!'
    Styles = [fsBold, fsItalic]
    Picture = 'tile.bmp'
    Buddy = Second
    OnPing = Ping
    OnPoke = Poke
  end
  object Second: TRecorder
    Colour = clBlack
  end
end
)";
} // namespace

TEST_F(FormWriterTest, EveryKindOfValueIsWrittenAsItWasRead) {
    Read(*form, RecorderText);
    EXPECT_EQ(TFormWriter(classes.Registry).Write(*form), RecorderText);
}

TEST_F(FormWriterTest, ControlsNestInsideTheirParentsAndDefaultsCodeBoundEventsAndHelpersAreLeftOut) {
    form->SetName("Form1");
    form->SetCaption("Окно");
    auto* panel = TComponent::Create<TPanel>(form.get());
    panel->SetName("Panel1");
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 50, 20);
    panel->SetBevelOuter(bvNone); // the default is raised
    auto* label = TComponent::Create<TLabel>(form.get());
    label->SetName("Label1");
    label->SetParent(panel);
    label->SetAutoSize(false);
    label->SetBounds(1, 2, 3, 4);
    label->OnClick = [](TObject*) {}; // bound in code: no handler name to write
    auto* timer = TComponent::Create<TTimer>(form.get());
    timer->SetName("Timer1");
    timer->SetInterval(5);
    TComponent::Create<TTimer>(form.get()); // no name: a helper of the form's own

    const std::string expected = R"(object Form1: TTestForm
  Left = 0
  Top = 0
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial'
  Font.Style = []
  Caption = 'Окно'
  ClientHeight = 0
  ClientWidth = 0
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 50
    Height = 20
    Color = clBtnFace
    BevelOuter = bvNone
    object Label1: TLabel
      AutoSize = False
      Left = 1
      Top = 2
      Width = 3
      Height = 4
    end
  end
  object Timer1: TTimer
    Interval = 5
  end
end
)";
    EXPECT_EQ(TFormWriter(classes.Registry).Write(*form), expected);
}

// A right-aligned label that sizes itself, as the writer writes it: its font comes before its
// alignment and caption, so it can only be sized once all of them are read.
TEST_F(FormWriterTest, AnAutoSizedRightAlignedLabelKeepsItsRightEdgeThroughReadingAndWriting) {
    const std::string text = R"(object Form1: TTestForm
  Left = 0
  Top = 0
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial'
  Font.Style = []
  ClientHeight = 121
  ClientWidth = 812
  object Label3: TLabel
    Left = 582
    Top = 8
    Width = 26
    Height = 14
    Color = clBlack
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -11
    Font.Name = 'Arial Cyr'
    Font.Style = []
    Alignment = taRightJustify
    Caption = 'Счёт'
  end
end
)";
    TBitmap scratch(1, 1, pf32bit);
    scratch.Canvas().Font.SetName("Arial Cyr");
    scratch.Canvas().Font.SetHeight(-11);
    const int textWidth = scratch.Canvas().TextWidth("Счёт");
    const int cellHeight = scratch.Canvas().TextHeight("Счёт");
    ASSERT_NE(textWidth, 26) << "the fixture must make the label change its width";

    Read(*form, text);
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label3"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Left() + label->Width(), 608);
    EXPECT_EQ(label->Width(), textWidth);
    EXPECT_EQ(label->Height(), cellHeight);
    EXPECT_EQ(label->Top(), 8);

    // Written and read again, as often as one likes, it stays where it is.
    std::string written = TFormWriter(classes.Registry).Write(*form);
    for (int round = 0; round < 3; ++round) {
        auto again = std::make_unique<TTestForm>(nullptr);
        Read(*again, written);
        auto* copy = dynamic_cast<TLabel*>(again->FindComponent("Label3"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->BoundsRect(), label->BoundsRect()) << "round " << round;
        const std::string rewritten = TFormWriter(classes.Registry).Write(*again);
        EXPECT_EQ(rewritten, written) << "round " << round;
        written = rewritten;
    }

    // Once read, the label follows its caption at once, still anchored on its right edge.
    label->SetCaption("Счёт игры");
    EXPECT_GT(label->Width(), textWidth);
    EXPECT_EQ(label->Left() + label->Width(), 608);
}

TEST_F(FormWriterTest, AComponentOfAnUnregisteredClassIsReported) {
    form->SetName("Form1");
    TComponent::Create<TComponentDerivedNobodyKnows>(form.get())->SetName("Mystery");
    try {
        TFormWriter(classes.Registry).Write(*form);
        FAIL() << "no error";
    } catch (const EFormError& e) {
        EXPECT_EQ(e.Item, "Mystery");
    }
}

TEST(SampleDescription, ReadsAndWritesBackToTheSameText) {
    TUiKit kit;
    TSampleForm* form = nullptr;
    kit.App().CreateForm(form);
    EXPECT_EQ(WriteForm(*form), TSampleForm::DescriptionText());
    TSampleDialog* dialog = nullptr;
    kit.App().CreateForm(dialog);
    const auto dialogText = TSampleForm::Resolver()("SampleDialog.dfm");
    ASSERT_TRUE(dialogText.has_value());
    EXPECT_EQ(WriteForm(*dialog),
              std::string(reinterpret_cast<const char*>(dialogText->data()), dialogText->size()));
}
