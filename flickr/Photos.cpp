#include "flickr/Photos.h"

#include "rtl/Exceptions.h"

namespace flickr {

void AddXtraParams(TWebParams& params, const TXtraParams& paging)
{
    params.SetParam("extras", pmIfNotEmpty, paging.Extras);
    if (paging.PerPage > 0)
        params.SetParam("per_page", pmIfNotEmpty, std::to_string(paging.PerPage));
    if (paging.Page > 1)
        params.SetParam("page", pmIfNotEmpty, std::to_string(paging.Page));
}

void AddDateRange(TWebParams& params, const TDateRange* range, int kind)
{
    if (!range || (kind != dkTaken && kind != dkUpload))
        return;
    const auto boundText = [kind](TDateTime bound) -> std::string {
        if (bound == 0)
            return "";
        return kind == dkTaken ? FormatApiDate(bound) : std::to_string(ToUnixTime(bound));
    };
    const std::string label = kind == dkTaken ? "taken" : "upload";
    const std::string minText = boundText(range->MinDate);
    const std::string maxText = boundText(range->MaxDate);
    params.SetParam("min_" + label + "_date", pmIfNotEmpty, minText);
    params.SetParam("max_" + label + "_date", pmIfNotEmpty, maxText);
}

TComments::TComments(TFlickrEx& owner, std::string groupName, std::string idPrefix, int signFlag)
    : TRESTApi(owner, signFlag), GroupName(std::move(groupName)), IdPrefix(std::move(idPrefix))
{
}

std::string TComments::GetList(const std::string& id)
{
    Params.Clear();
    Params.SetParam(IdPrefix + "_id", pmAlways, id);
    return SignedCall("flickr." + GroupName + ".comments.getList");
}

TUploader::TUploader(TFlickrEx& owner, int signFlag) : TRESTApi(owner, signFlag)
{
    ErrorClass = TFlickrErrorClass::Of<EFlickrUploadError>();
}

TPhotos::TPhotos(TFlickrEx& owner, int signFlag) : TRESTApi(owner, signFlag)
{
    FLicenses = std::make_unique<TLicenses>(owner, signFlag);
    FNotes = std::make_unique<TNotes>(owner, signFlag);
    FTransform = std::make_unique<TTransform>(owner, signFlag);
    FComments = std::make_unique<TComments>(owner, "photos", "photo", signFlag);
    FUploader = std::make_unique<TUploader>(owner, signFlag);
}

TPhotos::~TPhotos() = default;

std::string TPhotos::Search(const std::string& userId, const TPhotoSearchParams& criteria,
                            const TXtraParams& paging, uint8_t sortOrder)
{
    if (sortOrder >= SortOrderNames.size())
        throw rtl::ListIndexError(sortOrder);
    Params.Clear();
    Params.SetParam("user_id", pmIfNotEmpty, userId);
    Params.SetParam("tags", pmIfNotEmpty, criteria.Tags);
    Params.SetParam("tag_mode", pmIfNotEmpty, criteria.TagMode);
    Params.SetParam("text", pmIfNotEmpty, criteria.SearchText);
    AddDateRange(Params, criteria.UploadDates, dkUpload);
    AddDateRange(Params, criteria.TakenDates, dkTaken);
    if (criteria.License >= 0)
        Params.SetParam("license", pmIfNotEmpty, std::to_string(criteria.License));
    if (criteria.PrivacyFilter != 0)
        Params.SetParam("privacy_filter", pmIfNotEmpty, std::to_string(criteria.PrivacyFilter));
    if (sortOrder != 0)
        Params.SetParam("sort", pmIfNotEmpty, SortOrderNames[sortOrder]);
    AddXtraParams(Params, paging);
    return Call("flickr.photos.search");
}

std::string TPhotos::GetInfo(const std::string& photoId, const std::string& secret)
{
    Params.Clear();
    Params.SetParam("photo_id", pmAlways, photoId);
    Params.SetParam("secret", pmIfNotEmpty, secret);
    return Call("flickr.photos.getInfo");
}

std::string TPhotos::GetSizes(const std::string& photoId)
{
    Params.Clear();
    Params.SetParam("photo_id", pmAlways, photoId);
    return Call("flickr.photos.getSizes");
}

} // namespace flickr
