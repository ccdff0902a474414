// Runs commands and keeps those that can be undone, without limit. A main document owns one, which serves its
// subreports too.
#pragma once

#include "support/commands/CSCommand.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class CommandHistory
{
public:
    CommandHistory() = default;
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;
    ~CommandHistory() { clear(); }

    /// Prepares and executes the command, which may be null. A failure leaves the history as it was, and the report as
    /// the command left it. A success discards what could be redone, or everything if the command cannot be undone.
    Status doCommand(std::unique_ptr<CSCommand> command);

    /// As doCommand, but asks the user first when the command cannot be undone. Declining is no failure.
    Status doCommandConfirmed(std::unique_ptr<CSCommand> command);

    /// Succeeds when there is nothing to undo. A failure empties the history.
    Status undo();

    /// Succeeds when there is nothing to redo. A failure discards all that could be redone.
    Status redo();

    bool canUndo() const { return m_doneCount > 0; }
    bool canRedo() const { return m_doneCount < m_commands.size(); }

    std::optional<std::wstring> getUndoName() const;
    std::optional<std::wstring> getRedoName() const;

    /// In the order in which the commands would be undone, or redone.
    std::vector<std::wstring> getUndoNames() const;
    std::vector<std::wstring> getRedoNames() const;

    void clear();
    void discardRedo();

private:
    std::vector<std::unique_ptr<CSCommand>> m_commands;
    std::size_t m_doneCount = 0; ///< The commands from here on have been undone.
};

} // namespace zentyr
