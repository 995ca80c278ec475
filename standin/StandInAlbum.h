#pragma once
// The album of the stand-in service: one user's photos with titles, page addresses, sizes and
// comments, answered in the shapes of the real service's replies. Everything is derived from the
// photo's number, so the same album gives the same bytes on every run.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/StandInService.h"

namespace standin {

struct AlbumComment {
    std::string AuthorName;
    std::string Text;  // plain text: the reply escapes it as the service does; empty: no text
};

struct AlbumPhoto {
    std::string Id;
    std::string Secret;
    std::string Title;  // plain text, escaped in the replies
    int64_t DateUploaded = 0;
    std::vector<AlbumComment> Comments;
};

// One size of a photo's picture as the getSizes reply lists it.
struct AlbumSize {
    std::string Label;
    int Width = 0, Height = 0;
    std::string Source;   // the picture's address
    std::string PageUrl;  // the size page's address
};

class StandInAlbum {
public:
    // photoCount photos numbered 1 (oldest) to photoCount (newest), titled "Photo <n>", without
    // comments. Ids grow with the number, as the service's do.
    StandInAlbum(std::string userId, int photoCount);

    const std::string& UserId() const { return m_userId; }
    int PhotoCount() const { return static_cast<int>(m_photos.size()); }
    // number: 1 to PhotoCount(), oldest first.
    AlbumPhoto& Photo(int number);
    const AlbumPhoto& Photo(int number) const;
    // Gives photo `number` one comment per text, in order, by authors "member1", "member2"...
    void SetComments(int number, const std::vector<std::string>& texts);

    // What the search replies' header announces in place of the album's own figures, as a
    // service that lies about its listing would.
    std::optional<int64_t> ClaimedTotal, ClaimedPages;

    // Where the photo pages and pictures of the replies point.
    std::string PageBaseUrl = "https://www.flickr.com/photos/";
    std::string ImageBaseUrl = "https://live.staticflickr.com/65535/";

    std::string PageUrl(const AlbumPhoto& photo) const;
    // The sizes of the photo's picture, in the order of the getSizes reply.
    std::vector<AlbumSize> SizesOf(const AlbumPhoto& photo) const;

    // flickr.photos.search for this album. perPage below 1 means 100 and is at most 500; page
    // below 1 means 1. sort "date-posted-asc" or "date-taken-asc" lists oldest first, anything
    // else newest first. Another user id answers the service's "Unknown user" failure.
    std::string SearchReply(const std::string& userId, int perPage, int page, const std::string& sort) const;
    // flickr.photos.getInfo, flickr.photos.getSizes, flickr.photos.comments.getList; an unknown
    // id answers the service's "not found" failure.
    std::string InfoReply(const std::string& photoId) const;
    std::string SizesReply(const std::string& photoId) const;
    std::string CommentsReply(const std::string& photoId) const;

private:
    const AlbumPhoto* Find(const std::string& photoId) const;

    std::string m_userId;
    std::vector<AlbumPhoto> m_photos;
};

// The body of a reply with stat "ok" around content (which ends with a line break when not empty).
std::string OkReply(const std::string& content);

class StandInAuth;

// Answers flickr.photos.search, flickr.photos.getInfo, flickr.photos.getSizes and
// flickr.photos.comments.getList of the service from the album, after auth has accepted the
// call's api_key, signature (when one is sent or a token is) and token. Configure the album
// before installing it: the handlers read it from the service's threads.
void InstallAlbum(StandInService& service, std::shared_ptr<const StandInAlbum> album,
                  std::shared_ptr<const StandInAuth> auth);

} // namespace standin
