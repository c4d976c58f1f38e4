// What a form description may set on the platform's controls, in the order the writer writes it.
#include "platform/forms/StandardClasses.h"

#include "platform/forms/ClassRegistry.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace {
// Name lists shared across registrations: AlignNames reaches every control through TControl, and
// AlignmentNames serves both TPanel and TLabel.
const std::vector<std::string> AlignNames = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
const std::vector<std::string> AlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<std::string> BorderStyleNames = {"bsNone",   "bsSingle",     "bsSizeable",
                                                   "bsDialog", "bsToolWindow", "bsSizeToolWin"};

// Registers Caption with an empty default, so an empty caption is not written. Each class calls
// this at the point where Caption belongs in its own property order.
template <class C> void Caption(TClassBuilder<C>& b) {
    b.String(
         "Caption", [](C& c) { return c.Caption(); }, [](C& c, const std::string& v) { c.SetCaption(v); })
        .Default("");
}

// A control's colour and font are written only when it does not take its parent's; ParentColor
// and ParentFont themselves follow from that and are read but never written.
template <class C> void ColorAndFont(TClassBuilder<C>& b) {
    // Color is stored by a StoredIf condition instead of a default. A control that takes its
    // parent's colour writes no Color, whatever its value.
    b.Color(
         "Color", [](C& c) { return c.Color(); }, [](C& c, TColor v) { c.SetColor(v); })
        .StoredIf([](C& c) { return !c.ParentColor(); });
    // Font is registered with only an accessor to the control's own TFont, not a setter, and is
    // likewise stored only while ParentFont is false.
    b.Font("Font", [](C& c) -> TFont& { return c.Font(); }).StoredIf([](C& c) { return !c.ParentFont(); });
    b.Boolean(
         "ParentColor", [](C& c) { return c.ParentColor(); }, [](C& c, bool v) { c.SetParentColor(v); })
        .StoredIf([](C&) { return false; });
    b.Boolean(
         "ParentFont", [](C& c) { return c.ParentFont(); }, [](C& c, bool v) { c.SetParentFont(v); })
        .StoredIf([](C&) { return false; });
}

void RegisterControl(TClassRegistry& registry) {
    using C = TControl;
    // Registered with TComponent as its base. Left, Top, Width and Height have no default, unlike
    // Align, Enabled and Visible. The six events take handlers of three shapes (TNotifyEvent,
    // TMouseEvent, TMouseMoveEvent), and a handler bound by name must have the matching
    // parameters.
    auto b = registry.RegisterClass<TControl>("TControl", "TComponent");
    b.Integer(
         "Left", [](C& c) { return c.Left(); }, [](C& c, int v) { c.SetLeft(v); })
        .Integer(
            "Top", [](C& c) { return c.Top(); }, [](C& c, int v) { c.SetTop(v); })
        .Integer(
            "Width", [](C& c) { return c.Width(); }, [](C& c, int v) { c.SetWidth(v); })
        .Integer(
            "Height", [](C& c) { return c.Height(); }, [](C& c, int v) { c.SetHeight(v); })
        .Enumeration(
            "Align", AlignNames, [](C& c) { return c.Align(); }, [](C& c, TAlign v) { c.SetAlign(v); })
        .Default(alNone);
    // Color, Font, ParentColor and ParentFont fall between Align and Enabled in TControl's order.
    ColorAndFont(b);
    b.Boolean(
         "Enabled", [](C& c) { return c.Enabled(); }, [](C& c, bool v) { c.SetEnabled(v); })
        .Default(true)
        .Boolean(
            "Visible", [](C& c) { return c.Visible(); }, [](C& c, bool v) { c.SetVisible(v); })
        .Default(true)
        .Event("OnClick", [](C& c) -> TNotifyEvent& { return c.OnClick; })
        .Event("OnDblClick", [](C& c) -> TNotifyEvent& { return c.OnDblClick; })
        .Event("OnMouseDown", [](C& c) -> TMouseEvent& { return c.OnMouseDown; })
        .Event("OnMouseMove", [](C& c) -> TMouseMoveEvent& { return c.OnMouseMove; })
        .Event("OnMouseUp", [](C& c) -> TMouseEvent& { return c.OnMouseUp; })
        .Event("OnResize", [](C& c) -> TNotifyEvent& { return c.OnResize; });
}

