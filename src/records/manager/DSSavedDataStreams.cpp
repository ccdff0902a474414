#include "records/manager/DSSavedDataStreams.h"

#include "document/RDReportDocument.h"
#include "records/manager/DSStreamTable.h"

namespace zentyr {

CSFileBase* DSSavedDataStreams::openStream(std::uint32_t id, std::wstring_view name, StreamAccess access)
{
    // A new stream always goes into the storage being written, and counts its first use; an old one is read where
    // it lies.
    if (access == StreamAccess::create) {
        IStorage* storage = m_document.getRootStorage();
        CSFileBase* stream = m_table.openStream(id, name, StreamOpenMode::create, storage);
        if (stream && failed(m_table.addUse(id, name, storage)))
            return nullptr;
        return stream;
    }
    if (CSFileBase* stream = m_table.openStream(id, name, StreamOpenMode::read, savedStorage()))
        return stream;
    // During a save, a stream that the save has just written is read from the new storage.
    IStorage* written = m_document.getRootStorage();
    return written != savedStorage() ? m_table.openStream(id, name, StreamOpenMode::read, written) : nullptr;
}

IStorage* DSSavedDataStreams::savedStorage() const
{
    IStorage* previous = m_document.getPreviousStorage();
    return previous ? previous : m_document.getRootStorage();
}

StreamDocument* DSSavedDataStreams::document()
{
    return &m_document;
}

Status DSSavedDataStreams::addUse(std::uint32_t id, std::wstring_view name)
{
    return m_table.addUse(id, name, savedStorage());
}

void DSSavedDataStreams::releaseStream(std::uint32_t id, std::wstring_view name, bool remove)
{
    // A stream that was never counted has nothing to release.
    ignoreStatus(m_table.releaseStream(id, name, savedStorage(), remove && !keepsReleasedStreams()));
}

Status DSSavedDataStreams::newStreamId(std::uint32_t& id)
{
    id = m_document.allocateBinaryDataId();
    return Status::ok;
}

bool DSSavedDataStreams::isWritingOwnStorage() const
{
    return m_document.getPreviousStorage() == nullptr;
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
