// MessageDlg: the standard question box, a modal form of our own with an icon, a text and buttons.
#pragma once

#include "platform/ui/Form.h"

#include <string>
#include <vector>

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : std::uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };

// Shows `message` with the type's title and icon and one button per entry of `buttons` (in the
// standard order), modally, so timers keep ticking, and answers the result of the button chosen
// (mrYes, mrCancel, ...). The keyboard focus starts on the default button (OK or Yes, else the
// first), which shows it; Tab, Shift+Tab and the arrow keys move it between the buttons, Space and
// Enter press the button that has it, Escape chooses the cancelling one (Cancel, else No); closing
// the box any other way answers mrCancel. The help context is accepted for the callers' sake and not
// used. The text is shown as it is, never read as a format.
TModalResult MessageDlg(const std::string& message, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons,
                        int helpContext);
