/*
 * Prompts for a picture file, builds an OLE item from it and hands that item to the report as its
 * pending one. Steps that can fail come first, each returning its status before the report or the
 * size is touched.
 */
#include "designer/interfaces/PendingPicture.h"

#include "designer/interfaces/DefaultObjectSizes.h"
#include "designer/interfaces/PictureMessages.h"
#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "framework/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "model/RDReportDefinition.h"
#include "model/objects/picture/RDOleItem.h"

#include <memory>

namespace zentyr {

Status choosePendingPicture(RDReportDocument& document, HWND owner, TwipsSize& size)
{
    RDReportDefinition* report = document.getReportDefinition();
    if (!report)
        return Status::notSupported;
    // The dialog adds that the file must exist; no extension is added to a name typed without one.
    ReportFilePrompt prompt;
    prompt.operation = FileOperation::open;
    prompt.filter = loadString(PictureText::filter);
    prompt.owner = owner;
    RETURN_IF_ERROR(promptUser(prompt));

    auto item = std::make_unique<RDOleItem>(document);
    {
        // The inner block limits the wait cursor to loading the picture.
        const WaitCursor waiting;
        RETURN_IF_ERROR(item->createFromPictureFile(prompt.path));
    }
    // The default size stands unless the item gives an extent. It is asked before the move below,
    // after which the item here is empty.
    size = DefaultObjectSizes::oleWithoutExtent;
    SIZE extent{};
    if (item->getExtent(extent, DVASPECT_CONTENT))
        size = {DefaultObjectSizes::fromHimetric(extent.cx), DefaultObjectSizes::fromHimetric(extent.cy)};
    // The picture pending before goes.
    report->setPendingOleItem(std::move(item));
    return Status::ok;
}

} // namespace zentyr
