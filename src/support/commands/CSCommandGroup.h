// Groups that run several commands, which they own, as one. Every step stops at the first child that fails, and leaves
// in place what the children before it did.
#pragma once

#include "support/commands/CSCommand.h"

#include <memory>
#include <span>
#include <vector>

namespace zentyr {

/// Takes its children from first to last in every step, undo included: for changes that do not build on each other.
class CSCommandGroup : public CSCommand
{
    DECLARE_CLASS(CSCommandGroup, CSCommand)

public:
    explicit CSCommandGroup(CSDoc* document, StringId nameId = StringId::none) : CSCommand(document, nameId) {}
    ~CSCommandGroup() override;

    void add(std::unique_ptr<CSCommand> child) { m_children.push_back(std::move(child)); }
    std::span<const std::unique_ptr<CSCommand>> children() const { return m_children; }

    bool canUndo() const override;
    bool cannotBeUndone() const override;

    Status prepare() override { return runEach(&CSCommand::prepare); }
    Status execute() override { return runEach(&CSCommand::execute); }
    Status undo() override { return runEach(&CSCommand::undo); }
    Status redo() override { return runEach(&CSCommand::redo); }

private:
    Status runEach(Status (CSCommand::*step)());

    std::vector<std::unique_ptr<CSCommand>> m_children;
};

/// Undoes its children from last to first.
class CSReverseUndoGroup : public CSCommandGroup
{
    DECLARE_CLASS(CSReverseUndoGroup, CSCommandGroup)

public:
    using CSCommandGroup::CSCommandGroup;

    Status undo() override;
};

/// Prepares each child only when those before it are done, so that it captures the state they left.
class CSDeferredPrepareGroup : public CSReverseUndoGroup
{
    DECLARE_CLASS(CSDeferredPrepareGroup, CSReverseUndoGroup)

public:
    using CSReverseUndoGroup::CSReverseUndoGroup;

    Status prepare() override { return Status::ok; }
    Status execute() override;
};

} // namespace zentyr
