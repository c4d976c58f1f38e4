// A recording component and a test form for the form description tests, in a registry of their own.
#pragma once

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/FormReader.h"
#include "platform/forms/StandardClasses.h"
#include "platform/graphics/BmpFile.h"
#include "platform/ui/Form.h"

#include <map>
#include <string>
#include <vector>

// Records every property write as "Name=value", so tests see what was applied and in which order.
class TRecorder : public TComponent {
public:
    using TComponent::TComponent;

    // Entries come only from the setter lambdas that TTestRegistry registers and from its Loaded
    // hook, so assigning a field directly in code logs nothing; the reader's property order shows
    // up here entry by entry.
    std::vector<std::string> Log;
    int Number = 0;
    bool Flag = false;
    TAlignment Alignment = taLeftJustify;
    TColor Colour = clBlack;
    std::string Text;
    // A set held as a bit mask over the names registered for Styles; the log shows the mask as a
    // decimal number, not as names.
    std::uint64_t Styles = 0;
    TBitmap Picture;
    // Not owned; the registered getter reads it back through dynamic_cast, so a component that is
    // not a TRecorder reads as null.
    TComponent* Buddy = nullptr;
    // Filled by the reader from the handler named in the description, looked up in the form's
    // Bindings.
    TNotifyEvent OnPing;
    TMouseEvent OnPoke;
};

// The root of the descriptions the tests read; its handlers log their calls.
class TTestForm : public TForm {
public:
    // Ping and Poke are entered in Bindings here, before any ReadText, because the reader is
    // handed this table and resolves each OnPing or OnPoke name against it.
    explicit TTestForm(TComponent* owner) : TForm(owner) {
        Bindings.Handler("Ping", this, &TTestForm::Ping).Handler("Poke", this, &TTestForm::Poke);
    }
    TFormBindings Bindings;
    // One entry per handler call: "Ping:<sender>" or "Poke:<sender>:X,Y".
    std::vector<std::string> Calls;
    // Sender is dereferenced, so a handler must be called with a non-null sender.
    void Ping(TObject* Sender) { Calls.push_back("Ping:" + Sender->Name()); }
    void Poke(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
        Calls.push_back("Poke:" + Sender->Name() + ":" + std::to_string(X) + "," + std::to_string(Y));
    }
};

// The standard classes plus TRecorder and TTestForm; pictures come from Files.
struct TTestRegistry {
    TTestRegistry() {
        // Registered before the two test classes, which name TForm and TComponent as their
        // parents.
        RegisterStandardClasses(Registry);
        Registry.RegisterClass<TTestForm>("TTestForm", "TForm");
        using R = TRecorder;
        // Shared by every setter below, so each write lands in the recorder's own Log.
        auto log = [](R& r, const std::string& entry) { r.Log.push_back(entry); };
        // Each property gets a getter, a logging setter and, for most, a Default; the writer
        // leaves out a value equal to its default. Colour has none, which is why RecorderText
        // still writes Colour = clBlack for Second while Number, Flag and the rest are left out.
        Registry.RegisterClass<TRecorder>("TRecorder", "TComponent")
            .Integer(
                "Number", [](R& r) { return r.Number; },
                [log](R& r, int v) { r.Number = v, log(r, "Number=" + std::to_string(v)); })
            .Default(0)
            .Boolean(
                "Flag", [](R& r) { return r.Flag; },
                [log](R& r, bool v) { r.Flag = v, log(r, std::string("Flag=") + (v ? "1" : "0")); })
            .Default(false)
            .Enumeration(
                "Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                [](R& r) { return r.Alignment; },
                [log](R& r, TAlignment v) { r.Alignment = v, log(r, "Alignment=" + std::to_string(v)); })
            .Default(taLeftJustify)
            .Color(
                "Colour", [](R& r) { return r.Colour; },
                [log](R& r, TColor v) { r.Colour = v, log(r, "Colour=" + std::to_string(v)); })
            .String(
                "Text", [](R& r) { return r.Text; },
                [log](R& r, const std::string& v) { r.Text = v, log(r, "Text=" + v); })
            .Default("")
            .SetOf(
                "Styles", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, [](R& r) { return r.Styles; },
                [log](R& r, std::uint64_t v) { r.Styles = v, log(r, "Styles=" + std::to_string(v)); })
            .Default(0)
            .Picture("Picture",
                     [log](R& r, const TBitmap& b) {
                         // With tile.bmp this logs "Picture=4x2".
                         r.Picture.Assign(b);
                         log(r, "Picture=" + std::to_string(b.Width()) + "x" + std::to_string(b.Height()));
                     })
            .Reference<TRecorder>(
                "Buddy", "TRecorder", [](R& r) { return dynamic_cast<TRecorder*>(r.Buddy); },
                [log](R& r, TRecorder* v) { r.Buddy = v, log(r, "Buddy=" + v->Name()); })
            .Event("OnPing", [](R& r) -> TNotifyEvent& { return r.OnPing; })
            .Event("OnPoke", [](R& r) -> TMouseEvent& { return r.OnPoke; })
            .Loaded([log](R& r) { log(r, "Loaded"); });

        // A 4 x 2 picture whose top-left pixel is red.
        TBitmap tile(4, 2, pf24bit);
        // White ground with one red pixel at (0, 0): a test can tell this picture from any other
        // by its top-left corner.
        tile.Canvas().Brush.Color = clWhite;
        tile.Canvas().FillRect(Rect(0, 0, 4, 2));
        tile.SetPixels(0, 0, clRed);
        Files["tile.bmp"] = WriteBmp(tile);
        // Begins with the BMP signature but holds only five bytes.
        Files["broken.bmp"] = {'B', 'M', 1, 2, 3};
    }

    // A fresh reader on each call. The resolver captures this and returns a span into the Files
    // vector, so the registry must outlive the reader and Files must not change while a read is
    // running; a name missing from Files resolves to nullopt. Files added before the read, as the
    // scaling test does, are found.
    TFormReader Reader() const {
        TFormReader reader(Registry);
        reader.SetResolver([this](std::string_view name) -> std::optional<std::span<const std::uint8_t>> {
            auto it = Files.find(std::string(name));
            if (it == Files.end()) return std::nullopt;
            return std::span<const std::uint8_t>(it->second);
        });
        return reader;
    }

    TClassRegistry Registry;
    std::map<std::string, std::vector<std::uint8_t>> Files;
};
