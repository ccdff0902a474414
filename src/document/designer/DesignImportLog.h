// The log of one import of a data report's designer file: a text file beside the designer file (its path up to ".dsr",
// then ".log"), and the count of the problems written to it. finish tells the user the outcome; the destructor
// finishes a log that was not finished.
//
//     DesignImportLog log(L"c:\\designs\\sales.dsr");
//     log.write(DesignImportText::unboundTextBox, {L"Text1", L"Section1"});
//     log.finish();
#pragma once

#include "support/files/CSFile.h"
#include "support/strings/StringTable.h"

#include <initializer_list>
#include <string>

namespace zentyr {

class DesignImportLog
{
public:
    /// Creates or empties the log file, shared with other readers and writers. When it cannot be opened, problems are
    /// still counted.
    explicit DesignImportLog(std::wstring_view designPath);
    ~DesignImportLog();
    DesignImportLog(const DesignImportLog&) = delete;
    DesignImportLog& operator=(const DesignImportLog&) = delete;

    const std::wstring& path() const { return m_path; }
    int problemCount() const { return m_problems; }

    /// Writes the message with its inserts and counts a problem.
    void write(StringId id, std::initializer_list<MessageInsert> inserts = {});
    /// With problems, a message box (without owner, the application's name as its caption) says so and names the log;
    /// without, the log gets the line of success. Closes the file.
    void finish();

private:
    void writeText(std::wstring_view text);

    std::wstring m_path;
    CSFile m_file;
    int m_problems = 0;
    bool m_finished = false;
};

/// The log's path: the designer file's up to its first ".dsr", then ".log".
std::wstring designImportLogPath(std::wstring_view designPath);

} // namespace zentyr
