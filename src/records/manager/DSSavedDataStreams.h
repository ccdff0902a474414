// The saved-data streams of one data source as its savers and loaders see them: the document's stream table, in the
// storage that holds the data source's saved data. Made by the data source over its record layout's stream table.
#pragma once

#include "records/saved/SavedDataStreams.h"

#include <windows.h>

namespace zentyr {

class DSStreamTable;
class RDReportDocument;

class DSSavedDataStreams final : public SavedDataStreams
{
public:
    /// `storage` holds the streams now; null for the document's own.
    DSSavedDataStreams(DSStreamTable& table, RDReportDocument& document, IStorage* storage = nullptr)
        : m_table(table), m_document(document), m_storage(storage)
    {}

    IStorage* getStorage() const { return m_storage; }
    /// After a remembered save the streams live in the storage just written.
    void setStorage(IStorage* storage) { m_storage = storage; }

    CSFileBase* openStream(std::uint32_t id, std::wstring_view name, StreamAccess access) override;
    StreamDocument* document() override;
    Status addUse(std::uint32_t id, std::wstring_view name) override;
    void releaseStream(std::uint32_t id, std::wstring_view name, bool remove) override;
    Status newStreamId(std::uint32_t& id) override;
    bool isWritingOwnStorage() const override;
    bool continuesWithWrittenFile() const override;
    bool keepsReleasedStreams() const override;

private:
    DSStreamTable& m_table;
    RDReportDocument& m_document;
    IStorage* m_storage;
};

} // namespace zentyr
