/*
 * Deletes one object of a section, after working out which object the host's variant means. For a
 * field in the details it first looks for the matching heading in the page header and deletes that
 * too. The lookups only read the section and the report; deleteObject alone changes them, through
 * the report definition.
 */
#include "automation/objects/SectionDeletion.h"

#include "automation/proxies/PropertySetter.h"
#include "document/CSDoc.h"
#include "model/areas/RDSection.h"
#include "fields/RDFieldDefinition.h"
#include "interfaces/ZentyrReports.h"
#include "model/RDReportDefinition.h"
#include "model/objects/text/RDTextObject.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSProxy.h"
#include "support/com/VariantArguments.h"
#include "support/strings/Strings.h"

namespace zentyr {

HRESULT SectionDeletion::deleteObject(const VARIANT& reportObject)
{
    RDReportDefinition& report = *m_section.getReportDefinition();
    RDReportObject* object = nullptr;
    RETURN_IF_FAILED(findObjectToDelete(reportObject, object));
    // The heading is looked up while the field object still exists, because the match needs its
    // field definition. If the heading cannot be deleted, the call ends and the field object
    // stays.
    if (RDReportObject* heading = findFieldHeading(*object))
        RETURN_IF_FAILED(AutomationResult(report.deleteObject(*heading, false)).toHResult(__uuidof(ISection)));
    // A document of another class, or none, skips the history, and the deletion goes on.
    if (auto* document = dynamic_cast<CSDoc*>(report.getDocument()))
        RETURN_IF_FAILED(recordChangeInHistory(*document, __uuidof(ISection)));
    // The definition tells the views, deletes the object and marks the report.
    return AutomationResult(report.deleteObject(*object, false)).toHResult(__uuidof(ISection));
}

HRESULT SectionDeletion::findObjectToDelete(const VARIANT& given, RDReportObject*& found) const
{
    found = nullptr;
    if (isIntegerVariant(given)) {
        const std::int32_t position = getIntegerFromVariant(given);
        // With five objects, 1 gives index 0 and 5 gives index 4, while 0 and 6 are refused.
        // Testing the lower bound first keeps negative numbers out of the unsigned cast.
        if (position < 1 || static_cast<std::size_t>(position) > m_section.getObjectCount())
            return DISP_E_BADINDEX;
        found = m_section.getObjectAt(static_cast<std::size_t>(position) - 1);
        return S_OK;
    }
    if (isStringVariant(given)) {
        const std::wstring name = getStringFromVariant(given);
        // Case is ignored, and the first match in the section's order wins.
        for (const auto& object : m_section.objects()) {
            if (equalsNoCase(object->getName(), name)) {
                found = object.get();
                return S_OK;
            }
        }
        return E_INVALIDARG;
    }
    if (isDispatchVariant(given) || isUnknownVariant(given)) {
        IUnknown* object = isDispatchVariant(given) ? getDispatchFromVariant(given) : getUnknownFromVariant(given);
        found = getProxiedObject<RDReportObject>(object);
        // Only the section's own objects: one of another section is not this section's to delete.
        if (found && found->getSection() != &m_section)
            found = nullptr;
    }
    // Reached with null for a variant of any other kind, for an object that stands for no report
    // object, and for one of another section.
    return found ? S_OK : E_INVALIDARG;
}

RDReportObject* SectionDeletion::findFieldHeading(const RDReportObject& object) const
{
    const RDFieldDefinition* field = object.isField() ? object.getFieldDefinition() : nullptr;
    const RDReportDefinition& report = *m_section.getReportDefinition();
    // Objects without a field, sections outside the details and subreports have no heading to take
    // along.
    if (!field || m_section.getAreaPairKind() != AreaPairKind::detail || report.isSubreport())
        return nullptr;
    const RDSection* header = report.getSection(AreaPairKind::page, 0, 0, true);
    if (!header)
        return nullptr;
    // The comparison is exact, case included, so a heading whose text has been edited no longer
    // matches and stays in the header.
    const std::wstring heading = field->getHeading();
    for (const auto& each : header->objects()) {
        const auto* text = objectCast<RDTextObject>(each.get());
        // An ordinary text with the same words is passed over, since the object must also be
        // marked as a field heading.
        if (each->isFieldHeading() && text && text->getText() == heading)
            return each.get();
    }
    return nullptr;
}

} // namespace zentyr
