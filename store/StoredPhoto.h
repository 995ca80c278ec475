#pragma once
#include <cstdint>
#include <string>

namespace store {

// Times are whole seconds since 1970 (UTC), as Flickr gives them.

// A photo as the store keeps it.
struct StoredPhoto {
    std::string Id;
    std::string Title;
    std::string PageAddress;
    std::string PictureAddress;
    int64_t LastUpdate = 0; // Flickr's last_update when it was read
    int64_t ReadAt = 0;     // when its comments were read; 0: to be read again
    bool operator==(const StoredPhoto&) const = default;
};

// One of its comments.
struct StoredComment {
    std::string Id;
    std::string AuthorId;
    std::string AuthorName;
    int64_t DateCreated = 0;
    std::string Text;
    // The comment element as cut from the reply, which the award matching reads: the fields
    // above cannot give it back byte for byte.
    std::string Chunk;
    bool operator==(const StoredComment&) const = default;
};

} // namespace store
