/*
 * Obtains a token by the frob exchange: one frob goes into the login address opened in the browser
 * and, after the second message, is traded for the token.
 */
#include "flickr/AuthDialog.h"

#include "flickr/Auth.h"
#include "flickr/FlattenXmlResponse.h"
#include "flickr/OpenInBrowser.h"
#include "rtl/Sleep.h"
#include "rtl/Translation.h"

namespace flickr {

std::string ObtainAuthToken(TFlickrEx& flickrClient, rtl::TWindowOperations& window)
{
    TAuth& auth = flickrClient.Auth();
    const std::string frob = auth.GetFrob();
    const std::string loginUrl = auth.LoginUrl("read", frob);

    window.ShowMessage(rtl::_("Your browser will open and take you to Flickr.\r\n"
                              "If you are not already logged into your Flickr account, login and you will see "
                              "the authorization screen.\r\n"
                              "Authorize the application, then close or minimize your browser to continue\r\n"
                              "Press OK to open the browser"));
    OpenInBrowser(window, loginUrl);
    rtl::Sleep(5000);
    window.ShowMessage(rtl::_("Press OK only after you have authorized the application!"));

    try {
        // Only this exchange sits inside the try: an exception from GetFrob, LoginUrl or the
        // browser step reaches the caller, while one raised here turns into an empty string.
        return FlattenXmlResponse(auth.GetToken(frob)).Values("token");
    } catch (...) {
        // Not authorised yet, or the service refused: the run goes on without a token.
        return "";
    }
}

} // namespace flickr
