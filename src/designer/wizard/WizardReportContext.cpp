/*
 * Holds a document and a cube for the wizard, gives them back together, and searches the report
 * for a grid or an area pair. The constructor takes a reference on a document without a parent and
 * records that in a flag; release drops the cube and the state first and that reference last. Both
 * lookups read the report definition afresh and return null when there is none.
 */
#include "designer/wizard/WizardReportContext.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/RDOlapCubeInfo.h"

#include <utility>

namespace zentyr {
namespace {

RDOlapGridObject* firstGridIn(const RDSection& section)
{
    for (const auto& object : section.objects())
        if (auto* grid = dynamic_cast<RDOlapGridObject*>(object.get()))
            return grid;
    return nullptr;
}

} // namespace

WizardReportContext::WizardReportContext(RDReportDocument& document)
    : m_document(document), m_holdsDocument(!document.getParentDocument())
{
    if (m_holdsDocument)
        m_document.addRef();
}

void WizardReportContext::setCountedObject(RDOlapCubeInfo* cube)
{
    if (m_cube)
        m_cube->decrementUseCount();
    m_cube = cube;
    if (m_cube)
        m_cube->incrementUseCount();
}

void WizardReportContext::release()
{
    setCountedObject(nullptr);
    m_state.clearDimensions();
    m_state = {};
    // The last reference closes the document: nothing may reach it afterwards.
    if (std::exchange(m_holdsDocument, false))
        m_document.release();
}

RDOlapGridObject* WizardReportContext::findFirstOlapGridObject() const
{
    const RDReportDefinition* report = m_document.getReportDefinition();
    if (!report)
        return nullptr;
    const std::vector<RDSection*>& sections = report->sectionOrder();
    // From the details back to the top, then down to the bottom.
    std::size_t start = 0;
    // The last detail section wins. With details at 2 and 3 of seven sections, the search goes 3,
    // 2, 1, 0 and then 3 to 6; without details it starts at 0.
    for (std::size_t at = 0; at < sections.size(); ++at)
        if (sections[at]->getAreaPairKind() == AreaPairKind::detail)
            start = at;
    for (std::size_t at = start + 1; at-- > 0;)
        if (RDOlapGridObject* grid = firstGridIn(*sections[at]))
            return grid;
    for (std::size_t at = start; at < sections.size(); ++at)
        if (RDOlapGridObject* grid = firstGridIn(*sections[at]))
            return grid;
    return nullptr;
}

RDAreaPair* WizardReportContext::findAreaPairForField(const RDFieldDefinition* field) const
{
    const RDReportDefinition* report = m_document.getReportDefinition();
    if (!report)
        return nullptr;
    // A null field matches no group, so it gets the report's own pair.
    for (RDGroupAreaPair* group : report->getGroupAreaPairs())
        if (group && field && group->getGroupOptions().getConditionField() == field)
            return group;
    return report->getReportAreaPair();
}

} // namespace zentyr
