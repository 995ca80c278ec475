// The REST call on the wire, against the real stand-in service: parameter order, token and
// signature, the pause after each call, and failures passing through.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "flickr/PauseGenerator.h"
#include "net/Http.h"
#include "base/Errors.h"
#include "base/Sleep.h"
#include "TestFamily.h"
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
    // The copy is taken because the request must keep the order of arrival for the name checks
    // made on the same object.
    auto params = request.Params.List;
    std::erase_if(params, [](const auto& p) { return p.first == "api_sig"; });
    // Pairs compare by name first, so api_key comes before auth_token, then method, then photo_id,
    // whatever order the query had.
    std::sort(params.begin(), params.end());
    std::string base = Secret;
    for (const auto& [name, value] : params)
        base += name + value;
    // Names and values are joined without a separator, so an "=" found here belongs to the data
    // itself. A value "a=b" is signed as "ab".
    std::erase(base, '=');

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    // The digest call sets size to the bytes it wrote, 16 for MD5, so the loop below yields 32 hex
    // digits.
    EVP_Digest(base.data(), base.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < size; ++i) {
        static const char Digits[] = "0123456789abcdef";
        // The high half goes first and the digits are lower case: a byte 0x3f becomes "3f". The
        // signature is compared as text, so capitals would not match.
        hex += Digits[digest[i] >> 4];
        hex += Digits[digest[i] & 15];
    }
    return hex;
}

// Keeps the order of arrival and repeated names, so comparing the result with a list checks the
// order and also that nothing extra was sent.
std::vector<std::string> Names(const StandInRequest& request)
{
    std::vector<std::string> names;
    for (const auto& entry : request.Params.List)
        names.push_back(entry.first);
    return names;
}

using NameList = std::vector<std::string>;

// One service is shared by the tests of a suite, while the client, the recorded pauses and both
// seam overrides are made anew for each test. The service must exist before a fixture is built,
// because the client's initialiser asks it for its address.
class RestCall : public testing::Test {
protected:
    static void SetUpTestSuite() { Service = std::make_unique<StandInService>(); }
    static void TearDownTestSuite() { Service.reset(); }

    void SetUp() override
    {
        // The shared service still holds the requests of the test before. Without this,
        // OnlyRequest would count them too.
        Service->ClearRequests();
        Service->ScriptReply("flickr.test.echo", "<rsp stat=\"ok\">echo</rsp>");
    }

    StandInRequest OnlyRequest() const
    {
        // A wrong count is reported without stopping, since a fatal assertion cannot be used in a
        // function that returns a value. The caller then gets the latest request, or an empty one
        // if there was none.
        const auto requests = Service->Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? StandInRequest{} : requests.back();
    }

    static inline std::unique_ptr<StandInService> Service;
    std::vector<unsigned> m_pauses;
    // Each test begins the pause sequence at its start, so the pauses do not depend on which tests
    // ran before.
    const base::SeamOverride<uint32_t> m_pausesFromStart{PauseGeneratorSeam(), PauseGeneratorStart};
    // The callback writes to m_pauses, so that vector has to be declared before this override:
    // members are destroyed in reverse order, and the vector then outlives the callback.
    const base::SeamOverride<base::SleepFunction> m_sleeps{base::SleepSeam(),
                                                           [this](unsigned ms) { m_pauses.push_back(ms); }};
    FlickrClient m_client{Key, Secret, Service->BaseUrl()};
};

WebParams Arguments(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    WebParams arguments;
    for (const auto& [name, value] : entries)
        arguments.SetParam(name, ParamMode::SendAlways, value);
    return arguments;
}

using Signing = MethodFamily::Signing;

TEST_F(RestCall, UnsignedCallSendsMethodKeyFirstNothingMore)
{
    TestFamily family(m_client, Signing::WhenClientSignsAll);
    // The token is set although the call goes out unsigned: the target expected below has neither
    // auth_token nor api_sig.
    m_client.UseToken("72157-token");

    EXPECT_EQ(family.Call("flickr.test.echo"), "<rsp stat=\"ok\">echo</rsp>");
    StandInRequest request = OnlyRequest();
    // Names and values are both encoded, "." as %2E and "_" as %5F. The parameters travel in the
    // query even though the verb is POST, which is why the body is expected to be empty.
    EXPECT_EQ(request.Target, "/services/rest/?method=flickr%2Etest%2Eecho&api%5Fkey=" + Key);
    EXPECT_EQ(request.Verb, "POST");
    EXPECT_EQ(request.Version, "HTTP/1.0");
    EXPECT_EQ(request.Body, "");

    // The family's own parameters follow in their order.
    Service->ClearRequests();
    family.Call("flickr.test.echo", Arguments({{"photo_id", "123"}, {"extras", "a b"}}));
    request = OnlyRequest();
    EXPECT_EQ(request.Query, "method=flickr%2Etest%2Eecho&api%5Fkey=" + Key + "&photo%5Fid=123&extras=a+b");
}

