#include "flickr/WebService.h"

#include "rtl/Exceptions.h"

namespace flickr {

const std::string& TServiceTable::BaseUrl(uint8_t index) const
{
    if (index >= FBaseUrls.size())
        throw rtl::ListIndexError(index);
    return FBaseUrls[index];
}

TWebService::TWebService(const TServiceTable& services, uint8_t index) : FServices(services)
{
    SelectService(index);
}

void TWebService::SelectService(uint8_t index)
{
    BaseUrl = FServices.BaseUrl(index);
    ServiceIndex = index;
}

std::string TWebService::EndpointUrl(TEndpointKind kind) const
{
    switch (kind) {
    case ekXmlRpc: return BaseUrl + "services/xmlrpc/";
    case ekSoap: return BaseUrl + "services/soap/";
    case ekRest: return BaseUrl + "services/rest/";
    case ekUpload: return BaseUrl + "services/upload/";
    case ekReplace: return BaseUrl + "services/replace/";
    case ekAuth: return BaseUrl + "services/auth/";
    case ekAuthFresh: return EndpointUrl(ekAuth) + "fresh/";
    case ekRestMethod: return EndpointUrl(ekRest) + "?method=";
    }
    return "";
}

} // namespace flickr
