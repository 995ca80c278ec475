#pragma once
#include <array>
#include <cstdint>
#include <string>


namespace flickr {

// The service's endpoints the client calls: the REST methods and the login page.
enum class EndpointKind : uint8_t { Rest, Auth };

// The root addresses of the services a client can talk to, each ending with "/":
// 0 the photo service itself, 1 a second host offering the same API, 2 any other (none).
class ServiceTable {
public:
    explicit ServiceTable(std::string serviceBaseUrl, std::string secondServiceBaseUrl = "")
        : m_baseUrls{std::move(serviceBaseUrl), std::move(secondServiceBaseUrl), ""} {}

    // index 0 to 2; any other raises ListError.
    const std::string& BaseUrl(uint8_t index) const;

private:
    std::array<std::string, 3> m_baseUrls;
};

// Which service is called, and where its endpoints are.
class WebService {
public:
    WebService(const ServiceTable& services, uint8_t index);

    // index 0 to 2; any other raises ListError and changes nothing.
    void SelectService(uint8_t index);
    // BaseUrl followed by the kind's path; "" for a kind above EndpointKind::RestMethod.
    std::string EndpointUrl(EndpointKind kind) const;

    uint8_t ServiceIndex = 0;
    std::string BaseUrl;

private:
    ServiceTable m_services;
};

} // namespace flickr
