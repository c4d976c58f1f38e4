// Broken descriptions: one message with the file, the line and the item, and nothing left built.
#include "tests/kit/UiKit.h"
#include "tests/platform/forms/TestClasses.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {
// Name labels the test, Text is the whole description, and Line is 1-based: the root object's line
// is 1. Item is the exact token the error names, and What only has to occur somewhere in the
// message.
struct TBrokenCase {
    const char* Name;
    const char* Text;
    int Line;
    const char* Item;
    const char* What; // a part of the message's description of the fault
};
// Test lists name a case by its Name, not by its bytes.
void PrintTo(const TBrokenCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each description builds a panel and a recorder before it goes wrong (where it gets that far).
const TBrokenCase BrokenCases[] = {
    {"UnknownClass", "object Form1: TTestForm\n  object P: TPanel\n  end\n  object X: TGizmo\n  end\nend\n",
     4, "TGizmo", "unknown class"},
    {"UnknownProperty", "object Form1: TTestForm\n  object P: TPanel\n    Colr = clRed\n  end\nend\n", 3,
     "Colr", "TPanel has no property"},
    {"UnknownSubProperty", "object Form1: TTestForm\n  object P: TPanel\n    Font.Size = 8\n  end\nend\n", 3,
     "Font.Size", "no property"},
    {"UnknownEnumerationValue",
     "object Form1: TTestForm\n  object P: TPanel\n    Align = alMiddle\n  end\nend\n", 3, "alMiddle",
     "unknown value"},
    {"UnknownColour", "object Form1: TTestForm\n  object P: TPanel\n    Color = clMauve\n  end\nend\n", 3,
     "clMauve", "unknown colour"},
    {"UnknownSetElement",
     "object Form1: TTestForm\n  object P: TPanel\n    Font.Style = [fsBold, fsWide]\n  end\nend\n", 3,
     "fsWide", "unknown element"},
    {"UnknownHandler",
     "object Form1: TTestForm\n  object R: TRecorder\n    Number = 1\n    OnPing = Pong\n  end\nend\n", 4,
     "Pong", "unknown handler"},
    {"HandlerOfAnotherKind",
     "object Form1: TTestForm\n  object R: TRecorder\n    OnPoke = Ping\n  end\nend\n", 3, "Ping",
     "another kind"},
    {"MissingReference",
     "object Form1: TTestForm\n  object R: TRecorder\n    Buddy = Nobody\n  end\n  object P: TPanel\n  "
     "end\nend\n",
     3, "Nobody", "no component"},
    {"ReferenceOfAnotherClass",
     "object Form1: TTestForm\n  object R: TRecorder\n    Buddy = P\n  end\n  object P: TPanel\n  end\nend\n",
     3, "P", "needs a TRecorder"},
    {"MissingPicture",
     "object Form1: TTestForm\n  object R: TRecorder\n    Picture = 'nowhere.bmp'\n  end\nend\n", 3,
     "nowhere.bmp", "missing picture"},
    {"UnreadablePicture",
     "object Form1: TTestForm\n  object R: TRecorder\n    Picture = 'broken.bmp'\n  end\nend\n", 3,
     "broken.bmp", "unreadable picture"},
    {"WrongKindOfValue", "object Form1: TTestForm\n  object P: TPanel\n    Width = 'wide'\n  end\nend\n", 3,
     "Width", "expected a number"},
    {"NumberOutOfRange", "object Form1: TTestForm\n  object P: TPanel\n    Width = 2147483648\n  end\nend\n",
     3, "2147483648", "out of range"},
    {"SecondComponentOfOneName",
     "object Form1: TTestForm\n  object P: TPanel\n  end\n  object p: TPanel\n  end\nend\n", 4, "p",
     "second component"},
    {"ControlInsideATimer",
     "object Form1: TTestForm\n  object T: TTimer\n    object P: TPanel\n    end\n  end\nend\n", 3, "P",
     "holds no controls"},
    {"FormInsideAForm", "object Form1: TTestForm\n  object F: TForm\n  end\nend\n", 2, "TForm",
     "cannot create"},
    {"RootOfAnotherClass", "object Form1: TPanel\nend\n", 1, "TPanel", "not of the class"},
    {"MissingEquals", "object Form1: TTestForm\n  object P: TPanel\n    Width 12\n  end\nend\n", 3, "12",
     "expected '='"},
    {"MissingEnd", "object Form1: TTestForm\n  object P: TPanel\n    Width = 12\n", 4, "P", "missing 'end'"},
    {"UnclosedString", "object Form1: TTestForm\n  Caption = 'open\nend\n", 2, "open", "closing quote"},
    {"UnclosedComment", "object Form1: TTestForm\n  { no end\nend\n", 2, "{", "closing brace"},
    {"StrayCharacter", "object Form1: TTestForm\n  Caption = 'x' ;\nend\n", 2, ";", "unexpected character"},
    {"TextAfterTheForm", "object Form1: TTestForm\nend\nobject Form2: TTestForm\nend\n", 3, "object",
     "after the end"},
    {"BadCharacterCode", "object Form1: TTestForm\n  Caption = #0\nend\n", 2, "#0", "bad character code"},
    {"MalformedNumber", "object Form1: TTestForm\n  Left = 12px\nend\n", 2, "12p", "malformed number"},
};

// gtest builds a new fixture for each case, so every description is read with a fresh kit and
// registry.
class FormErrorsTest : public ::testing::TestWithParam<TBrokenCase> {
protected:
    TUiKit kit;
    TTestRegistry classes;
};
} // namespace

