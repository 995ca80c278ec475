// The REST call on the wire, against the real stand-in service: parameter order, token and
// signature, the pause after each call, and failures passing through.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "flickr/PauseGenerator.h"
#include "flickr/rfNetHlp.h"
#include "rtl/Exceptions.h"
#include "rtl/Sleep.h"
#include "test_rest_groups.h"
#include "tools/StandInService.h"

using namespace flickr;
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
        rtl::SetSleepFunction([this](unsigned ms) { Pauses.push_back(ms); });
        Service->ClearRequests();
        Service->ScriptReply("flickr.test.echo", "<rsp stat=\"ok\">echo</rsp>");
    }
    void TearDown() override { rtl::SetSleepFunction(nullptr); }

    StandInRequest OnlyRequest() const
    {
        const auto requests = Service->Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? StandInRequest{} : requests.back();
    }

    static inline std::unique_ptr<StandInService> Service;
    std::vector<unsigned> Pauses;
    TFlickrEx Facade{Key, Secret, 0, TServiceTable(Service->BaseUrl())};
};

TEST_F(RestCall, UnsignedCallSendsMethodAndKeyFirstAndNothingMore)
{
    TTestGroup group(Facade, 0);
    Facade.AuthToken = "72157-token";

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
    group.Params.SetParam("photo_id", pmAlways, "123");
    group.Params.SetParam("extras", pmAlways, "a b");
    group.Call("flickr.test.echo");
    request = OnlyRequest();
    EXPECT_EQ(request.Query, "method=flickr%2Etest%2Eecho&api%5Fkey=" + Key + "&photo%5Fid=123&extras=a+b");
}

