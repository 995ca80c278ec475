#pragma once
// The sign-in dialogues of a run that starts without a token: the frob exchange and OAuth.
#include <chrono>
#include <string>

#include "flickr/FlickrClient.h"
#include "flickr/OAuthEndpoints.h"
#include "scan/ScanView.h"

namespace scan {

// The first message of the frob exchange, with OK and Cancel; the English text is the
// translation key.
inline constexpr const char* BrowserWillOpenMessage =
    "Your browser will open and take you to Flickr.\r\n"
    "If you are not already logged into your Flickr account, login and you will see the authorization screen.\r\n"
    "Authorize the application, then close or minimize your browser to continue\r\n"
    "Press OK to open the browser";

// The first message of the OAuth sign-in, with OK and Cancel: there the browser comes back by
// itself.
inline constexpr const char* SignInPageWillOpenMessage =
    "Quillmark will open Flickr's authorization page in your browser.\r\n"
    "Sign in to Flickr there if asked, and allow Quillmark read access to your photos.\r\n"
    "Quillmark then goes on by itself.\r\n\r\n"
    "Press OK to open the browser, or Cancel to go on without signing in.";

// The first message of the OAuth sign-in that asks for write permission, before the first post.
inline constexpr const char* WritePermissionMessage =
    "Posting photos to group pools needs Flickr's write permission, which Quillmark has not asked for so far.\r\n"
    "Quillmark will open Flickr's authorization page in your browser: allow Quillmark write access there.\r\n"
    "The new sign-in replaces the read-only one. Scans go on reading only.\r\n\r\n"
    "Press OK to open the browser, or Cancel to post nothing.";

// What a sign-in asks for: scans read; only posting to group pools writes.
enum class Permission { Read, Write };

// Takes the user through the service's frob and token exchange, in this order: a frob from
// flickrClient.Auth().GetFrob(); the first message (translated); the login page for "read" handed
// to the desktop's open action (its result is not looked at); a 5000 ms wait through base::Sleep; the second
// message (translated); then flickrClient.Auth().GetToken(frob).
//
// Returns the new token, which the run checks and saves, or "" when the user cancels the first
// message or the last step fails for any reason (not authorised, frob refused, connection lost,
// odd reply): those errors are swallowed and nothing is shown. Errors of the steps before it
// (getFrob failing) pass on to the caller, and so does a stop (base::StepCancelled), from the
// wait on.
std::string SignInWithFrob(flickr::FlickrClient& flickrClient, ScanView& window);

// How long the browser's return is awaited before the user is asked to type the code.
inline constexpr std::chrono::minutes SignInWaitLimit{5};

// Takes the user through the OAuth sign-in under root (the OAuth endpoints' address, ending with
// "/"): a request token whose callback is a one-shot listener on 127.0.0.1 under a random path;
// the first message, which may be cancelled; the authorize page in the browser; then the wait, which ends when the
// browser comes back with the verifier. Without a listener, after the wait's time limit, or when
// the user prefers, a new request token for "oob" is opened and the user types the code the
// service shows. Then the access token. Cancel, the code and the time limit end the listener at
// once, whatever its connections do.
//
// Returns the access token, or an empty one when the user cancels or a step fails; a failed step
// has been reported in a message that names it.
// With Permission::Write the first message is WritePermissionMessage and the page asks "write".
flickr::OAuthToken SignInWithOAuth(const std::string& root, const flickr::OAuthCredentials& consumer, ScanView& window,
                                   Permission permission = Permission::Read);

} // namespace scan
