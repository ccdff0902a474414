// Made-up records, for a report whose database access is deferred: ten records whose database fields hold random
// values of their type, and whose texts come from the string table. The designer shows them in place of data that it
// may not read yet.
#pragma once

#include "database/query/DSRowsetReader.h"
#include "records/source/DSRecordSource.h"

#include <vector>

namespace zentyr {

class DSReportState;

class DSDummyRecordSource final : public DSRecordSource
{
public:
    static constexpr std::uint32_t recordCount = 10;

    /// Fills the fields of the state's database record.
    explicit DSDummyRecordSource(const DSReportState& state);
    /// Fills the given fields; for tests and for a state without a database record.
    explicit DSDummyRecordSource(std::vector<RecordFieldEntry> entries) : m_entries(std::move(entries)) {}

    Status fetch(DSRecordBuffer& record, bool& taken) override;
    /// Memos get a text like any string; BLOBs stay null.
    Status fetchMemoAndBlobFields(DSRecordBuffer& record) override;
    Status rewind() override
    {
        m_fetched = 0;
        return Status::ok;
    }

    /// One value of `entry`'s type into `place`, which has room for the field; false for a type that stays null.
    static bool makeValue(const RecordFieldEntry& entry, std::size_t stringFieldIndex, std::byte* place,
                          std::size_t room);

private:
    std::vector<RecordFieldEntry> m_entries;
    std::uint32_t m_fetched = 0;
};

} // namespace zentyr
