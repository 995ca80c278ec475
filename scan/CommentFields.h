#pragma once
#include <string>

#include "store/StoredPhoto.h"

namespace scan {

// A comment chunk as CommentCutter cut it, with the fields of its element: id, author (id and
// name, as "author" and "authorname" give them), "datecreate" (0 when it is not a whole number
// of seconds) and the text, with references resolved to UTF-8. A field the chunk lacks is
// empty; the chunk is kept whole, for the award matching.
store::StoredComment ReadCommentFields(std::string chunk);

} // namespace scan
