// Makes the picture button known to form descriptions.
#pragma once

class TClassRegistry;

// Registers TOrvCoolBtn (on top of TSpeedButton) with its published properties, in the order they
// are written. Transparent is written only when True; the other ordinal properties always, whatever
// their values. ParentBackGround is written as the image's name and set only once the whole form
// has been read, so the button's first snapshot of the image is taken then. Calling it again
// registers the class afresh; a form naming TOrvCoolBtn needs it called before it is read.
void RegisterOrvcoolClasses(TClassRegistry& registry);
