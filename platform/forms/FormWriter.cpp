// Writing form descriptions: objects nested by parent, properties by class order, values by kind.
#include "platform/forms/FormWriter.h"

#include "platform/ui/Control.h"

#include <cstdio>

namespace {
// A string as the reader reads it: printable text in quotes (a quote doubled), control characters
// by their codes.
std::string QuoteString(const std::string& text) {
    // Runs of printable bytes share one pair of quotes, and control bytes leave the quotes as
    // #code. For "a", tab, "b": 'a' opens a run, the tab closes it and adds #9, 'b' opens another
    // run, and the end closes it, giving 'a'#9'b'. A quote inside the text is doubled, so it's
    // becomes 'it''s'. Empty text adds nothing in the loop and is written as ''. Bytes from 0x80
    // up count as printable and are copied unchanged.
    std::string out;
    bool quoted = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            if (quoted) out += '\'';
            quoted = false;
            out += '#' + std::to_string(byte);
            continue;
        }
        if (!quoted) out += '\'';
        quoted = true;
        out += c;
        if (c == '\'') out += '\'';
    }
    if (quoted) out += '\'';
    return out.empty() ? "''" : out;
}

// Writes the low 32 bits as eight zero-padded upper-case hex digits after a $, so 255 becomes
// $000000FF; a negative value wraps through the unsigned cast.
std::string Hex(std::int64_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<unsigned>(value));
    return buffer;
}

// One write of one root: objects are appended to FOut depth first, and each object's children are
// found by scanning the components the root owns.
class TWriting {
public:
    TWriting(const TClassRegistry& registry, TComponent& root) : FRegistry(registry), FRoot(root) {}

    std::string Run() {
        WriteObject(FRoot, 0);
        return FOut;
    }

private:
    const TClassInfo& ClassOf(TComponent& component) const {
        const TClassInfo* info = FRegistry.ClassOf(component);
        if (info == nullptr) {
            if (const std::string* read = StoredName(FRoot, component, "")) info = FRegistry.FindClass(*read);
        }
        if (info == nullptr) {
            throw EFormError(FRoot.Name(), 0, "no registered class for the component", component.Name());
        }
        return *info;
    }

    // The object a component is written inside: its parent's when that is written, else the root's.
    TComponent* ContainerOf(TComponent& component) const {
        // Only controls are nested. A parent counts when it is the root, or a named component the
        // root owns. A control on an unnamed helper panel, or on a panel of another owner, is
        // written at the root's level.
        if (auto* control = dynamic_cast<TControl*>(&component)) {
            TComponent* parent = control->Parent();
            if (parent == &FRoot ||
                (parent != nullptr && parent->Owner() == &FRoot && !parent->Name().empty())) {
                return parent;
            }
        }
        return &FRoot;
    }

    void WriteObject(TComponent& component, int depth) {
        const TClassInfo& info = ClassOf(component);
        // Two spaces per level; the object's property lines get two more.
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        FOut += indent + "object " + component.Name() + ": " + info.ClassName() + "\n";
        for (const TPropertyInfo& property : info.Properties()) {
            if (!property.IsStored(component)) continue;
            if (auto value = ValueText(component, property)) {
                FOut += indent + "  " + property.Name + " = " + *value + "\n";
            }
        }
        // Children follow the properties, in the root's creation order. Unnamed components are
        // skipped, as are those that belong inside another object.
        for (int k = 0; k < FRoot.ComponentCount(); ++k) {
            TComponent* child = FRoot.Components(k);
            if (child->Name().empty() || ContainerOf(*child) != &component) continue;
            WriteObject(*child, depth + 1);
        }
        FOut += indent + "end\n";
    }

    std::optional<std::string> ValueText(TComponent& component, const TPropertyInfo& property) const {
        switch (property.Kind) {
        case pkInteger: {
            const std::int64_t value = property.GetOrdinal(component);
            if (const std::string* name = property.IdentOf(value)) return *name;
            return std::to_string(value);
        }
        // Unlike integers and colours, these have no numeric fallback: an ordinal without a name
        // throws.
        case pkBoolean:
        case pkEnumeration: {
            const std::int64_t value = property.GetOrdinal(component);
            if (const std::string* name = property.IdentOf(value)) return *name;
            throw EFormError(FRoot.Name(), 0, "no name for the value of " + property.Name,
                             std::to_string(value));
        }
        case pkColor: {
            const std::int64_t value = property.GetOrdinal(component);
            if (const std::string* name = property.IdentOf(value)) return *name;
            return Hex(value);
        }
        case pkString:
            return QuoteString(property.GetString(component));
        // Each ident whose Value bit is set in the mask is listed in Idents order. For example,
        // mask 5 (bits 0 and 2) with idents valued 0, 1 and 2 writes the first and third names, as
        // [A, C]; mask 0 writes [].
        case pkSet: {
            const std::int64_t mask = property.GetOrdinal(component);
            std::string text = "[";
            for (const TIdentValue& element : property.Idents) {
                if ((mask & (std::int64_t{1} << element.Value)) == 0) continue;
                if (text.size() > 1) text += ", ";
                text += element.Name;
            }
            return text + "]";
        }
        case pkComponent: {
            TComponent* target = property.GetComponent(component);
            // No reference, or a reference to an unnamed component, leaves the property out.
            if (target == nullptr || target->Name().empty()) return std::nullopt;
            return target->Name();
        }
        // Pictures and handlers are written only by the names recorded for them under this
        // property; one without a recorded name is left out.
        case pkPicture:
            if (const std::string* file = StoredName(FRoot, component, property.Name)) {
                return QuoteString(*file);
            }
            return std::nullopt;
        case pkEvent:
            if (const std::string* handler = StoredName(FRoot, component, property.Name)) return *handler;
            return std::nullopt;
        }
        return std::nullopt;
    }

    const TClassRegistry& FRegistry;
    TComponent& FRoot;
    std::string FOut;
};
} // namespace

TFormWriter::TFormWriter(const TClassRegistry& registry) : FRegistry(registry) {}

std::string TFormWriter::Write(TComponent& root) const {
    return TWriting(FRegistry, root).Run();
}

std::string WriteForm(TComponent& root) {
    return TFormWriter().Write(root);
}
