#pragma once
// The demo user's groups on the service: three of the sample award groups by their own names (one
// in other capitals), so a signed-in demo run links them by itself, one under a shorter name that
// only a link by hand joins, and one that is no award group. Their limits run by the day, the week,
// the month or not at all, one pool is moderated, and a few of the newest photos are already in a
// pool, or pending (which no listing of a pool shows: an add of it is answered "already pending").
#include <memory>

#include "standin/StandInAlbum.h"
#include "standin/StandInGroups.h"

namespace standin {

std::shared_ptr<StandInGroups> MakeDemoGroups(const StandInAlbum& album);

} // namespace standin
