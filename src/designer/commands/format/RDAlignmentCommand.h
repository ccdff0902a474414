// "Alignment": gives several field and text objects one horizontal alignment. Each object gets a child command, made
// in prepare and prepared only when the children before it are done; any other kind of object refuses the whole.
#pragma once

#include "formats/HorizontalAlignment.h"
#include "support/commands/CSCommandGroup.h"

#include <vector>

namespace zentyr {

class RDReportDocument;
class RDReportObject;

class RDAlignmentCommand final : public CSDeferredPrepareGroup
{
    DECLARE_CLASS(RDAlignmentCommand, CSDeferredPrepareGroup)

public:
    RDAlignmentCommand(RDReportDocument& document, std::vector<RDReportObject*> objects, HorizontalAlignment alignment);

    bool canUndo() const override { return true; }
    /// Status::notSupported, and no children, when an object is neither a field nor a text.
    Status prepare() override;

private:
    std::vector<RDReportObject*> m_objects;
    HorizontalAlignment m_alignment;
};

} // namespace zentyr
