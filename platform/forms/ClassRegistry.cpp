// The class registry, property lookup, the colour and character set names, and the stored names.
#include "platform/forms/ClassRegistry.h"

#include "platform/forms/StandardClasses.h"

#include <cctype>
#include <map>
#include <utility>

namespace {
bool SameName(std::string_view a, std::string_view b) {
    // Equal lengths are checked first. Bytes are cast to unsigned char before tolower, which is
    // undefined for negative values, so "font.name" matches "Font.Name".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The names kept for the writer, beside the components of one form; it hears of every component
// of the form that goes and forgets its names.
class TStoredNames : public TComponent {
public:
    explicit TStoredNames(TComponent* owner) : TComponent(owner) {}

    // The key pairs a component with its lower-cased property name, so lookups ignore the
    // property's case; the value is the name exactly as it was read.
    std::map<std::pair<TComponent*, std::string>, std::string> Names;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        // The base runs first. On removal, every entry of that component is dropped, so no key
        // keeps a pointer a later component at the same address could match.
        TComponent::Notification(component, operation);
        if (operation != opRemove) return;
        for (auto it = Names.begin(); it != Names.end();) {
            // erase returns the following element, so the loop advances without touching an erased
            // one.
            it = it->first.first == component ? Names.erase(it) : std::next(it);
        }
    }
};

TStoredNames* FindStoredNames(TComponent& root) {
    for (int k = 0; k < root.ComponentCount(); ++k) {
        // Searched among the root's direct components by dynamic type; RememberStoredName creates
        // the first one only when none is found.
        if (auto* names = dynamic_cast<TStoredNames*>(root.Components(k))) return names;
    }
    return nullptr;
}

// Uses the same tolower as SameName, so map keys agree with its case-insensitive matching.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}
} // namespace

bool TPropertyInfo::IsStored(TComponent& component) const {
    // StoredIf can veto first. Ordinal kinds are then compared with OrdinalDefault: with
    // Default(1000), an Interval of 1000 is left out and 500 is written.
    if (StoredIf && !StoredIf(component)) return false;
    switch (Kind) {
    case pkInteger:
    case pkBoolean:
    case pkEnumeration:
    case pkColor:
    case pkSet:
        return !OrdinalDefault || GetOrdinal(component) != *OrdinalDefault;
    case pkString:
        return !StringDefault || GetString(component) != *StringDefault;
    case pkComponent:
        return GetComponent(component) != nullptr;
    case pkPicture:
    case pkEvent:
        return true;
    }
    // Reached only for a Kind value outside the enumeration.
    return true;
}

const std::string* TPropertyInfo::IdentOf(std::int64_t value) const {
    // The first match wins, so with duplicate values the earliest listed name is given.
    for (const TIdentValue& ident : Idents) {
        if (ident.Value == value) return &ident.Name;
    }
    return nullptr;
}

std::optional<std::int64_t> TPropertyInfo::ValueOf(std::string_view name) const {
    // Case-insensitive; with duplicate names the first listed wins.
    for (const TIdentValue& ident : Idents) {
        if (SameName(ident.Name, name)) return ident.Value;
    }
    return std::nullopt;
}

const TPropertyInfo* TClassInfo::FindProperty(std::string_view name) const {
    for (const TPropertyInfo& p : FProperties) {
        if (SameName(p.Name, name)) return &p;
    }
    return nullptr;
}

void TClassInfo::Loaded(TComponent& component) const {
    // The nearest class that declares a hook runs it; a class without one runs its base's.
    for (const TClassInfo* info = this; info != nullptr; info = info->FBase) {
        if (info->FLoaded) {
            info->FLoaded(component);
            return;
        }
    }
}

std::size_t AddProperty(std::vector<TPropertyInfo>& properties, std::string name, TPropertyKind kind) {
    for (std::size_t k = 0; k < properties.size(); ++k) {
        // A name already present is reset in its old slot, dropping its accessors, idents and
        // default, so a redefinition keeps its writing place. Otherwise the property is appended.
        // Either way its index is returned.
        if (SameName(properties[k].Name, name)) {
            properties[k] = TPropertyInfo{};
            properties[k].Name = std::move(name);
            properties[k].Kind = kind;
            return k;
        }
    }
    properties.push_back(TPropertyInfo{});
    properties.back().Name = std::move(name);
    properties.back().Kind = kind;
    return properties.size() - 1;
}

void HideProperty(std::vector<TPropertyInfo>& properties, std::string_view name) {
    // Removes every property of that name regardless of case; an unknown name changes nothing.
    std::erase_if(properties, [name](const TPropertyInfo& p) { return SameName(p.Name, name); });
}

