// The base of the commands that change a report's definition, and their only way to it.
#pragma once

#include "support/commands/CSCommand.h"
#include "support/commands/RDObjectLocator.h"

namespace zentyr {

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
};

} // namespace zentyr
