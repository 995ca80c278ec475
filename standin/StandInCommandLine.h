#pragma once
// The arguments of the quillmark-standin program.
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct StandInOptions {
    // A reply file for a REST method: for every call, or only where IdName has the value IdValue.
    struct MethodReply {
        std::string Method, IdName, IdValue, File;
        bool operator==(const MethodReply&) const = default;
    };
    struct PathReply {
        std::string Path, File;
        bool operator==(const PathReply&) const = default;
    };

    int Port = 0; // 0: a free ephemeral port
    bool Demo = false;
    std::string ReportFolder;         // the demo's square pictures go beside the report there; empty: served
    std::vector<MethodReply> Replies; // in the order given: a later one replaces an earlier one
    std::vector<PathReply> Gets;

    bool operator==(const StandInOptions&) const = default;
};

// Reads [--port N] [--demo] [--report-folder FOLDER] [--reply METHOD FILE]... [--reply-for METHOD NAME VALUE FILE]...
// [--get PATH FILE]... in any order; nothing for an unknown option, a missing operand or a port
// that is not a number from 0 to 65535.
std::optional<StandInOptions> ReadCommandLine(const std::vector<std::string>& args);

extern const char* const StandInUsage;

} // namespace standin
