/*
 * Passes each dialog request on to the one installed SubreportDialogs object. Every request first
 * clears its output, so that no earlier result is left there when it fails, and then gives an
 * error if nothing is installed.
 */
#include "designer/links/SubreportDialogs.h"

#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorChain.h"

#include <utility>

namespace zentyr {
namespace {

// Not owned: nothing here deletes it, so whoever installs the object must keep it alive until it
// is replaced or taken away.
SubreportDialogs* installed = nullptr;

} // namespace

SubreportDialogs* installSubreportDialogs(SubreportDialogs* dialogs)
{
    return std::exchange(installed, dialogs);
}

Status runSubreportLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                               std::unique_ptr<CSCommandGroup>& links)
{
    links.reset();
    if (!installed)
        return reportError(Status::notImplemented, L"the Subreport Links dialog is not installed");
    return installed->runLinksDialog(parent, mainReport, chosen, links);
}

Status runInsertSubreportDialog(HWND parent, RDReportDocument& main, InsertSubreportChoice& choice)
{
    choice.subreport = nullptr;
    choice.links.reset();
    if (!installed)
        return reportError(Status::notImplemented, L"the Insert Subreport dialog is not installed");
    return installed->runInsertDialog(parent, main, choice);
}

Status runSubreportFormatDialog(HWND parent, RDSubreportObject& object, std::unique_ptr<CSCommand>& command)
{
    command.reset();
    if (!installed)
        return reportError(Status::notImplemented, L"the Format Editor of a subreport is not installed");
    return installed->runFormatDialog(parent, object, command);
}

} // namespace zentyr
