#include "flickr/PhotosApi.h"

#include "base/Errors.h"

namespace flickr {

void AddSearchPaging(WebParams& params, const SearchPaging& paging)
{
    params.SetParam("extras", SendIfNotEmpty, paging.Extras);
    if (paging.PerPage > 0)
        params.SetParam("per_page", SendIfNotEmpty, std::to_string(paging.PerPage));
    if (paging.Page > 1)
        params.SetParam("page", SendIfNotEmpty, std::to_string(paging.Page));
}

void AddDateRange(WebParams& params, const DateRange* range, int kind)
{
    if (!range || (kind != TakenDates && kind != UploadDates))
        return;
    const auto boundText = [kind](DateTime bound) -> std::string {
        if (bound == 0)
            return "";
        return kind == TakenDates ? FormatApiDate(bound) : std::to_string(ToUnixTime(bound));
    };
    const std::string label = kind == TakenDates ? "taken" : "upload";
    const std::string minText = boundText(range->MinDate);
    const std::string maxText = boundText(range->MaxDate);
    params.SetParam("min_" + label + "_date", SendIfNotEmpty, minText);
    params.SetParam("max_" + label + "_date", SendIfNotEmpty, maxText);
}

CommentsApi::CommentsApi(FlickrClient& owner, std::string groupName, std::string idPrefix, int signFlag)
    : ApiGroup(owner, signFlag), GroupName(std::move(groupName)), IdPrefix(std::move(idPrefix))
{
}

std::string CommentsApi::GetList(const std::string& id)
{
    Params.Clear();
    Params.SetParam(IdPrefix + "_id", SendAlways, id);
    return SignedCall("flickr." + GroupName + ".comments.getList");
}

PhotosApi::PhotosApi(FlickrClient& owner, int signFlag) : ApiGroup(owner, signFlag)
{
    m_comments = std::make_unique<CommentsApi>(owner, "photos", "photo", signFlag);
}

PhotosApi::~PhotosApi() = default;

std::string PhotosApi::Search(const std::string& userId, const PhotoSearchCriteria& criteria,
                              const SearchPaging& paging, uint8_t sortOrder)
{
    if (sortOrder >= SortOrderNames.size())
        throw base::ListIndexError(sortOrder);
    Params.Clear();
    Params.SetParam("user_id", SendIfNotEmpty, userId);
    Params.SetParam("tags", SendIfNotEmpty, criteria.Tags);
    Params.SetParam("tag_mode", SendIfNotEmpty, criteria.TagMode);
    Params.SetParam("text", SendIfNotEmpty, criteria.SearchText);
    AddDateRange(Params, criteria.UploadDates, UploadDates);
    AddDateRange(Params, criteria.TakenDates, TakenDates);
    if (criteria.License >= 0)
        Params.SetParam("license", SendIfNotEmpty, std::to_string(criteria.License));
    if (criteria.PrivacyFilter != 0)
        Params.SetParam("privacy_filter", SendIfNotEmpty, std::to_string(criteria.PrivacyFilter));
    if (sortOrder != 0)
        Params.SetParam("sort", SendIfNotEmpty, SortOrderNames[sortOrder]);
    AddSearchPaging(Params, paging);
    return Call("flickr.photos.search");
}

std::string PhotosApi::GetInfo(const std::string& photoId, const std::string& secret)
{
    Params.Clear();
    Params.SetParam("photo_id", SendAlways, photoId);
    Params.SetParam("secret", SendIfNotEmpty, secret);
    return Call("flickr.photos.getInfo");
}

std::string PhotosApi::GetSizes(const std::string& photoId)
{
    Params.Clear();
    Params.SetParam("photo_id", SendAlways, photoId);
    return Call("flickr.photos.getSizes");
}

} // namespace flickr
