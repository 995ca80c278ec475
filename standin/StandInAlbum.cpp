/*
 * Builds a reproducible photo album in memory and answers photo calls from it as XML. The
 * constructor derives each photo's id, secret, title and dates from its number, and callers may
 * then edit the photos. A reply method looks its photo up with Find, turns a null result into the
 * not-found failure and otherwise builds a body for OkReply. InstallAlbum ties the album to the
 * service, with the auth check ahead of it. Nothing here locks, so edits must be finished before
 * the handlers read the album.
 */
#include "standin/StandInAlbum.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "standin/StandInAuth.h"

namespace standin {

namespace {

constexpr int64_t FirstUpload = 1600000000; // photo n is uploaded n times the spacing later
constexpr int64_t FirstPhotoId = 53000000000;
constexpr int64_t FirstCommentId = 72157700000000000;

// Unsigned multiplication wraps modulo 2^64, so large numbers are well defined here. The digits
// come out lowest first and use the low 40 bits: number 1 leaves the factor itself, whose last
// digits 4A7C15 give a secret starting with 51c7a4. The factor is odd, so different positive
// numbers keep different secrets.
std::string Secret(int number)
{
    // Any fixed scramble of the number: ten lower-case hex digits, as the service's secrets.
    uint64_t x = static_cast<uint64_t>(number) * 0x9E3779B97F4A7C15ull;
    static const char digits[] = "0123456789abcdef";
    std::string secret;
    for (int i = 0; i < 10; ++i, x >>= 4)
        secret += digits[x & 15];
    return secret;
}

struct SizeRow {
    const char* Label;
    const char* Key; // of the search's extras
    int Width, Height;
    const char* Suffix;  // of the picture's file name
    const char* Segment; // of the size page's address
};

// The row order is the order of the sizes in the getSizes reply.
constexpr SizeRow Sizes[] = {
    {"Square", "sq", 75, 75, "_s", "sq"},   {"Large Square", "q", 150, 150, "_q", "q"},
    {"Thumbnail", "t", 100, 75, "_t", "t"}, {"Small", "s", 240, 180, "_m", "s"},
    {"Medium", "m", 500, 375, "", "m"},     {"Large", "l", 1024, 768, "_b", "l"},
};

std::string NotFound(const std::string& photoId)
{
    return StandInService::FailReply(1, "Photo \"" + photoId + "\" not found (invalid ID)");
}

} // namespace

std::string OkReply(const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n" + content + "</rsp>\n";
}

// OwnerName is declared before m_userId and so is initialised first: it copies userId before the
// move empties it. Swapping the two declarations would leave the name with a moved-from string.
StandInAlbum::StandInAlbum(std::string userId, int photoCount, int64_t secondsApart)
    : OwnerName(userId), m_userId(std::move(userId))
{
    if (secondsApart <= 0)
        secondsApart = photoCount > 2000 ? 3600 : 86400;
    // A negative count cast straight to size_t would become a huge size and make reserve throw;
    // clamped to 0 it gives an empty album, as the loop does not run either.
    m_photos.reserve(static_cast<size_t>(std::max(photoCount, 0)));
    for (int number = 1; number <= photoCount; ++number) {
        AlbumPhoto photo;
        photo.Id = std::to_string(FirstPhotoId + number);
        photo.Secret = Secret(number);
        photo.Title = "Photo " + std::to_string(number);
        // The product is computed in 64 bits because secondsApart is int64_t. With a day's spacing
        // photo 1 gets 1600086400, one full spacing after the base.
        photo.DateUploaded = FirstUpload + number * secondsApart;
        photo.LastUpdate = photo.DateUploaded;
        m_photos.push_back(std::move(photo));
    }
}

AlbumPhoto& StandInAlbum::Photo(int number)
{
    if (number < 1 || number > PhotoCount())
        throw std::out_of_range("no photo " + std::to_string(number) + " in the album");
    return m_photos[static_cast<size_t>(number - 1)];
}

const AlbumPhoto& StandInAlbum::Photo(int number) const
{
    return const_cast<StandInAlbum*>(this)->Photo(number);
}

// Replaces the earlier comments. Dates stay 0, so CommentsReply derives them from the upload time,
// and LastUpdate is left as it was, unlike in AddComment.
void StandInAlbum::SetComments(int number, const std::vector<std::string>& texts)
{
    AlbumPhoto& photo = Photo(number);
    photo.Comments.clear();
    for (const std::string& text : texts)
        photo.Comments.push_back({"member" + std::to_string(photo.Comments.size() + 1), text});
}

void StandInAlbum::AddComment(int number, const std::string& text, int64_t date)
{
    AlbumPhoto& photo = Photo(number);
    photo.Comments.push_back({"member" + std::to_string(photo.Comments.size() + 1), text, date});
    // A comment dated before the last update leaves that update in place instead of moving it
    // back.
    photo.LastUpdate = std::max(photo.LastUpdate, date);
}

std::string StandInAlbum::PageUrl(const AlbumPhoto& photo) const
{
    return PageBaseUrl + (photo.PathAlias.empty() ? m_userId : photo.PathAlias) + "/" + photo.Id + "/";
}

std::vector<AlbumSize> StandInAlbum::SizesOf(const AlbumPhoto& photo) const
{
    std::vector<AlbumSize> sizes;
    // The key is compared through a std::string because two char pointers would compare addresses,
    // not text. Only the square size can move to SquareImageBaseUrl.
    for (const SizeRow& size : Sizes)
        sizes.push_back(
            {size.Label, size.Key, size.Width, size.Height,
             (size.Key == std::string("sq") && !SquareImageBaseUrl.empty() ? SquareImageBaseUrl : ImageBaseUrl) +
                 PictureServer + "/" + photo.Id + "_" + photo.Secret + size.Suffix + ".jpg",
             PageUrl(photo) + "sizes/" + size.Segment + "/"});
    return sizes;
}

const AlbumPhoto* StandInAlbum::Find(const std::string& photoId) const
{
    // Ids follow the numbers unless a test changed them: a large album is then not searched whole.
    const auto number = std::atoll(photoId.c_str()) - FirstPhotoId;
    // The range check keeps the index valid, and the id comparison catches edited ids and text
    // that atoll reads just partly: 53000000005x gives number 5 but does not equal that photo's
    // id.
    if (number >= 1 && number <= PhotoCount() && m_photos[static_cast<size_t>(number - 1)].Id == photoId)
        return &m_photos[static_cast<size_t>(number - 1)];
    for (const AlbumPhoto& photo : m_photos)
        if (photo.Id == photoId)
            return &photo;
    return nullptr;
}

std::string StandInAlbum::InfoReply(const std::string& photoId) const
{
    const AlbumPhoto* photo = Find(photoId);
    if (!photo)
        return NotFound(photoId);
    const std::string posted = std::to_string(photo->DateUploaded);
    return OkReply(
        "<photo id=\"" + photo->Id + "\" secret=\"" + photo->Secret + "\" server=\"" + PictureServer +
        "\" farm=\"66\" dateuploaded=\"" + posted + "\" isfavorite=\"0\" license=\"" + std::to_string(photo->License) +
        "\" safety_level=\"0\" rotation=\"0\" media=\"photo\">\n"
        "\t<owner nsid=\"" +
        EscapeXml(m_userId) + "\" username=\"" + EscapeXml(OwnerName) +
        "\" realname=\"\" location=\"\" iconserver=\"0\" iconfarm=\"0\" path_alias=\"" + EscapeXml(photo->PathAlias) +
        "\" />\n"
        "\t<title>" +
        EscapeXml(photo->Title) +
        "</title>\n"
        "\t<description />\n"
        "\t<visibility ispublic=\"1\" isfriend=\"0\" isfamily=\"0\" />\n"
        "\t<dates posted=\"" +
        posted + "\" lastupdate=\"" + std::to_string(photo->LastUpdate) +
        "\" />\n"
        "\t<comments>" +
        std::to_string(photo->Comments.size()) +
        "</comments>\n"
        "\t<urls>\n"
        "\t\t<url type=\"photopage\">" +
        EscapeXml(PageUrl(*photo)) +
        "</url>\n"
        "\t</urls>\n"
        "</photo>\n");
}

std::string StandInAlbum::SizesReply(const std::string& photoId) const
{
    const AlbumPhoto* photo = Find(photoId);
    if (!photo)
        return NotFound(photoId);
    std::string body = "<sizes canblog=\"0\" canprint=\"0\" candownload=\"1\">\n";
    for (const AlbumSize& size : SizesOf(*photo))
        body += "\t<size label=\"" + size.Label + "\" width=\"" + std::to_string(size.Width) + "\" height=\"" +
                std::to_string(size.Height) + "\" source=\"" + EscapeXml(size.Source) + "\" url=\"" +
                EscapeXml(size.PageUrl) + "\" media=\"photo\" />\n";
    return OkReply(body + "</sizes>\n");
}

std::string StandInAlbum::CommentsReply(const std::string& photoId) const
{
    const AlbumPhoto* photo = Find(photoId);
    if (!photo)
        return NotFound(photoId);
    if (photo->Comments.empty())
        return OkReply("<comments photo_id=\"" + photo->Id + "\" />\n");
    std::string body = "<comments photo_id=\"" + photo->Id + "\">\n";
    // photo points into m_photos, so the subtraction yields its index, and each photo gets its own
    // block of 100000 ids. Photo 3 has index 2, so its first comment gets 72157700000200001.
    int64_t commentId = FirstCommentId + (photo - m_photos.data()) * int64_t{100000};
    for (const AlbumComment& comment : photo->Comments) {
        const std::string id = std::to_string(++commentId);
        // The base ends in five zeros, so the remainder is the comment's position counted from 1:
        // an undated third comment is placed 180 seconds after the upload.
        const std::string date = std::to_string(
            comment.DateCreated != 0 ? comment.DateCreated : photo->DateUploaded + (commentId % 100000) * 60);
        body += "\t<comment id=\"12345678-" + photo->Id + "-" + id + "\" author=\"" +
                EscapeXml(comment.AuthorId.empty() ? comment.AuthorName + "@N00" : comment.AuthorId) +
                "\" author_is_deleted=\"0\" authorname=\"" + EscapeXml(comment.AuthorName) +
                "\" iconserver=\"0\" iconfarm=\"0\" datecreate=\"" + date + "\" permalink=\"" +
                EscapeXml(PageUrl(*photo)) + "#comment" + id + "\" path_alias=\"\" realname=\"\"";
        if (comment.Text.empty()) {
            body += " />\n";
        } else {
            body += '>';
            body += EscapeXml(comment.Text);
            body += "</comment>\n";
        }
    }
    return OkReply(body + "</comments>\n");
}

void InstallAlbum(StandInService& service, std::shared_ptr<const StandInAlbum> album,
                  std::shared_ptr<const StandInAuth> auth)
{
    InstallAlbum(
        service, [album](const std::string&) { return album; }, std::move(auth));
}

void InstallAlbum(StandInService& service, AlbumChoice choose, std::shared_ptr<const StandInAuth> auth)
{
    // service is captured by reference because answer runs just during this call, while the stored
    // handler copies choose, auth and reply. method is copied as a pointer, which holds because
    // the calls below pass string literals.
    const auto answer = [&service, choose, auth](const char* method, auto reply) {
        service.HandleMethod(method, [choose, auth, reply, method](const StandInRequest& request) -> StandInReply {
            // Checked first, so a rejected call does not reach choose.
            if (auto rejected = auth->RejectCall(request, false))
                return *rejected;
            // The shared_ptr returned by choose lives until the whole expression ends, so the
            // album outlasts the building of its reply even if another call is given a different
            // one. It must not be null, as it is dereferenced at once.
            return reply(*choose(method), request.Params);
        });
    };
    answer("flickr.photos.search", [](const StandInAlbum& a, const StandInParams& p) { return a.SearchReply(p); });
    answer("flickr.photos.recentlyUpdated", [](const StandInAlbum& a, const StandInParams& p) {
        // A token that is present has already been checked by RejectCall, so its absence is all
        // that is tested here.
        if (p.Value("auth_token").empty() && p.Value("oauth_token").empty())
            return StandInService::FailReply(
                99, "Insufficient permissions. Method requires read privileges; none granted.");
        return a.RecentlyUpdatedReply(p);
    });
    answer("flickr.photos.getInfo",
           [](const StandInAlbum& a, const StandInParams& p) { return a.InfoReply(p.Value("photo_id")); });
    answer("flickr.photos.getSizes",
           [](const StandInAlbum& a, const StandInParams& p) { return a.SizesReply(p.Value("photo_id")); });
    answer("flickr.photos.comments.getList",
           [](const StandInAlbum& a, const StandInParams& p) { return a.CommentsReply(p.Value("photo_id")); });
}

} // namespace standin
