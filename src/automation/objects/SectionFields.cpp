/*
 * Adds field objects to a section: database and other existing fields, summaries, unbound fields
 * and special variables. Each public method checks its arguments and finds or creates the field
 * definition. All but addUnbound then go through placeFieldObject, which chooses the style,
 * measures a sample and places the object. addUnbound does these steps itself, because it also
 * creates the formula behind the field. The section, the report and the measuring come from the
 * shared m_placement.
 */
#include "automation/objects/SectionFields.h"

#include "automation/AutomationMessages.h"
#include "automation/fields/FieldCollections.h"
#include "designer/UnboundFields.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "framework/Bstr.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "pages/fonts/FontManager.h"
#include "support/com/VariantArguments.h"

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

/// The look of a new field object of the type: the defaults of new objects and of new fields.
AutomationResult newFieldObjectStyle(RDReportDefinition& report, ValueType type, NewObjectFontKind fontKind,
                                     FieldObjectStyle& style)
{
    // Without a font manager a null font is passed on. If the inner overload cannot build the
    // style, the caller gets E_OUTOFMEMORY.
    FontManager* fonts = report.getFontManager();
    LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, fontKind) : nullptr;
    return newFieldObjectStyle(type, font, RGB(0, 0, 0), style) ? S_OK : E_OUTOFMEMORY;
}

} // namespace

AutomationResult SectionFields::addField(const VARIANT& field, LONG left, LONG top, IFieldObject** object)
{
    // Lives until the method returns, so what resolving the field took is kept through the
    // placement.
    FieldArgument argument;
    if (!m_placement.resolveField(field, argument))
        return E_INVALIDARG;
    // A picture held in the database has an object of its own kind.
    if (argument.field->isBlobType())
        return AutomationText::invalidValueType;
    const NewObjectFontKind font =
        argument.field->isGroupNameField() ? NewObjectFontKind::groupNameField : NewObjectFontKind::field;
    return placeFieldObject(*argument.field, font, left, top, object);
}

// Turns the host's operation and its extra argument into a SummaryKey, gets the summary field for
// that key and places it. The extra argument is a number for some operations, a second field for
// others, and is ignored for the rest.
AutomationResult SectionFields::addSummary(const VARIANT& field, std::int32_t operation, LONG left, LONG top,
                                           const VARIANT& secondFieldOrFactor, IFieldObject** object)
{
    RDSection& section = m_placement.section();
    const AreaPairKind kind = section.getAreaPairKind();
    if (kind == AreaPairKind::page || kind == AreaPairKind::detail)
        return AutomationText::invalidSection;
    // Relies on ztSTSum being the lowest operation and ztSTDPercentage the highest.
    if (operation < ztSTSum || operation > ztSTDPercentage)
        return AutomationText::invalidSummaryType;
    const bool takesNumber = operation == ztSTDPercentile || operation == ztSTDNthLargest ||
                             operation == ztSTDNthSmallest || operation == ztSTDNthMostFrequent ||
                             operation == ztSTDPercentage;
    // Stays 0 for operations that take no number, which passes the range test below.
    std::int32_t factor = 0;
    if (takesNumber) {
        if (!isIntegerVariant(secondFieldOrFactor))
            return E_INVALIDARG;
        factor = getIntegerFromVariant(secondFieldOrFactor);
    }
    // The uses that names took are given back on every way out.
    FieldArgument second;
    const bool takesSecondField =
        operation == ztSTDCorrelation || operation == ztSTDCovariance || operation == ztSTDWeightedAvg;
    if (takesSecondField && !m_placement.resolveField(secondFieldOrFactor, second))
        return E_INVALIDARG;
    FieldArgument summarized;
    if (!m_placement.resolveField(field, summarized))
        return E_INVALIDARG;
    if (!CMSummaryFieldDefinitions::isValidSummaryType(operation, *summarized.field))
        return AutomationText::invalidSummaryType;

    SummaryKey key{.areaPair = section.getAreaPair(),
                   .field = summarized.field,
                   .operation = static_cast<SummaryOperation>(operation),
                   .secondField = second.field,
                   .parameter = static_cast<std::uint16_t>(factor)};
    // A percentage is not an operation of its own in the key. For the percentage of a sum, the key
    // names the field that was summed, the operation sum and the percentage flag. In a section of
    // level 3, the levels 0, 1 and 2 are accepted.
    if (operation == ztSTDPercentage) {
        // The level of the total that counts as a hundred: a group outside this section's.
        if (factor < 0 || factor >= section.getLevel())
            return E_INVALIDARG;
        // The cast is unchecked, so a percentage may get here only with a field that is itself a
        // summary.
        const auto& divided = static_cast<const RDSummaryFieldDefinition&>(*summarized.field);
        key = {.areaPair = section.getAreaPair(),
               .field = divided.getSummarizedField(),
               .operation = divided.getOperation(),
               .isPercentage = true,
               .percentageLevel = static_cast<std::int16_t>(factor)};
    } else if (factor < 0 || factor > std::numeric_limits<std::uint16_t>::max()) {
        // The parameter has 16 bits: 70000 would have been cut to 4464, so the key built above
        // must not be used for such a number.
        return E_INVALIDARG;
    }
    RDSummaryFieldDefinition* summary = nullptr;
    RETURN_IF_ERROR(m_placement.report().getFieldManager()->getSummaryField(key, summary));
    // A section shows a summary once.
    if (section.findObject([&](const RDReportObject& each) { return each.getFieldDefinition() == summary; }))
        return S_OK;
    return placeFieldObject(*summary, NewObjectFontKind::field, left, top, object);
}

