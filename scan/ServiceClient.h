#pragma once
// The client every piece of the window's work with the service makes the same way.
#include <functional>
#include <memory>
#include <string>

#include "base/Settings.h"
#include "flickr/FlickrClient.h"
#include "scan/ScanView.h"

namespace scan {

// A client with the settings' key and service, its calls counted in the data folder's budget
// (flickr::CallBudget), and every wait before a call shown in the window's status until goOn
// says false. Not signed in.
std::unique_ptr<flickr::FlickrClient> MakeServiceClient(const base::Settings& settings, const std::string& dataFolder,
                                                        ScanView& window, std::function<bool()> goOn);

} // namespace scan
