// A report object's hyperlink, which its object format and its report-part link hold between them.
#include "model/objects/RDReportObject.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectMessages.h"
#include "model/objects/RDReportPartLink.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

RDFormulaFieldDefinition* hyperlinkFormulaOf(const RDReportObjectFormat& format)
{
    return format.getConditionFormula(FormatPropertyId::hyperlinkText);
}

bool hasPrefix(std::wstring_view text, StringId prefix)
{
    return startsWith(text, loadString(prefix), Case::ignore);
}

// A link with an object name alone gives drillDown. Adding a report URI or a data context makes it
// reportObject.
HyperlinkType typeOfLink(const RDReportPartLink& link)
{
    if (link.isEmpty())
        return HyperlinkType::none;
    const bool staysInReport = link.getReportUri().empty() && link.getDataContext().empty();
    return staysInReport ? HyperlinkType::drillDown : HyperlinkType::reportObject;
}

HyperlinkType typeOfText(std::wstring_view text)
{
    if (hasPrefix(text, ObjectText::websitePrefix))
        return HyperlinkType::website;
    // File is what remains, so any text with neither prefix counts as one, whatever it holds.
    return hasPrefix(text, ObjectText::emailPrefix) ? HyperlinkType::email : HyperlinkType::file;
}

/// Recognises the formulas that the designer writes for a link to the field's value: `"mailto:" + {Customer.Mail}`.
HyperlinkType typeOfFormula(std::wstring_view formula, const RDFieldDefinition& field)
{
    formula = trim(formula);
    // The formula has to open with a quote and end with the field's reference. Without any quote
    // the search gives npos, which is not 0 either, and the answer is none.
    if (!endsWith(formula, field.getFormulaForm(), Case::ignore) || formula.find_first_of(L"\"'") != 0)
        return HyperlinkType::none;

    // Dropping the opening quote brings the prefix to the front: `"mailto:" + {Customer.Mail}` is
    // tested as `mailto:" + {Customer.Mail}` and gives emailFieldValue. The fallback type, file,
    // says nothing about a formula and so becomes none.
    switch (typeOfText(formula.substr(1))) {
    case HyperlinkType::website: return HyperlinkType::websiteFieldValue;
    case HyperlinkType::email: return HyperlinkType::emailFieldValue;
    default: return HyperlinkType::none;
    }
}

} // namespace

HyperlinkType RDReportObject::getHyperlinkType() const
{
    return getObjectFormat().hyperlinkType;
}

Status RDReportObject::setHyperlinkType(HyperlinkType type)
{
    if (getHyperlinkType() == type)
        return Status::ok;

    RDReportObjectFormat format(getObjectFormat());
    format.setHyperlinkType(type);
    // The link is touched only after the format has been accepted. A failure here returns with the
    // link as it was.
    RETURN_IF_ERROR(setObjectFormat(format));

    // The link is part of the design, and so a type that is set for one instance must not destroy it.
    if (isReportPartHyperlink(type) && !m_reportPartLink)
        m_reportPartLink = std::make_unique<RDReportPartLink>(this);
    else if (!isReportPartHyperlink(type) && !isBeingFormatted())
        m_reportPartLink.reset();
    return Status::ok;
}

bool RDReportObject::hasHyperlink() const
{
    const RDFormulaFieldDefinition* formula = hyperlinkFormulaOf(getObjectFormat());
    return !getObjectFormat().hyperlinkText.empty() || (formula && !formula->getText().empty());
}

HyperlinkText RDReportObject::getHyperlinkText() const
{
    // A formula wins over the plain text, even when its own text is empty. hasHyperlink differs
    // there: it asks for some text in either of the two.
    if (const RDFormulaFieldDefinition* formula = hyperlinkFormulaOf(getObjectFormat()))
        return {formula->getText(), true};
    return {getObjectFormat().hyperlinkText, false};
}

Status RDReportObject::setHyperlinkText(std::wstring_view text, bool isFormula)
{
    RDReportObjectFormat format(getObjectFormat());
    if (!isFormula) {
        format.hyperlinkText = text;
    } else if (RDFormulaFieldDefinition* formula = hyperlinkFormulaOf(format)) {
        // A formula that exists is changed in place and keeps its syntax.
        formula->setText(std::wstring(text), formula->getSyntax());
    } else if (RDFieldManager* fields = getFieldManager()) {
        // A new formula has to be created by the field manager. An object that has none can take
        // plain text only, and a formula ends in notSupported.
        constexpr FormatPropertyId property = FormatPropertyId::hyperlinkText;
        format.setConditionFormula(&createFormattingFormula(*fields, std::wstring(text), FormulaResultKind::string,
                                                            property, this, getFieldDefinition()),
                                   property);
    } else {
        return Status::notSupported;
    }
    return setObjectFormat(format);
}

void RDReportObject::setReportPartLink(std::unique_ptr<RDReportPartLink> link)
{
    m_reportPartLink = std::move(link);
    if (m_reportPartLink) {
        // The owner must come first. A link keeps compiled formulas only while it has an owner,
        // and setOwner leaves making them to recheck.
        m_reportPartLink->setOwner(this);
        m_reportPartLink->recheck();
    }
}

bool RDReportObject::hasValidReportPartLink() const
{
    // The type is passed along because what makes a link complete depends on it.
    return m_reportPartLink && m_reportPartLink->isComplete(getHyperlinkType());
}

void RDReportObject::recheckReportPartLink()
{
    if (m_reportPartLink)
        m_reportPartLink->recheck();
}

// The sources are asked in a fixed order: the link, the plain text, then the formula. The first
// that is present decides alone, so a link without texts gives none even if the format has a
// hyperlink text.
HyperlinkType RDReportObject::inferHyperlinkType() const
{
    if (m_reportPartLink)
        return typeOfLink(*m_reportPartLink);
    if (!m_objectFormat->hyperlinkText.empty())
        return typeOfText(m_objectFormat->hyperlinkText);

    const RDFormulaFieldDefinition* formula = hyperlinkFormulaOf(*m_objectFormat);
    const RDFieldDefinition* field = isField() ? getFieldDefinition() : nullptr;
    // Only a field object with a string value can have the formulas that typeOfFormula recognises.
    if (formula && field && field->getValueType() == ValueType::string)
        return typeOfFormula(formula->getText(), *field);
    return HyperlinkType::none;
}

void RDReportObject::afterLoad()
{
    // Files from before the hyperlink types have only the texts.
    if (m_objectFormat->hyperlinkType == HyperlinkType::none)
        m_objectFormat->hyperlinkType = inferHyperlinkType();
    // Runs before the report is looked up, so an object without a report has its link rechecked as
    // well.
    recheckReportPartLink();

    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return;
    m_registeringReport = report;
    // This depends on the type worked out above. An object from an older file whose link was
    // recognised just now is added too.
    if (m_objectFormat->hyperlinkType != HyperlinkType::none)
        report->addNamedObject(*this);
    if (!m_repository.objectId.empty())
        report->registerLoadedObject(*this);
}

} // namespace zentyr
