#pragma once
#include <cstdint>
#include <string>

namespace flickr {
class PhotosApi;
}

namespace scan {

// What the report shows of a photo, as the service wrote it (entities stay); each may be empty.
struct PhotoDetails {
    std::string Title;
    std::string PageAddress;
    std::string PictureAddress; // the small square picture
};

// The details of a photo information reply: the title and the photo page address as the reply
// writes them, each empty when its tags are missing or out of order, and the square picture's
// address made of pictureRoot (ending with "/") and the photo's server, id and secret, empty
// when one of them is missing or not plain letters and digits, or the server is "0".
PhotoDetails ReadPhotoInfo(const std::string& response, const std::string& pictureRoot);

// The "source" of the first size entry of a sizes reply that stands before the "Thumbnail"
// entry; empty when the reply has no "Thumbnail" entry.
std::string ReadThumbnailAddress(const std::string& response);

// The "lastupdate" of the dates element of an information reply: seconds since 1970, 0 when
// the reply does not say.
int64_t ReadLastUpdate(const std::string& response);

// The "nsid" of the owner element of an information reply; empty when the reply does not say.
std::string ReadOwnerId(const std::string& response);

// What the service's information tells of a photo: what its row shows, when it last changed and
// whose it is.
struct PhotoInformation {
    PhotoDetails Details;
    int64_t LastUpdate = 0; // 0: unknown
    std::string OwnerId;    // empty: unknown
};

// ReadPhotoInfo and ReadLastUpdate of flickr.photos.getInfo for the photo, through the retried
// call; empty texts and 0 when it fails six times. A video's information names server "0", not
// where its pictures lie: the picture then comes from ReadThumbnailAddress of flickr.photos.getSizes.
PhotoInformation FetchPhotoInformation(flickr::PhotosApi& photos, const std::string& photoId,
                                       const std::string& pictureRoot);

} // namespace scan