TEST_F(RestCall, SignedCallAddsTokenEvenWhenEmptyAndSignsIt)
{
    TTestGroup group(Facade, 0);
    for (const std::string token : {"", "72157-abc"}) {
        Service->ClearRequests();
        Facade.AuthToken = token;
        group.Params.Clear();
        group.Params.SetParam("photo_id", pmAlways, "9");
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
    Facade.AuthToken = "tok";
    TTestGroup signedGroup(Facade, 1);
    TTestGroup plainGroup(Facade, 0);
    TTestGroup notOne(Facade, 2); // only 1 means signed

    const auto names = [this](TTestGroup& group, auto call) {
        Service->ClearRequests();
        group.Params.Clear();
        call(group);
        return Names(OnlyRequest());
    };
    const NameList signedNames{"method", "api_key", "auth_token", "api_sig"};
    const NameList plainNames{"method", "api_key"};
    EXPECT_EQ(names(signedGroup, [](TTestGroup& g) { g.Call("flickr.test.echo"); }), signedNames);
    EXPECT_EQ(names(notOne, [](TTestGroup& g) { g.Call("flickr.test.echo"); }), plainNames);
    EXPECT_EQ(names(plainGroup, [](TTestGroup& g) { g.Execute("flickr.test.echo", true); }), plainNames);
    EXPECT_EQ(names(plainGroup, [](TTestGroup& g) { g.Execute("flickr.test.echo", false); }), signedNames);
}

TEST_F(RestCall, AuthorisationGroupSignsButNeverSendsTheFacadesToken)
{
    Facade.AuthToken = "secret-token";
    TTestAuth auth(Facade);
    auth.Params.SetParam("frob", pmAlways, "1-2-3");
    auth.Call("flickr.test.echo");

    const StandInRequest request = OnlyRequest();
    EXPECT_EQ(Names(request), (NameList{"method", "api_key", "frob", "api_sig"}));
    EXPECT_EQ(request.Params.Value("api_sig"), ExpectedSignature(request));
}

TEST_F(RestCall, OtherServiceGetsTheTokenButNoSignature)
{
    TFlickrEx other(Key, Secret, 1, TServiceTable("http://127.0.0.1:1/", Service->BaseUrl()));
    other.AuthToken = "tok";
    TTestGroup group(other, 1);
    group.Call("flickr.test.echo");
    EXPECT_EQ(Names(OnlyRequest()), (NameList{"method", "api_key", "auth_token"}));
}

TEST_F(RestCall, PausesFollowTheFixedSequenceFromProgramStart)
{
    TTestGroup group(Facade, 0);
    for (int i = 0; i < 6; ++i) {
        group.Params.Clear();
        group.Call("flickr.test.echo");
    }
    EXPECT_EQ(Pauses, (std::vector<unsigned>{0, 0, 800, 200, 200, 600}));

    Pauses.clear();
    group.RandomPause = false;
    group.Params.Clear();
    group.Call("flickr.test.echo");
    group.PauseTenths = 0;
    group.Params.Clear();
    group.Call("flickr.test.echo");
    EXPECT_EQ(Pauses, (std::vector<unsigned>{1000}));
}

class RestCallFaults : public RestCall, public testing::WithParamInterface<StandInFault> {};

TEST_P(RestCallFaults, HttpErrorPassesThroughWithoutPauseOrReply)
{
    const std::string method = "flickr.test.fault" + std::to_string(GetParam().What) + std::to_string(GetParam().Status);
    Service->ScriptReply(method, "<rsp stat=\"ok\">" + std::string(300, 'x') + "</rsp>");
    Service->InjectFault(method, 2, GetParam());
    Facade.AuthToken = "SECRET-TOKEN";
    TTestGroup group(Facade, 1);

    const std::string first = group.Call(method);
    Pauses.clear();
    group.Params.Clear();
    try {
        group.Call(method);
        FAIL() << "nothing raised";
    } catch (const EHttpError& error) {
        EXPECT_EQ(error.Message.find("SECRET"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find("api%5Fkey"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find(Key), std::string::npos) << error.Message;
    }
    EXPECT_TRUE(Pauses.empty());
    EXPECT_EQ(group.LastResponse, first);
}

INSTANTIATE_TEST_SUITE_P(RestCall, RestCallFaults,
                         testing::Values(StandInFault::RedirectTo("/elsewhere", 302),
                                         StandInFault::HttpStatus(500),
                                         StandInFault::HttpStatus(502),
                                         StandInFault::CloseMiddle()));

TEST(Facade, SetSignedSwitchesEveryGroupButTheAuthorisationGroup)
{
    TFlickrEx facade(Key, Secret, 0, TServiceTable("http://127.0.0.1:1/"));
    EXPECT_FALSE(facade.SignAll);
    TTestGroup& photos = facade.AdoptGroup(std::make_unique<TTestGroup>(facade, facade.SignAll));
    TTestAuth& auth = facade.AdoptGroup(std::make_unique<TTestAuth>(facade));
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
    TWebService service(TServiceTable("http://h/", "http://second/"), 0);
    const struct {
        int Kind;
        const char* Url;
    } cases[] = {
        {ekXmlRpc, "http://h/services/xmlrpc/"},   {ekSoap, "http://h/services/soap/"},
        {ekRest, "http://h/services/rest/"},       {ekUpload, "http://h/services/upload/"},
        {ekReplace, "http://h/services/replace/"}, {ekAuth, "http://h/services/auth/"},
        {ekAuthFresh, "http://h/services/auth/fresh/"},
        {ekRestMethod, "http://h/services/rest/?method="},
        {8, ""},
        {255, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(service.EndpointUrl(static_cast<TEndpointKind>(c.Kind)), c.Url) << c.Kind;
}

TEST(WebService, SelectServiceTakesOnlyTheThreeTableEntries)
{
    TWebService service(TServiceTable("http://h/", "http://second/"), 1);
    EXPECT_EQ(service.BaseUrl, "http://second/");
    service.SelectService(2);
    EXPECT_EQ(service.ServiceIndex, 2);
    EXPECT_EQ(service.EndpointUrl(ekRest), "services/rest/");

    EXPECT_THROW(service.SelectService(3), rtl::EListError);
    EXPECT_EQ(service.ServiceIndex, 2);
    EXPECT_EQ(service.BaseUrl, "");
}

} // namespace
