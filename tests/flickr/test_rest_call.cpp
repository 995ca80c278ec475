// The REST call on the wire, against the real stand-in service: parameter order, token and
// signature, the pause after each call, and failures passing through.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "flickr/PauseGenerator.h"
#include "net/Http.h"
#include "base/Errors.h"
#include "base/Sleep.h"
#include "test_rest_groups.h"
#include "standin/StandInService.h"

using namespace flickr;
using namespace net;
using standin::StandInFault;
using standin::StandInRequest;
using standin::StandInService;

namespace {

const std::string Key = "0123456789abcdef0123456789abcdef";
const std::string Secret = "fedcba9876543210";

// The signature as the service checks it, worked out here from what arrived: every parameter
// but api_sig, sorted by name, name and value joined after the secret, "=" dropped, MD5 in hex.
std::string ExpectedSignature(const StandInRequest& request)
{
    auto params = request.Params.List;
    std::erase_if(params, [](const auto& p) { return p.first == "api_sig"; });
    std::sort(params.begin(), params.end());
    std::string base = Secret;
    for (const auto& [name, value] : params)
        base += name + value;
    std::erase(base, '=');

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_Digest(base.data(), base.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < size; ++i) {
        static const char Digits[] = "0123456789abcdef";
        hex += Digits[digest[i] >> 4];
        hex += Digits[digest[i] & 15];
    }
    return hex;
}

std::vector<std::string> Names(const StandInRequest& request)
{
    std::vector<std::string> names;
    for (const auto& entry : request.Params.List)
        names.push_back(entry.first);
    return names;
}

using NameList = std::vector<std::string>;

class RestCall : public testing::Test {
protected:
    static void SetUpTestSuite() { Service = std::make_unique<StandInService>(); }
    static void TearDownTestSuite() { Service.reset(); }

    void SetUp() override
    {
        ResetPauseGenerator();
        base::SetSleepFunction([this](unsigned ms) { m_pauses.push_back(ms); });
        Service->ClearRequests();
        Service->ScriptReply("flickr.test.echo", "<rsp stat=\"ok\">echo</rsp>");
    }
    void TearDown() override { base::SetSleepFunction(nullptr); }

    StandInRequest OnlyRequest() const
    {
        const auto requests = Service->Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? StandInRequest{} : requests.back();
    }

