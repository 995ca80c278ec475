#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "awards/PhotoDetails.h"

namespace awards {

// An award counted for a photo: its group's number, its comment's date (seconds since 1970, 0
// when the comment did not say) and who gave it, by its number in the table's members
// (PhotoTable::MemberName; 0: unknown). Small, as an album holds thousands of them.
struct CountedAward {
    uint16_t Group = 0;
    uint32_t Member = 0;
    int64_t Date = 0;
};

// One processed photo of the last run.
struct PhotoEntry {
    std::string PhotoId;              // empty: the entry holds no photo
    std::vector<int32_t> Counts;      // Counts[i]: awards of group i; element 0 unused
    PhotoDetails Details;             // what its row shows, kept so a report needs no call
    std::vector<CountedAward> Awards; // each award of Counts, in the order counted
};

// The photos of the last run, numbered from 1 in the order they were processed; as many as the
// run set out to read, whatever the album's size.
class PhotoTable {
public:
    // 1 to Size(); raises base::ListError otherwise.
    PhotoEntry& operator[](int index);
    const PhotoEntry& operator[](int index) const;
    int Size() const { return static_cast<int>(m_entries.size()); }

    // photoCount empty entries, each with its counts sized for groups 1 to groupCount, all 0,
    // and no member.
    void Reset(uint16_t groupCount, int photoCount);

    // The number of the member of that name (the author's name, else id), given once per name
    // for all the table's awards; 0 for an empty name.
    uint32_t MemberNumber(std::string_view name);
    // The name of a member number; empty for 0 or a number never given.
    const std::string& MemberName(uint32_t number) const;

private:
    std::vector<PhotoEntry> m_entries;
    std::vector<std::string> m_members{std::string()}; // by number; 0 is unknown
    std::unordered_map<std::string, uint32_t> m_memberNumbers;
};

// Counts[group] of a photo, 0 for a group the counts do not reach (an entry never sized).
int32_t CountOf(const PhotoEntry& photo, int group);

} // namespace awards
