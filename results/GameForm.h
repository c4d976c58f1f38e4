// The set-up every window of the game shares: its classes made known, then its description read.
#pragma once

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/FormReader.h"

#include <string_view>

class TForm;

// Reads `fileName` from the built-in assets into `form`, binding its handlers and fields. Before the
// first read the picture button's classes are registered, and each form class under its own name
// (`className`, on top of TForm): a form's description names its own class as its root's.
void ReadGameFormDescription(TForm& form, std::string_view fileName, const TFormBindings& bindings);

template <class TGameForm>
void ReadGameForm(TGameForm& form, const char* className, std::string_view fileName,
                  const TFormBindings& bindings) {
    // One registration a form class: the lambda's type, and so RegisterOnce's flag, is the class's.
    RegisterOnce([className](TClassRegistry& registry) { registry.RegisterClass<TGameForm>(className, "TForm"); });
    ReadGameFormDescription(form, fileName, bindings);
}
