#include "scan/CommentFields.h"

#include "net/XmlPullParser.h"
#include "scan/WholeNumber.h"

namespace scan {

store::StoredComment ReadCommentFields(std::string chunk)
{
    store::StoredComment comment;
    net::XmlPullParser parser(chunk);
    // The service's replies are UTF-8, and so is what the store keeps.
    parser.SetReferenceEncoding(net::ReferenceEncoding::Utf8);
    net::XmlPart part;
    if (parser.Next(part) && (part.Kind == net::XmlPartKind::StartTag || part.Kind == net::XmlPartKind::EmptyTag)) {
        for (const net::XmlAttribute& attribute : part.Attributes) {
            if (attribute.Name == "id")
                comment.Id = attribute.Value;
            else if (attribute.Name == "author")
                comment.AuthorId = attribute.Value;
            else if (attribute.Name == "authorname")
                comment.AuthorName = attribute.Value;
            else if (attribute.Name == "datecreate")
                comment.DateCreated = WholeNumber<int64_t>(attribute.Value).value_or(0);
        }
        // The chunk ends before the closing tag: the rest is the text.
        const bool hasText = part.Kind == net::XmlPartKind::StartTag;
        while (hasText && parser.Next(part)) {
            if (part.Kind == net::XmlPartKind::Text || part.Kind == net::XmlPartKind::CData)
                comment.Text += part.Content;
        }
    }
    comment.Chunk = std::move(chunk);
    return comment;
}

} // namespace scan
