// The group loader on arbitrary GroupInfo.txt bytes. The first byte repeats the rest up to 255
// times, so the 500-group limit and the longest name, marker and refinement are reached by
// small inputs too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "groups/GroupList.h"
#include "tests/support/RecordingWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    for (unsigned copies = data[0] + 1u; copies > 0; --copies)
        file += body;
    if (file.size() > (1u << 20))
        return 0;

    base::StringList lines;
    lines.SetText(file);
    auto groups = std::make_unique<groups::GroupTable>();
    RecordingWindow window;
    const bool loaded = groups::LoadGroupList("GroupInfo.txt", lines, *groups, window);

    FUZZ_REQUIRE(groups->GroupCount() <= groups::GroupTable::MaxGroups);
    FUZZ_REQUIRE(!window.Status.empty());
    if (loaded) {
        FUZZ_REQUIRE(window.Messages.empty());
        for (int i = 1; i <= groups->GroupCount(); ++i) {
            const groups::Group& group = (*groups)[i];
            FUZZ_REQUIRE(!group.Name.empty());
            FUZZ_REQUIRE(!group.Marker.empty());
            FUZZ_REQUIRE(group.Marker.front() != '#');
            FUZZ_REQUIRE(static_cast<unsigned char>(group.Marker.front()) > 32);
            FUZZ_REQUIRE(static_cast<unsigned char>(group.Marker.back()) > 32);
            FUZZ_REQUIRE(group.Name.size() <= 1024 && group.Marker.size() <= 1024 && group.Refinement.size() <= 1024);
        }
    } else {
        // A faulty list is refused whole, with exactly one message that shows the group.
        FUZZ_REQUIRE(groups->GroupCount() == 0);
        FUZZ_REQUIRE(window.Messages.size() == 1);
        FUZZ_REQUIRE(window.Messages[0].find("\r\n\r\n") != std::string::npos);
    }
    return 0;
}
