#pragma once
// The sign-in's two small boxes over the window: the wait for the browser's return, and the
// input box for the code the service shows. Both show the page the browser was given, so that it
// can be opened by hand, and say so when the browser could not be opened.
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/DesktopOpen.h"
#include "scan/ScanView.h"

namespace app {

// The sign-in's page as handed to the desktop: its address, and what became of it.
struct SignInPage {
    std::string Address;
    std::shared_ptr<const base::DesktopOpening> Opening;
};

// A modal box (object name "SignInWaitBox") saying the sign-in waits for the browser, with the
// page's address and the buttons "typeCodeButton" and "cancelButton". Its own event loop keeps
// the window painting while it asks arrived every 100 ms; it closes by itself once that says
// true or limit has passed. Closing it by its title bar or Escape counts as Cancel. An error of
// arrived closes the box and is raised from here.
scan::SignInWaitEnd ShowSignInWaitBox(QWidget* parent, const SignInPage& page, const std::function<bool()>& arrived,
                                      std::chrono::milliseconds limit);

// A modal box (object name "SignInCodeBox") with the page's address and a field ("codeEdit") for
// the code; nothing when it is cancelled.
std::optional<std::string> ShowSignInCodeBox(QWidget* parent, const SignInPage& page);

} // namespace app
