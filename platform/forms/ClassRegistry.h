// The component classes a form description may name, each with its published properties.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/Component.h"
#include "platform/ui/Form.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

class TBitmap;

// What a property's value is, which decides how it is written and read.
enum TPropertyKind : std::uint8_t {
    pkInteger,     // 12, -11; may also have names (Font.Charset = RUSSIAN_CHARSET)
    pkBoolean,     // True, False
    pkEnumeration, // one identifier of a fixed list (alClient)
    pkColor,       // a colour name (clBtnFace) or a number ($0024DCFD)
    pkString,      // 'text', UTF-8
    pkSet,         // [fsBold, fsItalic]
    pkPicture,     // the file name of a picture among the embedded files: 'banner.bmp'
    pkComponent,   // the name of another component of the form, resolved after reading
    pkEvent,       // the name of a handler the form registered
};

// A name an ordinal value may be written as: an enumeration value (its ordinal), a set element (its
// bit number), a colour or a named integer (its value).
struct TIdentValue {
    std::string Name;
    std::int64_t Value = 0;
};

// One published property. The accessors take the component as the class it was registered for;
// only the ones of its kind are set. Names may be paths ("Font.Name").
class TPropertyInfo {
public:
    std::string Name;
    TPropertyKind Kind = pkInteger;
    std::vector<TIdentValue> Idents;
    // The integers a setter accepts (the range of its type).
    std::int64_t MinValue = std::numeric_limits<std::int32_t>::min();
    std::int64_t MaxValue = std::numeric_limits<std::int32_t>::max();

    // Integer, boolean (0/1), enumeration (ordinal), colour and set (bit mask).
    std::function<void(TComponent&, std::int64_t)> SetOrdinal;
    std::function<std::int64_t(TComponent&)> GetOrdinal;
    // String.
    std::function<void(TComponent&, const std::string&)> SetString;
    std::function<std::string(TComponent&)> GetString;
    // Picture: given the picture read from its file.
    std::function<void(TComponent&, const TBitmap&)> SetPicture;
    // The picture is drawn without the pixels of its bottom-left pixel's colour (a glyph on its
    // ground), so a copy resized for the screen's density keeps that colour exact at its edges.
    bool PictureHasGround = false;
    // Component reference: SetComponent is given null or a component AcceptsComponent took.
    std::function<void(TComponent&, TComponent*)> SetComponent;
    std::function<TComponent*(TComponent&)> GetComponent;
    std::function<bool(TComponent&)> AcceptsComponent;
    std::string ComponentClass;
    // Event: binds the handler (a std::function of the event's own type inside the std::any);
    // false when the handler is of another type.
    std::function<bool(TComponent&, const std::any&)> SetEvent;

    // What the writer leaves out: an ordinal or string equal to its default, and anything for which
    // StoredIf says no. Without a default the value is always written.
    std::optional<std::int64_t> OrdinalDefault;
    std::optional<std::string> StringDefault;
    std::function<bool(TComponent&)> StoredIf;

    // Whether the writer stores the value (pictures, references and events also need a value).
    bool IsStored(TComponent& component) const;
    // The name of an ordinal value among Idents, or null.
    const std::string* IdentOf(std::int64_t value) const;
    // The value of a name among Idents (case-insensitive), or nothing.
    std::optional<std::int64_t> ValueOf(std::string_view name) const;
};

// A registered class: its name, what it inherits, how it is made, and its properties in the
// order the writer writes them (the inherited ones first, a redefined one in its old place).
class TClassInfo {
public:
    const std::string& ClassName() const { return FName; }
    const TClassInfo* Base() const { return FBase; }
    const std::vector<TPropertyInfo>& Properties() const { return FProperties; }
    // The property of that name (case-insensitive for ASCII), or null.
    const TPropertyInfo* FindProperty(std::string_view name) const;

