#include "flickr/KeyCheck.h"

#include "flickr/FlickrClient.h"
#include "flickr/FlickrReply.h"
#include "flickr/MethodFamily.h"

namespace flickr {

namespace {

// Signed without a token: the check comes before any sign-in.
class EchoCall : public MethodFamily {
public:
    explicit EchoCall(FlickrClient& client) : MethodFamily(client, Signing::WithoutToken, "TestApi") {}

    std::optional<std::string> Refusal()
    {
        const std::string reply = Call("flickr.test.echo");
        const FlickrReply read(reply);
        if (!read.IsFail()) {
            CheckResponse(reply);
            return std::nullopt;
        }
        const std::string& words = read.ErrorMessage();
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
