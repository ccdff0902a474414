// A document history that holds one change that can be undone, so that a change that cannot be undone shows by
// emptying it.
#pragma once

#include "document/CSDoc.h"
#include "support/commands/CSCommand.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <memory>

namespace zentyr::test {

class UndoableCommand final : public CSCommand
{
public:
    explicit UndoableCommand(CSDoc* document) : CSCommand(document) {}
    bool canUndo() const override { return true; }
    Status execute() override { return Status::ok; }
};

/// Leaves the document unmodified, with one change to undo.
inline void startUndoableHistory(CSDoc& document)
{
    ASSERT_OK(document.doCommand(std::make_unique<UndoableCommand>(&document)));
    document.setModified(false);
}

/// Whether a change since startUndoableHistory emptied the history and marked the document.
inline bool wasRecordedAsAutomationChange(CSDoc& document)
{
    return !document.history().canUndo() && document.isModified();
}

} // namespace zentyr::test