TEST_F(RestCall, SignedCallCarriesTheTokenAndSignsIt)
{
    TestFamily family(m_client, Signing::Always);
    m_client.UseToken("72157-abc");
    family.Call("flickr.test.echo", Arguments({{"photo_id", "9"}}));

    const StandInRequest request = OnlyRequest();
    EXPECT_EQ(Names(request), (NameList{"method", "api_key", "photo_id", "auth_token", "api_sig"}));
    // This looks at the raw query, where "-" is %2D. The closing "&" shows that another parameter,
    // the signature, follows the token.
    EXPECT_NE(request.Query.find("&auth%5Ftoken=72157%2Dabc&"), std::string::npos) << request.Query;
    // The expected value is computed from the parameters that arrived, auth_token among them, so a
    // signature made before the token was added would not match.
    EXPECT_EQ(request.Params.Value("api_sig"), ExpectedSignature(request));
}

// Without a token there is nothing to sign for: only the frob exchange's own calls are signed.
TEST_F(RestCall, TokenlessCallsCarryMethodKeyAndOwnParamsOnly)
{
    const struct {
        Signing How;
        NameList Sent;
    } cases[] = {
        {Signing::Always, {"method", "api_key", "photo_id"}},
        {Signing::WhenClientSignsAll, {"method", "api_key", "photo_id"}},
        {Signing::WithoutToken, {"method", "api_key", "photo_id", "api_sig"}},
    };
    // Both settings must give the same names: without a token, asking the client to sign all calls
    // changes nothing.
    for (const bool signsAll : {false, true}) {
        m_client.SignAllCalls(signsAll);
        for (const auto& c : cases) {
            Service->ClearRequests();
            TestFamily family(m_client, c.How);
            family.Call("flickr.test.echo", Arguments({{"photo_id", "9"}}));
            EXPECT_EQ(Names(OnlyRequest()), c.Sent) << static_cast<int>(c.How) << " " << signsAll;
        }
    }
}

// OAuth-signed calls go out as Flickr's own example makes them; the others keep their POST.
TEST_F(RestCall, OAuthSignedCallsAreGetsWithAllInTheQuery)
{
    const struct {
        const char* Name;
        std::function<void(FlickrClient&)> SignIn;
        Signing How;
        const char* Verb;
        const char* Version;
    } cases[] = {
        {"OAuth, signed",
         [](auto& c) {
             c.UseOAuthToken({"72157-oauth", "s3cret"});
         },
         Signing::Always, "GET", "HTTP/1.1"},
        {"OAuth, unsigned family",
         [](auto& c) {
             c.UseOAuthToken({"72157-oauth", "s3cret"});
         },
         Signing::WhenClientSignsAll, "POST", "HTTP/1.0"},
        {"frob, signed", [](auto& c) { c.UseToken("72157-frob"); }, Signing::Always, "POST", "HTTP/1.0"},
        {"no token", [](auto&) {}, Signing::Always, "POST", "HTTP/1.0"},
    };
    for (const auto& c : cases) {
        Service->ClearRequests();
        // A new client for each case keeps the sign-in of one case from reaching the next.
        FlickrClient client(Key, Secret, Service->BaseUrl());
        c.SignIn(client);
        TestFamily family(client, c.How);
        family.Call("flickr.test.echo", Arguments({{"photo_id", "9"}}));

        const StandInRequest request = OnlyRequest();
        EXPECT_EQ(request.Verb, c.Verb) << c.Name;
        EXPECT_EQ(request.Version, c.Version) << c.Name;
        EXPECT_EQ(request.Body, "") << c.Name;
        // Both sides are truth values, so one line checks two things. A GET must begin with the
        // plain names and dots, and a POST must not, as its query has "flickr%2Etest%2Eecho" and
        // "api%5Fkey" instead.
        EXPECT_TRUE(request.Query.starts_with("method=flickr.test.echo&api_key=" + Key + "&photo_id=9&") ==
                    (std::string(c.Verb) == "GET"))
            << c.Name << ": " << request.Query;
        if (std::string(c.Verb) == "GET") {
            // Presence is all that is checked here, since the nonce and timestamp differ from call
            // to call.
            for (const char* name : {"oauth_consumer_key", "oauth_nonce", "oauth_signature_method", "oauth_timestamp",
                                     "oauth_token", "oauth_version", "oauth_signature"}) {
                EXPECT_TRUE(request.Params.Has(name)) << name;
            }
        }
    }
}

