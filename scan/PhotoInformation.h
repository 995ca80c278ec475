#pragma once
#include <cstdint>
#include <string>

#include "awards/PhotoDetails.h"

namespace flickr {
class FlickrReply;
class PhotosApi;
} // namespace flickr

namespace scan {

// The details of a photo information reply read as written (FlickrReply::Reading::AsWritten):
// the title and the photo page address as the reply writes them, each empty when missing, and
// the square picture's address made of pictureRoot (ending with "/") and the photo's server, id
// and secret, empty when one of them is missing or not plain letters and digits, or the server
// is "0".
awards::PhotoDetails ReadPhotoInfo(const flickr::FlickrReply& reply, const std::string& pictureRoot);

// The "source" of the first size of a sizes reply read as written, when a later size is the
// "Thumbnail"; empty otherwise.
std::string ReadThumbnailAddress(const flickr::FlickrReply& reply);

// What the service's information tells of a photo: what its row shows, when it last changed and
// whose it is.
struct PhotoInformation {
    awards::PhotoDetails Details;
    int64_t LastUpdate = 0; // 0: unknown
    std::string OwnerId;    // empty: unknown
};

// ReadPhotoInfo of flickr.photos.getInfo for the photo, with the lastupdate of its dates and the
// nsid of its owner, through the retried call; empty texts and 0 when it fails six times. A
// video's information names server "0", not where its pictures lie: the picture then comes from
// ReadThumbnailAddress of flickr.photos.getSizes.
PhotoInformation FetchPhotoInformation(flickr::PhotosApi& photos, const std::string& photoId,
                                       const std::string& pictureRoot);

} // namespace scan
