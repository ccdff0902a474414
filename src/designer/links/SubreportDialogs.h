// The designer's subreport dialogs, as the designer interfaces and the automation surface ask for them. The dialogs
// belong to a higher tier, which installs them at start-up; without them every request fails with "Not implemented.".
//
//     std::unique_ptr<CSCommandGroup> links;
//     RETURN_IF_ERROR(runSubreportLinksDialog(parent, report, &object, links));
//     if (links) RETURN_IF_ERROR(document.history().doCommand(std::move(links)));
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <memory>

namespace zentyr {

class CSCommandGroup;
class RDReportDefinition;
class RDReportObject;

class SubreportDialogs
{
public:
    /// The Subreport Links dialog over the subreports of `mainReport`, starting with `chosen`. `links` is the group of
    /// the changes after OK, and null after Cancel or when nothing changes.
    virtual Status runLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                                  std::unique_ptr<CSCommandGroup>& links) = 0;

protected:
    ~SubreportDialogs() = default;
};

/// Gives the one that was installed before. Null takes it away.
SubreportDialogs* installSubreportDialogs(SubreportDialogs* dialogs);

/// Runs the installed Subreport Links dialog; notImplemented when none is installed.
Status runSubreportLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                               std::unique_ptr<CSCommandGroup>& links);

} // namespace zentyr
