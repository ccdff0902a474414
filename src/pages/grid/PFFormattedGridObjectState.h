// What the next page needs to go on with a grid that a page bottom cut between its rows: the first row that it shows,
// and the column in which that row was first walked. Page-start states keep it under the grid's report object. A grid
// with a heading above it (an OLAP grid's section heading) also says whether the heading was finished on an earlier
// page, and, while it was not, the heading's row to go on with and whether a page bottom cut that row.
#pragma once

#include "pages/formatted/PFFormattedReportObjectState.h"

#include <cstdint>

namespace zentyr {

class PFFormattedGridObjectState final : public PFFormattedReportObjectState
{
    DECLARE_CLASS(PFFormattedGridObjectState, PFFormattedReportObjectState)

public:
    PFFormattedGridObjectState(const RDReportObject* object, std::uint32_t startRow, std::uint32_t startColumn)
        : PFFormattedReportObjectState(object, 0), m_startRow(startRow), m_startColumn(startColumn)
    {}

    std::uint32_t getStartRow() const { return m_startRow; }
    std::uint32_t getStartColumn() const { return m_startColumn; }
    void setStart(std::uint32_t row, std::uint32_t column)
    {
        m_startRow = row;
        m_startColumn = column;
    }

    bool isHeadingDone() const { return m_headingDone; }
    std::uint16_t getHeadingRow() const { return m_headingRow; }
    bool isHeadingRowCut() const { return m_headingRowCut; }
    void setHeading(bool done, std::uint16_t row, bool rowCut)
    {
        m_headingDone = done;
        m_headingRow = row;
        m_headingRowCut = rowCut;
    }

private:
    std::uint32_t m_startRow;
    std::uint32_t m_startColumn;
    bool m_headingDone = true;
    std::uint16_t m_headingRow = 0;
    bool m_headingRowCut = false;
};

} // namespace zentyr
