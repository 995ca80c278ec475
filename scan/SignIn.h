#pragma once
// The authorisation dialogue of a run that starts without a token.
#include <string>

#include "flickr/FlickrClient.h"
#include "scan/ScanView.h"

namespace scan {

// Takes the user through the service's frob and token exchange, in this order: a frob from
// flickrClient.Auth().GetFrob(); the first message (translated); the login page for "read" handed
// to the desktop's open action (its result is not looked at); a 5000 ms wait through base::Sleep; the second
// message (translated); then flickrClient.Auth().GetToken(frob).
//
// Returns the new token, to be kept as the window's AuthToken, or "" when the last step fails for
// any reason (not authorised, frob refused, connection lost, odd reply): those errors are
// swallowed and nothing is shown. Errors of the steps before it (getFrob failing) pass on to the
// caller.
std::string SignInWithFrob(flickr::FlickrClient& flickrClient, ScanView& window);

} // namespace scan
