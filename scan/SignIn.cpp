/*
 * Gets the user's consent in the browser and trades it for a token, in two ways that share no
 * state. The frob way cannot tell when the user has finished, so it pauses and then asks. The
 * OAuth way lets a local listener catch the browser's return and falls back to a typed code. In
 * both, an empty result means no sign-in, while errors not caught here reach the caller.
 */
#include "scan/SignIn.h"

#include <memory>

#include "base/Sleep.h"
#include "base/StopScope.h"
#include "base/Translation.h"
#include "base/Trim.h"
#include "flickr/AuthApi.h"
#include "net/CallbackListener.h"
#include "net/Http.h"
#include "report/PageText.h"

namespace scan {

namespace {

std::string HtmlPage(const std::string& text)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quillmark</title></head>\n<body><p>" +
           report::AsPageText(text) + "</p></body></html>\n";
}

// Nothing when no port can be had: the user then types the code.
std::unique_ptr<net::CallbackListener> StartListener()
{
    try {
        return std::make_unique<net::CallbackListener>(net::CallbackListener::Pages{
            HtmlPage(base::_("Quillmark is signed in to Flickr. You may close this window.")),
            HtmlPage(base::_("This is not the sign-in Quillmark is waiting for."))});
    } catch (const base::Error&) {
        return nullptr;
    }
}

} // namespace

std::string SignInWithFrob(flickr::FlickrClient& flickrClient, ScanView& window)
{
    flickr::AuthApi& auth = flickrClient.Auth();
    const std::string frob = auth.GetFrob();
    const std::string loginUrl = auth.LoginUrl("read", frob);

    if (!window.ShowOkCancelMessage(base::_(BrowserWillOpenMessage)))
        return "";
    window.OpenAddress(loginUrl);
    base::Sleep(5000);
    base::ThrowIfStopped(); // a Stop during the wait ends the sign-in before its next message
    window.ShowMessage(base::_("Press OK only after you have authorized the application!"));

    try {
        return flickr::TokenOf(auth.GetToken(frob));
    } catch (const base::StepCancelled&) {
        // Both rethrows must stand before the catch-all, which would otherwise turn a stop or an
        // unreachable service into an empty token.
        throw;
    } catch (const net::UnreachableError&) {
        throw;
    } catch (...) {
        // Not authorised yet, or the service refused: the run goes on without a token.
        return "";
    }
}

flickr::OAuthToken SignInWithOAuth(const std::string& root, const flickr::OAuthCredentials& consumer, ScanView& window,
                                   Permission permission)
{
    const bool writes = permission == Permission::Write;
    const std::string perms = writes ? "write" : "read";
    std::unique_ptr<net::CallbackListener> listener = StartListener();
    try {
        flickr::OAuthToken request = flickr::RequestToken(root, consumer, listener ? listener->Address() : "oob");
        // The listener has to exist before the request, which carries its address as the callback;
        // the token to expect is known only from the reply.
        if (listener)
            listener->Expect(request.Token);
        if (!window.ShowOkCancelMessage(base::_(writes ? WritePermissionMessage : SignInPageWillOpenMessage)))
            return {};
        window.OpenSignInPage(flickr::AuthorizeAddress(root, request.Token, perms));

        std::string verifier;
        if (listener) {
            const SignInWaitEnd end =
                window.WaitForSignIn([&listener] { return listener->Verifier().has_value(); }, SignInWaitLimit);
            if (end == SignInWaitEnd::Cancelled)
                return {};
            // Asks for the verifier itself instead of trusting how the wait ended, so one that
            // arrived just as the limit passed is still used.
            if (const auto arrived = listener->Verifier()) {
                verifier = *arrived;
            } else {
                // The page already open sends the browser to the listener; a code needs a new one.
                listener.reset();
                request = flickr::RequestToken(root, consumer, "oob");
                window.OpenSignInPage(flickr::AuthorizeAddress(root, request.Token, perms));
            }
        }
        // Still empty without a listener or after the switch to "oob"; either way the page last
        // opened was requested with "oob".
        if (verifier.empty()) {
            const auto code = window.AskForSignInCode();
            if (!code || base::Trim(*code).empty())
                return {};
            verifier = base::Trim(*code);
        }
        // The verifier belongs to the request token whose page was opened last, so after the
        // switch the second token and secret go in here, not the first.
        flickr::OAuthCredentials withRequestToken = consumer;
        withRequestToken.Token = request.Token;
        withRequestToken.TokenSecret = request.Secret;
        return flickr::AccessToken(root, withRequestToken, verifier);
    } catch (const flickr::OAuthError& error) {
        window.ShowMessage(error.Message);
        return {};
    }
}

} // namespace scan
