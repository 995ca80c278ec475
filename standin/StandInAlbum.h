#pragma once
// The album of the stand-in service: one user's photos with titles, page addresses, sizes and
// comments, answered in the shapes of the real service's replies. Everything is derived from the
// photo's number, so the same album gives the same bytes on every run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/StandInService.h"

namespace standin {

struct AlbumComment {
    std::string AuthorName;
    std::string Text; // plain text: the reply escapes it as the service does; empty: no text
    // Seconds since 1970; 0: a minute after the photo's upload per comment before it.
    int64_t DateCreated = 0;
    std::string AuthorId{}; // empty: the name followed by "@N00"
};

struct AlbumPhoto {
    std::string Id;
    std::string Secret;
    std::string Title;        // plain text, escaped in the replies
    int64_t DateUploaded = 0; // seconds since 1970; the search orders and filters by it
    int64_t LastUpdate = 0;   // seconds since 1970
    int License = 0;          // 0 is "All Rights Reserved"
    std::string PathAlias;    // the owner's alias in the photo's addresses; "" uses the user id
    std::vector<AlbumComment> Comments;
};

// One size of a photo's picture as the getSizes reply lists it.
struct AlbumSize {
    std::string Label;
    std::string Key; // in the search's extras: url_<Key>, height_<Key>, width_<Key>
    int Width = 0, Height = 0;
    std::string Source;  // the picture's address
    std::string PageUrl; // the size page's address
};

class StandInAlbum {
public:
    // The search's cap: a search answers its first 4,000 results only.
    static constexpr int64_t SearchResultLimit = 4000;

    // photoCount photos numbered 1 (oldest) to photoCount (newest), titled "Photo <n>", uploaded
    // secondsApart apart from September 2020 on and not updated since, all rights reserved,
    // without path alias or comments. Unless said, a day apart, or an hour in an album of more
    // than 2,000 photos, which a day apart would take past today: every upload and update lies
    // in the past, as the service's do. Ids grow with the number, as the service's do. Nothing
    // but the photo's own fields is made, so an album of tens of thousands costs little.
    StandInAlbum(std::string userId, int photoCount, int64_t secondsApart = 0);

    const std::string& UserId() const { return m_userId; }
    // The owner's screen name (the search's ownername, getInfo's username); the user id at first.
    std::string OwnerName;
    int PhotoCount() const { return static_cast<int>(m_photos.size()); }
    // number: 1 to PhotoCount(), oldest first.
    AlbumPhoto& Photo(int number);
    const AlbumPhoto& Photo(int number) const;
    // Gives photo `number` one comment per text, in order, by authors "member1", "member2"...
    void SetComments(int number, const std::vector<std::string>& texts);
    // A new comment on photo `number` at `date` (seconds since 1970), by the next "member<n>":
    // the photo's last update becomes that date, as the service's does.
    void AddComment(int number, const std::string& text, int64_t date);

    // What the search replies' header announces in place of the album's own figures, as a
    // service that lies about its listing would.
    std::optional<int64_t> ClaimedTotal, ClaimedPages;

    // The server every picture lies on, in the replies and in the pictures' addresses.
    static constexpr const char* PictureServer = "65535";
    // Where the photo pages and pictures of the replies point; a picture's address goes on with
    // its server, as in https://live.staticflickr.com/<server>/<id>_<secret>_s.jpg.
    std::string PageBaseUrl = "https://www.flickr.com/photos/";
    std::string ImageBaseUrl = "https://live.staticflickr.com/";
    // Where the square pictures lie instead, when not empty (the demo writes them to files).
    std::string SquareImageBaseUrl;

    std::string PageUrl(const AlbumPhoto& photo) const;
    // The sizes of the photo's picture, in the order of the getSizes reply.
    std::vector<AlbumSize> SizesOf(const AlbumPhoto& photo) const;

    // flickr.photos.search for this album (AlbumSearch.cpp), from the call's parameters:
    //   user_id   another user's id answers the service's "Unknown user" failure;
    //   license   comma-separated license ids: only photos with one of them;
    //   min_upload_date, max_upload_date   seconds since 1970, both included;
    //   sort      "date-posted-asc" or "date-taken-asc" lists oldest first, anything else newest
    //             first (by upload time; the album's order among equal times);
    //   per_page  below 1 or absent means 100, more than 500 means 500; page below 1 means 1;
    //   extras    license, date_upload, last_update, owner_name, path_alias and url_<size key>
    //             add their attributes to each photo; other names are ignored.
    // The header's total counts every matching photo; only the first SearchResultLimit of them
    // can be reached: a page that would start beyond them repeats the last page that starts
    // within them, as the service's pages do.
    std::string SearchReply(const StandInParams& params) const;
    // The same for user_id, per_page, page and sort alone (numbers below 1 are left out).
    std::string SearchReply(const std::string& userId, int perPage, int page, const std::string& sort) const;
    // flickr.photos.recentlyUpdated for the owner, from the call's parameters:
    //   min_date  seconds since 1970, required: the photos last updated then or later;
    //   per_page, page, extras  as for the search (no cap on the results reached).
    // Newest update first (the album's newest upload first among equal times); every photo
    // carries its lastupdate. A missing min_date answers the service's failure 1, one that is not
    // a whole number its failure 2.
    std::string RecentlyUpdatedReply(const StandInParams& params) const;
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

// Answers flickr.photos.search, flickr.photos.recentlyUpdated, flickr.photos.getInfo,
// flickr.photos.getSizes and flickr.photos.comments.getList of the service from the album, after
// auth has accepted the call's api_key, signature (when one is sent or a token is) and token.
// recentlyUpdated, which tells the signed-in owner's own photos, also needs a token (failure 99
// without one). Configure the album
// before installing it: the handlers read it from the service's threads.
void InstallAlbum(StandInService& service, std::shared_ptr<const StandInAlbum> album,
                  std::shared_ptr<const StandInAuth> auth);
// The same with the album chosen afresh for every call, from the call's method
// ("flickr.photos.search"...), so the album may change between runs. choose is called on the
// service's threads.
using AlbumChoice = std::function<std::shared_ptr<const StandInAlbum>(const std::string& method)>;
void InstallAlbum(StandInService& service, AlbumChoice choose, std::shared_ptr<const StandInAuth> auth);

} // namespace standin
