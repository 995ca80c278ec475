#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/ReplaceFile.h"
#include "base/StringList.h"

namespace report {

// Saves the lines (CR LF after each) as path: written to a new file in the same folder and
// renamed over path, so a failed write leaves an earlier file whole. Raises base::FileError.
void SaveLinesReplacing(const base::StringList& lines, const std::string& path);

// The report's rows as they are made, kept in an unnamed temporary file until the page around
// them is known: a page of many thousand rows is never held whole in memory. Raises
// base::FileError.
class ReportRows {
public:
    ReportRows();
    // The line, then CR LF.
    void Add(std::string_view line);
    // Writes every line added so far to file.
    void CopyTo(base::ReplacingFile& file);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
};

} // namespace report
