#include "support/files/CSCurrentDirectory.h"

namespace zentyr {

CSCurrentDirectory::CSCurrentDirectory(const std::wstring& folder)
{
    if (folder.empty())
        return;
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, m_savedDirectory);
    m_changed = length != 0 && length < MAX_PATH && SetCurrentDirectoryW(folder.c_str());
}

CSCurrentDirectory::~CSCurrentDirectory()
{
    if (m_changed)
        SetCurrentDirectoryW(m_savedDirectory);
}

} // namespace zentyr
