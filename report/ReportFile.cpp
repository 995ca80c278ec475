/*
 * Saves lines as a file in one go, or gathers a report's rows in a temporary file for copying into
 * the page later. ReportRows is filled through Add and then read back by CopyTo, both sharing one
 * stream and its position. Every failed stream call ends in FailRows, which throws.
 */
#include "report/ReportFile.h"

#include <cerrno>
#include <cstring>

#include "base/Errors.h"
#include "base/Format.h"

namespace report {

namespace {

[[noreturn]] void FailRows()
{
    // Reads errno, so it has to be called straight after the failed call.
    throw base::FileError(base::Format("Cannot write the report's rows to a temporary file. %s", std::strerror(errno)));
}

} // namespace

void SaveLinesReplacing(const base::StringList& lines, const std::string& path)
{
    // The report is an ordinary page, readable by all.
    base::SaveTextReplacing(lines.Text(), path, 0644);
}

ReportRows::ReportRows() : m_file(std::tmpfile())
{
    if (!m_file)
        FailRows();
}

void ReportRows::Add(std::string_view line)
{
    if (std::fwrite(line.data(), 1, line.size(), m_file.get()) != line.size() ||
        std::fwrite("\r\n", 1, 2, m_file.get()) != 2)
        FailRows();
}

void ReportRows::CopyTo(base::ReplacingFile& file)
{
    // C requires a flush or a repositioning between writing and reading one stream; the seek also
    // starts the copy at the first row.
    if (std::fflush(m_file.get()) != 0 || std::fseek(m_file.get(), 0, SEEK_SET) != 0)
        FailRows();
    char piece[64 * 1024];
    for (size_t read; (read = std::fread(piece, 1, sizeof piece, m_file.get())) > 0;)
        file.Write(std::string_view(piece, read));
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    if (std::ferror(m_file.get()))
        FailRows();
}

} // namespace report