TEST_P(FormErrorsTest, OneMessageNamesFileLineAndItemAndNothingStaysBuilt) {
    const TBrokenCase& c = GetParam();
    auto form = std::make_unique<TTestForm>(nullptr);
    const int before = form->ComponentCount();
    try {
        classes.Reader().ReadText(*form, c.Text, "Broken.dfm", form->Bindings);
        // Reached only if ReadText returns without throwing.
        FAIL() << "no error for " << c.Name;
    } catch (const EFormError& e) {
        EXPECT_EQ(e.File, "Broken.dfm");
        EXPECT_EQ(e.Line, c.Line) << e.what();
        EXPECT_EQ(e.Item, c.Item) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.What), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("Broken.dfm, line " + std::to_string(c.Line) + ": ", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(form->ComponentCount(), before);
    EXPECT_EQ(form->ControlCount(), 0);
}

// Each case's Name becomes its test suffix, so Names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Descriptions, FormErrorsTest, ::testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Field ties the name PB to a pointer before reading. The description never creates PB, so the
// error names PB on the root object's line, 1.
TEST(FormErrorsReport, AFieldWithoutItsComponentIsReportedAndTheOthersAreFreed) {
    TUiKit kit;
    TTestRegistry classes;
    auto form = std::make_unique<TTestForm>(nullptr);
    TComponent* missing = nullptr;
    form->Bindings.Field("PB", missing);
    try {
        classes.Reader().ReadText(*form, "object Form1: TTestForm\n  object P: TPanel\n  end\nend\n",
                                  "Fields.dfm", form->Bindings);
        FAIL() << "no error";
    } catch (const EFormError& e) {
        EXPECT_EQ(e.Item, "PB");
        EXPECT_EQ(e.Line, 1);
    }
    // P was read without fault, but the error frees it too.
    EXPECT_EQ(form->FindComponent("P"), nullptr);
}

// No description is found for this file name, and the error reports the name both as the file and
// as the item.
TEST(FormErrorsReport, AMissingDescriptionIsNamed) {
    TTestRegistry classes;
    TTestForm form(nullptr);
    try {
        classes.Reader().Read(form, "Unit9.dfm", form.Bindings);
        FAIL() << "no error";
    } catch (const EFormError& e) {
        EXPECT_EQ(e.File, "Unit9.dfm");
        EXPECT_EQ(e.Item, "Unit9.dfm");
    }
}

// Capture has to begin before ShowFormError writes. The expected text shows the format: file,
// line, the fault, then the item in single quotes.
TEST(FormErrorsReport, TheStartUpReportGoesToStandardErrorWithoutABoxWhenThereIsNoDisplay) {
    TUiKit kit; // headless: a message box would wait for input nobody gives
    testing::internal::CaptureStderr();
    ShowFormError(EFormError("Unit1.dfm", 12, "unknown handler", "PBMouseDwn"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unit1.dfm, line 12: unknown handler 'PBMouseDwn'\n");
}
