// The members of the report's designer interface for the report's options, its page and printer, the view and start
// options and the working environment.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

namespace zentyr {

class DesignerOptionMembers final : public DesignerMembers
{
public:
    using DesignerMembers::DesignerMembers;

    HRESULT setPrintDate();
    HRESULT changeReportOptions(UINT window);
    HRESULT fileOptions(UINT window);
    HRESULT changePageSetup(UINT window);
    HRESULT PrinterSetup(UINT window);
    HRESULT PrinterSetupEx(UINT window, LONG* cancelled);
    HRESULT setWorkingEnvironment(const ZTWorkingEnvironment& environment);
    HRESULT getReportViewOptions(VARIANT_BOOL* showRuler, VARIANT_BOOL* showGrid, VARIANT_BOOL* snapToGrid,
                                 LONG* gridSize, VARIANT_BOOL* showFieldView, VARIANT_BOOL* showHiddenSection,
                                 VARIANT_BOOL* fieldsAlphabetically, VARIANT_BOOL* tablesAlphabetically);
    HRESULT getDesignerStartOptions(VARIANT_BOOL* addViewer, VARIANT_BOOL* setViewerStartPage,
                                    VARIANT_BOOL* promptToAddViewer);
    HRESULT setDesignerStartOptions(VARIANT_BOOL promptToAddViewer);
};

} // namespace zentyr
