/*
 * Builds a client that is not signed in; the budget file's path is plain concatenation, so
 * dataFolder must already end with "/", and goOn moves into the wait observer.
 */
#include "scan/ServiceClient.h"

#include "scan/CallWaitStatus.h"

namespace scan {

std::unique_ptr<flickr::FlickrClient> MakeServiceClient(const base::Settings& settings, const std::string& dataFolder,
                                                        ScanView& window, std::function<bool()> goOn)
{
    auto client =
        std::make_unique<flickr::FlickrClient>(settings.ApiKey, settings.SharedSecret, settings.ServiceBaseUrl);
    client->CountCallsIn(dataFolder + flickr::CallBudget::FileName);
    client->ObserveWaits(ShowCallWaits(window, std::move(goOn)));
    return client;
}

} // namespace scan
