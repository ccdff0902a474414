// Tells the fields, objects and formulas that depend on a field definition that the definition changed, so that each
// follows it: a formula that names it compiles again. Nothing of the report is kept to take the change back, so the
// command cannot be undone, and running it through the history forgets every earlier step; it asks no confirmation.
//
//     document.doCommand(std::make_unique<RDFieldDefinitionChangedCommand>(document, field));
#pragma once

#include "designer/ReportCommand.h"
#include "fields/FieldUse.h"
#include "support/objects/Notice.h"

namespace zentyr {

class RDFieldDefinition;

namespace FieldNotice {
/// The definition of the field changed in place. Unlike Notice::fieldRemoved, which makes the objects that show the
/// field go, it leaves every dependent where it is.
constexpr Notice definitionChanged{17};
} // namespace FieldNotice

class RDFieldDefinitionChangedCommand final : public ReportCommand
{
    DECLARE_CLASS(RDFieldDefinitionChangedCommand, ReportCommand)

public:
    RDFieldDefinitionChangedCommand(RDReportDocument& document, RDFieldDefinition& fieldDefinition);

    bool canUndo() const override { return false; }
    bool cannotBeUndone() const override { return false; }
    /// Status::notSupported once the field has gone.
    Status execute() override;

private:
    FieldWatch m_fieldDefinition;
};

} // namespace zentyr
