// What a report object calls itself: to the user, and in XML.
#include "model/objects/RDReportObject.h"

#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectMessages.h"
#include "support/system/Profile.h"

namespace zentyr {
namespace {

std::wstring_view fixedXmlName(const RDReportObject& object)
{
    const ObjectKindRow& kind = object.kind();
    if (!kind.traits.xmlNameByField)
        return kind.xmlName;
    // XML holds a field's value only up to date-times; a picture field is named as a picture.
    const RDFieldDefinition* field = object.getFieldDefinition();
    if (field && field->isBlobOrGraphicType())
        return ObjectXmlName::picture;
    if (field && field->getValueType() <= ValueType::dateTime)
        return kind.xmlName;
    return ObjectXmlName::unknown;
}

std::wstring xmlName(const RDReportObject& object, const RDReportDefinition& report)
{
    if (!report.settings().xml.usesDisplayNames())
        return std::wstring(fixedXmlName(object));
    const RDFieldDefinition* field = object.isField() ? object.getFieldDefinition() : nullptr;
    return report.makeUniqueXmlName(field ? field->getDisplayName() : object.getDisplayKindName());
}

} // namespace

std::wstring RDReportObject::getDisplayKindName() const
{
    return loadString(kind().displayName);
}

bool RDReportObject::hasObjectFormatText(std::wstring& text) const
{
    text = getToolTipText();
    return !text.empty();
}

bool RDReportObject::describeAs(StringId kindName, std::wstring& text) const
{
    if (!RDReportObject::hasObjectFormatText(text))
        text = loadString(kindName);
    return true;
}

bool RDReportObject::isUse80BaseNamingConvention()
{
    static const bool isUsed =
        SettingsKey::open(HKEY_LOCAL_MACHINE, installationKey).readInteger(L"Use80BaseNamingConvention").value_or(0);
    return isUsed;
}

void RDReportObject::setXmlTagName()
{
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return;
    m_xmlTag.setName(xmlName(*this, *report));
    report->registerXmlName(m_xmlTag.getName());

    // These have nothing to say in XML. Where the whole section is left out there is no need to mark them.
    const RDSection& section = *getSection();
    const bool isSectionSkipped = section.isXmlSuppressed() || section.getArea()->isXmlSuppressed();
    if (!isSectionSkipped && kind().traits.silentInXml)
        m_xmlTag.setSkipped(true);
}

} // namespace zentyr
