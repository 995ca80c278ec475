#pragma once
// What the window shows while a call of the run waits before it is sent.
#include <functional>
#include <string>

#include "flickr/CallWait.h"
#include "scan/ScanView.h"

namespace scan {

// Shows each wait's text when it starts (why, and until when in local time) and ends the wait
// once goOn says false (a Stop, or the window closing).
flickr::CallWaitObserver ShowCallWaits(ScanView& window, std::function<bool()> goOn);

} // namespace scan
