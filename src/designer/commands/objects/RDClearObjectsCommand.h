// "Clear Objects": clears a selection, each object by the "Clear" of its kind, undone from the last to the first. Field
// headings, charts and maps go first, so that nothing that they belong to has gone before them.
#pragma once

#include "support/commands/CSCommandGroup.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDReportDocument;
class RDReportObject;
class RDSection;

/// The "Clear" of the object's kind: a text object or field heading, a grid with the charts and maps drawn from it, a
/// subreport with its contents, or any other object.
std::unique_ptr<CSCommand> makeClearCommand(RDReportDocument& document, const RDReportObject& object,
                                            bool normaliseSection);

/// Whether the designer's clear of an object in `section` brings the section's guidelines in line again: the object
/// hangs on guidelines in a section without free-form placement.
bool clearNormalisesSection(const RDReportObject& object, const RDSection& section);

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
