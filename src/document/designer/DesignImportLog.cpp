/*
 * Problem messages pass from write through writeText to the file, while a count of them, kept
 * apart from the file, decides in finish between the message box and the line of success. The
 * statuses of opening, writing and closing are dropped, so a log that cannot be written raises no
 * error here.
 */
#include "document/designer/DesignImportLog.h"

#include "document/designer/DesignImportMessages.h"
#include "support/ApplicationName.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {

std::wstring designImportLogPath(std::wstring_view designPath)
{
    // Without ".dsr" in this case, find gives npos and the whole path is kept: "sales.DSR" becomes
    // "sales.DSR.log".
    return std::wstring(designPath.substr(0, designPath.find(L".dsr"))).append(L".log");
}

DesignImportLog::DesignImportLog(std::wstring_view designPath) : m_path(designImportLogPath(designPath))
{
    (void)m_file.openFile(m_path, OpenFlags::write | OpenFlags::shareDenyNone | OpenFlags::create);
}

DesignImportLog::~DesignImportLog()
{
    finish();
}

void DesignImportLog::writeText(std::wstring_view text)
{
    if (!m_file.isOpen())
        return;
    // A text file: each line ends with a carriage return and a line feed.
    std::wstring lines(text);
    replaceAll(lines, L"\n", L"\r\n");
    const std::string bytes = toMultiByte(lines);
    (void)m_file.write(bytes.data(), bytes.size());
}

void DesignImportLog::write(StringId id, std::initializer_list<MessageInsert> inserts)
{
    // A message that cannot be filled writes an empty text but still counts.
    writeText(fillTemplate(id, MessageInserts(inserts.begin(), inserts.size())).value_or(std::wstring()));
    ++m_problems;
}

void DesignImportLog::finish()
{
    if (m_finished)
        return;
    // Set before the work, so that the destructor's call after an explicit finish does nothing.
    m_finished = true;
    if (m_problems > 0) {
        const std::wstring text = formatMessageText(DesignImportText::foundProblems) + L"(" + m_path + L")";
        showMessageBox(nullptr, text, applicationName(), MB_OK);
    } else {
        writeText(formatMessageText(DesignImportText::finished));
    }
    if (m_file.isOpen())
        (void)m_file.close();
}

} // namespace zentyr
