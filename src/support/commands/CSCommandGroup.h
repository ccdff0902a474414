// Groups that run several commands, which they own, as one. Every step stops at the first child that fails and takes
// back what the children before it did, latest first, so that a group that fails leaves the report as it found it.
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
    using Step = Status (CSCommand::*)();

    explicit CSCommandGroup(CSDoc* document, StringId nameId = StringId::none) : CSCommand(document, nameId) {}
    ~CSCommandGroup() override;

    void add(std::unique_ptr<CSCommand> child) { m_children.push_back(std::move(child)); }
    std::span<const std::unique_ptr<CSCommand>> children() const { return m_children; }

    bool canUndo() const override;
    bool cannotBeUndone() const override;

    Status prepare() override;
    Status execute() override { return runForwards(&CSCommand::execute, &CSCommand::undo); }
    Status undo() override { return runForwards(&CSCommand::undo, &CSCommand::redo); }
    Status redo() override { return runForwards(&CSCommand::redo, &CSCommand::undo); }

protected:
    /// `step` of each child from first to last; when one fails, `back` of those it had done, latest first.
    Status runForwards(Step step, Step back);
    /// The same from last to first.
    Status runBackwards(Step step, Step back);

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
    Status redo() override { return runForwards(&CSCommand::redo, &CSCommand::undo); }

protected:
    /// Prepares the child at `index` of the children, once those before it are done.
    virtual Status prepareChild(CSCommand& child, std::size_t index);
};

} // namespace zentyr
