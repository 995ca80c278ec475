#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "rtl/Object.h"

namespace flickr {

enum TEndpointKind : uint8_t {
    ekXmlRpc = 0,
    ekSoap = 1,
    ekRest = 2,
    ekUpload = 3,
    ekReplace = 4,
    ekAuth = 5,
    ekAuthFresh = 6,
    ekRestMethod = 7,
};

// The root addresses of the services a client can talk to, each ending with "/":
// 0 the photo service itself, 1 a second host offering the same API, 2 any other (none).
class TServiceTable {
public:
    explicit TServiceTable(std::string serviceBaseUrl, std::string secondServiceBaseUrl = "")
        : FBaseUrls{std::move(serviceBaseUrl), std::move(secondServiceBaseUrl), ""} {}

    // index 0 to 2; any other raises EListError.
    const std::string& BaseUrl(uint8_t index) const;

private:
    std::array<std::string, 3> FBaseUrls;
};

// Which service is called, and where its endpoints are.
class TWebService : public rtl::TObject {
public:
    TWebService(const TServiceTable& services, uint8_t index);
    std::string ClassName() const override { return "TWebService"; }

    // index 0 to 2; any other raises EListError and changes nothing.
    void SelectService(uint8_t index);
    // BaseUrl followed by the kind's path; "" for a kind above ekRestMethod.
    std::string EndpointUrl(TEndpointKind kind) const;

    uint8_t ServiceIndex = 0;
    std::string BaseUrl;

private:
    TServiceTable FServices;
};

} // namespace flickr
