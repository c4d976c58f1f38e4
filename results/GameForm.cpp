// The shared part of reading a game window: the picture button registered once for every form, and
// the description found among the assets compiled into the program.
#include "results/GameForm.h"

#include "assets/Assets.h"
#include "controls/OrvcoolRegistration.h"
#include "platform/ui/Form.h"

void ReadGameFormDescription(TForm& form, std::string_view fileName, const TFormBindings& bindings) {
    RegisterOnce([](TClassRegistry& registry) { RegisterOrvcoolClasses(registry); });
    ReadForm(form, fileName, bindings, FindAsset);
}
