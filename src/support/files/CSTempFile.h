// CSTempFile is a disk file that deletes itself when it is destroyed.
#pragma once

#include "support/files/CSFile.h"

namespace zentyr {

class CSTempFile : public CSFile
{
public:
    explicit CSTempFile(bool deleteOnDestroy = true) : m_deleteOnDestroy(deleteOnDestroy) {}
    ~CSTempFile() override;

    /// Opens a new file in the temporary folder that, unlike openTempFile's, others may read and write.
    Status openTemp(const std::wstring& prefix);

    /// Closes and deletes the file now, and forgets its path.
    void deleteFile();

private:
    bool m_deleteOnDestroy;
};

} // namespace zentyr