void RegisterWinControl(TClassRegistry& registry) {
    using C = TWinControl;
    // Adds only the key events, so classes based on TWinControl take OnKeyDown and OnKeyUp on top
    // of TControl's set.
    registry.RegisterClass<TWinControl>("TWinControl", "TControl")
        .Event("OnKeyDown", [](C& c) -> TKeyEvent& { return c.OnKeyDown; })
        .Event("OnKeyUp", [](C& c) -> TKeyEvent& { return c.OnKeyUp; });
}

// A form is the root of its own description: it is placed by its client size, shown by the
// program rather than by a stored Visible, and has no parent to take a colour or font from.
void RegisterForm(TClassRegistry& registry) {
    using C = TForm;
    // TForm is based on TWinControl, so it also takes the key events. Of its eight own events,
    // only OnCloseQuery uses a handler type other than TNotifyEvent.
    auto b = registry.RegisterClass<TForm>("TForm", "TWinControl");
    // These inherited entries are hidden for TForm. Color and Font remain, still stored only while
    // ParentColor and ParentFont are false.
    b.Hide("Width").Hide("Height").Hide("Visible").Hide("Align").Hide("ParentColor").Hide("ParentFont");
    // Uses the six-name BorderStyleNames with bsSizeable as default; TEdit registers a separate
    // two-name BorderStyle of a different type.
    b.Enumeration(
         "BorderStyle", BorderStyleNames, [](C& c) { return c.BorderStyle(); },
         [](C& c, TFormBorderStyle v) { c.SetBorderStyle(v); })
        .Default(bsSizeable);
    Caption(b);
    // The client size has no default and takes the place of the hidden Width and Height.
    // PixelsPerInch defaults to DesignPixelsPerInch, so a form at design density leaves it out.
    // Scaled defaults to true.
    b.Integer(
         "ClientHeight", [](C& c) { return c.ClientHeight(); }, [](C& c, int v) { c.SetClientHeight(v); })
        .Integer(
            "ClientWidth", [](C& c) { return c.ClientWidth(); }, [](C& c, int v) { c.SetClientWidth(v); })
        .Boolean(
            "KeyPreview", [](C& c) { return c.KeyPreview; }, [](C& c, bool v) { c.KeyPreview = v; })
        .Default(false)
        .Enumeration(
            "Position", {"poDesigned", "poDefault", "poScreenCenter", "poDesktopCenter", "poMainFormCenter"},
            [](C& c) { return c.Position(); }, [](C& c, TPosition v) { c.SetPosition(v); })
        .Default(poDesigned)
        .Integer(
            "PixelsPerInch", [](C& c) { return c.PixelsPerInch(); },
            [](C& c, int v) { c.SetPixelsPerInch(v); })
        .Default(DesignPixelsPerInch)
        .Boolean(
            "Scaled", [](C& c) { return c.Scaled(); }, [](C& c, bool v) { c.SetScaled(v); })
        .Default(true)
        .Event("OnActivate", [](C& c) -> TNotifyEvent& { return c.OnActivate; })
        .Event("OnCloseQuery", [](C& c) -> TCloseQueryEvent& { return c.OnCloseQuery; })
        .Event("OnCreate", [](C& c) -> TNotifyEvent& { return c.OnCreate; })
        .Event("OnDeactivate", [](C& c) -> TNotifyEvent& { return c.OnDeactivate; })
        .Event("OnDestroy", [](C& c) -> TNotifyEvent& { return c.OnDestroy; })
        .Event("OnHide", [](C& c) -> TNotifyEvent& { return c.OnHide; })
        .Event("OnPaint", [](C& c) -> TNotifyEvent& { return c.OnPaint; })
        .Event("OnShow", [](C& c) -> TNotifyEvent& { return c.OnShow; });
}