    // Whether a description may create it inside a form (forms themselves are only roots).
    bool CanCreate() const { return static_cast<bool>(FCreate); }
    // Creates an instance owned by `owner`, which frees it.
    TComponent* Create(TComponent& owner) const { return FCreate(owner); }
    // Whether the component is of this class or one derived from it.
    bool IsInstance(TComponent& component) const { return FIsInstance(component); }
    // Runs once every property and reference of a freshly read component is in place.
    void Loaded(TComponent& component) const;

private:
    template <class C> friend class TClassBuilder;
    friend class TClassRegistry;

    std::string FName;
    const TClassInfo* FBase = nullptr;
    std::vector<TPropertyInfo> FProperties;
    std::function<TComponent*(TComponent&)> FCreate;
    std::function<bool(TComponent&)> FIsInstance;
    std::function<void(TComponent&)> FLoaded;
};

// Declares the published properties of class C, one call each, in the order they are written:
//
//     registry.RegisterClass<TTimer>("TTimer", "TComponent")
//         .Boolean("Enabled", [](TTimer& t) { return t.Enabled(); },
//                  [](TTimer& t, bool v) { t.SetEnabled(v); }).Default(true)
//         .Integer("Interval", ...).Default(1000)
//         .Event("OnTimer", [](TTimer& t) -> TNotifyEvent& { return t.OnTimer; });
//
// Getters take C& and return the value; setters take C& and the value. Default and StoredIf apply
// to the property declared just before (to all five after Font).
template <class C> class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    template <class Get, class Set> TClassBuilder& Integer(std::string name, Get get, Set set) {
        using V = std::decay_t<std::invoke_result_t<Get, C&>>;
        TPropertyInfo& p = Add(std::move(name), pkInteger);
        if constexpr (std::is_integral_v<V>) {
            p.MinValue = std::max<std::int64_t>(std::numeric_limits<V>::min(), p.MinValue);
            p.MaxValue = std::min<std::int64_t>(static_cast<std::int64_t>(std::numeric_limits<V>::max()),
                                                std::numeric_limits<std::uint32_t>::max());
        }
        p.GetOrdinal = [get](TComponent& c) { return static_cast<std::int64_t>(get(static_cast<C&>(c))); };
        p.SetOrdinal = [set](TComponent& c, std::int64_t v) { set(static_cast<C&>(c), static_cast<V>(v)); };
        return *this;
    }

    template <class Get, class Set> TClassBuilder& Boolean(std::string name, Get get, Set set) {
        TPropertyInfo& p = Add(std::move(name), pkBoolean);
        p.Idents = {{"False", 0}, {"True", 1}};
        p.GetOrdinal = [get](TComponent& c) { return get(static_cast<C&>(c)) ? std::int64_t{1} : 0; };
        p.SetOrdinal = [set](TComponent& c, std::int64_t v) { set(static_cast<C&>(c), v != 0); };
        return *this;
    }

    // `names` in ordinal order: names[k] is the value k of the getter's enumeration.
    template <class Get, class Set>
    TClassBuilder& Enumeration(std::string name, std::vector<std::string> names, Get get, Set set) {
        using V = std::decay_t<std::invoke_result_t<Get, C&>>;
        TPropertyInfo& p = Add(std::move(name), pkEnumeration);
        for (std::size_t k = 0; k < names.size(); ++k) {
            p.Idents.push_back({std::move(names[k]), static_cast<std::int64_t>(k)});
        }
        p.GetOrdinal = [get](TComponent& c) { return static_cast<std::int64_t>(get(static_cast<C&>(c))); };
        p.SetOrdinal = [set](TComponent& c, std::int64_t v) { set(static_cast<C&>(c), static_cast<V>(v)); };
        return *this;
    }

    // Written as its colour name when it has one, else as $00BBGGRR.
    template <class Get, class Set> TClassBuilder& Color(std::string name, Get get, Set set) {
        TPropertyInfo& p = Add(std::move(name), pkColor);
        p.Idents = ColorIdents();
        p.MinValue = 0;
        p.MaxValue = std::numeric_limits<std::uint32_t>::max();
        p.GetOrdinal = [get](TComponent& c) { return static_cast<std::int64_t>(get(static_cast<C&>(c))); };
        p.SetOrdinal = [set](TComponent& c, std::int64_t v) {
            set(static_cast<C&>(c), static_cast<TColor>(v));
        };
        return *this;
    }

    template <class Get, class Set> TClassBuilder& String(std::string name, Get get, Set set) {
        TPropertyInfo& p = Add(std::move(name), pkString);
        p.GetString = [get](TComponent& c) { return std::string(get(static_cast<C&>(c))); };
        p.SetString = [set](TComponent& c, const std::string& v) { set(static_cast<C&>(c), v); };
        return *this;
    }

    // `elements[k]` is bit k of the mask the getter returns and the setter takes.
    template <class Get, class Set>
    TClassBuilder& SetOf(std::string name, std::vector<std::string> elements, Get get, Set set) {
        TPropertyInfo& p = Add(std::move(name), pkSet);
        for (std::size_t k = 0; k < elements.size(); ++k) {
            p.Idents.push_back({std::move(elements[k]), static_cast<std::int64_t>(k)});
        }
        p.GetOrdinal = [get](TComponent& c) { return static_cast<std::int64_t>(get(static_cast<C&>(c))); };
        p.SetOrdinal = [set](TComponent& c, std::int64_t v) {
            set(static_cast<C&>(c), static_cast<std::uint64_t>(v));
        };
        return *this;
    }

    // The setter takes the picture read from the file the description names.
    template <class Set> TClassBuilder& Picture(std::string name, Set set) {
        TPropertyInfo& p = Add(std::move(name), pkPicture);
        p.SetPicture = [set](TComponent& c, const TBitmap& b) { set(static_cast<C&>(c), b); };
        return *this;
    }

    // A reference to another component of class T (or derived); `className` for messages.
    template <class T, class Get, class Set>
    TClassBuilder& Reference(std::string name, std::string className, Get get, Set set) {
        TPropertyInfo& p = Add(std::move(name), pkComponent);
        p.ComponentClass = std::move(className);
        p.AcceptsComponent = [](TComponent& c) { return dynamic_cast<T*>(&c) != nullptr; };
        p.GetComponent = [get](TComponent& c) -> TComponent* { return get(static_cast<C&>(c)); };
        p.SetComponent = [set](TComponent& c, TComponent* v) {
            set(static_cast<C&>(c), dynamic_cast<T*>(v));
        };
        return *this;
    }

    // `access` gives the event member (a std::function) to bind the handler to.
    template <class Access> TClassBuilder& Event(std::string name, Access access) {
        using E = std::remove_reference_t<std::invoke_result_t<Access, C&>>;
        TPropertyInfo& p = Add(std::move(name), pkEvent);
        p.SetEvent = [access](TComponent& c, const std::any& handler) {
            const E* h = std::any_cast<E>(&handler);
            if (h == nullptr) return false;
            access(static_cast<C&>(c)) = *h;
            return true;
        };
        return *this;
    }

    // Five properties `prefix`.Charset, .Color, .Height, .Name and .Style of the font `access` gives.
    template <class Access> TClassBuilder& Font(const std::string& prefix, Access access) {
        const std::size_t first = FInfo.FProperties.size();
        Integer(
            prefix + ".Charset", [access](C& c) { return access(c).Charset(); },
            [access](C& c, int v) { access(c).SetCharset(v); });
        Last().Idents = CharsetIdents();
        Last().MinValue = 0;
        Last().MaxValue = 255;
        Color(
            prefix + ".Color", [access](C& c) { return access(c).Color(); },
            [access](C& c, TColor v) { access(c).SetColor(v); });
        Integer(
            prefix + ".Height", [access](C& c) { return access(c).Height(); },
            [access](C& c, int v) { access(c).SetHeight(v); });
        String(
            prefix + ".Name", [access](C& c) { return access(c).Name(); },
            [access](C& c, const std::string& v) { access(c).SetName(v); });
        SetOf(
            prefix + ".Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
            [access](C& c) { return StyleMask(access(c).Style()); },
            [access](C& c, std::uint64_t v) { access(c).SetStyle(StylesOf(v)); });
        FGroupStart = first;
        return *this;
    }

    // The value the writer leaves out (an enumeration value, a number, a bool or a string).
    template <class V> TClassBuilder& Default(V value) {
        if constexpr (std::is_convertible_v<V, std::string_view>) {
            Last().StringDefault = std::string(std::string_view(value));
        } else {
            Last().OrdinalDefault = static_cast<std::int64_t>(value);
        }
        return *this;
    }

    // The picture just declared is drawn without its ground (see TPropertyInfo::PictureHasGround).
    TClassBuilder& WithGround() {
        Last().PictureHasGround = true;
        return *this;
    }

    // The writer stores the property (every property of the last Font) only when `stored` says so.
    template <class Pred> TClassBuilder& StoredIf(Pred stored) {
        auto wrapped = [stored](TComponent& c) { return static_cast<bool>(stored(static_cast<C&>(c))); };
        for (std::size_t k = FGroupStart; k < FInfo.FProperties.size(); ++k) {
            FInfo.FProperties[k].StoredIf = wrapped;
        }
        return *this;
    }

    // Drops an inherited property the class does not publish.
    TClassBuilder& Hide(std::string_view name);

    // Moves the property declared just before to the place of the inherited property `name`, so it
    // is written, and read back, before it (a label's AutoSize before the bounds it would change).
    TClassBuilder& Before(std::string_view name);

    // Called after the reader has applied every property and resolved every reference.
    template <class F> TClassBuilder& Loaded(F loaded) {
        FInfo.FLoaded = [loaded](TComponent& c) { loaded(static_cast<C&>(c)); };
        return *this;
    }

    static std::uint64_t StyleMask(TFontStyles styles) {
        std::uint64_t mask = 0;
        for (int s = fsBold; s <= fsStrikeOut; ++s) {
            if (styles.Contains(static_cast<TFontStyle>(s))) mask |= 1u << s;
        }
        return mask;
    }
    static TFontStyles StylesOf(std::uint64_t mask) {
        TFontStyles styles;
        for (int s = fsBold; s <= fsStrikeOut; ++s) {
            if ((mask & (1u << s)) != 0) styles.Include(static_cast<TFontStyle>(s));
        }
        return styles;
    }

