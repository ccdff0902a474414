// RDReportDefinition: its subreports.
#include "model/RDReportDefinition.h"

#include "document/RDReportDocument.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

// Finds the way from a subreport object to its document and on to that document's definition, and
// passes work on links to the subreport objects. Either step may give null, so callers test the
// result of definitionOf. Lookups by document compare addresses, so they find the object that
// holds that very document. Changing a link also makes the subreport's data stale.
RDReportDefinition* RDReportDefinition::definitionOf(const SubreportRole& subreport)
{
    const RDReportDocument* document = subreport.getSubreportDocument();
    return document ? document->getReportDefinition() : nullptr;
}

// Subreports without a definition are left out, so positions here need not match those in
// subreportObjects().
std::vector<RDReportDefinition*> RDReportDefinition::getSubreportDefinitions() const
{
    std::vector<RDReportDefinition*> definitions;
    for (const SubreportRole* subreport : subreportObjects()) {
        if (RDReportDefinition* definition = definitionOf(*subreport))
            definitions.push_back(definition);
    }
    return definitions;
}

SubreportRole* RDReportDefinition::findSubreportObject(const RDReportDocument& document) const
{
    return m_subreportObjects.find([&](const SubreportRole& role) { return role.getSubreportDocument() == &document; });
}

RDSubreportPromptingVarLinkObject* RDReportDefinition::getSubreportLinks(const RDReportDocument& document) const
{
    SubreportRole* subreport = findSubreportObject(document);
    return subreport ? subreport->getLinks() : nullptr;
}

// True for a report without subreports.
bool RDReportDefinition::allSubreportLinksValid() const
{
    return std::ranges::all_of(subreportObjects(), &SubreportRole::areLinksValid);
}

// Stops at the first subreport whose links fail.
Status RDReportDefinition::checkSubreportLinks() const
{
    for (SubreportRole* subreport : subreportObjects())
        RETURN_IF_ERROR(subreport->checkLinks());
    return Status::ok;
}

Status RDReportDefinition::setSubreportLink(SubreportRole& subreport, const SubreportLinkRequest& request)
{
    RETURN_IF_ERROR(subreport.setLink(request));
    announceChange(ViewHint::subreportLinks);
    // A subreport without a definition still gets its link, but has no data to mark.
    if (const RDReportDefinition* definition = definitionOf(subreport))
        definition->markDataStale();
    return Status::ok;
}

// The search runs in the main definition, whichever definition this is called on.
void RDReportDefinition::removeLinksTo(const RDReportDocument& document)
{
    if (SubreportRole* subreport = getMainDefinition().findSubreportObject(document))
        subreport->removeLinks();
}

// Takes the front object each time because deleting changes the list. A failed deletion ends the
// loop, which would otherwise try the same object forever.
void RDReportDefinition::deleteAllSubreportObjects()
{
    while (!subreportObjects().empty() &&
           succeeded(deleteObject(subreportObjects().front()->asReportObject(), false))) {
    }
}

void RDReportDefinition::forgetSubreportDocuments()
{
    for (SubreportRole* subreport : subreportObjects())
        subreport->forgetSubreportDocument();
}

} // namespace zentyr