// Each family's signing, with the client signing all calls or not.
TEST_F(RestCall, EachFamilySignsAsItsSigningSays)
{
    m_client.UseToken("tok");
    const NameList withToken{"method", "api_key", "auth_token", "api_sig"};
    const NameList withoutToken{"method", "api_key", "api_sig"};
    const NameList plain{"method", "api_key"};
    // The client's switch matters to WhenClientSignsAll alone. WithoutToken signs but leaves out
    // auth_token, although the client holds a token throughout this test.
    const struct {
        Signing How;
        bool ClientSignsAll;
        NameList Sent;
    } cases[] = {
        {Signing::Always, false, withToken},          {Signing::Always, true, withToken},
        {Signing::WhenClientSignsAll, false, plain},  {Signing::WhenClientSignsAll, true, withToken},
        {Signing::WithoutToken, false, withoutToken}, {Signing::WithoutToken, true, withoutToken},
    };
    for (const auto& c : cases) {
        Service->ClearRequests();
        m_client.SignAllCalls(c.ClientSignsAll);
        TestFamily family(m_client, c.How);
        family.Call("flickr.test.echo");
        const StandInRequest request = OnlyRequest();
        EXPECT_EQ(Names(request), c.Sent) << static_cast<int>(c.How) << " " << c.ClientSignsAll;
        if (request.Params.Has("api_sig")) {
            EXPECT_EQ(request.Params.Value("api_sig"), ExpectedSignature(request));
        }
    }
}

TEST_F(RestCall, PausesFollowTheFixedSequenceFromProgramStart)
{
    TestFamily family(m_client, Signing::WhenClientSignsAll);
    for (int i = 0; i < 6; ++i)
        family.Call("flickr.test.echo");
    // Six calls give six entries, one pause per call, with zeros recorded as well. One more number
    // drawn before the first call would shift the list to 0, 800, 200 and so on.
    EXPECT_EQ(m_pauses, (std::vector<unsigned>{0, 0, 800, 200, 200, 600}));
}

// These tests form a suite of their own, so the inherited suite set-up starts another service for
// them.
class RestCallFaults : public RestCall, public testing::WithParamInterface<StandInFault> {};

TEST_P(RestCallFaults, HttpErrorPassesUnpaused)
{
    // The fault's kind and status go into the method name, so the replies and faults of one case
    // stay apart from those of the others on the shared service.
    const std::string method =
        "flickr.test.fault" + std::to_string(GetParam().What) + std::to_string(GetParam().Status);
    Service->ScriptReply(method, "<rsp stat=\"ok\">" + std::string(300, 'x') + "</rsp>");
    Service->InjectFault(method, 2, GetParam());
    m_client.UseToken("SECRET-TOKEN");
    TestFamily family(m_client, Signing::Always);

    // This call stands outside the try block and has to succeed; the fault is set for the second
    // one. Its pause is cleared afterwards, so anything left in m_pauses at the end would come
    // from the failing call.
    family.Call(method);
    m_pauses.clear();
    try {
        family.Call(method);
        FAIL() << "nothing raised";
    } catch (const HttpError& error) {
        // The message must not quote the call's query: neither the token, nor the encoded
        // parameter name, nor the key may appear in it.
        EXPECT_EQ(error.Message.find("SECRET"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find("api%5Fkey"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find(Key), std::string::npos) << error.Message;
    }
    EXPECT_TRUE(m_pauses.empty());
}

// A redirect and a connection closed midway must raise the same HttpError as a 500 or 502 status.
INSTANTIATE_TEST_SUITE_P(RestCall, RestCallFaults,
                         testing::Values(StandInFault::RedirectTo("/elsewhere", 302), StandInFault::HttpStatus(500),
                                         StandInFault::HttpStatus(502), StandInFault::CloseMiddle()));

TEST(Client, EndpointAddresses)
{
    // The base address ends in a slash, and the results must not double it. Nothing is sent, so
    // the host need not exist.
    const FlickrClient client(Key, Secret, "http://h/");
    EXPECT_EQ(client.RestAddress(), "http://h/services/rest/");
    EXPECT_EQ(client.LoginPageAddress(), "http://h/services/auth/");
}

} // namespace
