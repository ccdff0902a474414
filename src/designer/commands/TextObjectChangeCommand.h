// A change of a text object's font or paragraphs, undone by putting back the object's state as it was before: its
// format, border, size, contents and text options, kept as bytes.
#pragma once

#include "designer/commands/RDObjectCommand.h"

#include <functional>

namespace zentyr {

class RDTextObject;

class TextObjectChangeCommand final : public RDObjectCommand
{
    DECLARE_CLASS(TextObjectChangeCommand, RDObjectCommand)

public:
    using Change = std::function<Status(RDTextObject&)>;

    TextObjectChangeCommand(RDReportDocument& document, StringId nameId, const RDReportObject& text, Change change);

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    Change m_change;
    HeapSnapshot m_before;
};

} // namespace zentyr
