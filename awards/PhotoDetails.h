#pragma once

#include <string>

namespace awards {

// What the report shows of a photo, as the service wrote it (entities stay); each may be empty.
struct PhotoDetails {
    std::string Title;
    std::string PageAddress;
    std::string PictureAddress; // the small square picture
};

} // namespace awards
