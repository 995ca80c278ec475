#pragma once
// Every message box of the program goes through here: the one place where tests put a recorder
// in place of the modal box, which would wait for a click.
#include <functional>
#include <string>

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

using MessageBoxDisplay = std::function<void(MessageKind kind, const std::string& text)>;
// Replaces the boxes, which then get the text a box would show, cut as it would be; an empty
// function restores them. Returns the previous display.
MessageBoxDisplay SetMessageBoxDisplay(MessageBoxDisplay display);

} // namespace app
