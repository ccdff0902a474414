// The looks of an OLAP grid's row and column labels, kept by a command while the grid's groups are made again from the
// engine and given back afterwards to the groups at the same places.
//
//     RDOlapGroupLabelFormats labels;
//     RETURN_IF_ERROR(labels.capture(grid));
//     ... the groups are rebuilt ...
//     RETURN_IF_ERROR(labels.restore(grid));
//
// Each side is an archive with a part a group, in order: a word 1 when the group has a label, then the label's object
// format, border, field format and font and colour; a word 1 when it has a total label, then that one's object format
// and border.
#pragma once

#include "support/Status.h"

#include <cstddef>
#include <vector>

namespace zentyr {

class RDOlapGridObject;

class RDOlapGroupLabelFormats
{
public:
    Status capture(const RDOlapGridObject& grid);
    /// A part for each group that the grid has now; the looks of a label that the group lacks now are read and
    /// dropped.
    Status restore(RDOlapGridObject& grid) const;
    void clear();
    bool isEmpty() const { return m_rows.empty() && m_columns.empty(); }

private:
    std::vector<std::byte> m_rows;
    std::vector<std::byte> m_columns;
};

} // namespace zentyr
