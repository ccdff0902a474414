#include "designer/ReportCommand.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"

namespace zentyr {

ReportCommand::ReportCommand(RDReportDocument& document, StringId nameId) : CSCommand(&document, nameId) {}

RDReportDefinition& ReportCommand::getReport() const
{
    return *static_cast<RDReportDocument*>(getDocument())->getReportDefinition();
}

RDReportDocument& ReportCommand::getReportDocument() const
{
    return *static_cast<RDReportDocument*>(getDocument());
}

int ReportCommand::indexOfSection(const RDSection* section) const
{
    return getReport().indexOfSection(section);
}

RDSection* ReportCommand::getSectionAt(std::size_t position) const
{
    return getReport().getSectionAt(position);
}

bool ReportCommand::makeObjectLocator(const RDReportObject& object, RDObjectLocator& locator) const
{
    return getReport().makeObjectLocator(object, locator);
}

RDReportObject* ReportCommand::findObjectByLocator(const RDObjectLocator& locator) const
{
    return getReport().findObjectByLocator(locator);
}

} // namespace zentyr
