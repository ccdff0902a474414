// Each Format Editor sheet run over objects as the designer hands them over: the one command of what OK changed goes
// into the request. The launcher (FormatObjectsRunner.h) chooses among them by the selection's kinds.
#pragma once

#include "designer/interfaces/DesignerDialogRequest.h"

#include <vector>

namespace zentyr::ui {

Status runFieldSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects);
Status runTextSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects);
Status runTextAndFieldSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects);
/// One subreport's own sheet.
Status runSubreportSheet(DesignerDialogRequest& request, RDReportObject& subreport);
/// Several objects among which are subreports, alone or with texts and fields.
Status runSubreportSelectionSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects);
/// Lines and boxes: the box sheet over boxes alone, the Line page over lines, or over lines and boxes together.
Status runDrawingSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects);
/// One OLE object's or BLOB field's sheet, with its Picture page.
Status runPictureSheet(DesignerDialogRequest& request, RDReportObject& picture);
/// The sheet of the kinds that have none of their own, over their merged formats.
Status runObjectSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects);

} // namespace zentyr::ui
