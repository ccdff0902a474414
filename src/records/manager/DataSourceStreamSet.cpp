/*
 * Reads one data source's stream numbers from an archive and later has the document remove those
 * streams by number and name.
 */
#include "records/manager/DataSourceStreamSet.h"

#include "document/RDReportDocument.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

namespace zentyr {

namespace {

// Indexed by Stream, so the order must match the enum; the first entry is null because
// removeStreams builds that name from the position.
constexpr std::array<const wchar_t*, DSDataSourceStreamSet::streamCount> baseNames = {
    nullptr, L"TotallerStream", L"SavedRecordsStream", L"FormulaRecordsStream", L"IndexStream", L"MemoValuesStream",
};

} // namespace

// Numbers are read in enum order, after the version check, so a wrong version leaves them all
// unchanged.
Status DSDataSourceStreamSet::serialize(CSArchive& archive)
{
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    if (version != storedVersion)
        return reportError(StreamError::badVersion);
    for (std::uint32_t& number : m_numbers)
        RETURN_IF_ERROR(archive.read(number));
    return Status::ok;
}

// The numbers stay set afterwards, so a second call would ask for the same removals again.
void DSDataSourceStreamSet::removeStreams(RDReportDocument& document) const
{
    for (std::size_t stream = 0; stream < streamCount; ++stream) {
        if (m_numbers[stream] == 0)
            continue;
        if (stream == dataSource) {
            // The older name holds the set's place, not the number: "DataSource3".
            const std::wstring name = L"DataSource" + std::to_wstring(m_position);
            document.removeStream(m_numbers[stream], name.c_str());
        } else {
            document.removeStream(m_numbers[stream], baseNames[stream]);
        }
    }
}

} // namespace zentyr
