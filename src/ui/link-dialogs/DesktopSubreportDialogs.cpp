#include "ui/link-dialogs/DesktopSubreportDialogs.h"

#include "support/commands/CSCommandGroup.h"
#include "support/user/DesktopUser.h"
#include "ui/link-dialogs/VInsertSubreportSheet.h"
#include "ui/link-dialogs/VSubreportLinksPage.h"

namespace zentyr::ui {
namespace {

bool isDesktop()
{
    return dynamic_cast<DesktopUser*>(&userInterface()) != nullptr;
}

} // namespace

Status DesktopSubreportDialogs::runLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                                               std::unique_ptr<CSCommandGroup>& links)
{
    links.reset();
    if (!isDesktop())
        return Status::ok;
    return showLinksDialog(parent, mainReport, chosen, links);
}

Status DesktopSubreportDialogs::runInsertDialog(HWND parent, RDReportDocument& main, InsertSubreportChoice& choice)
{
    choice.subreport = nullptr;
    if (!isDesktop())
        return Status::ok;
    return runInsertSubreportSheet(parent, main, choice);
}

void installSubreportDialogs(bool on)
{
    static DesktopSubreportDialogs dialogs;
    zentyr::installSubreportDialogs(on ? &dialogs : nullptr);
}

} // namespace zentyr::ui
