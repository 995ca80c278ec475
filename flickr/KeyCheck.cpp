#include "flickr/KeyCheck.h"

#include "flickr/FlickrClient.h"
#include "flickr/FlickrErrors.h"
#include "flickr/MethodFamily.h"
#include "flickr/ReplyStatus.h"
#include "net/FlattenXmlResponse.h"

namespace flickr {

namespace {

// Signed without a token: the check comes before any sign-in.
class EchoCall : public MethodFamily {
public:
    explicit EchoCall(FlickrClient& client) : MethodFamily(client, Signing::WithoutToken, "TestApi") {}

    std::optional<std::string> Refusal()
    {
        const std::string reply = Call("flickr.test.echo");
        if (!IsFailReply(reply)) {
            CheckResponse(reply);
            return std::nullopt;
        }
        const std::string words = net::FlattenXmlResponse(reply).Values("err.msg");
        return words.empty() ? std::optional<std::string>("Refused") : words;
    }
};

} // namespace

std::optional<std::string> RefusalOfKey(const std::string& key, const std::string& secret,
                                        const std::string& serviceBaseUrl)
{
    FlickrClient client(key, secret, serviceBaseUrl);
    return EchoCall(client).Refusal();
}

} // namespace flickr
