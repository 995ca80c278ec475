// quill_bench: prints each measure as a ratio with its target. Exit status 0 even when a target
// is missed: the numbers are the result, to be read, not a test. Parts named on the command line
// (quill_bench album memory) are measured alone.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Bench.h"

namespace bench {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> RecordedReplies(const std::string& prefix)
{
    std::vector<std::pair<uintmax_t, std::string>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMARK_RECORDED_REPLIES, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(".xml") && name.starts_with(prefix))
            found.emplace_back(entry.file_size(), entry.path().string());
    }
    std::sort(found.rbegin(), found.rend());
    std::vector<std::string> paths;
    for (const auto& [size, path] : found)
        paths.push_back(path);
    return paths;
}

} // namespace bench

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--memory-child")
        return bench::MemoryChild(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::string(argv[1]) == "--liveness-child")
        return bench::LivenessChild(argv[2], argv[3]);

    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // Each part by name: naming some on the command line measures only those.
    const std::vector<std::pair<std::string, std::function<std::vector<bench::Ratio>()>>> parts = {
        {"overhead", bench::MeasureOverhead},
        {"calls", bench::MeasureCalls},
        {"posting", bench::MeasurePosting}, // the calls of posting to group pools
        {"repeat", bench::MeasureRepeatRuns},
        {"album", bench::MeasureWholeAlbum},
        {"report", bench::MeasureReportWriting},
        {"matching", bench::MeasureMatching},
        {"memory", [&self] { return bench::MeasureMemory(self); }},
        {"reading", bench::MeasureReplyReading},
        {"liveness", [&self] { return bench::MeasureLiveness(self); }},
    };
    const std::vector<std::string> chosen(argv + 1, argv + argc);
    for (const std::string& name : chosen) {
        if (std::none_of(parts.begin(), parts.end(), [&](const auto& part) { return part.first == name; })) {
            std::fprintf(stderr, "No part \"%s\". The parts:", name.c_str());
            for (const auto& part : parts)
                std::fprintf(stderr, " %s", part.first.c_str());
            std::fprintf(stderr, "\n");
            return 2;
        }
    }
    std::vector<bench::Ratio> ratios;
    for (const auto& [name, measure] : parts) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), name) == chosen.end())
            continue;
        const std::vector<bench::Ratio> part = measure();
        ratios.insert(ratios.end(), part.begin(), part.end());
    }

    for (const bench::Ratio& ratio : ratios) {
        std::printf("%-78s %8.4f", ratio.Name.c_str(), ratio.Value);
        if (!ratio.Target.empty())
            std::printf("  target %s: %s", ratio.Target.c_str(), ratio.Met ? "met" : "MISSED");
        if (!ratio.Note.empty())
            std::printf("  (%s)", ratio.Note.c_str());
        std::printf("\n");
    }
    return 0;
}
