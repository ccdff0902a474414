/*
 * Clears every field object that shows a given field and remembers the clear commands, so that a
 * larger command can undo and redo them together. A failure halfway takes back the clears already
 * done.
 */
#include "designer/commands/objects/FieldObjectClears.h"

#include "designer/commands/objects/RDClearObjectCommand.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/objects/field/RDFieldObject.h"

namespace zentyr {

FieldObjectClears::FieldObjectClears() = default;

FieldObjectClears::~FieldObjectClears() = default;

Status FieldObjectClears::clearShowing(RDReportDocument& document, const RDFieldDefinition& field)
{
    // Clears from an earlier call are forgotten here and can no longer be undone.
    m_clears.clear();
    for (const RDReportObject* object : document.getReportDefinition()->collectAllObjects()) {
        const auto* shown = dynamic_cast<const RDFieldObject*>(object);
        // Fields are compared by address, so an object that shows another definition is left
        // alone.
        if (!shown || shown->getFieldDefinition() != &field)
            continue;
        auto clear = std::make_unique<RDClearObjectCommand>(document, *object);
        Status status = clear->prepare();
        if (succeeded(status))
            status = clear->execute();
        if (failed(status)) {
            takeBack();
            return status;
        }
        // Added only after success, so takeBack() never undoes the clear that failed.
        m_clears.push_back(std::move(clear));
    }
    return Status::ok;
}

Status FieldObjectClears::undo()
{
    for (auto clear = m_clears.rbegin(); clear != m_clears.rend(); ++clear)
        RETURN_IF_ERROR((*clear)->undo());
    return Status::ok;
}

Status FieldObjectClears::redo()
{
    for (const std::unique_ptr<RDClearObjectCommand>& clear : m_clears)
        RETURN_IF_ERROR(clear->redo());
    return Status::ok;
}

// Unlike undo(), this goes on past failures, and it empties the list.
void FieldObjectClears::takeBack()
{
    for (auto clear = m_clears.rbegin(); clear != m_clears.rend(); ++clear)
        ignoreStatus((*clear)->undo());
    m_clears.clear();
}

} // namespace zentyr
