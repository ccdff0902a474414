// The arrangement of a columnar report's objects in columns, as a report format style and the report wizard ask for
// it: the guidelines are made afresh, the column layout runs over them, and the sections fit their content. Label and
// multiple-column reports are left as they are.
//
//     arrangeColumns(document, ColumnAlignment::left, ColumnAlignment::right, ColumnAlignment::none);
#pragma once

#include "designer/layout/RDColumnLayout.h"

namespace zentyr {

class RDReportDocument;

/// The layout, then the guidelines that hold no object go; the views are told and the document is modified.
/// `columns` places the block of columns.
void arrangeColumns(RDReportDocument& document, ColumnAlignment header, ColumnAlignment footer,
                    ColumnAlignment columns);

/// The layout alone: the vertical guidelines go, each section gets guidelines for its rows, the layout runs, and
/// every section but the first of the page header and of the page footer fits its content.
void runColumnLayout(RDReportDocument& document, ColumnAlignment header, ColumnAlignment footer,
                     ColumnAlignment columns);

} // namespace zentyr
