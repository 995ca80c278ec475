// A file written in pieces in place of another: the bytes come out as written whatever the
// pieces' sizes, and nothing of it shows until it is committed.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempFolder.h"
#include "base/ReplaceFile.h"

namespace {

TEST(ReplacingFile, PiecesOfAnySizeComeOutInOrder)
{
    TempFolder folder;
    folder.Write("page.html", "earlier");
    std::string expected;
    {
        base::ReplacingFile file(folder.File("page.html"), 0644);
        // Small pieces across several buffers, one far larger than a buffer, then small again.
        for (int i = 0; i < 20000; ++i) {
            const std::string piece = "line " + std::to_string(i) + "\r\n";
            file.Write(piece);
            expected += piece;
        }
        const std::string large(300 * 1024, 'x');
        file.Write(large);
        expected += large;
        file.Write("end");
        expected += "end";
        EXPECT_EQ(folder.Read("page.html"), "earlier") << "nothing shows before the commit";
        file.Commit();
    }
    EXPECT_EQ(folder.Read("page.html"), expected);
    struct stat written {};
    ASSERT_EQ(::stat(folder.File("page.html").c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0644u);
}

TEST(ReplacingFile, UncommittedLeavesTheEarlierFile)
{
    TempFolder folder;
    folder.Write("page.html", "earlier");
    {
        base::ReplacingFile file(folder.File("page.html"), 0644);
        file.Write(std::string(200 * 1024, 'y'));
    }
    EXPECT_EQ(folder.Read("page.html"), "earlier");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path), {}), 1);
}

} // namespace