    static inline std::unique_ptr<StandInService> Service;
    std::vector<unsigned> m_pauses;
    FlickrClient m_facade{Key, Secret, 0, ServiceTable(Service->BaseUrl())};
};

TEST_F(RestCall, UnsignedCallSendsMethodAndKeyFirstAndNothingMore)
{
    TestGroup group(m_facade, 0);
    m_facade.AuthToken = "72157-token";

    EXPECT_EQ(group.Call("flickr.test.echo"), "<rsp stat=\"ok\">echo</rsp>");
    EXPECT_EQ(group.LastResponse, "<rsp stat=\"ok\">echo</rsp>");
    StandInRequest request = OnlyRequest();
    EXPECT_EQ(request.Target, "/services/rest/?method=flickr%2Etest%2Eecho&api%5Fkey=" + Key);
    EXPECT_EQ(request.Verb, "POST");
    EXPECT_EQ(request.Version, "HTTP/1.0");
    EXPECT_EQ(request.Body, "");

    // The group's own parameters follow in the order it set them.
    Service->ClearRequests();
    group.Params.Clear();
    group.Params.SetParam("photo_id", SendAlways, "123");
    group.Params.SetParam("extras", SendAlways, "a b");
    group.Call("flickr.test.echo");
    request = OnlyRequest();
    EXPECT_EQ(request.Query, "method=flickr%2Etest%2Eecho&api%5Fkey=" + Key + "&photo%5Fid=123&extras=a+b");
}

TEST_F(RestCall, SignedCallAddsTokenEvenWhenEmptyAndSignsIt)
{
    TestGroup group(m_facade, 0);
    for (const std::string token : {"", "72157-abc"}) {
        Service->ClearRequests();
        m_facade.AuthToken = token;
        group.Params.Clear();
        group.Params.SetParam("photo_id", SendAlways, "9");
        group.SignedCall("flickr.test.echo");

        const StandInRequest request = OnlyRequest();
        EXPECT_EQ(Names(request), (NameList{"method", "api_key", "photo_id", "auth_token", "api_sig"}));
        EXPECT_EQ(request.Params.Value("auth_token"), token);
        EXPECT_TRUE(request.Query.find("&auth%5Ftoken=" + std::string(token.empty() ? "&" : "72157%2Dabc&")) !=
                    std::string::npos)
            << request.Query;
        EXPECT_EQ(request.Params.Value("api_sig"), ExpectedSignature(request));
    }
}

TEST_F(RestCall, CallOfASignedGroupAndExecuteChooseTheSignedPath)
{
    m_facade.AuthToken = "tok";
    TestGroup signedGroup(m_facade, 1);
    TestGroup plainGroup(m_facade, 0);
    TestGroup notOne(m_facade, 2); // only 1 means signed

    const auto names = [this](TestGroup& group, auto call) {
        Service->ClearRequests();
        group.Params.Clear();
        call(group);
        return Names(OnlyRequest());
    };
    const NameList signedNames{"method", "api_key", "auth_token", "api_sig"};
    const NameList plainNames{"method", "api_key"};
    EXPECT_EQ(names(signedGroup, [](TestGroup& g) { g.Call("flickr.test.echo"); }), signedNames);
    EXPECT_EQ(names(notOne, [](TestGroup& g) { g.Call("flickr.test.echo"); }), plainNames);
    EXPECT_EQ(names(plainGroup, [](TestGroup& g) { g.Call("flickr.test.echo"); }), plainNames);
    EXPECT_EQ(names(plainGroup, [](TestGroup& g) { g.SignedCall("flickr.test.echo"); }), signedNames);
}

TEST_F(RestCall, AuthorisationGroupSignsButNeverSendsTheFacadesToken)
{
    m_facade.AuthToken = "secret-token";
    TestAuth auth(m_facade);
    auth.Params.SetParam("frob", SendAlways, "1-2-3");
    auth.Call("flickr.test.echo");

    const StandInRequest request = OnlyRequest();
    EXPECT_EQ(Names(request), (NameList{"method", "api_key", "frob", "api_sig"}));
    EXPECT_EQ(request.Params.Value("api_sig"), ExpectedSignature(request));
}

TEST_F(RestCall, OtherServiceGetsTheTokenButNoSignature)
{
    FlickrClient other(Key, Secret, 1, ServiceTable("http://127.0.0.1:1/", Service->BaseUrl()));
    other.AuthToken = "tok";
    TestGroup group(other, 1);
    group.Call("flickr.test.echo");
    EXPECT_EQ(Names(OnlyRequest()), (NameList{"method", "api_key", "auth_token"}));
}

TEST_F(RestCall, PausesFollowTheFixedSequenceFromProgramStart)
{
    TestGroup group(m_facade, 0);
    for (int i = 0; i < 6; ++i) {
        group.Params.Clear();
        group.Call("flickr.test.echo");
    }
    EXPECT_EQ(m_pauses, (std::vector<unsigned>{0, 0, 800, 200, 200, 600}));

    m_pauses.clear();
    group.RandomPause = false;
    group.Params.Clear();
    group.Call("flickr.test.echo");
    group.PauseTenths = 0;
    group.Params.Clear();
    group.Call("flickr.test.echo");
    EXPECT_EQ(m_pauses, (std::vector<unsigned>{1000}));
}

class RestCallFaults : public RestCall, public testing::WithParamInterface<StandInFault> {};

TEST_P(RestCallFaults, HttpErrorPassesThroughWithoutPauseOrReply)
{
    const std::string method = "flickr.test.fault" + std::to_string(GetParam().What) + std::to_string(GetParam().Status);
    Service->ScriptReply(method, "<rsp stat=\"ok\">" + std::string(300, 'x') + "</rsp>");
    Service->InjectFault(method, 2, GetParam());
    m_facade.AuthToken = "SECRET-TOKEN";
    TestGroup group(m_facade, 1);

    const std::string first = group.Call(method);
    m_pauses.clear();
    group.Params.Clear();
    try {
        group.Call(method);
        FAIL() << "nothing raised";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Message.find("SECRET"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find("api%5Fkey"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find(Key), std::string::npos) << error.Message;
    }
    EXPECT_TRUE(m_pauses.empty());
    EXPECT_EQ(group.LastResponse, first);
}

INSTANTIATE_TEST_SUITE_P(RestCall, RestCallFaults,
                         testing::Values(StandInFault::RedirectTo("/elsewhere", 302),
                                         StandInFault::HttpStatus(500),
                                         StandInFault::HttpStatus(502),
                                         StandInFault::CloseMiddle()));

TEST(Facade, SetSignedSwitchesEveryGroupButTheAuthorisationGroup)
{
    FlickrClient facade(Key, Secret, 0, ServiceTable("http://127.0.0.1:1/"));
    EXPECT_FALSE(facade.SignAll);
    TestGroup& photos = facade.AdoptGroup(std::make_unique<TestGroup>(facade, facade.SignAll));
    TestAuth& auth = facade.AdoptGroup(std::make_unique<TestAuth>(facade));
    EXPECT_FALSE(photos.Signed);

    facade.SetSigned(true);
    EXPECT_TRUE(photos.Signed);
    facade.SetSigned(false);
    EXPECT_FALSE(photos.Signed);
    EXPECT_TRUE(auth.Signed);
    EXPECT_EQ(&photos.Owner, &facade);
}

TEST(WebService, EndpointAddresses)
{
    WebService service(ServiceTable("http://h/", "http://second/"), 0);
    const struct {
        int Kind;
        const char* Url;
    } cases[] = {
        {static_cast<int>(EndpointKind::Rest), "http://h/services/rest/"},
        {static_cast<int>(EndpointKind::Auth), "http://h/services/auth/"},
        {2, ""},
        {255, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(service.EndpointUrl(static_cast<EndpointKind>(c.Kind)), c.Url) << c.Kind;
}

TEST(WebService, SelectServiceTakesOnlyTheThreeTableEntries)
{
    WebService service(ServiceTable("http://h/", "http://second/"), 1);
    EXPECT_EQ(service.BaseUrl, "http://second/");
    service.SelectService(2);
    EXPECT_EQ(service.ServiceIndex, 2);
    EXPECT_EQ(service.EndpointUrl(EndpointKind::Rest), "services/rest/");

    EXPECT_THROW(service.SelectService(3), base::ListError);
    EXPECT_EQ(service.ServiceIndex, 2);
    EXPECT_EQ(service.BaseUrl, "");
}

} // namespace
