/*
 * Each runner builds one sheet on the stack, shows it modally and puts the resulting command into
 * the request before the sheet goes away. Most of them pass through runSheet and runBuilt; the
 * drawing runner does the same steps itself, with either a box sheet or a single Line page. An
 * error status returns early, so the request's command is then left as it was.
 */
#include "ui/format-dialogs/FormatSheetRunners.h"

#include "framework/ResourceStrings.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/RDReportObject.h"
#include "ui/format-dialogs/FormatDialogMessages.h"
#include "ui/format-pages/FormatPageMessages.h"
#include "ui/format-pages/VFormatBoxSheet.h"
#include "ui/format-pages/VLineFormatPage.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "ui/format-dialogs/FormatSelection.h"
#include "ui/format-dialogs/VFieldPropertySheet.h"
#include "ui/format-dialogs/VPicturePropertySheet.h"
#include "ui/format-dialogs/VSubreportPropertySheet.h"
#include "ui/format-dialogs/VSubreportSelectionSheet.h"
#include "ui/format-dialogs/VTextAndFieldPropertySheet.h"
#include "ui/format-dialogs/VTextPropertySheet.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// Shared tail of the runners whose sheet derives from VObjectPropertySheet. The command is taken
// only after run() has succeeded.
Status runBuilt(DesignerDialogRequest& request, VObjectPropertySheet& sheet)
{
    RETURN_IF_ERROR(sheet.run());
    request.command = sheet.takeCommand();
    return Status::ok;
}

// Fits the sheets that are constructed from the document, the object list and the owner window;
// the list is moved into the sheet.
template <class Sheet>
Status runSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects)
{
    Sheet sheet(request.document, std::move(objects), request.owner);
    return runBuilt(request, sheet);
}

} // namespace

Status runFieldSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects)
{
    return runSheet<VFieldPropertySheet>(request, std::move(objects));
}

Status runTextSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects)
{
    return runSheet<VTextPropertySheet>(request, std::move(objects));
}

Status runTextAndFieldSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects)
{
    return runSheet<VTextAndFieldPropertySheet>(request, std::move(objects));
}

Status runSubreportSheet(DesignerDialogRequest& request, RDReportObject& subreport)
{
    // The parameter is a plain report object, so its real type is tested here; anything but a
    // subreport gets notSupported and no sheet is shown.
    auto* object = dynamic_cast<RDSubreportObject*>(&subreport);
    return object ? runSubreportFormatSheet(request.owner, *object, request.command) : Status::notSupported;
}

Status runSubreportSelectionSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects)
{
    return runSheet<VSubreportSelectionSheet>(request, std::move(objects));
}

// Takes at least one object, because merging reads the first. Boxes alone get the box sheet; every
// other mix gets the Line page.
Status runDrawingSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects)
{
    const bool boxes = std::ranges::all_of(objects, [](const RDReportObject* object) { return object->isBox(); });
    const bool lines = std::ranges::all_of(objects, [](const RDReportObject* object) { return object->isLine(); });
    const MergedFormats merged = mergeFormats(objects);
    if (boxes) {
        VFormatBoxSheet sheet(request.owner);
        // A single box is loaded from itself, and its command is made for it alone. With several
        // the pointer stays null, which selects the merged route both here and when the command is
        // made.
        const auto* box = objects.size() == 1 ? dynamic_cast<const RDBoxObject*>(objects.front()) : nullptr;
        if (box)
            sheet.initForObject(*box);
        else
            sheet.initForObjects(objects, merged.format, merged.border);
        // Making the command waits for the modal answer; an error status leaves here with none
        // made.
        RETURN_IF_ERROR(modalAnswer(sheet.doModal()));
        // Moving the list does not disturb `box`, which points to the report object and not into
        // the vector.
        request.command =
            box ? sheet.makeCommand(request.document, *box)
                : sheet.makeCommandForObjects(request.document, std::move(objects), merged.format, merged.border);
        return Status::ok;
    }
    // The caption follows the kinds: two lines give the line caption, a line with a box the one
    // for both.
    VLineFormatPage page(lines ? FormatPageText::lineCaption : FormatPageText::lineAndBoxCaption);
    // As with boxes, a null pointer means the merged route, for loading and for the command alike.
    const auto* line = objects.size() == 1 ? dynamic_cast<const RDLineObject*>(objects.front()) : nullptr;
    if (line)
        page.loadFromObject(*line);
    else
        page.loadFromObjects(objects, merged.format, merged.border);
    // The page is declared before the sheet that it is added to, so it is destroyed after it.
    CSPropertySheet sheet(loadString(formatEditorCaption), request.owner);
    sheet.addPage(page);
    RETURN_IF_ERROR(modalAnswer(sheet.doModal()));
    request.command =
        line ? page.makeCommand(request.document, *line)
             : page.makeCommandForObjects(request.document, std::move(objects), merged.format, merged.border);
    return Status::ok;
}

Status runPictureSheet(DesignerDialogRequest& request, RDReportObject& picture)
{
    VPicturePropertySheet sheet(request.document, picture, request.owner);
    return runBuilt(request, sheet);
}

// A single object is edited directly; two or more are edited through their merged formats. The
// list must not be empty, since the merge reads its first object.
Status runObjectSheet(DesignerDialogRequest& request, std::vector<RDReportObject*> objects)
{
    if (objects.size() == 1) {
        VObjectPropertySheet sheet(request.document, *objects.front(), request.owner);
        return runBuilt(request, sheet);
    }
    // Both results are worked out before the sheet is built, because its constructor call moves
    // the list away.
    const MergedFormats merged = mergeFormats(objects);
    const bool canGrow = allowCanGrow(objects);
    VObjectPropertySheet sheet(request.document, std::move(objects), merged.format, merged.border, canGrow,
                               request.owner);
    return runBuilt(request, sheet);
}

} // namespace zentyr::ui
