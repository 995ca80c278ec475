#pragma once
// The sign-in's two small boxes over the window: the wait for the browser's return, and the
// input box for the code the service shows.
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "scan/ScanView.h"

namespace app {

// A modal box (object name "SignInWaitBox") saying the sign-in waits for the browser, with the
// buttons "typeCodeButton" and "cancelButton". Its own event loop keeps the window painting while
// it asks arrived every 100 ms; it closes by itself once that says true or limit has passed.
// Closing it by its title bar or Escape counts as Cancel. An error of arrived closes the box and
// is raised from here.
scan::SignInWaitEnd ShowSignInWaitBox(QWidget* parent, const std::function<bool()>& arrived,
                                      std::chrono::milliseconds limit);

// A modal input box (object name "SignInCodeBox") for the code; nothing when it is cancelled.
std::optional<std::string> ShowSignInCodeBox(QWidget* parent);

} // namespace app
