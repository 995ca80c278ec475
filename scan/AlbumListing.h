#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flickr/PhotosApi.h"
#include "base/StringList.h"

namespace scan {

// Lists one page of the user's photos, 100 a page, oldest first, through the retried call, and
// puts the reply's lines into buffer in place of what it held (empty after six failures).
void FetchListPage(flickr::PhotosApi& photos, const std::string& userId, uint16_t page,
                   flickr::SearchPaging& searchPaging, uint8_t& retryCount, base::StringList& buffer);

// Drops the lines ahead of the listing's "<photos " header and returns the header's total; 0
// when there is no header. The header stays first in the buffer.
int32_t ReadPhotoTotal(base::StringList& buffer);

// Appends the id of every "<photo " line of the buffer to photoIds and empties the buffer.
void TakePhotoIds(base::StringList& buffer, std::vector<std::string>& photoIds);

} // namespace scan
