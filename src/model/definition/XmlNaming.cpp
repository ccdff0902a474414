// RDReportDefinition: the names of its XML tags.
#include "model/RDReportDefinition.h"

#include "framework/ResourceStrings.h"
#include "model/ModelMessages.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {
namespace {

/// Calls `visit` with each pair, area, section and object that becomes an element.
template <class Visit>
void forEachElement(const RDReportDefinition& report, Visit visit)
{
    for (const auto& pair : report.areaPairs()) {
        visit(*pair);
        for (RDArea* area : {pair->getHeaderArea(), pair->getFooterArea()}) {
            // An area without sections is passed over, so it neither gets a name nor reserves one.
            if (!area->sections().empty())
                visit(*area);
        }
    }
    for (RDSection* section : report.sectionOrder()) {
        visit(*section);
        for (const auto& object : section->objects())
            visit(*object);
    }
}

void nameTag(auto& element)
{
    element.assignXmlTagName();
}

// Overload resolution prefers this one to the template for an argument of type RDReportObject,
// whose naming method is a different one.
void nameTag(RDReportObject& object)
{
    object.setXmlTagName();
}

} // namespace

std::wstring RDReportDefinition::makeUniqueXmlName(std::wstring_view name, bool clean) const
{
    // Cleaning comes before the search, because it can make two different names equal: a:x and a:y
    // both turn into a.
    return m_xmlNames.makeUnique(clean ? cleanXmlName(name) : std::wstring(name));
}

void RDReportDefinition::clearXmlTagNames()
{
    m_xmlNames.clear();
    m_xmlTag->clear();
    forEachElement(*this, [](auto& element) { element.getXmlTag().clear(); });
}

void RDReportDefinition::assignXmlTagNames()
{
    if (m_xmlTag->getName().empty())
        m_xmlTag->setName(m_settings.xml.usesDisplayNames() ? loadString(ModelText::reportXmlName)
                                                            : L"FormattedReport");

    // The names that are there already go in first, so that no new one clashes with them.
    m_xmlNames.clear();
    m_xmlNames.add(m_xmlTag->getName());
    forEachElement(*this, [this](auto& element) {
        if (const std::wstring& name = element.getXmlTag().getName(); !name.empty())
            m_xmlNames.add(name);
    });
    // A tag that has a name keeps it, so a second call renames nothing. New names for all need
    // clearXmlTagNames first.
    forEachElement(*this, [](auto& element) {
        if (element.getXmlTag().getName().empty())
            nameTag(element);
    });
}

void RDReportDefinition::registerXmlTags()
{
    m_xmlTag->registerAttributes(*this);
    forEachElement(*this, [this](auto& element) { element.getXmlTag().registerAttributes(*this); });
}

void RDReportDefinition::prepareXmlTags()
{
    // Names are settled before the attributes are registered, in this report first and then in its
    // subreports.
    assignXmlTagNames();
    registerXmlTags();
    for (RDReportDefinition* subreport : getSubdocumentDefinitions()) {
        // assignXmlTagNames fills only empty names, so those made under another scheme have to be
        // cleared before the subreport is prepared. The scheme is handed down before the
        // recursion, so that nested subreports compare with it in their turn.
        if (XmlSettings& xml = subreport->m_settings.xml; xml.namingScheme != m_settings.xml.namingScheme) {
            subreport->clearXmlTagNames();
            xml.namingScheme = m_settings.xml.namingScheme;
            xml.value = 0;
            xml.number = m_settings.xml.number;
        }
        subreport->prepareXmlTags();
    }
}

} // namespace zentyr