private:
    // Adds the property, or replaces an inherited one of that name in its place.
    TPropertyInfo& Add(std::string name, TPropertyKind kind);
    TPropertyInfo& Last() { return FInfo.FProperties.at(FLast); }
    static std::vector<TIdentValue> ColorIdents();
    static std::vector<TIdentValue> CharsetIdents();

    TClassInfo& FInfo;
    std::size_t FLast = 0;
    std::size_t FGroupStart = 0;
};

// The colour names a description may use, with their values.
const std::vector<TIdentValue>& ColorNames();
// The character set names (DEFAULT_CHARSET, RUSSIAN_CHARSET, ...).
const std::vector<TIdentValue>& CharsetNames();

template <class C> std::vector<TIdentValue> TClassBuilder<C>::ColorIdents() {
    return ColorNames();
}
template <class C> std::vector<TIdentValue> TClassBuilder<C>::CharsetIdents() {
    return CharsetNames();
}

// Shared by every builder: finds an inherited property of that name or appends a new one.
std::size_t AddProperty(std::vector<TPropertyInfo>& properties, std::string name, TPropertyKind kind);
void HideProperty(std::vector<TPropertyInfo>& properties, std::string_view name);
// Moves properties[index] before the property `name`; answers its new index.
std::size_t MovePropertyBefore(std::vector<TPropertyInfo>& properties, std::size_t index,
                               std::string_view name);

