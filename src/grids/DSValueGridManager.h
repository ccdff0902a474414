// The run-time grids of cross-tabs and OLAP grids, saved with the report in one grid stream that record 107 of the
// report's contents refers to. Grids are not built yet: a manager has no store, and writes record 107 with format 0.
// Reading takes any record 107 and destroys a grid stream that it names, so that the grids would be rebuilt.
//
// The data source manager owns the cross-tab grid manager; the report's saved data owns the OLAP grid manager.
#pragma once

#include "support/Status.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <string_view>

namespace zentyr {

class CSRecordStream;
class RDReportDocument;

class DSValueGridManager : public CSObject
{
public:
    static constexpr std::uint16_t currentStreamFormat = 0x900;

    explicit DSValueGridManager(RDReportDocument& document) : m_document(document) {}

    virtual std::wstring_view getStreamName() const = 0;
    std::uint32_t getStreamNumber() const { return m_streamNumber; }

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Destroys the grid stream, if there is one.
    void removeGridStream();

private:
    RDReportDocument& m_document;
    std::uint32_t m_streamNumber = 0;
};

class DSCrossTabGridManager final : public DSValueGridManager
{
public:
    using DSValueGridManager::DSValueGridManager;
    std::wstring_view getStreamName() const override { return L"CrossTabGridStream"; }
};

class DSOlapGridManager final : public DSValueGridManager
{
public:
    using DSValueGridManager::DSValueGridManager;
    std::wstring_view getStreamName() const override { return L"OlapGridStream"; }
};

} // namespace zentyr
