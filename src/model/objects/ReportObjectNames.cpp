// What a report object calls itself: to the user, and in XML.
#include "model/objects/RDReportObject.h"

#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectMessages.h"
#include "support/system/Profile.h"

namespace zentyr {
namespace {

struct KindName
{
    bool (RDReportObject::*isKind)() const;
    StringId name;
};

constexpr KindName kindNames[] = {
    {&RDReportObject::isText, ObjectText::text},         {&RDReportObject::isSubreport, ObjectText::subreport},
    {&RDReportObject::isCrossTab, ObjectText::crossTab}, {&RDReportObject::isOlapGrid, ObjectText::olap},
    {&RDReportObject::isOle, ObjectText::ole},           {&RDReportObject::isField, ObjectText::field},
    {&RDReportObject::isChart, ObjectText::chart},       {&RDReportObject::isMap, ObjectText::map},
    {&RDReportObject::isLine, ObjectText::line},         {&RDReportObject::isBox, ObjectText::box},
};

bool isPicture(const RDReportObject& object)
{
    return object.isOle() || object.isChart() || object.isMap();
}

std::wstring_view fixedXmlName(const RDReportObject& object)
{
    const RDFieldDefinition* field = object.isField() ? object.getFieldDefinition() : nullptr;
    if (object.isText())
        return L"FormattedText";
    if (object.isSubreport())
        return L"FormattedSubreport";
    if (object.isCrossTab() || object.isOlapGrid())
        return L"FormattedGrid";
    if (isPicture(object) || (field && field->isBlobOrGraphicType()))
        return L"FormattedPicture";
    if (field && field->getValueType() <= ValueType::dateTime)
        return L"FormattedField";
    return L"UnknownObject";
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
    for (const KindName& kind : kindNames) {
        if ((this->*kind.isKind)())
            return loadString(kind.name);
    }
    return loadString(ObjectText::reportObject);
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
    if (!isSectionSkipped && (isDrawing() || isPicture(*this)))
        m_xmlTag.setSkipped(true);
}

} // namespace zentyr
