#pragma once
#include <string>

namespace flickr {
class PhotosApi;
}

namespace scan {

struct PhotoTitleAndPage {
    std::string Title;
    std::string PageAddress;
};

// Title and photo page address of a photo information reply, copied as the service wrote them
// (entities stay); each is empty when its tags are missing or out of order.
PhotoTitleAndPage ReadPhotoTitleAndPage(const std::string& response);

// The "source" of the first size entry of a sizes reply that stands before the "Thumbnail"
// entry; empty when the reply has no "Thumbnail" entry.
std::string ReadThumbnailAddress(const std::string& response);

// ReadPhotoTitleAndPage of flickr.photos.getInfo for the photo, through the retried call; empty
// texts when it fails six times.
PhotoTitleAndPage FetchPhotoTitleAndPage(flickr::PhotosApi& photos, const std::string& photoId);

// ReadThumbnailAddress of flickr.photos.getSizes for the photo, through the retried call.
std::string FetchThumbnailAddress(flickr::PhotosApi& photos, const std::string& photoId);

} // namespace scan
