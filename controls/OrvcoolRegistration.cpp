// The picture button's published properties for the form reader and writer.
#include "controls/OrvcoolRegistration.h"

#include "controls/Orvcool.h"
#include "platform/forms/ClassRegistry.h"
#include "platform/ui/Image.h"

// Every property is bound through a getter and setter pair of lambdas, so a value read from a form
// goes through the same Set methods as one set in code. For example, a DownNumGlyphs of 0 in a
// description meets SetDownNumGlyphs, which refuses values of 0 and below. DownGlyph has only a
// setter: it passes the read picture's address to SetDownGlyph, which copies it.
void RegisterOrvcoolClasses(TClassRegistry& registry) {
    using C = TOrvCoolBtn;
    // The name lists given below follow the declaration order of TVertAlignment and TButtonLayout.
    // For example, "tvaCenter" is third in its list and the third enumerator, and "blGlyphFill" is
    // sixth in both its list and its enum. Changing either enum needs the matching list changed to
    // stay in step with it.
    registry.RegisterClass<TOrvCoolBtn>("TOrvCoolBtn", "TSpeedButton")
        .Enumeration(
            "Alignment", {"taLeftJustify", "taRightJustify", "taCenter"}, [](C& c) { return c.Alignment(); },
            [](C& c, TAlignment v) { c.SetAlignment(v); })
        .Enumeration(
            "AlignmentVert", {"tvaTopJustify", "tvaBottomJustify", "tvaCenter"},
            [](C& c) { return c.AlignmentVert(); }, [](C& c, TVertAlignment v) { c.SetAlignmentVert(v); })
        .Boolean(
            "WordWarp", [](C& c) { return c.WordWarp(); }, [](C& c, bool v) { c.SetWordWarp(v); })
        .Enumeration(
            "BorderStyle", {"bsNone", "bsSingle"}, [](C& c) { return c.BorderStyle(); },
            [](C& c, TBorderStyle v) { c.SetBorderStyle(v); })
        .Enumeration(
            "Layout",
            {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom", "blGlyphCenter", "blGlyphFill",
             "blGlyphStretch", "blNone"},
            [](C& c) { return c.Layout(); }, [](C& c, TButtonLayout v) { c.SetLayout(v); })
        // The button's own colour and click take the places of the inherited ones.
        .Color(
            "Color", [](C& c) { return c.Color(); }, [](C& c, TColor v) { c.SetColor(v); })
        .Reference<TImage>(
            "ParentBackGround", "TImage", [](C& c) { return c.ParentBackGround(); },
            [](C& c, TImage* v) { c.SetParentBackGround(v); })
        .Boolean(
            "Transparent", [](C& c) { return c.Transparent(); }, [](C& c, bool v) { c.SetTransparent(v); })
        .Default(false)
        .Event("OnClick", [](C& c) -> TNotifyEvent& { return c.OnClick; })
        .Boolean(
            "BorderVisible", [](C& c) { return c.BorderVisible(); },
            [](C& c, bool v) { c.SetBorderVisible(v); })
        .Boolean(
            "BorderActiveVisible", [](C& c) { return c.BorderActiveVisible(); },
            [](C& c, bool v) { c.SetBorderActiveVisible(v); })
        .Picture("DownGlyph", [](C& c, const TBitmap& glyph) { c.SetDownGlyph(&glyph); })
        .WithGround()
        .Integer(
            "DownNumGlyphs", [](C& c) { return c.DownNumGlyphs(); },
            [](C& c, int v) { c.SetDownNumGlyphs(v); });
}