AutomationResult SectionFields::addUnbound(std::int32_t automationType, LONG left, LONG top, IFieldObject** object)
{
    const UnboundFieldType* unbound = findUnboundFieldType(automationType);
    if (!unbound)
        return E_INVALIDARG;
    RDReportDefinition& report = m_placement.report();
    const std::wstring name = makeUnboundFieldName(report, unbound->name);
    // An empty name means that none could be made, and is answered as a lack of memory.
    if (name.empty())
        return E_OUTOFMEMORY;

    // Its size comes from the defaults of new objects, measured on the display.
    FieldObjectStyle style;
    RETURN_IF_FAILED(
        newFieldObjectStyle(report, unbound->type, NewObjectFontKind::field, style).toHResult(__uuidof(ISection)));
    TwipsSize size = SectionPlacement::measureUnboundSample(unbound->type, style);
    // Only the width falls back to a fixed value; the measured height is kept.
    if (size.width == 0)
        size.width = SectionPlacement::unmeasuredSampleWidth;
    // Settled before the formula is added, so a position that is refused leaves no unused formula
    // in the report.
    const std::optional<TwipsRect> rect = SectionPlacement::rectAt(left, top, size);
    if (!rect)
        return E_INVALIDARG;

    // The field is a formula that the host gives a source later; until then it computes a constant of its type.
    RDFormulaFieldDefinition& formula = report.getFieldManager()->addFormulaField(name);
    const auto* document = dynamic_cast<const RDReportDocument*>(report.getDocument());
    // The constant is written in the syntax that the document uses for automation, or in
    // zentyrScript when the document is not an RDReportDocument.
    formula.setText(defaultUnboundFormulaText(unbound->type),
                    document ? document->getAutomationFormulaSyntax() : FormulaSyntax::zentyrScript);
    // A failed compilation does not stop the field from being added.
    ignoreStatus(formula.compile());
    report.updateViews(ViewHint::formulaAdded);
    report.setModified();

    // Holds the interface until the object has its name. If placing or naming fails, the reference
    // is released and the host's pointer is not written.
    ComPtr<IFieldObject> proxy;
    RETURN_IF_FAILED(
        m_placement
            .placeAndAnswer(std::make_unique<RDFieldObject>(&m_placement.section(), formula, style), *rect, proxy.put())
            .toHResult(__uuidof(ISection)));
    // The field object takes the same name as its formula.
    RETURN_IF_FAILED(proxy->put_Name(Bstr(name).get()));
    *object = proxy.detach();
    return S_OK;
}

AutomationResult SectionFields::addSpecialVar(std::int32_t type, LONG left, LONG top, IFieldObject** object)
{
    // Checked before the cast to the enumeration; it counts on the types running without gaps from
    // printDate to pageNofM.
    if (type < static_cast<std::int32_t>(SpecialVarType::printDate) ||
        type > static_cast<std::int32_t>(SpecialVarType::pageNofM))
        return E_INVALIDARG;
    RDSpecialVarFieldDefinition* special = nullptr;
    RETURN_IF_FAILED(AutomationResult(m_placement.report().getFieldManager()->getSpecialVarField(
                                          static_cast<SpecialVarType>(type), special))
                         .toHResult(__uuidof(ISection)));
    return placeFieldObject(*special, NewObjectFontKind::field, left, top, object);
}

AutomationResult SectionFields::placeFieldObject(RDFieldDefinition& given, NewObjectFontKind fontKind, LONG left,
                                                 LONG top, IFieldObject** object)
{
    RDSection& section = m_placement.section();
    RDReportDefinition& report = m_placement.report();
    // A pointer rather than the reference, because a summary may be exchanged for another below.
    RDFieldDefinition* field = &given;
    // A summary of another group is shown here as the same summary of this section's group.
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(field);
    // Cross-tab summaries are left as they are, and so is a summary in a section without an area
    // pair. Otherwise, a sum made for group 1 and placed in a section of group 2 becomes the sum
    // for group 2.
    if (summary && !summary->isForCrossTab() && section.getAreaPair() &&
        summary->getAreaPair() != section.getAreaPair()) {
        RDSummaryFieldDefinition* here = nullptr;
        RETURN_IF_ERROR(report.getFieldManager()->getSummaryFieldForPair(*summary, *section.getAreaPair(), here));
        // Both pointers move together, since the value type is read from one and the percentage
        // flag from the other.
        field = summary = here;
    }
    FieldObjectStyle style;
    RETURN_IF_FAILED(newFieldObjectStyle(report, field->getValueType(), fontKind, style).toHResult(__uuidof(ISection)));
    // A copy, so that switching on the percent format does not alter the format the style pointed
    // to.
    RDFieldFormat fieldFormat(*style.fieldFormat);
    if (summary && summary->getKey().isPercentage)
        fieldFormat.setPercentFormat(true);
    // The style now points to a local, which must outlive each use of the style below. This comes
    // before the object is made and the sample measured, so both see the percent format.
    style.fieldFormat = &fieldFormat;
    auto made = std::make_unique<RDFieldObject>(&section, *field, style);
    const std::optional<TwipsRect> rect =
        SectionPlacement::rectAt(left, top, m_placement.measureFieldSample(*field, style));
    // The object made above is still owned here and is destroyed with the return.
    if (!rect)
        return E_INVALIDARG;
    return m_placement.placeAndAnswer(std::move(made), *rect, object);
}

} // namespace zentyr
