#include "flickr/WebService.h"

#include "base/Errors.h"

namespace flickr {

const std::string& ServiceTable::BaseUrl(uint8_t index) const
{
    if (index >= m_baseUrls.size())
        throw base::ListIndexError(index);
    return m_baseUrls[index];
}

WebService::WebService(const ServiceTable& services, uint8_t index) : m_services(services)
{
    SelectService(index);
}

void WebService::SelectService(uint8_t index)
{
    BaseUrl = m_services.BaseUrl(index);
    ServiceIndex = index;
}

std::string WebService::EndpointUrl(EndpointKind kind) const
{
    switch (kind) {
    case EndpointKind::Rest: return BaseUrl + "services/rest/";
    case EndpointKind::Auth: return BaseUrl + "services/auth/";
    }
    return "";
}

} // namespace flickr
