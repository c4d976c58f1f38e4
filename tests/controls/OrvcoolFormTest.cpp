// The picture button in form descriptions: what is read, when the image is linked, what is written.
#include "assets/Assets.h"
#include "controls/Orvcool.h"
#include "controls/OrvcoolRegistration.h"
#include "platform/forms/FormReader.h"
#include "platform/forms/FormWriter.h"
#include "platform/forms/StandardClasses.h"
#include "platform/ui/Image.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The main window's banner with one of its buttons, as the game stores them. Transparent comes
// before ParentBackGround, which names an image declared before the button.
const char* const BannerForm = R"(object Form1: TForm
  ClientHeight = 160
  ClientWidth = 560
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 541
    Height = 121
    Picture = 'banner.bmp'
  end
  object OrvCoolBtn1: TOrvCoolBtn
    Left = 12
    Top = 12
    Width = 133
    Height = 32
    Caption = 'Новая игра'
    Font.Height = -16
    Font.Name = 'Arial Cyr'
    Glyph = 'glyph_newgame.bmp'
    NumGlyphs = 2
    Alignment = taCenter
    AlignmentVert = tvaCenter
    WordWarp = True
    BorderStyle = bsNone
    Layout = blGlyphLeft
    Color = clBtnFace
    Transparent = True
    ParentBackGround = Image1
    OnClick = OrvCoolBtn1Click
    BorderVisible = True
    BorderActiveVisible = True
    DownNumGlyphs = 2
  end
end
)";

// Each test gets a fresh registry holding the standard classes and the button's classes, plus an
// empty form made by the kit's application. The same registry serves both reading and writing, so
// both know the same class names.
class ButtonFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStandardClasses(registry);
        RegisterOrvcoolClasses(registry);
        kit.App().CreateForm(form);
    }
    // Binds the handler name in the text to a lambda that counts clicks, and binds the component
    // names to the fixture's pointers. Those pointers stay null until the reader creates the
    // objects. FindAsset turns the Picture and Glyph file names into bitmaps.
    void Read(const std::string& text) {
        TFormBindings bindings;
        bindings.Handler("OrvCoolBtn1Click", TNotifyEvent([this](TObject*) { ++clicks; }))
            .Field("OrvCoolBtn1", btn)
            .Field("Image1", image);
        TFormReader(registry).SetResolver(FindAsset).ReadText(*form, text, "Banner.dfm", bindings);
    }
    std::string Write() { return TFormWriter(registry).Write(*form); }

    TUiKit kit;
    TClassRegistry registry;
    TForm* form = nullptr;
    TOrvCoolBtn* btn = nullptr;
    TImage* image = nullptr;
    int clicks = 0;
};

TEST_F(ButtonFormTest, TheImageIsLinkedAfterReadingAndTheFirstSnapshotTakenThen) {
    Read(BannerForm);
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->ParentBackGround(), image);
    EXPECT_TRUE(btn->Transparent());
    // The snapshot covers the button's bounds in window coordinates: 12 + 133 = 145 across and 12
    // + 32 = 44 down.
    EXPECT_EQ(btn->SnapshotRect(), Rect(12, 12, 145, 44));
    // The image sits at (0, 0), so the snapshot's pixel (5, 5) is the picture's pixel (12 + 5, 12
    // + 5) = (17, 17).
    EXPECT_EQ(btn->SnapshotBitmap().Pixels(5, 5), image->Picture().Pixels(17, 17));
    EXPECT_EQ(btn->Glyph().Width(), 32);
    EXPECT_EQ(btn->Caption(), "Новая игра");
}

TEST_F(ButtonFormTest, OnClickBindsTheButtonsOwnClickRaisedOnRelease) {
    Read(BannerForm);
    form->Show();
    // The click goes through the shown window, so a count of one shows that the OnClick line in
    // the text reached the bound handler.
    kit.Click(*btn).Run();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFormTest, TransparentIsWrittenOnlyWhenTrueAndEveryOtherOrdinalAlways) {
    Read(BannerForm);
    const std::string written = Write();
    for (const char* line : {"Alignment = taCenter", "AlignmentVert = tvaCenter", "WordWarp = True",
                             "BorderStyle = bsNone", "Layout = blGlyphLeft", "Color = clBtnFace",
                             "ParentBackGround = Image1", "Transparent = True", "OnClick = OrvCoolBtn1Click",
                             "BorderVisible = True", "BorderActiveVisible = True", "DownNumGlyphs = 2"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    }

    // With both cleared, neither name may appear in the written text, while Color keeps its value
    // and is still written.
    btn->SetTransparent(false);
    btn->SetParentBackGround(nullptr);
    const std::string plain = Write();
    EXPECT_EQ(plain.find("Transparent"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("ParentBackGround"), std::string::npos) << plain;
    EXPECT_NE(plain.find("Color = clBtnFace"), std::string::npos) << plain;
}

TEST_F(ButtonFormTest, WhatIsWrittenReadsBackToTheSameText) {
    Read(BannerForm);
    const std::string first = Write();
    // A second form is read from the written text with only the handler bound; no fields are
    // bound, so the fixture's pointers still refer to the first form's components.
    TForm* again = nullptr;
    kit.App().CreateForm(again);
    TFormReader(registry).SetResolver(FindAsset).ReadText(
        *again, first, "Again.dfm",
        TFormBindings().Handler("OrvCoolBtn1Click", TNotifyEvent([](TObject*) {})));
    // Writing the second form must give the same text, so everything written reads back to the
    // same values.
    EXPECT_EQ(TFormWriter(registry).Write(*again), first);
}

} // namespace
