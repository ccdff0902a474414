// RDReportDefinition: its subreports and grids.
#include "model/RDReportDefinition.h"

#include "document/RDReportDocument.h"
#include "model/ModelMessages.h"
#include "support/errors/ErrorChain.h"

#include <ctime>
#include <random>

namespace zentyr {
namespace {

constexpr unsigned gridIdCount = 256;

template <class Grid>
Grid* withId(const ObjectRegistry<Grid>& grids, GridId id)
{
    return grids.find([id](const Grid& grid) { return grid.getGridId() == id; });
}

/// Starts at random, so that a new grid is unlikely to take up the saved data of one that was deleted.
template <class Grid>
Status findFreeId(const ObjectRegistry<Grid>& grids, GridId& id)
{
    static std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)));
    id = static_cast<GridId>(generator());
    for (unsigned tried = 0; tried < gridIdCount; ++tried, ++id) {
        if (!withId(grids, id))
            return Status::ok;
    }
    return reportError(ModelError::tooManyGrids);
}

} // namespace

RDReportDefinition* RDReportDefinition::definitionOf(const SubreportRole& subreport)
{
    const RDReportDocument* document = subreport.getSubreportDocument();
    return document ? document->getReportDefinition() : nullptr;
}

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

bool RDReportDefinition::allSubreportLinksValid() const
{
    return std::ranges::all_of(subreportObjects(), &SubreportRole::areLinksValid);
}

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
    if (const RDReportDefinition* definition = definitionOf(subreport))
        definition->markDataStale();
    return Status::ok;
}

void RDReportDefinition::removeLinksTo(const RDReportDocument& document)
{
    if (SubreportRole* subreport = getMainDefinition().findSubreportObject(document))
        subreport->removeLinks();
}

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

Status RDReportDefinition::newGridId(const CrossTabRole&, GridId& id) const
{
    return findFreeId(m_crossTabs, id);
}

Status RDReportDefinition::newGridId(const OlapGridRole&, GridId& id) const
{
    return findFreeId(m_olapGrids, id);
}

GridRole* RDReportDefinition::findGridById(GridId id) const
{
    if (GridRole* grid = findOlapGridById(id))
        return grid;
    return findCrossTabById(id);
}

CrossTabRole* RDReportDefinition::findCrossTabById(GridId id) const
{
    return withId(m_crossTabs, id);
}

OlapGridRole* RDReportDefinition::findOlapGridById(GridId id) const
{
    return withId(m_olapGrids, id);
}

bool RDReportDefinition::anyCrossTabTotalledInPass() const
{
    return std::ranges::any_of(crossTabs(), &CrossTabRole::isTotalledInPass);
}

bool RDReportDefinition::anyCrossTabFlagged() const
{
    return std::ranges::any_of(crossTabs(), &CrossTabRole::needsGroupOrderFormulas);
}

} // namespace zentyr
