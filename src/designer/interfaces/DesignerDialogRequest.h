// What a dialog that a designer member opens is given and gives back: the document, the object or section that the
// member names, and the one command of the change that the dialog made. The member opens the dialog through the
// dialog registry (support/user/DialogRegistry.h) and runs the command, asking first whether the history may go when
// the command cannot be undone.
//
//     DesignerDialogRequest request(document, owner);
//     return fromStatus(openDesignerDialog(DialogId::insertGroup, request));
#pragma once

#include "support/commands/CSCommand.h"
#include "support/user/DialogRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class RDReportDocument;
class RDReportObject;
class RDSection;

struct DesignerDialogRequest : DialogRequest
{
    DesignerDialogRequest(RDReportDocument& report, HWND ownerWindow) : DialogRequest(ownerWindow), document(report) {}

    RDReportDocument& document;
    /// The object that the member names (a field, a chart, a cross-tab), if any.
    RDReportObject* object = nullptr;
    /// The selection that the member names, when it names several objects.
    std::vector<RDReportObject*> objects;
    /// The section that the member names, and the place in it in twips, if any.
    RDSection* section = nullptr;
    std::int32_t left = 0;
    std::int32_t top = 0;

    /// The dialog's change, which the member runs; null when it made none or recorded its own.
    std::unique_ptr<CSCommand> command;
};

/// What Report Options tells its member besides its command: whether the date-time conversion changed, so that the
/// database is verified again, and whether an option that decides the records changed, so that saved data go.
struct ReportOptionsRequest final : DesignerDialogRequest
{
    using DesignerDialogRequest::DesignerDialogRequest;

    bool dateTimeChanged = false;
    bool recordsChanged = false;
};

/// The window that a member's argument names as the dialog's owner.
inline HWND ownerWindow(std::uintptr_t window)
{
    return reinterpret_cast<HWND>(window);
}

/// Opens the dialog and runs its command. A cancelled dialog changes nothing and is no failure; a dialog that no folder
/// has installed is refused with "Not implemented." and its name.
Status openDesignerDialog(DialogId id, DesignerDialogRequest& request);

} // namespace zentyr
