/*
 * Keeps one list of commands, split by m_doneCount into a done part and an undone tail. Undo and
 * redo run the command next to that boundary and move it by one, while a new undoable command
 * replaces the tail. Failures in undo or redo shorten the list, because the commands dropped
 * expect a report state that was not reached.
 */
#include "support/commands/CommandHistory.h"

#include "support/collections/Collections.h"
#include "support/commands/CommandMessages.h"
#include "support/errors/ErrorExceptions.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {

Status CommandHistory::doCommand(std::unique_ptr<CSCommand> command)
{
    if (!command)
        return Status::ok;
    RETURN_IF_ERROR(command->prepare());
    RETURN_IF_ERROR(command->execute());

    if (!command->canUndo()) {
        // The older commands would now undo from a state that they did not leave, so they go too.
        clear();
        return Status::ok;
    }
    // This has to precede the push, since it cuts the list at m_doneCount. With five commands of
    // which three are done, two are deleted and the new one becomes the fourth.
    discardRedo();
    m_commands.push_back(std::move(command));
    m_doneCount = m_commands.size();
    return Status::ok;
}

Status CommandHistory::doCommandConfirmed(std::unique_ptr<CSCommand> command)
{
    if (command && command->cannotBeUndone() &&
        showResourceMessageBox(CommandText::confirmCaption, CommandText::confirmQuestion,
                               MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return Status::ok;
    return doCommand(std::move(command));
}

Status CommandHistory::undo()
{
    if (!canUndo())
        return Status::ok;

    // Running out of memory half-way leaves the report as unfit for the other commands as any failure does.
    const Status status = catchErrors([this] { return m_commands[m_doneCount - 1]->undo(); });
    if (failed(status))
        clear();
    else
        --m_doneCount;
    return status;
}

Status CommandHistory::redo()
{
    if (!canRedo())
        return Status::ok;

    const Status status = catchErrors([this] { return m_commands[m_doneCount]->redo(); });
    // The commands before the failed one stay and can still be undone.
    if (failed(status))
        discardRedo();
    else
        ++m_doneCount;
    return status;
}

std::optional<std::wstring> CommandHistory::getUndoName() const
{
    return canUndo() ? std::optional(m_commands[m_doneCount - 1]->getName()) : std::nullopt;
}

std::optional<std::wstring> CommandHistory::getRedoName() const
{
    return canRedo() ? std::optional(m_commands[m_doneCount]->getName()) : std::nullopt;
}

std::vector<std::wstring> CommandHistory::getUndoNames() const
{
    std::vector<std::wstring> names;
    for (std::size_t count = m_doneCount; count > 0; --count)
        names.push_back(m_commands[count - 1]->getName());
    return names;
}

std::vector<std::wstring> CommandHistory::getRedoNames() const
{
    std::vector<std::wstring> names;
    for (std::size_t index = m_doneCount; index < m_commands.size(); ++index)
        names.push_back(m_commands[index]->getName());
    return names;
}

void CommandHistory::clear()
{
    // With a count of 0 every command counts as undone, so discardRedo deletes the whole list.
    m_doneCount = 0;
    discardRedo();
}

void CommandHistory::discardRedo()
{
    deleteAll(m_commands, m_doneCount);
}

} // namespace zentyr
