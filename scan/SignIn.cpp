#include "scan/SignIn.h"

#include "flickr/AuthApi.h"
#include "net/FlattenXmlResponse.h"
#include "base/Sleep.h"
#include "base/Translation.h"

namespace scan {

std::string SignInWithFrob(flickr::FlickrClient& flickrClient, ScanView& window)
{
    flickr::AuthApi& auth = flickrClient.Auth();
    const std::string frob = auth.GetFrob();
    const std::string loginUrl = auth.LoginUrl("read", frob);

    window.ShowMessage(base::_("Your browser will open and take you to Flickr.\r\n"
                              "If you are not already logged into your Flickr account, login and you will see "
                              "the authorization screen.\r\n"
                              "Authorize the application, then close or minimize your browser to continue\r\n"
                              "Press OK to open the browser"));
    window.OpenAddress(loginUrl);
    base::Sleep(5000);
    window.ShowMessage(base::_("Press OK only after you have authorized the application!"));

    try {
        return net::FlattenXmlResponse(auth.GetToken(frob)).Values("token");
    } catch (...) {
        // Not authorised yet, or the service refused: the run goes on without a token.
        return "";
    }
}

} // namespace scan
