/*
 * Passes each request for a subreport dialog on to the function that shows it, provided the
 * desktop user is the current user interface. Each run method clears its result before that test,
 * so a declined request returns ok with nothing left over from an earlier call.
 */
#include "ui/link-dialogs/DesktopSubreportDialogs.h"

#include "support/commands/CSCommandGroup.h"
#include "support/commands/CSCommand.h"
#include "support/user/DesktopUser.h"
#include "ui/format-dialogs/VSubreportPropertySheet.h"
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

Status DesktopSubreportDialogs::runFormatDialog(HWND parent, RDSubreportObject& object,
                                                std::unique_ptr<CSCommand>& command)
{
    command.reset();
    if (!isDesktop())
        return Status::ok;
    return runSubreportFormatSheet(parent, object, command);
}

void installSubreportDialogs(bool on)
{
    // Static, so the installed pointer stays valid after this function returns.
    static DesktopSubreportDialogs dialogs;
    // The outer function of the same name takes a pointer; null removes the installed dialogs.
    zentyr::installSubreportDialogs(on ? &dialogs : nullptr);
}

} // namespace zentyr::ui
