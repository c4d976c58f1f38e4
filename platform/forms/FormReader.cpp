// Building components from a parsed form description, with the fix-up pass and clean failure.
#include "platform/forms/FormReader.h"

#include "platform/forms/FormParser.h"
#include "platform/graphics/BmpFile.h"
#include "platform/graphics/Resample.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace {
// Lengths must match, then bytes compare through std::tolower, so "button1" finds "Button1"; names
// of components and handlers are matched this way.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// One reading: what it created, the references waiting for the whole form, and the way out.
class TReading {
public:
    // Holds references to the registry, resolver, bindings and root, which must outlive the
    // reading; its lists only grow, so it is built afresh for each description, as ReadText does.
    TReading(const TClassRegistry& registry, const TFileResolver& resolver, const TFormBindings& bindings,
             TComponent& root, std::string fileName)
        : FRegistry(registry), FResolver(resolver), FBindings(bindings), FRoot(root),
          FFileName(std::move(fileName)) {}

    void Run(const TFormObject& description) {
        // Components this reading creates are owned by the root and appended to its list, so
        // everything past this count belongs to the reading.
        const std::size_t before = static_cast<std::size_t>(FRoot.ComponentCount());
        try {
            ReadRoot(description);
        } catch (...) {
            // Loading state is ended on the root before anything is freed; only added components
            // go, and the root keeps the name and property values it already received.
            FRoot.EndLoading();
            // Free what this reading added to the root, the last first, so nothing half-built stays.
            while (static_cast<std::size_t>(FRoot.ComponentCount()) > before) {
                FRoot.FreeComponent(FRoot.Components(FRoot.ComponentCount() - 1));
            }
            throw;
        }
    }

private:
    // A component-valued property kept until every name in the form exists, with the line for its
    // error.
    struct TFixup {
        TComponent* Component;
        const TPropertyInfo* Property;
        std::string Target;
        int Line;
    };
    // A component read with its class, listed children before parents and the root last, for the
    // final EndLoading and Loaded passes.
    struct TRead {
        TComponent* Component;
        const TClassInfo* Class;
    };
    // Enough to set a picture again when the form is scaled: the file it came from and its size at
    // the design density.
    struct TPictureSetting {
        TComponent* Component;
        const TPropertyInfo* Property;
        std::string FileName;
        int Width; // of the picture read from FileName
        int Height;
        int Line;
    };

    [[noreturn]] void Fail(int line, const std::string& what, const std::string& item) const {
        throw EFormError(FFileName, line, what, item);
    }

    // The root is not created here but must already be an instance of the described class; its
    // name is set first so ReadChild can refuse a child of the same name.
    void ReadRoot(const TFormObject& object) {
        const TClassInfo* info = FRegistry.FindClass(object.ClassName);
        if (info == nullptr) Fail(object.Line, "unknown class", object.ClassName);
        if (!info->IsInstance(FRoot)) Fail(object.Line, "the form is not of the class", object.ClassName);
        FRoot.SetName(object.Name);
        // The writer names the root's class by this when the root's own type is not registered.
        RememberStoredName(FRoot, FRoot, "", info->ClassName());
        FRoot.BeginLoading();
        ApplyProperties(FRoot, *info, object);
        // Children are read depth-first, each added to FRead after its own children, so the root
        // is pushed last.
        for (const TFormObject& child : object.Children) {
            ReadChild(child, FRoot);
        }
        FRead.push_back({&FRoot, info});
        // References, fields and scaling come only after every component exists; EndLoading for
        // all precedes every Loaded, so no Loaded call sees a component still loading.
        ResolveReferences();
        FillFields(object.Line);
        ScaleToScreen();
        for (const TRead& read : FRead) {
            read.Component->EndLoading();
        }
        for (const TRead& read : FRead) {
            read.Component->Loaded();
            read.Class->Loaded(*read.Component);
        }
    }

