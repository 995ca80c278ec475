#pragma once
// A data folder a run of the real window can report into: the report's templates from data/html
// and one group, "Group A", whose award comments carry "AWARD-A".
#include <filesystem>

#include "tests/support/TempFolder.h"

inline void WriteRunDataFolder(const TempFolder& data)
{
    std::filesystem::create_directory(data.File("html"));
    for (const char* name : {"header.html", "footer.html"})
        std::filesystem::copy_file(std::filesystem::path(QUILLMARK_DATA_DIR) / "html" / name,
                                   data.File("html") + "/" + name);
    data.Write("GroupInfo.txt", "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n1\r\n");
}
