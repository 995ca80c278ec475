#pragma once
#include <string>

namespace groups {

// What loading the group list shows the user.
class GroupListView {
public:
    virtual ~GroupListView() = default;

    virtual void ShowStatus(const std::string& text) = 0;
    // A modal message box with the text and an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
};

} // namespace groups