    void ReadChild(const TFormObject& object, TComponent& container) {
        const TClassInfo* info = FRegistry.FindClass(object.ClassName);
        if (info == nullptr) Fail(object.Line, "unknown class", object.ClassName);
        if (!info->CanCreate()) Fail(object.Line, "a description cannot create the class", object.ClassName);
        // Names must be unique across the whole form, not just among siblings, since every
        // component is owned by the root.
        if (SameName(object.Name, FRoot.Name()) || FRoot.FindComponent(object.Name) != nullptr) {
            Fail(object.Line, "a second component of the name", object.Name);
        }
        // The root owns every component whatever its nesting; the container only becomes the
        // parent of a control. A failure after this point leaves the component in the root for Run
        // to free.
        TComponent* component = info->Create(FRoot);
        component->BeginLoading();
        component->SetName(object.Name);
        // Components that are not controls may sit inside any object; a control needs a container
        // that is a TWinControl.
        if (auto* control = dynamic_cast<TControl*>(component)) {
            auto* parent = dynamic_cast<TWinControl*>(&container);
            if (parent == nullptr) {
                Fail(object.Line, "a control inside a component that holds no controls", object.Name);
            }
            control->SetParent(parent);
        }
        ApplyProperties(*component, *info, object);
        for (const TFormObject& child : object.Children) {
            ReadChild(child, *component);
        }
        FRead.push_back({component, info});
    }

    void ApplyProperties(TComponent& component, const TClassInfo& info, const TFormObject& object) {
        // Properties are set in the order written; one written twice is applied twice, in that
        // order.
        for (const TFormProperty& stored : object.Properties) {
            const TPropertyInfo* property = info.FindProperty(stored.Name);
            if (property == nullptr) Fail(stored.Line, info.ClassName() + " has no property", stored.Name);
            Apply(component, *property, stored);
        }
    }

    // Applies one stored value: the property's kind decides how the value is checked and set.
    void Apply(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        // Booleans share the enumeration path, their True and False looked up by name; a kind not
        // listed here sets nothing.
        switch (property.Kind) {
        case pkInteger:
            return ApplyInteger(component, property, stored);
        case pkBoolean:
        case pkEnumeration:
            return ApplyEnumeration(component, property, stored);
        case pkColor:
            return ApplyColor(component, property, stored);
        case pkString:
            return ApplyString(component, property, stored);
        case pkSet:
            return ApplySet(component, property, stored);
        case pkPicture:
            return ApplyPicture(component, property, stored);
        case pkComponent:
            return ApplyComponent(component, property, stored);
        case pkEvent:
            return ApplyEvent(component, property, stored);
        }
    }

    void ApplyInteger(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        const TFormValue& value = stored.Value;
        const int line = stored.Line;
        std::int64_t number = value.Integer;
        // A named value, looked up by ValueOf, is range-checked like a number: with MinValue 0 and
        // MaxValue 100, 120 fails as out of range.
        if (value.Kind == TFormValue::fvIdent) {
            const auto named = property.ValueOf(value.Text);
            if (!named) Fail(line, "unknown value of " + property.Name, value.Text);
            number = *named;
        } else {
            Expect(stored, property, TFormValue::fvInteger, "a number");
        }
        if (number < property.MinValue || number > property.MaxValue) {
            Fail(line, "number out of range for " + property.Name, std::to_string(number));
        }
        Set(line, property, [&] { property.SetOrdinal(component, number); });
    }

    void ApplyEnumeration(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        const TFormValue& value = stored.Value;
        const int line = stored.Line;
        Expect(stored, property, TFormValue::fvIdent,
               property.Kind == pkBoolean ? "True or False" : "an identifier");
        const auto ordinal = property.ValueOf(value.Text);
        if (!ordinal) Fail(line, "unknown value of " + property.Name, value.Text);
        Set(line, property, [&] { property.SetOrdinal(component, *ordinal); });
    }

