/*
 * Records automation changes in the command history through a command whose execution does
 * nothing, and asks the user before deletions by name.
 */
#include "support/com/AutomationChange.h"

#include "support/com/ComErrors.h"
#include "support/commands/CommandHistory.h"
#include "support/errors/ErrorExceptions.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {
namespace {

/// The caller makes the change itself.
class AutomationCommand final : public CSCommand
{
public:
    explicit AutomationCommand(CSDoc* document) : CSCommand(document) {}

    Status execute() override { return Status::ok; }
};

} // namespace

HRESULT recordAutomationChange(CommandHistory& history, CSDoc* document, REFIID interfaceId) noexcept
{
    // The allocation may throw, and an exception that left this noexcept function would end the
    // process, so it becomes a status first.
    const Status status = catchErrors([&] { return history.doCommand(std::make_unique<AutomationCommand>(document)); });
    return comErrorFromStatus(interfaceId, status);
}

bool confirmDeleteByName(std::wstring_view name)
{
    // No is the default button, so pressing Enter at once makes this return true.
    constexpr UINT question = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    return showResourceMessageBox(ComText::confirmDeleteCaption, ComText::confirmDelete, question, name) != IDYES;
}

} // namespace zentyr
