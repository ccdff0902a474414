// The spreadsheet option block that a report's default export options give, for the tests that export without a
// prompt: without a block, the module asks for its options in its dialog.
#pragma once

#include "interfaces/ExportOptionBlocks.h"

namespace zentyr::test {

inline ExportExcelOptions excelReportDefaults()
{
    ExportExcelOptions options;
    options.tabHasColumnHeadings = 1;
    options.useConstantColumnWidth = 1;
    options.constantColumnWidth = 720;
    options.areaType = 4;
    options.areaGroupNumber = 1;
    options.pageBreaks = 1;
    options.exportAllPages = 1;
    options.chopPageHeader = 1;
    options.maintainRelativeObjectPosition = 1;
    options.exportPageAreaPair = 1;
    return options;
}

} // namespace zentyr::test
