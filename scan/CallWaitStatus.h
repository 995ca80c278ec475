#pragma once
// What the window shows while a call of the run waits before it is sent.
#include <functional>
#include <string>

#include "flickr/CallWait.h"
#include "scan/ScanView.h"

namespace scan {

// The status text of a wait: why, and until when in local time ("... until 14:05:09").
std::string CallWaitText(const flickr::CallWait& wait);

// Shows each wait's text when it starts, lets the window handle its events at every step (Stop
// and closing the window act there) and ends the wait once goOn says false.
flickr::CallWaitObserver ShowCallWaits(ScanView& window, std::function<bool()> goOn);

} // namespace scan
