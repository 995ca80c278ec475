#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flickr/PhotosApi.h"
#include "base/StringList.h"

namespace scan {

enum class ListPage {
    Read,
    Failed,        // six failures; the buffer is empty
    ServiceFailed, // the service's stat="fail" reply
};

// Lists one page of the user's photos, 100 a page, oldest first, through the retried call, and
// puts the reply's lines into buffer in place of what it held.
ListPage FetchListPage(flickr::PhotosApi& photos, const std::string& userId, int32_t page, base::StringList& buffer);

// Drops the lines ahead of the listing's "<photos " header and returns the header's total; 0
// when there is no header. The header stays first in the buffer.
int32_t ReadPhotoTotal(base::StringList& buffer);

// Appends the id of every "<photo " line of the buffer to photoIds and empties the buffer;
// returns how many it appended.
size_t TakePhotoIds(base::StringList& buffer, std::vector<std::string>& photoIds);

// The last page worth asking for: the announced page count, but no more pages than the
// announced total fills at 100 a page, so a listing that claims endless pages still ends.
int32_t PagesToFetch(int32_t announcedPages, int32_t photoTotal);

} // namespace scan
