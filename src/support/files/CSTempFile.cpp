/*
 * Creates a uniquely named file in the temporary folder and removes it on request or on
 * destruction; a forgotten path makes a second deletion do nothing.
 */
#include "support/files/CSTempFile.h"

#include "support/errors/ErrorChain.h"

namespace zentyr {

CSTempFile::~CSTempFile()
{
    if (m_deleteOnDestroy)
        deleteFile();
}

Status CSTempFile::openTemp(const std::wstring& prefix)
{
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t path[MAX_PATH];
    if (GetTempPathW(MAX_PATH + 1, folder) > MAX_PATH || !GetTempFileNameW(folder, prefix.c_str(), 0, path))
        return reportError(systemErrorToStatus(GetLastError()));

    // GetTempFileNameW with 0 has already created the file, so a failed open must delete it.
    const Status status = openFile(path, OpenFlags::create | OpenFlags::readWrite | OpenFlags::shareDenyNone);
    if (failed(status))
        DeleteFileW(path);
    return status;
}

void CSTempFile::deleteFile()
{
    CSFile::abort();
    if (!getPath().empty())
        DeleteFileW(getPath().c_str());
    forgetPath();
}

} // namespace zentyr
