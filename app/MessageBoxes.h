#pragma once
// Every message box of the program goes through here: the one place where tests put a recorder
// in place of the modal box, which would wait for a click.
#include <functional>
#include <string>

#include "base/Seam.h"

class QWidget;

namespace app {

enum class MessageKind {
    Information, // no icon, titled with the program's name
    Warning,     // a warning icon, titled "Localization problem": the translation could not be loaded
    Error,       // a critical icon, titled with the program's name: the general error handler's box
};

// A modal box of that kind with the message as plain text and an OK button, over parent when
// given. A long message shows its first 2000 bytes, never half a UTF-8 character, and a note
// that the rest was cut.
void ShowMessageBox(MessageKind kind, const std::string& message, QWidget* parent = nullptr);

// An information box ("AddressBox") with the text and, below it, the address in a field it can be
// copied from. A replaced display is given the text, CR LF and the address.
void ShowAddressMessageBox(const std::string& text, const std::string& address, QWidget* parent = nullptr);

// A modal box ("OkCancelBox") with the text and the buttons OK, the default, and Cancel; true for
// OK. A replaced display is given it as an Information box, and it is answered with OK.
bool ShowOkCancelBox(const std::string& text, QWidget* parent = nullptr);

using MessageBoxDisplay = std::function<void(MessageKind kind, const std::string& text)>;
// A display put in place of the boxes gets the text a box would show, cut as it would be;
// empty: the real boxes.
base::Seam<MessageBoxDisplay>& MessageBoxSeam();

} // namespace app
