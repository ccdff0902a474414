// The members of the report's designer interface for the history and for the moves, resizes and deletions of what
// the designer selected. Moving or resizing a selection is one command: startChangingReportObjects opens a group,
// each move or resize of one object adds to it, and endChangingReportObjects runs it, confirmed.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

#include <memory>

namespace zentyr {

class RDObjectBatchCommand;

class DesignerEditMembers final : public DesignerMembers
{
public:
    DesignerEditMembers(RDReportDocument& document, WorkingEnvironmentAccess& environment);
    ~DesignerEditMembers();

    HRESULT canUndo(VARIANT_BOOL* can, BSTR* name);
    HRESULT canRedo(VARIANT_BOOL* can, BSTR* name);
    HRESULT canUndoEx(VARIANT_BOOL* can, VARIANT* names);
    HRESULT canRedoEx(VARIANT_BOOL* can, VARIANT* names);
    HRESULT performUndo();
    HRESULT performRedo();
    HRESULT performUndoEx(LONG count);
    HRESULT performRedoEx(LONG count);
    HRESULT startChangingReportObjects(const ZTChangeObjectType& type);
    HRESULT endChangingReportObjects();
    HRESULT moveOneReportObject(IReportObject* object, ISection* section, LONG x, LONG y, ISection* endSection,
                                LONG endX, LONG endY);
    HRESULT resizeOneReportObject(IReportObject* object, LONG left, LONG top, LONG right, LONG bottom,
                                  ISection* section, ISection* endSection, LONG endX, LONG endY);
    HRESULT deleteReportObjects(VARIANT objects);

private:
    /// Adds a move or resize of one object to the open group. Without one, the command has no effect.
    HRESULT collect(std::unique_ptr<CSCommand> command);

    std::unique_ptr<RDObjectBatchCommand> m_openGroup;
};

} // namespace zentyr
