// The form reader: builds a form's components, settings and handler bindings from its description.
#pragma once

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/FormError.h"

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a form offers its description: its event handlers by name, and the fields that receive its
// components once they are read. A form's constructor fills one and reads its description:
//
//     TFormBindings bindings;
//     bindings.Handler("PBMouseDown", this, &TForm1::PBMouseDown).Field("PB", PB);
//     ReadForm(*this, "Unit1.dfm", bindings, FindAsset);
//
// A handler fits an event when its parameters are the event's (TNotifyEvent: TObject* Sender).
class TFormBindings {
public:
    template <class F, class... A>
    TFormBindings& Handler(std::string name, F* form, void (F::*method)(A...)) {
        std::function<void(A...)> bound = [form, method](A... args) {
            (form->*method)(static_cast<A>(args)...);
        };
        FHandlers.push_back({std::move(name), std::any(std::move(bound))});
        return *this;
    }
    // A handler given as a function of the event's own type (TNotifyEvent, TMouseEvent, ...).
    template <class... A> TFormBindings& Handler(std::string name, std::function<void(A...)> handler) {
        FHandlers.push_back({std::move(name), std::any(std::move(handler))});
        return *this;
    }
    // After reading, `field` points at the component of that name, which must exist and be a T.
    template <class T> TFormBindings& Field(std::string name, T*& field) {
        FFields.push_back({std::move(name), [&field](TComponent* c) {
                               field = dynamic_cast<T*>(c);
                               return field != nullptr;
                           }});
        return *this;
    }

    // The handler of that name (case-insensitive for ASCII), or null.
    const std::any* FindHandler(std::string_view name) const;

    struct TField {
        std::string Name;
        std::function<bool(TComponent*)> Assign;
    };
    const std::vector<TField>& Fields() const { return FFields; }

private:
    struct THandler {
        std::string Name;
        std::any Function;
    };
    std::vector<THandler> FHandlers;
    std::vector<TField> FFields;
};

// Finds a file the description names (the description itself, a picture) by its name; nothing when
// there is no such file. The bytes must outlive the reading.
using TFileResolver = std::function<std::optional<std::span<const std::uint8_t>>(std::string_view name)>;

// Reading, in this order: the root object's class must be the root's own (or one it derives from)
// and the root takes the stored name; each nested object is created by its class name with the root
// as owner and the enclosing object as parent (a control inside a control that holds controls), and
// its properties are applied in their stored order; events are bound to the handlers by name as
// they come; references to other components are resolved after the whole description has been read;
// the fields are filled; then every component read, the root last, is told Loaded. Until then each
// component is Loading, so settings that depend on one another (a label sizing itself to its
// caption) wait for the whole description rather than follow the order of its lines.
//
// Any failure throws one EFormError naming the file, the line and the item, and frees every
// component the reading created, so no half-built set of components remains; the root itself keeps
// what was applied to it before the failure, so a failed form is meant to be discarded.
class TFormReader {
public:
    explicit TFormReader(const TClassRegistry& registry = TClassRegistry::Global());

    // Where file names lead (the program hands in its embedded files). Without one, a description
    // can only be read from text and can name no picture.
    TFormReader& SetResolver(TFileResolver resolver);

    // Reads the description `fileName`, found through the resolver.
    void Read(TComponent& root, std::string_view fileName, const TFormBindings& bindings) const;
    // Reads a description given as text; `fileName` is what messages call it.
    void ReadText(TComponent& root, std::string_view text, std::string_view fileName,
                  const TFormBindings& bindings) const;

private:
    const TClassRegistry& FRegistry;
    TFileResolver FResolver;
};

// Reads `fileName`, found through `resolver`, into `root` with the global registry: the one way the
// program's forms read their descriptions (TFormReader itself serves a registry of one's own).
void ReadForm(TComponent& root, std::string_view fileName, const TFormBindings& bindings,
              const TFileResolver& resolver);

// For start-up code: writes the message on stderr and, where the program has a display, shows it
// in the standard message box too.
void ShowFormError(const EFormError& error);
