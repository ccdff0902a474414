// "Clear Objects": clears a selection, each object by the "Clear" of its kind, undone from the last to the first. Field
// headings, charts and maps go first, so that nothing that they belong to has gone before them.
#pragma once

#include "support/commands/CSCommandGroup.h"

#include <vector>

namespace zentyr {

class RDReportDocument;
class RDReportObject;

class RDClearObjectsCommand final : public CSReverseUndoGroup
{
    DECLARE_CLASS(RDClearObjectsCommand, CSReverseUndoGroup)

public:
    RDClearObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects);

    bool canUndo() const override { return true; }
    Status prepare() override { return Status::ok; }
    Status execute() override;

    /// In the order in which they will be cleared.
    const std::vector<RDReportObject*>& getObjects() const { return m_objects; }

private:
    RDReportDocument& m_document;
    std::vector<RDReportObject*> m_objects;
};

} // namespace zentyr
