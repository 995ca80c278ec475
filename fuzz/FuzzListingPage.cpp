// Reading arbitrary replies as a page of the album's listing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "flickr/FlickrReply.h"
#include "fuzz/FuzzCheck.h"
#include "scan/ListingPage.h"

namespace {

const std::string Root = "https://www.flickr.com/photos/";

bool IsDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const flickr::FlickrReply reply(std::string_view(reinterpret_cast<const char*>(data), size),
                                    flickr::FlickrReply::Reading::AsWritten);
    const auto whole = scan::ReadListingPage(reply, Root, 500);
    // A small page size cuts the same page, nothing else.
    const auto cut = scan::ReadListingPage(reply, Root, 2);
    FUZZ_REQUIRE(whole.has_value() == cut.has_value());
    if (!whole)
        return 0;
    // The service's failure is never read as a page.
    FUZZ_REQUIRE(!reply.IsFail());
    FUZZ_REQUIRE(whole->Total >= 0 && whole->Total == cut->Total);
    FUZZ_REQUIRE(whole->Photos.size() <= 500 && cut->Photos.size() == std::min<size_t>(whole->Photos.size(), 2));
    for (size_t i = 0; i < whole->Photos.size(); ++i) {
        const scan::ListedPhoto& photo = whole->Photos[i];
        FUZZ_REQUIRE(IsDigits(photo.Id));
        FUZZ_REQUIRE(photo.Details.PageAddress.starts_with(Root) &&
                     photo.Details.PageAddress.ends_with("/" + photo.Id + "/"));
        FUZZ_REQUIRE(photo.UploadTime >= 0 && photo.LastUpdate >= 0);
        if (i < cut->Photos.size())
            FUZZ_REQUIRE(cut->Photos[i].Id == photo.Id && cut->Photos[i].Details.Title == photo.Details.Title);
    }
    return 0;
}
