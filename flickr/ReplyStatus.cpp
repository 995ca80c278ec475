#include "flickr/ReplyStatus.h"

#include "base/Translation.h"
#include "flickr/FlickrErrors.h"
#include "flickr/FlickrReply.h"

namespace flickr {

std::string ReadableReply(std::string reply, std::string_view element)
{
    if (const FlickrReply read(reply); !read.IsFail() && !read.IsWholeOk(element))
        throw FlickrBadResponseError(base::_("The reply could not be read"));
    return reply;
}

} // namespace flickr