template <class C> TPropertyInfo& TClassBuilder<C>::Add(std::string name, TPropertyKind kind) {
    FLast = AddProperty(FInfo.FProperties, std::move(name), kind);
    FGroupStart = FLast;
    return Last();
}

template <class C> TClassBuilder<C>& TClassBuilder<C>::Hide(std::string_view name) {
    HideProperty(FInfo.FProperties, name);
    FLast = FGroupStart = FInfo.FProperties.empty() ? 0 : FInfo.FProperties.size() - 1;
    return *this;
}

template <class C> TClassBuilder<C>& TClassBuilder<C>::Before(std::string_view name) {
    FLast = FGroupStart = MovePropertyBefore(FInfo.FProperties, FLast, name);
    return *this;
}

// The classes by name. The program has one registry (Global), which holds the platform's standard
// classes from the start; other units add theirs with RegisterClass before reading their forms.
class TClassRegistry {
public:
    TClassRegistry() = default;
    TClassRegistry(const TClassRegistry&) = delete;
    TClassRegistry& operator=(const TClassRegistry&) = delete;

    // The program's registry, with TForm, TPanel, TImage, TLabel, TPaintBox, TEdit, TTimer and
    // TSpeedButton (and their bases TComponent, TControl, TWinControl) already registered.
    static TClassRegistry& Global();

