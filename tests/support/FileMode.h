#pragma once
// The permission bits of a file, for tests of files that must stay private.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

inline unsigned FileMode(const std::filesystem::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}
