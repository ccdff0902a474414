// The base of the commands that change a report's definition, and their only way to it.
#pragma once

#include "support/commands/CSCommand.h"
#include "support/commands/RDObjectLocator.h"

#include <vector>

namespace zentyr {

class RDGuideline;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;

class ReportCommand : public CSCommand
{
    DECLARE_CLASS(ReportCommand, CSCommand)

protected:
    explicit ReportCommand(RDReportDocument& document, StringId nameId = StringId::none);

    /// Asked for each time: the document may have been given another definition since.
    RDReportDefinition& getReport() const;
    RDReportDocument& getReportDocument() const;

    // Positions in the report's order from top to bottom; -1 and null for what is not there.
    int indexOfSection(const RDSection* section) const;
    RDSection* getSectionAt(std::size_t position) const;

    bool makeObjectLocator(const RDReportObject& object, RDObjectLocator& locator) const;
    RDReportObject* findObjectByLocator(const RDObjectLocator& locator) const;

    /// The objects that hang on each of the section's guidelines, in each guideline's order.
    std::vector<std::vector<RDObjectLocator>> keepGuidelineAttachments(const RDSection& section) const;
    /// Hangs the objects that hung on the guideline on it again, in their order: an object that has come to lie on it
    /// since stays off it.
    void restoreGuidelineAttachments(RDGuideline& guideline, const std::vector<RDObjectLocator>& attached) const;
    /// The same, and an object hung on it since leaves it: the guideline has exactly its own objects again.
    void restoreOnlyGuidelineAttachments(RDGuideline& guideline, const std::vector<RDObjectLocator>& attached) const;
    /// Lets go of each object that hangs on the guideline but is not among the attached ones. A connection without an
    /// object goes too, unless it is kept.
    void detachObjectsNotAttached(RDGuideline& guideline, const std::vector<RDObjectLocator>& attached,
                                  bool keepEmptyConnections) const;
};

} // namespace zentyr
