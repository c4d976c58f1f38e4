// The form writer: the description of live components, in the format the reader reads.
#pragma once

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/FormError.h"

#include <string>

// Writes `root` and the named components it owns: each control inside the object of its parent,
// every other component inside the root, in the order they were created; each object's properties
// in its class's order, leaving out what the class does not store (a value at its default, a font
// taken from the parent, an empty reference). Pictures and handlers are written by the names the
// reader met for them; ones assigned in code have no name and are left out. Components without a
// name are the form's own helpers and are not written. The root is written as its own class, or as
// the class its description named when its own is not registered. A component of a class the
// registry does not know throws EFormError.
//
// A description that the writer produced reads back and writes again to the same text.
class TFormWriter {
public:
    explicit TFormWriter(const TClassRegistry& registry = TClassRegistry::Global());

    std::string Write(TComponent& root) const;

private:
    const TClassRegistry& FRegistry;
};

// Writes `root` with the global registry.
std::string WriteForm(TComponent& root);
