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

Status CSCommandGroup::runEach(Status (CSCommand::*step)())
{
    for (const auto& child : m_children)
        RETURN_IF_ERROR((*child.*step)());
    return Status::ok;
}

Status CSReverseUndoGroup::undo()
{
    for (const auto& child : children() | std::views::reverse)
        RETURN_IF_ERROR(child->undo());
    return Status::ok;
}

Status CSDeferredPrepareGroup::execute()
{
    for (const auto& child : children()) {
        RETURN_IF_ERROR(child->prepare());
        RETURN_IF_ERROR(child->execute());
    }
    return Status::ok;
}

} // namespace zentyr
