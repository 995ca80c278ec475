/*
 * Gathers a photo's title, addresses, last change and owner from the raw text of the service's
 * replies. Title and page address are cut out between their tags by plain text search, while
 * attributes are read with the pull parser. FetchPhotoInformation makes the retried request, hands
 * the same reply to each reader, and asks for the sizes only when the information names no picture
 * server.
 */
#include "scan/PhotoDetails.h"

#include <algorithm>
#include <string_view>

#include "flickr/PhotosApi.h"
#include "flickr/ReplyStatus.h"
#include "net/XmlPullParser.h"
#include "scan/QuotedValue.h"
#include "scan/RetriedCall.h"
#include "scan/WholeNumber.h"

namespace scan {

namespace {

// Both searches start at the beginning of the text, so a closing tag that comes before the opening
// one gives an empty result. In "<title>A</title>" the tags are found at 0 and 8, and the text
// from 7 to 8 is "A". The closing text must not be able to begin inside the opening one, or the
// length would wrap.
std::string Between(const std::string& text, std::string_view open, std::string_view close)
{
    const size_t start = text.find(open);
    const size_t end = text.find(close);
    if (start == std::string::npos || end == std::string::npos || start >= end)
        return {};
    const size_t from = start + open.size();
    return text.substr(from, end - from);
}

bool IsPlainName(std::string_view text)
{
    // Plain ASCII comparisons keep the result independent of the locale.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// What the picture's address is made of, from the reply's first photo element.
struct PictureParts {
    std::string Id, Secret, Server;
};

// A missing element or attribute leaves its part empty, which SquarePictureAddress then turns
// down.
PictureParts PicturePartsOf(const std::string& response)
{
    net::XmlPullParser parser(response);
    net::XmlPart part;
    PictureParts parts;
    while (parser.Next(part)) {
        if ((part.Kind != net::XmlPartKind::StartTag && part.Kind != net::XmlPartKind::EmptyTag) ||
            part.Name != "photo")
            continue;
        for (const net::XmlAttribute& attribute : part.Attributes) {
            if (attribute.Name == "id")
                parts.Id = attribute.Value;
            else if (attribute.Name == "secret")
                parts.Secret = attribute.Value;
            else if (attribute.Name == "server")
                parts.Server = attribute.Value;
        }
        // Only the first photo element counts, whatever it lacks.
        break;
    }
    return parts;
}

constexpr const char* NoPictureServer = "0";

// The service's documented form; a value of another shape could make it point elsewhere.
std::string SquarePictureAddress(const PictureParts& parts, const std::string& pictureRoot)
{
    if (!IsPlainName(parts.Id) || !IsPlainName(parts.Secret) || !IsPlainName(parts.Server) ||
        parts.Server == NoPictureServer)
        return {};
    // Server 12, id 34 and secret ab give the root followed by "12/34_ab_s.jpg".
    return pictureRoot + parts.Server + "/" + parts.Id + "_" + parts.Secret + "_s.jpg";
}

} // namespace

PhotoDetails ReadPhotoInfo(const std::string& response, const std::string& pictureRoot)
{
    // The values must stand in the order of PhotoDetails' fields, all of which are strings: a swap
    // would still compile.
    return {Between(response, "<title>", "</title>"), Between(response, "<url type=\"photopage\">", "</url>"),
            SquarePictureAddress(PicturePartsOf(response), pictureRoot)};
}

std::string ReadThumbnailAddress(const std::string& response)
{
    const size_t thumbnail = response.find("\"Thumbnail\"");
    if (thumbnail == std::string::npos)
        return {};
    // The search ends at the label, so no source written after it can be returned.
    return ExtractQuotedText(std::string_view(response).substr(0, thumbnail), "source=");
}

namespace {

// The value of the first element's attribute; empty when either is missing.
std::string FirstAttribute(const std::string& response, std::string_view element, std::string_view name)
{
    net::XmlPullParser parser(response);
    net::XmlPart part;
    while (parser.Next(part)) {
        if ((part.Kind != net::XmlPartKind::StartTag && part.Kind != net::XmlPartKind::EmptyTag) ||
            part.Name != element)
            continue;
        for (const net::XmlAttribute& attribute : part.Attributes) {
            if (attribute.Name == name)
                return attribute.Value;
        }
        // The search ends with the first such element: a later one that has the attribute is not
        // looked at.
        break;
    }
    return {};
}

} // namespace

int64_t ReadLastUpdate(const std::string& response)
{
    return WholeNumber<int64_t>(FirstAttribute(response, "dates", "lastupdate")).value_or(0);
}

std::string ReadOwnerId(const std::string& response)
{
    return FirstAttribute(response, "owner", "nsid");
}

PhotoInformation FetchPhotoInformation(flickr::PhotosApi& photos, const std::string& photoId,
                                       const std::string& pictureRoot)
{
    // A call that failed for good leaves an empty text, from which the readers get empty strings
    // and 0.
    const std::string info =
        RetriedCall([&] { return flickr::ReadableReply(photos.GetInfo(photoId), "photo"); }).value_or("");
    PhotoInformation information{ReadPhotoInfo(info, pictureRoot), ReadLastUpdate(info), ReadOwnerId(info)};
    // Only "0" leads to the second request. An empty server, as after a failed first call, does
    // not, and the picture address stays empty. If the sizes call fails too, the empty text has no
    // "Thumbnail" and the address is empty as well.
    if (PicturePartsOf(info).Server == NoPictureServer)
        information.Details.PictureAddress = ReadThumbnailAddress(
            RetriedCall([&] { return flickr::ReadableReply(photos.GetSizes(photoId), "sizes"); }).value_or(""));
    return information;
}

} // namespace scan
