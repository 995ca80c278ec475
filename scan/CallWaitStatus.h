#pragma once
// What the window shows while a call of the run waits before it is sent.
#include <functional>
#include <string>

#include "flickr/CallWait.h"
#include "scan/ScanView.h"

namespace scan {

// Shows each wait's text when it starts (why, and until when in local time), lets the window
// handle its events at every step and ends the wait once goOn says false.
flickr::CallWaitObserver ShowCallWaits(ScanView& window, std::function<bool()> goOn);

} // namespace scan