std::size_t MovePropertyBefore(std::vector<TPropertyInfo>& properties, std::size_t index,
                               std::string_view name) {
    // Only places before index are searched. For example, with index 5 and the name at 2, the
    // property moves to 2 and the old entries 2 to 4 shift to 3 to 5.
    for (std::size_t k = 0; k < index; ++k) {
        if (SameName(properties[k].Name, name)) {
            TPropertyInfo moved = std::move(properties[index]);
            properties.erase(properties.begin() + static_cast<std::ptrdiff_t>(index));
            properties.insert(properties.begin() + static_cast<std::ptrdiff_t>(k), std::move(moved));
            return k;
        }
    }
    // When no earlier property matches and assertions are off, the property stays where it was.
    assert(false && "Before names a property declared earlier");
    return index;
}

const std::vector<TIdentValue>& ColorNames() {
    // Built on first call and shared by reference; each colour property copies it into its Idents.
    // With duplicate values, IdentOf gives the name listed first.
    static const std::vector<TIdentValue> names = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clNone", clNone},
        {"clScrollBar", clScrollBar},
        {"clBackground", clBackground},
        {"clActiveCaption", clActiveCaption},
        {"clInactiveCaption", clInactiveCaption},
        {"clMenu", clMenu},
        {"clWindow", clWindow},
        {"clWindowFrame", clWindowFrame},
        {"clMenuText", clMenuText},
        {"clWindowText", clWindowText},
        {"clCaptionText", clCaptionText},
        {"clActiveBorder", clActiveBorder},
        {"clInactiveBorder", clInactiveBorder},
        {"clAppWorkSpace", clAppWorkSpace},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clGrayText", clGrayText},
        {"clBtnText", clBtnText},
        {"clInactiveCaptionText", clInactiveCaptionText},
        {"clBtnHighlight", clBtnHighlight},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
        {"clInfoText", clInfoText},
        {"clInfoBk", clInfoBk},
    };
    return names;
}

const std::vector<TIdentValue>& CharsetNames() {
    // Built on first call and shared by reference; font Charset properties copy it into their
    // Idents.
    static const std::vector<TIdentValue> names = {
        {"ANSI_CHARSET", ANSI_CHARSET},
        {"DEFAULT_CHARSET", DEFAULT_CHARSET},
        {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
        {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    };
    return names;
}

TClassRegistry& TClassRegistry::Global() {
    static TClassRegistry registry;
    // Both are function statics, so the standard classes are registered once, on the first call,
    // after the registry exists; later calls only return it.
    static const bool standard = (RegisterStandardClasses(registry), true);
    (void)standard;
    return registry;
}

const TClassInfo* TClassRegistry::FindClass(std::string_view name) const {
    // Case-insensitive; the first matching entry wins.
    for (const TEntry& entry : FClasses) {
        if (SameName(entry.Info->FName, name)) return entry.Info.get();
    }
    return nullptr;
}

const TClassInfo* TClassRegistry::ClassOf(const TComponent& component) const {
    // Matches only the exact dynamic type, not a base, so a component of an unregistered class
    // derived from a registered one yields null.
    const std::type_index type(typeid(component));
    for (const TEntry& entry : FClasses) {
        if (entry.Type == type) return entry.Info.get();
    }
    return nullptr;
}

TClassInfo& TClassRegistry::Prepare(std::string name, std::string_view baseName, std::type_index type) {
    const TClassInfo* base = baseName.empty() ? nullptr : FindClass(baseName);
    assert((baseName.empty() || base != nullptr) && "the base class is registered first");
    // Copy the base's properties before touching an existing entry, which may be the base itself.
    std::vector<TPropertyInfo> properties =
        base != nullptr ? base->FProperties : std::vector<TPropertyInfo>{};
    TClassInfo* info = nullptr;
    // Registering a name again reuses its TClassInfo object, so pointers to it stay valid, and
    // points the entry at the new type.
    for (TEntry& entry : FClasses) {
        if (SameName(entry.Info->FName, name)) {
            info = entry.Info.get();
            entry.Type = type;
        }
    }
    if (info == nullptr) {
        FClasses.push_back({std::make_unique<TClassInfo>(), type});
        info = FClasses.back().Info.get();
    }
    *info = TClassInfo{};
    info->FName = std::move(name);
    // A class named as its own base keeps the copied properties, but the link to itself is cut so
    // Loaded's walk up the bases ends.
    info->FBase = base == info ? nullptr : base;
    info->FProperties = std::move(properties);
    return *info;
}

void RememberStoredName(TComponent& root, TComponent& component, const std::string& property,
                        std::string name) {
    TStoredNames* names = FindStoredNames(root);
    // The holder is created as a component of root on first use. Remembering the same component
    // and property again overwrites the name.
    if (names == nullptr) names = TComponent::Create<TStoredNames>(&root);
    names->Names[{&component, Lower(property)}] = std::move(name);
}

const std::string* StoredName(TComponent& root, TComponent& component, std::string_view property) {
    TStoredNames* names = FindStoredNames(root);
    // Null when nothing was ever remembered under this root, or nothing for this component and
    // property.
    if (names == nullptr) return nullptr;
    auto it = names->Names.find({&component, Lower(property)});
    return it == names->Names.end() ? nullptr : &it->second;
}