    // Registers C under `name`, starting from the properties of the registered class `baseName`
    // (empty for none). Registering a name again starts that class afresh; classes registered
    // from it before keep what they copied. Forms (C derived from TForm) are only read as the root
    // of their own description; other classes constructible from an owner can be created by one.
    template <class C> TClassBuilder<C> RegisterClass(std::string name, std::string_view baseName) {
        TClassInfo& info = Prepare(std::move(name), baseName, std::type_index(typeid(C)));
        if constexpr (std::is_constructible_v<C, TComponent*> && !std::is_base_of_v<TForm, C> &&
                      !std::is_abstract_v<C>) {
            info.FCreate = [](TComponent& owner) -> TComponent* { return TComponent::Create<C>(&owner); };
        }
        info.FIsInstance = [](TComponent& c) {
            if constexpr (std::is_same_v<C, TComponent>) {
                return true;
            } else {
                return dynamic_cast<C*>(&c) != nullptr;
            }
        };
        return TClassBuilder<C>(info);
    }

    // The class of that name (case-insensitive for ASCII), or null.
    const TClassInfo* FindClass(std::string_view name) const;
    // The class registered for the component's own type, or null.
    const TClassInfo* ClassOf(const TComponent& component) const;

private:
    TClassInfo& Prepare(std::string name, std::string_view baseName, std::type_index type);

    struct TEntry {
        std::unique_ptr<TClassInfo> Info;
        std::type_index Type;
    };
    std::vector<TEntry> FClasses;
};

// Runs `registration` on the global registry once in the program's life, however often it is called:
// a form's constructor hands it the registration of the classes its description names, so they are
// known before the first description is read. Each call site passes a lambda of its own type and so
// has a flag of its own; the first call runs under the language's guard for static initialisation.
template <class TRegistration> void RegisterOnce(TRegistration registration) {
    static const bool registered = (registration(TClassRegistry::Global()), true);
    (void)registered;
}

// Names the reader met for values a live component cannot give back (the file of a picture, the
// handler bound to an event), kept for the writer beside the components of `root`.
void RememberStoredName(TComponent& root, TComponent& component, const std::string& property,
                        std::string name);
// The name remembered for that property of the component, or null.
const std::string* StoredName(TComponent& root, TComponent& component, std::string_view property);