    void ApplyColor(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        const TFormValue& value = stored.Value;
        const int line = stored.Line;
        std::int64_t color = value.Integer;
        // Named colours skip the range check; only a colour written as a number must lie within
        // MinValue and MaxValue.
        if (value.Kind == TFormValue::fvIdent) {
            const auto named = property.ValueOf(value.Text);
            if (!named) Fail(line, "unknown colour", value.Text);
            color = *named;
        } else {
            Expect(stored, property, TFormValue::fvInteger, "a colour");
            if (color < property.MinValue || color > property.MaxValue) {
                Fail(line, "colour out of range", std::to_string(color));
            }
        }
        Set(line, property, [&] { property.SetOrdinal(component, color); });
    }

    void ApplyString(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        const TFormValue& value = stored.Value;
        const int line = stored.Line;
        Expect(stored, property, TFormValue::fvString, "a string");
        Set(line, property, [&] { property.SetString(component, value.Text); });
    }

    void ApplySet(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        const TFormValue& value = stored.Value;
        const int line = stored.Line;
        Expect(stored, property, TFormValue::fvSet, "a set");
        std::int64_t mask = 0;
        // Each element sets the bit of its ordinal: elements with ordinals 0 and 2 give mask 5, a
        // repeated element sets the same bit again, and [] gives 0.
        for (const std::string& item : value.Items) {
            const auto bit = property.ValueOf(item);
            if (!bit) Fail(line, "unknown element of " + property.Name, item);
            mask |= std::int64_t{1} << *bit;
        }
        Set(line, property, [&] { property.SetOrdinal(component, mask); });
    }

    void ApplyPicture(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        const TFormValue& value = stored.Value;
        const int line = stored.Line;
        Expect(stored, property, TFormValue::fvString, "a picture's file name");
        // The picture comes through the resolver like the form; a ReadBmp failure becomes an
        // EFormError carrying its message and this line.
        const auto bytes = FResolver(value.Text);
        if (!bytes) Fail(line, "missing picture file", value.Text);
        TBitmap picture;
        try {
            picture = ReadBmp(*bytes);
        } catch (const std::exception& e) {
            Fail(line, std::string("unreadable picture (") + e.what() + ")", value.Text);
        }
        Set(line, property, [&] { property.SetPicture(component, picture); });
        // The file name is recorded with the root as ReadRoot records the class name, and the
        // design size is kept for ScaleToScreen.
        RememberStoredName(FRoot, component, property.Name, value.Text);
        FPictures.push_back({&component, &property, value.Text, picture.Width(), picture.Height(), line});
    }

    void ApplyComponent(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        const TFormValue& value = stored.Value;
        const int line = stored.Line;
        Expect(stored, property, TFormValue::fvIdent, "a component name");
        // Resolved once the whole form is read: the component may be declared further down.
        FFixups.push_back({&component, &property, value.Text, line});
    }

    void ApplyEvent(TComponent& component, const TPropertyInfo& property, const TFormProperty& stored) {
        const TFormValue& value = stored.Value;
        const int line = stored.Line;
        Expect(stored, property, TFormValue::fvIdent, "a handler name");
        // Handlers are found by name, ignoring case, among the bindings; SetEvent reports through
        // its result whether the handler fits the event, so a mismatch is not an exception.
        const std::any* handler = FBindings.FindHandler(value.Text);
        if (handler == nullptr) Fail(line, "unknown handler", value.Text);
        bool bound = false;
        Set(line, property, [&] { bound = property.SetEvent(component, *handler); });
        if (!bound) Fail(line, "handler of another kind than the event " + property.Name, value.Text);
        RememberStoredName(FRoot, component, property.Name, value.Text);
    }

    // A value of another kind than the property takes stops the reading.
    void Expect(const TFormProperty& stored, const TPropertyInfo& property, TFormValue::TKind kind,
                const char* what) const {
        if (stored.Value.Kind != kind) {
            Fail(stored.Line, std::string("expected ") + what + " for the property", property.Name);
        }
    }

