// flickr.photos.search and flickr.photos.recentlyUpdated over the stand-in's album: filters,
// order, pages, the search's 4,000-result cap and the extras, in the shapes of the service's replies.
#include <algorithm>
#include <charconv>
#include <optional>

#include "standin/StandInAlbum.h"

namespace standin {

namespace {

// A whole number, or nothing when the text is not one.
template <class Number>
std::optional<Number> ReadNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The items of a comma-separated list without the blanks around them; empty ones are left out.
std::vector<std::string> ListItems(std::string_view list)
{
    std::vector<std::string> items;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == list.npos ? std::string_view() : list.substr(comma + 1);
        const size_t first = item.find_first_not_of(' ');
        if (first != item.npos)
            items.emplace_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
    }
    return items;
}

struct Search {
    explicit Search(const StandInParams& params)
        : PerPage(std::clamp(ReadNumber<int>(params.Value("per_page")).value_or(0), 0, 500)),
          Page(std::max(ReadNumber<int>(params.Value("page")).value_or(1), 1)),
          OldestFirst(params.Value("sort") == "date-posted-asc" || params.Value("sort") == "date-taken-asc"),
          MinUpload(ReadNumber<int64_t>(params.Value("min_upload_date"))),
          MaxUpload(ReadNumber<int64_t>(params.Value("max_upload_date"))),
          Extras(ListItems(params.Value("extras")))
    {
        if (PerPage == 0)
            PerPage = 100;
        if (params.Has("license")) {
            Licenses.emplace();
            for (const std::string& item : ListItems(params.Value("license")))
                if (const auto license = ReadNumber<int>(item))
                    Licenses->push_back(*license);
        }
    }

    bool Matches(const AlbumPhoto& photo) const
    {
        return (!Licenses || std::ranges::find(*Licenses, photo.License) != Licenses->end()) &&
               (!MinUpload || photo.DateUploaded >= *MinUpload) && (!MaxUpload || photo.DateUploaded <= *MaxUpload);
    }
    bool Wants(std::string_view extra) const { return std::ranges::find(Extras, extra) != Extras.end(); }

    int PerPage;
    int Page;
    bool OldestFirst;
    std::optional<int64_t> MinUpload, MaxUpload;
    std::vector<std::string> Extras;
    std::optional<std::vector<int>> Licenses; // nothing: every license
};

std::string Attribute(const std::string& name, const std::string& value)
{
    return " " + name + "=\"" + EscapeXml(value) + "\"";
}

// One photo of the list: what every photo carries, then the extras asked for, in the service's order.
std::string PhotoLine(const StandInAlbum& album, const AlbumPhoto& photo, const Search& search)
{
    std::string line = "\t<photo id=\"" + photo.Id + "\" owner=\"" + EscapeXml(album.UserId()) + "\" secret=\"" +
                       photo.Secret + "\" server=\"" + StandInAlbum::PictureServer + "\" farm=\"66\" title=\"" +
                       EscapeXml(photo.Title) + "\" ispublic=\"1\" isfriend=\"0\" isfamily=\"0\"";
    if (search.Wants("license"))
        line += Attribute("license", std::to_string(photo.License));
    if (search.Wants("date_upload"))
        line += Attribute("dateupload", std::to_string(photo.DateUploaded));
    if (search.Wants("last_update"))
        line += Attribute("lastupdate", std::to_string(photo.LastUpdate));
    if (search.Wants("owner_name"))
        line += Attribute("ownername", album.OwnerName);
    for (const AlbumSize& size : album.SizesOf(photo))
        if (search.Wants("url_" + size.Key))
            line += Attribute("url_" + size.Key, size.Source) +
                    Attribute("height_" + size.Key, std::to_string(size.Height)) +
                    Attribute("width_" + size.Key, std::to_string(size.Width));
    if (search.Wants("path_alias"))
        line += Attribute("pathalias", photo.PathAlias);
    return line + " />\n";
}

// The page the search asks for of the photos found, of which only the first `reachable` can be
// reached: a page that would start beyond them repeats the last page that starts within them.
std::string PageReply(const StandInAlbum& album, const std::vector<const AlbumPhoto*>& found, const Search& search,
                      int64_t reachable)
{
    const int64_t total = static_cast<int64_t>(found.size());
    const int64_t perPage = search.PerPage;
    const int64_t pages = (total + perPage - 1) / perPage;
    std::string header = "<photos page=\"" + std::to_string(search.Page) + "\" pages=\"" +
                         std::to_string(album.ClaimedPages.value_or(pages)) + "\" perpage=\"" +
                         std::to_string(perPage) + "\" total=\"" + std::to_string(album.ClaimedTotal.value_or(total)) +
                         "\"";

    int64_t first = (search.Page - 1) * perPage;
    if (total > reachable && first >= reachable)
        first = (reachable - 1) / perPage * perPage;
    const int64_t end = std::min({first + perPage, total, reachable});
    if (first >= end)
        return OkReply(header + " />\n");

    std::string body = header + ">\n";
    for (int64_t i = first; i < end; ++i)
        body += PhotoLine(album, *found[static_cast<size_t>(i)], search);
    return OkReply(body + "</photos>\n");
}

} // namespace

std::string StandInAlbum::SearchReply(const StandInParams& params) const
{
    if (params.Value("user_id") != m_userId)
        return StandInService::FailReply(2, "Unknown user");
    const Search search(params);

    std::vector<const AlbumPhoto*> matching;
    for (const AlbumPhoto& photo : m_photos)
        if (search.Matches(photo))
            matching.push_back(&photo);
    std::ranges::stable_sort(matching, {}, &AlbumPhoto::DateUploaded);
    if (!search.OldestFirst)
        std::ranges::reverse(matching);

    return PageReply(*this, matching, search, SearchResultLimit);
}

std::string StandInAlbum::RecentlyUpdatedReply(const StandInParams& params) const
{
    if (!params.Has("min_date"))
        return StandInService::FailReply(1, "Required arguments missing");
    const auto minDate = ReadNumber<int64_t>(params.Value("min_date"));
    if (!minDate)
        return StandInService::FailReply(2, "Not a valid date");
    Search search(params);
    if (!search.Wants("last_update"))
        search.Extras.emplace_back("last_update");

    std::vector<const AlbumPhoto*> matching;
    for (const AlbumPhoto& photo : m_photos)
        if (photo.LastUpdate >= *minDate)
            matching.push_back(&photo);
    std::ranges::stable_sort(matching, [](const AlbumPhoto* a, const AlbumPhoto* b) {
        return a->LastUpdate != b->LastUpdate ? a->LastUpdate > b->LastUpdate : a->DateUploaded > b->DateUploaded;
    });
    return PageReply(*this, matching, search, static_cast<int64_t>(matching.size()));
}

std::string StandInAlbum::SearchReply(const std::string& userId, int perPage, int page, const std::string& sort) const
{
    StandInParams params{{{"user_id", userId}, {"sort", sort}}};
    if (perPage >= 1)
        params.List.emplace_back("per_page", std::to_string(perPage));
    if (page >= 1)
        params.List.emplace_back("page", std::to_string(page));
    return SearchReply(params);
}

} // namespace standin
