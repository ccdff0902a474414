// The designer's subreport dialogs, as the designer interfaces and the automation surface ask for them. The dialogs
// belong to a higher tier, which installs them at start-up; without them every request fails with "Not implemented.".
//
//     std::unique_ptr<CSCommandGroup> links;
//     RETURN_IF_ERROR(runSubreportLinksDialog(parent, report, &object, links));
//     if (links) RETURN_IF_ERROR(document.history().doCommand(std::move(links)));
#pragma once

#include "framework/ComPtr.h"
#include "framework/HostMode.h"
#include "support/Status.h"

#include <oaidl.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class CSCommand;
class CSCommandGroup;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSubreportObject;

/// What the Insert Subreport dialog offers, and what the user chose in it.
struct InsertSubreportChoice
{
    /// The host's report designers, or with `projectMode` the paths of its project's reports.
    std::vector<ComPtr<IDispatch>> designers;
    std::vector<std::wstring> projectReports;
    bool projectMode = false;
    ComPtr<IDispatch> hostObject;
    HostMode hostMode = HostMode::other;

    /// After OK: the new subreport document, a subreport document of the main one that no object shows yet.
    RDReportDocument* subreport = nullptr;
    bool onDemand = false;
    /// The commands that link it, or null.
    std::unique_ptr<CSCommandGroup> links;
};

class SubreportDialogs
{
public:
    /// The Subreport Links dialog over the subreports of `mainReport`, starting with `chosen`. `links` is the group of
    /// the changes after OK, and null after Cancel or when nothing changes.
    virtual Status runLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                                  std::unique_ptr<CSCommandGroup>& links) = 0;
    /// The Insert Subreport dialog for a subreport of `main`; the choice's subreport stays null after Cancel.
    virtual Status runInsertDialog(HWND parent, RDReportDocument& main, InsertSubreportChoice& choice) = 0;
    /// The Format Editor of one subreport object. `command` is the change after OK, and null after Cancel or when
    /// nothing changes.
    virtual Status runFormatDialog(HWND parent, RDSubreportObject& object, std::unique_ptr<CSCommand>& command) = 0;

protected:
    ~SubreportDialogs() = default;
};

/// Gives the one that was installed before. Null takes it away.
SubreportDialogs* installSubreportDialogs(SubreportDialogs* dialogs);

/// Runs the installed Subreport Links dialog; notImplemented when none is installed.
Status runSubreportLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                               std::unique_ptr<CSCommandGroup>& links);
/// Runs the installed Insert Subreport dialog; notImplemented when none is installed.
Status runInsertSubreportDialog(HWND parent, RDReportDocument& main, InsertSubreportChoice& choice);
/// Runs the installed Format Editor of a subreport object; notImplemented when none is installed.
Status runSubreportFormatDialog(HWND parent, RDSubreportObject& object, std::unique_ptr<CSCommand>& command);

} // namespace zentyr
