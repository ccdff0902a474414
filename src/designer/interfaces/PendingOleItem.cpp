#include "designer/interfaces/PendingOleItem.h"

#include "designer/interfaces/DefaultObjectSizes.h"
#include "designer/interfaces/InsertObjectPrompt.h"
#include "designer/interfaces/PictureMessages.h"
#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "framework/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "model/RDReportDefinition.h"
#include "model/objects/picture/RDOleItem.h"
#include "support/user/MessageBoxes.h"

#include <memory>

namespace zentyr {
namespace {

/// The item becomes the pending one, in place of the one pending before, and `size` its size.
void keepPending(RDReportDefinition& report, std::unique_ptr<RDOleItem> item, TwipsSize& size)
{
    size = DefaultObjectSizes::oleWithoutExtent;
    SIZE extent{};
    if (item->getExtent(extent, DVASPECT_CONTENT))
        size = {DefaultObjectSizes::fromHimetric(extent.cx), DefaultObjectSizes::fromHimetric(extent.cy)};
    report.setPendingOleItem(std::move(item));
}

} // namespace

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
        const WaitCursor waiting;
        RETURN_IF_ERROR(item->createFromPictureFile(prompt.path));
    }
    keepPending(*report, std::move(item), size);
    return Status::ok;
}

Status choosePendingObject(RDReportDocument& document, TwipsSize& size)
{
    RDReportDefinition* report = document.getReportDefinition();
    if (!report)
        return Status::notSupported;
    InsertObjectPrompt prompt;
    RETURN_IF_ERROR(promptUser(prompt));

    auto item = std::make_unique<RDOleItem>(document);
    bool made = false;
    {
        const WaitCursor waiting;
        made = createChosenObject(prompt, *item);
    }
    if (!made) {
        // The item goes before the user is told, so that nothing of it is left behind the message.
        item.reset();
        (void)showMessageBox(nullptr, loadString(PictureText::objectNotCreated), {}, MB_OK | MB_ICONEXCLAMATION);
        return Status::userCancelled;
    }
    keepPending(*report, std::move(item), size);
    return Status::ok;
}

} // namespace zentyr
