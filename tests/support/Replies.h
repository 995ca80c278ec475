#pragma once
// Reply bodies for the tests. The project's own, under tests/replies/, are read by every run; a
// missing one fails its test. The real service's recorded replies beside the repository are an
// additional set: the tests named Recorded* read them, carry the CTest label "recorded" and
// run from ./test only when that folder is there.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/WholeFile.h"

inline const std::filesystem::path OwnReplies = QUILLMARK_OWN_REPLIES;
inline const std::filesystem::path RecordedReplies = QUILLMARK_RECORDED_REPLIES;

// The file's bytes; throws, and so fails the test, when it is not there.
inline std::string ReadReply(const std::filesystem::path& file)
{
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("reply fixture missing: " + file.string());
    return ReadWholeFile(file);
}

inline std::string OwnReply(const std::string& name)
{
    return ReadReply(OwnReplies / name);
}

inline bool HaveRecordedReplies()
{
    return std::filesystem::is_directory(RecordedReplies);
}
