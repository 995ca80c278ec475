#pragma once
// For the life of the object, the program's message boxes are recorded instead of shown, so no
// test waits on a modal box.
#include <functional>
#include <string>
#include <vector>

#include "app/MessageBoxes.h"

class RecordedMessageBoxes {
public:
    std::vector<std::string> Messages; // the texts of the other boxes
    std::vector<std::string> Errors;   // the texts of the general error handler's boxes
    std::function<void()> OnBox;       // called as each box would show

private:
    const base::SeamOverride<app::MessageBoxDisplay> m_boxes{
        app::MessageBoxSeam(), [this](app::MessageKind kind, const std::string& text) {
            (kind == app::MessageKind::Error ? Errors : Messages).push_back(text);
            if (OnBox)
                OnBox();
        }};
};