void RegisterPanel(TClassRegistry& registry) {
    using C = TPanel;
    // One name list serves both bevels, which differ only in default: inner bvNone, outer
    // bvRaised. A panel with just a raised edge therefore writes neither.
    const std::vector<std::string> bevels = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
    auto b = registry.RegisterClass<TPanel>("TPanel", "TWinControl");
    b.Enumeration(
         "Alignment", AlignmentNames, [](C& c) { return c.Alignment(); },
         [](C& c, TAlignment v) { c.SetAlignment(v); })
        .Default(taCenter)
        .Enumeration(
            "BevelInner", bevels, [](C& c) { return c.BevelInner(); },
            [](C& c, TBevelCut v) { c.SetBevelInner(v); })
        .Default(bvNone)
        .Enumeration(
            "BevelOuter", bevels, [](C& c) { return c.BevelOuter(); },
            [](C& c, TBevelCut v) { c.SetBevelOuter(v); })
        .Default(bvRaised)
        .Integer(
            "BevelWidth", [](C& c) { return c.BevelWidth(); }, [](C& c, int v) { c.SetBevelWidth(v); })
        .Default(1);
    // For a panel, Caption comes after BevelWidth, the last of its own properties.
    Caption(b);
}

void RegisterImage(TClassRegistry& registry) {
    using C = TImage;
    // Picture is registered with a setter only, so the writer can write it back only by the file
    // name recorded when it was read. A picture set in code is not written. AutoSize, Center,
    // Stretch and Transparent all default to false.
    registry.RegisterClass<TImage>("TImage", "TControl")
        .Boolean(
            "AutoSize", [](C& c) { return c.AutoSize(); }, [](C& c, bool v) { c.SetAutoSize(v); })
        .Default(false)
        .Boolean(
            "Center", [](C& c) { return c.Center(); }, [](C& c, bool v) { c.SetCenter(v); })
        .Default(false)
        .Picture("Picture", [](C& c, const TBitmap& picture) { c.Picture().Assign(picture); })
        .Boolean(
            "Stretch", [](C& c) { return c.Stretch(); }, [](C& c, bool v) { c.SetStretch(v); })
        .Default(false)
        .Boolean(
            "Transparent", [](C& c) { return c.Transparent(); }, [](C& c, bool v) { c.SetTransparent(v); })
        .Default(false);
}

void RegisterLabel(TClassRegistry& registry) {
    using C = TLabel;
    auto b = registry.RegisterClass<TLabel>("TLabel", "TControl");
    // Alignment defaults to taLeftJustify here but to taCenter on TPanel, though both use
    // AlignmentNames. AutoSize defaults to true, so a label writes AutoSize only when it has a
    // fixed size.
    b.Enumeration(
         "Alignment", AlignmentNames, [](C& c) { return c.Alignment(); },
         [](C& c, TAlignment v) { c.SetAlignment(v); })
        .Default(taLeftJustify)
        .Boolean(
            "AutoSize", [](C& c) { return c.AutoSize(); }, [](C& c, bool v) { c.SetAutoSize(v); })
        .Default(true)
        // A label of a fixed size must stop sizing itself before its bounds and font are read.
        .Before("Left");
    Caption(b);
    b.Boolean(
         "Transparent", [](C& c) { return c.Transparent(); }, [](C& c, bool v) { c.SetTransparent(v); })
        .Default(false);
}

void RegisterPaintBox(TClassRegistry& registry) {
    using C = TPaintBox;
    // Adds only OnPaint to what TControl registers.
    registry.RegisterClass<TPaintBox>("TPaintBox", "TControl").Event("OnPaint", [](C& c) -> TNotifyEvent& {
        return c.OnPaint;
    });
}