    // Runs a setter; whatever it throws becomes a message about the property.
    template <class F> void Set(int line, const TPropertyInfo& property, F&& setter) {
        // EFormError passes unchanged so its own file and line are kept; any other std::exception
        // becomes "cannot set" at this property's line, and exceptions of other types are not
        // caught.
        try {
            setter();
        } catch (const EFormError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(line, std::string("cannot set (") + e.what() + ")", property.Name);
        }
    }

    TComponent* FindByName(std::string_view name) const {
        // The root is matched by its own name first, so a reference may point at the form itself.
        if (SameName(name, FRoot.Name())) return &FRoot;
        return FRoot.FindComponent(name);
    }

    void ResolveReferences() {
        // Fixups resolve in the order written, and AcceptsComponent checks the target's class
        // before the setter runs.
        for (const TFixup& fixup : FFixups) {
            TComponent* target = FindByName(fixup.Target);
            if (target == nullptr) Fail(fixup.Line, "no component of the name", fixup.Target);
            if (!fixup.Property->AcceptsComponent(*target)) {
                Fail(fixup.Line, fixup.Property->Name + " needs a " + fixup.Property->ComponentClass,
                     fixup.Target);
            }
            Set(fixup.Line, *fixup.Property, [&] { fixup.Property->SetComponent(*fixup.Component, target); });
        }
    }

    void FillFields(int line) {
        // Every field the bindings declare must name a described component of a fitting class;
        // errors carry the root object's line, as no single property is at fault.
        for (const TFormBindings::TField& field : FBindings.Fields()) {
            TComponent* component = FindByName(field.Name);
            if (component == nullptr) {
                Fail(line, "the form needs a component it does not describe", field.Name);
            }
            if (!field.Assign(component)) {
                Fail(line, "component of another class than the form needs", field.Name);
            }
        }
    }

    // A Scaled form laid out for another density than the screen's is scaled to it, as the
    // description's last step, and every picture is set again from a source at least as large as
    // the scaled size where there is one (a file "name@2x.bmp" beside "name.bmp" is drawn at twice
    // the size), resampled smoothly down to the exact size. At the design density nothing changes.
    void ScaleToScreen() {
        auto* form = dynamic_cast<TForm*>(&FRoot);
        // Only a TForm root with Scaled set and a density other than the screen's is changed; for
        // design 96 and screen 144, ScaleBy gets m 144 and d 96.
        if (form == nullptr || !form->Scaled() || form->PixelsPerInch() == ScreenLogPixels()) return;
        const int m = ScreenLogPixels();
        const int d = form->PixelsPerInch();
        form->ScaleBy(m, d);
        for (const TPictureSetting& setting : FPictures) {
            // A picture with no width or height has nothing to resample and keeps what was set.
            if (setting.Width <= 0 || setting.Height <= 0) continue;
            const TBitmap picture = PictureForScale(setting, m, d);
            Set(setting.Line, *setting.Property,
                [&] { setting.Property->SetPicture(*setting.Component, picture); });
        }
    }

    TBitmap PictureForScale(const TPictureSetting& setting, int m, int d) const {
        // Example: a 32 by 16 picture at d 96 and m 144 becomes 48 by 24; max keeps either side
        // from reaching zero.
        const int width = std::max(1, MulDiv(setting.Width, m, d));
        const int height = std::max(1, MulDiv(setting.Height, m, d));
        // Any enlargement starts from the double-size source: shrinking it keeps its detail, where
        // enlarging the design-size picture could only blur it. The design-size one is read again
        // only where there is no other (it is not kept meanwhile: at the design density nothing is).
        std::optional<TBitmap> source;
        if (m > d) source = ReadPicture(DoubleSizeName(setting.FileName), setting.Line);
        if (!source) source = ReadPicture(setting.FileName, setting.Line);
        if (!source) Fail(setting.Line, "missing picture file", setting.FileName);
        // A source already of the target size, such as the double-size file at m 192 and d 96, is
        // used without resampling.
        if (source->Width() == width && source->Height() == height) return *source;
        std::optional<TColor> ground;
        // Where the property says the picture has a ground, the pixel at column 0 of the source's
        // last row is passed as that colour.
        if (setting.Property->PictureHasGround) ground = source->Pixels(0, source->Height() - 1);
        return ResampleArea(*source, width, height, ground);
    }

