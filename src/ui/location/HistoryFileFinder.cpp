/*
 * Runs a Win32 file search one name at a time, keeping the handle open between calls.
 */
#include "ui/location/HistoryFileFinder.h"

#include "support/files/FileSystem.h"

namespace zentyr::ui {

bool HistoryFileFinder::next(std::wstring& name)
{
    WIN32_FIND_DATAW found{};
    for (;;) {
        if (!m_search) {
            // The folder and pattern are read only here, so changing them during a running search
            // has no effect until `close`.
            m_search.reset(FindFirstFileW(appendToFolder(folder, pattern).c_str(), &found));
            if (!m_search) {
                m_search.reset();
                return false;
            }
        } else if (!FindNextFileW(m_search.get(), &found)) {
            close();
            return false;
        }
        // Folders are not history files.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            name = found.cFileName;
            return true;
        }
    }
}

} // namespace zentyr::ui
