// The saved-data streams of one data source as its savers and loaders see them: the document's stream table, in the
// document's storage. During a save into another storage the streams are read from the one that the document had,
// and written into the new one. The data source manager makes one for each reading data source.
#pragma once

#include "records/saved/SavedDataStreams.h"

#include <windows.h>

namespace zentyr {

class DSStreamTable;
class RDReportDocument;

class DSSavedDataStreams final : public SavedDataStreams
{
public:
    DSSavedDataStreams(DSStreamTable& table, RDReportDocument& document) : m_table(table), m_document(document) {}

    CSFileBase* openStream(std::uint32_t id, std::wstring_view name, StreamAccess access) override;
    StreamDocument* document() override;
    Status addUse(std::uint32_t id, std::wstring_view name) override;
    void releaseStream(std::uint32_t id, std::wstring_view name, bool remove) override;
    Status newStreamId(std::uint32_t& id) override;
    bool isWritingOwnStorage() const override;
    bool continuesWithWrittenFile() const override;
    bool keepsReleasedStreams() const override;

private:
    /// Where the saved streams are now: the storage that a save is leaving, or else the document's.
    IStorage* savedStorage() const;

    DSStreamTable& m_table;
    RDReportDocument& m_document;
};

} // namespace zentyr