    // The picture in the file, or none when there is no such file.
    std::optional<TBitmap> ReadPicture(const std::string& fileName, int line) const {
        // A missing file yields no picture so the caller can try another name, but a file that
        // exists and cannot be read fails the whole reading.
        const auto bytes = FResolver(fileName);
        if (!bytes) return std::nullopt;
        try {
            return ReadBmp(*bytes);
        } catch (const std::exception& e) {
            Fail(line, std::string("unreadable picture (") + e.what() + ")", fileName);
        }
    }

    static std::string DoubleSizeName(const std::string& fileName) {
        const std::size_t dot = fileName.rfind('.');
        if (dot == std::string::npos) return fileName + "@2x";
        return fileName.substr(0, dot) + "@2x" + fileName.substr(dot);
    }

    const TClassRegistry& FRegistry;
    const TFileResolver& FResolver;
    const TFormBindings& FBindings;
    TComponent& FRoot;
    std::string FFileName;
    std::vector<TFixup> FFixups;
    std::vector<TRead> FRead;
    // Each picture set from a file, in reading order, for ScaleToScreen.
    std::vector<TPictureSetting> FPictures;
};
} // namespace

const std::any* TFormBindings::FindHandler(std::string_view name) const {
    // The first handler whose name matches, ignoring case, is returned, as a pointer into the
    // bindings' own list.
    for (const THandler& handler : FHandlers) {
        if (SameName(handler.Name, name)) return &handler.Function;
    }
    return nullptr;
}

// The default resolver finds no file, so Read fails with "missing form description" until
// SetResolver supplies one.
TFormReader::TFormReader(const TClassRegistry& registry)
    : FRegistry(registry),
      FResolver([](std::string_view) { return std::optional<std::span<const std::uint8_t>>(); }) {}

TFormReader& TFormReader::SetResolver(TFileResolver resolver) {
    // Returns the reader so calls can be chained, as ReadForm does.
    FResolver = std::move(resolver);
    return *this;
}

void TFormReader::Read(TComponent& root, std::string_view fileName, const TFormBindings& bindings) const {
    const auto bytes = FResolver(fileName);
    if (!bytes) throw EFormError(std::string(fileName), 0, "missing form description", std::string(fileName));
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    ReadText(root, text, fileName, bindings);
}

void TFormReader::ReadText(TComponent& root, std::string_view text, std::string_view fileName,
                           const TFormBindings& bindings) const {
    // The whole text is parsed first, so a syntax error creates nothing at all.
    const TFormObject description = TFormParser(text, std::string(fileName)).Parse();
    // The reading runs only on a complete tree; a failure in it undoes its components in Run and
    // rethrows to the caller.
    TReading(FRegistry, FResolver, bindings, root, std::string(fileName)).Run(description);
}

void ReadForm(TComponent& root, std::string_view fileName, const TFormBindings& bindings,
              const TFileResolver& resolver) {
    TFormReader().SetResolver(resolver).Read(root, fileName, bindings);
}

void ShowFormError(const EFormError& error) {
    // The message always goes to standard error; a dialog follows only when an application exists
    // and its backend shows windows.
    std::cerr << error.what() << '\n';
    if (Application == nullptr || !Application->Backend().ShowsWindows()) return;
    MessageDlg(error.what(), mtError, {mbOK}, 0);
}