void RegisterEdit(TClassRegistry& registry) {
    using C = TEdit;
    // MaxLength 0 and empty Text are the defaults, so an edit with no length limit and no text
    // writes neither; OnChange takes a TNotifyEvent.
    registry.RegisterClass<TEdit>("TEdit", "TWinControl")
        .Enumeration(
            "BorderStyle", {"bsNone", "bsSingle"}, [](C& c) { return c.BorderStyle(); },
            [](C& c, TBorderStyle v) { c.SetBorderStyle(v); })
        .Default(bsSingle)
        .Enumeration(
            "CharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}, [](C& c) { return c.CharCase(); },
            [](C& c, TEditCharCase v) { c.SetCharCase(v); })
        .Default(ecNormal)
        .Integer(
            "MaxLength", [](C& c) { return c.MaxLength(); }, [](C& c, int v) { c.SetMaxLength(v); })
        .Default(0)
        .String(
            "Text", [](C& c) { return c.Text(); }, [](C& c, const std::string& v) { c.SetText(v); })
        .Default("")
        .Event("OnChange", [](C& c) -> TNotifyEvent& { return c.OnChange; });
}

void RegisterTimer(TClassRegistry& registry) {
    using C = TTimer;
    // Registered under TComponent rather than TControl, so none of the bounds, colour or mouse
    // events apply. Enabled defaults to true. Interval's setter takes unsigned and defaults to
    // 1000.
    registry.RegisterClass<TTimer>("TTimer", "TComponent")
        .Boolean(
            "Enabled", [](C& c) { return c.Enabled(); }, [](C& c, bool v) { c.SetEnabled(v); })
        .Default(true)
        .Integer(
            "Interval", [](C& c) { return c.Interval(); }, [](C& c, unsigned v) { c.SetInterval(v); })
        .Default(1000)
        .Event("OnTimer", [](C& c) -> TNotifyEvent& { return c.OnTimer; });
}

void RegisterSpeedButton(TClassRegistry& registry) {
    using C = TSpeedButton;
    auto b = registry.RegisterClass<TSpeedButton>("TSpeedButton", "TControl");
    // AllowAllUp, GroupIndex and Down come before Caption. Glyph is a picture handed to SetGlyph
    // by address and, like TImage's Picture, is written only by the name recorded for it.
    // NumGlyphs defaults to 1.
    b.Boolean(
         "AllowAllUp", [](C& c) { return c.AllowAllUp(); }, [](C& c, bool v) { c.SetAllowAllUp(v); })
        .Default(false)
        .Integer(
            "GroupIndex", [](C& c) { return c.GroupIndex(); }, [](C& c, int v) { c.SetGroupIndex(v); })
        .Default(0)
        .Boolean(
            "Down", [](C& c) { return c.Down(); }, [](C& c, bool v) { c.SetDown(v); })
        .Default(false);
    Caption(b);
    b.Boolean(
         "Flat", [](C& c) { return c.Flat(); }, [](C& c, bool v) { c.SetFlat(v); })
        .Default(false)
        .Picture("Glyph", [](C& c, const TBitmap& glyph) { c.SetGlyph(&glyph); })
        .WithGround()
        .Integer(
            "NumGlyphs", [](C& c) { return c.NumGlyphs(); }, [](C& c, int v) { c.SetNumGlyphs(v); })
        .Default(1);
}
} // namespace

// Each class is registered after the base it names, starting with TComponent, whose base name is
// empty. So TControl comes before TWinControl, and TWinControl before TForm, TPanel and TEdit.
void RegisterStandardClasses(TClassRegistry& registry) {
    registry.RegisterClass<TComponent>("TComponent", "");
    RegisterControl(registry);
    RegisterWinControl(registry);
    RegisterForm(registry);
    RegisterPanel(registry);
    RegisterImage(registry);
    RegisterLabel(registry);
    RegisterPaintBox(registry);
    RegisterEdit(registry);
    RegisterTimer(registry);
    RegisterSpeedButton(registry);
}
