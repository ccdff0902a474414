#include "records/manager/DSSavedDataStreams.h"

#include "document/RDReportDocument.h"
#include "records/manager/DSStreamTable.h"

namespace zentyr {

CSFileBase* DSSavedDataStreams::openStream(std::uint32_t id, std::wstring_view name, StreamAccess access)
{
    // A new stream always goes into the storage being written; an old one is read where it lies.
    IStorage* storage = access == StreamAccess::create ? m_document.getRootStorage() : m_storage;
    return m_table.openStream(id, name, access == StreamAccess::create ? StreamOpenMode::create : StreamOpenMode::read,
                              storage);
}

Status DSSavedDataStreams::addUse(std::uint32_t id, std::wstring_view name)
{
    return m_table.addUse(id, name, m_storage);
}

void DSSavedDataStreams::releaseStream(std::uint32_t id, std::wstring_view name, bool remove)
{
    // A stream that was never counted has nothing to release.
    ignoreStatus(m_table.releaseStream(id, name, m_storage ? m_storage : m_document.getRootStorage(),
                                       remove && !keepsReleasedStreams()));
}

Status DSSavedDataStreams::newStreamId(std::uint32_t& id)
{
    id = m_document.allocateBinaryDataId();
    return Status::ok;
}

bool DSSavedDataStreams::isWritingOwnStorage() const
{
    return !m_storage || m_storage == m_document.getRootStorage();
}

bool DSSavedDataStreams::continuesWithWrittenFile() const
{
    return m_document.getSaveKind() == SaveKind::adopt;
}

bool DSSavedDataStreams::keepsReleasedStreams() const
{
    return m_document.isClosing();
}

} // namespace zentyr
