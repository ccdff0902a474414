/*
 * Picks the Format Editor sheet that suits the selected objects. The selection is classified as a
 * whole, and the matching runner gets the request together with the object list, or with the one
 * object where its sheet handles just one.
 */
#include "ui/format-dialogs/FormatObjectsRunner.h"

#include "designer/interfaces/ObjectSelection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "ui/format-dialogs/FormatSheetRunners.h"

namespace zentyr::ui {
namespace {

bool isPicture(const RDReportObject& object)
{
    const ObjectKind code = object.kind().code;
    return code == ObjectKind::blobField || code == ObjectKind::ole;
}

} // namespace

Status runFormatObjectsSheet(DesignerDialogRequest& request)
{
    std::vector<RDReportObject*> objects = request.objects;
    // The request's single object counts only when its list is empty.
    if (objects.empty() && request.object)
        objects.push_back(request.object);
    // Nothing selected is not an error: no sheet opens and the result is ok.
    if (objects.empty())
        return Status::ok;
    switch (classifySelection(objects)) {
    case SelectionClass::fieldsOfOneFormat:
    case SelectionClass::fieldsOfSeveralFormats: return runFieldSheet(request, std::move(objects));
    case SelectionClass::texts: return runTextSheet(request, std::move(objects));
    case SelectionClass::fieldsAndTexts: return runTextAndFieldSheet(request, std::move(objects));
    case SelectionClass::boxes:
    case SelectionClass::lines:
    case SelectionClass::linesAndBoxes: return runDrawingSheet(request, std::move(objects));
    case SelectionClass::subreports:
        // A lone subreport has its own sheet; two or more share the one for mixed selections.
        if (objects.size() == 1)
            return runSubreportSheet(request, *objects.front());
        [[fallthrough]];
    case SelectionClass::subreportsAndFields:
    case SelectionClass::subreportsAndTexts: return runSubreportSelectionSheet(request, std::move(objects));
    case SelectionClass::other: break;
    }
    // Only a single picture gets the picture sheet; several pictures open the general object
    // sheet.
    if (objects.size() == 1 && isPicture(*objects.front()))
        return runPictureSheet(request, *objects.front());
    return runObjectSheet(request, std::move(objects));
}

} // namespace zentyr::ui
