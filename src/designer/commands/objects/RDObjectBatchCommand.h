// The moves or resizes that a designer makes between startChangingReportObjects and endChangingReportObjects, as one
// command. The document owns it while the batch is open.
#pragma once

#include "support/commands/CSCommandGroup.h"
#include "support/commands/CommandMessages.h"

#include <vector>

namespace zentyr {

class RDReportObject;

/// The values are those of the designer interface.
enum class ObjectBatchKind { move = 0, resize = 1 };

class RDObjectBatchCommand final : public CSDeferredPrepareGroup
{
    DECLARE_CLASS(RDObjectBatchCommand, CSDeferredPrepareGroup)

public:
    RDObjectBatchCommand(CSDoc* document, ObjectBatchKind kind)
        : CSDeferredPrepareGroup(document,
                                 kind == ObjectBatchKind::move ? CommandText::moveObjects : CommandText::resizeObjects)
    {}

    Status execute() override;

protected:
    Status prepareChild(CSCommand& child, std::size_t index) override;

private:
    /// The object that each child was made for, as the host named it before the batch ran.
    std::vector<const RDReportObject*> m_named;
};

} // namespace zentyr
