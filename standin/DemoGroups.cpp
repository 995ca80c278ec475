#include "standin/DemoGroups.h"

namespace standin {

std::shared_ptr<StandInGroups> MakeDemoGroups(const StandInAlbum& album)
{
    // 0: the newest photo, which passes every group.
    const auto newest = [&album](int fromNewest) { return album.Photo(album.PhotoCount() - fromNewest).Id; };
    auto groups = std::make_shared<StandInGroups>(album.UserId());
    groups->AddGroup({.Id = "52240001@N20",
                      .Name = "Golden Hour Awards",
                      .ThrottleMode = "day",
                      .ThrottleCount = 3,
                      .Remaining = 2,
                      .Pool = {newest(0)}});
    groups->AddGroup({.Id = "52240002@N20",
                      .Name = "Macro Gems",
                      .ThrottleMode = "week",
                      .ThrottleCount = 5,
                      .Remaining = 4,
                      .Moderated = true,
                      .Pending = {newest(0)}});
    groups->AddGroup(
        {.Id = "52240003@N20", .Name = " SEEN IN BLUE HOUR ", .ThrottleMode = "none", .Pool = {newest(2)}});
    groups->AddGroup(
        {.Id = "52240004@N20", .Name = "Street Life", .ThrottleMode = "month", .ThrottleCount = 10, .Remaining = 7});
    groups->AddGroup({.Id = "52240005@N20", .Name = "Harbours & Coasts", .ThrottleMode = "none"});
    return groups;
}

} // namespace standin
