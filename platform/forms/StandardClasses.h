// The platform's own component classes and their published properties, for form descriptions.
#pragma once

class TClassRegistry;

// Registers TComponent, TControl, TWinControl, TForm, TPanel, TImage, TLabel, TPaintBox, TEdit,
// TTimer and TSpeedButton. The global registry does this by itself; a registry made for a test
// calls it to start from the same classes.
void RegisterStandardClasses(TClassRegistry& registry);
