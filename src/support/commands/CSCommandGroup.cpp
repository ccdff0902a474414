#include "support/commands/CSCommandGroup.h"

#include "support/collections/Collections.h"

#include <algorithm>
#include <ranges>

namespace zentyr {

CSCommandGroup::~CSCommandGroup()
{
    deleteAll(m_children);
}

bool CSCommandGroup::canUndo() const
{
    return std::ranges::all_of(m_children, &CSCommand::canUndo);
}

bool CSCommandGroup::cannotBeUndone() const
{
    return std::ranges::any_of(m_children, &CSCommand::cannotBeUndone);
}

namespace {

/// Runs `step` of each child in `order`. When one fails, the children already done take `back`, latest first; the
/// failure that stopped the group is what it answers, whatever taking back gives.
template <typename Children>
Status runAllOrNone(Children&& order, const auto& step, CSCommandGroup::Step back)
{
    std::size_t done = 0;
    for (const auto& child : order) {
        if (const Status status = step(*child); failed(status)) {
            for (const auto& earlier : order | std::views::take(done) | std::views::reverse)
                (void)(*earlier.*back)();
            return status;
        }
        ++done;
    }
    return Status::ok;
}

} // namespace

Status CSCommandGroup::prepare()
{
    // Preparing captures state and changes nothing, so there is nothing to take back.
    for (const auto& child : m_children)
        RETURN_IF_ERROR(child->prepare());
    return Status::ok;
}

Status CSCommandGroup::runForwards(Step step, Step back)
{
    return runAllOrNone(m_children, [step](CSCommand& child) { return (child.*step)(); }, back);
}

Status CSCommandGroup::runBackwards(Step step, Step back)
{
    return runAllOrNone(m_children | std::views::reverse, [step](CSCommand& child) { return (child.*step)(); }, back);
}

Status CSReverseUndoGroup::undo()
{
    return runBackwards(&CSCommand::undo, &CSCommand::redo);
}

Status CSDeferredPrepareGroup::prepareChild(CSCommand& child, std::size_t)
{
    return child.prepare();
}

Status CSDeferredPrepareGroup::execute()
{
    // A child that fails to prepare has changed nothing; those before it are undone.
    std::size_t index = 0;
    return runAllOrNone(
        children(),
        [&](CSCommand& child) {
            RETURN_IF_ERROR(prepareChild(child, index++));
            return child.execute();
        },
        &CSCommand::undo);
}

} // namespace zentyr
