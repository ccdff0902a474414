// The members of a section that place fields, texts, lines and boxes in it and delete its objects. Each makes or finds
// the definition object itself, places it through the report definition, and enters one change in the history.

#include "automation/AutomationMessages.h"
#include "automation/arguments/EnumArgument.h"
#include "automation/arguments/FieldArgument.h"
#include "automation/fields/FieldCollections.h"
#include "automation/objects/ObjectMessages.h"
#include "automation/objects/RDDrawingObjectProxy.h"
#include "automation/proxies/PropertySetter.h"
#include "automation/proxies/RDSectionProxy.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/changes/SectionChanges.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "framework/Bstr.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/SampleValueText.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/Printer.h"
#include "support/drawing/CSDrawContext.h"
#include "support/drawing/GdiHelpers.h"
#include "support/com/CSProxy.h"
#include "support/com/VariantArguments.h"
#include "support/strings/Strings.h"
#include "support/NotBuiltYet.h"

#include <limits>

namespace zentyr {
namespace {

/// Whether a new object may go to the section: not once it has gone, nor unless it is being designed.
HRESULT checkTakesObjects(const RDSection* section)
{
    if (!section)
        return E_POINTER;
    return RDSectionProxy::editStateOf(*section) == EditState::design ? S_OK : E_ACCESSDENIED;
}

/// The field that a host gives by its object or its name; false for none. A field of another report is none of this
/// one's: an object showing it would show the other report's values, and go when that report goes.
bool resolveField(const RDSection& section, const VARIANT& given, FieldArgument& argument)
{
    const RDReportDefinition* report = section.getReportDefinition();
    FLFormulaInterface* formulas = report->getFormulaInterface();
    return formulas && getFieldFromVariant(*formulas, given, argument) &&
           argument.field->getReportDefinition() == report;
}

/// Puts a new object into the section at that rectangle, lets the section grow to hold it, and records the change.
/// The object stays the section's even when the history fails.
AutomationResult placeObject(RDSection& section, std::unique_ptr<RDReportObject> object, const TwipsRect& rect,
                             RDReportObject*& placed)
{
    RDReportDefinition& report = *section.getReportDefinition();
    placed = &report.insertObject(std::move(object), section, rect, RDReportDefinition::anyIndex);
    const Twips least = section.getMinimumHeight();
    if (least > section.getHeight()) {
        RDSectionHeightChange grown(section, section.getHeight());
        section.setHeight(least);
        report.updateViews(ViewHint::sectionHeight, &grown);
    }
    auto* document = dynamic_cast<CSDoc*>(report.getDocument());
    return document ? recordChangeInHistory(*document, __uuidof(ISection)) : S_OK;
}

/// Where a line or box ends: in this section unless another is named.
HRESULT findEndSection(const RDSection& section, const VARIANT& given, RDSection*& end)
{
    end = const_cast<RDSection*>(&section);
    if (isAbsentVariant(given))
        return S_OK;
    return RDSectionProxy::resolveSectionVariant(*section.getReportDefinition(), given, end);
}

/// The corners of a drawing, as a host gives them: from left to right, and from top to bottom when both are in one
/// section.
AutomationResult checkCorners(LONG left, LONG top, LONG right, LONG bottom, bool inOneSection)
{
    if (left < 0 || top < 0 || right < left || bottom < 0 || (inOneSection && bottom < top))
        return E_INVALIDARG;
    return S_OK;
}

/// The object that a host names for deletion: its position in the section from 1, its name, or its automation object.
HRESULT findObjectToDelete(const RDSection& section, const VARIANT& given, RDReportObject*& found)
{
    found = nullptr;
    if (isIntegerVariant(given)) {
        const std::int32_t position = getIntegerFromVariant(given);
        if (position < 1 || static_cast<std::size_t>(position) > section.getObjectCount())
            return DISP_E_BADINDEX;
        found = section.getObjectAt(static_cast<std::size_t>(position) - 1);
        return S_OK;
    }
    if (isStringVariant(given)) {
        const std::wstring name = getStringFromVariant(given);
        for (const auto& object : section.objects()) {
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
        if (found && found->getSection() != &section)
            found = nullptr;
    }
    return found ? S_OK : E_INVALIDARG;
}

/// The heading that shows a detail field's heading text: the first in the first section of the page header.
RDReportObject* findFieldHeading(const RDSection& section, const RDReportObject& object)
{
    const RDFieldDefinition* field = object.isField() ? object.getFieldDefinition() : nullptr;
    const RDReportDefinition& report = *section.getReportDefinition();
    if (!field || section.getAreaPairKind() != AreaPairKind::detail || report.isSubreport())
        return nullptr;
    const RDSection* header = report.getSection(AreaPairKind::page, 0, 0, true);
    if (!header)
        return nullptr;
    const std::wstring heading = field->getHeading();
    for (const auto& each : header->objects()) {
        const auto* text = objectCast<RDTextObject>(each.get());
        if (each->isFieldHeading() && text && text->getText() == heading)
            return each.get();
    }
    return nullptr;
}

template <class Drawing, class Interface>
HRESULT addDrawing(const RDSectionProxy& proxy, RDSection* section, LONG left, LONG top, LONG right, LONG bottom,
                   const VARIANT& endSection, Interface** result)
{
    RETURN_IF_FAILED(checkTakesObjects(section));
    RDSection* end = nullptr;
    RETURN_IF_FAILED(findEndSection(*section, endSection, end));
    RETURN_IF_FAILED(checkCorners(left, top, right, bottom, end == section).toHResult(proxy.getDispatchIID()));
    if (std::int64_t{bottom} - top > std::numeric_limits<Twips>::max())
        return E_INVALIDARG;

    DrawingLayout layout;
    layout.section = section;
    layout.start = {left, top};
    layout.endSection = end;
    layout.end = {right, bottom};
    layout.lineStyle = LineStyle::singleLine;
    layout.lineWidth = 20;
    layout.lineColour = RGB(0, 0, 0);
    auto drawing = std::make_unique<Drawing>(layout);
    RDReportObject* placed = nullptr;
    const TwipsRect rect{left, top, right, static_cast<Twips>(std::int64_t{top} + (std::int64_t{bottom} - top))};
    RETURN_IF_FAILED(placeObject(*section, std::move(drawing), rect, placed).toHResult(proxy.getDispatchIID()));
    // The rectangle spans the sections the designer shows; the end point stays where the host put it.
    auto& made = static_cast<Drawing&>(*placed);
    made.setEndSection(end);
    made.setEndPoint({right, bottom});
    made.setExtentFromSections(*section, {left, top});
    return made.queryProxyInterface(__uuidof(Interface), reinterpret_cast<void**>(result));
}

/// The extent of a text in a font, as the report's printer measures it; the font's line height without a printer.
TwipsSize measureText(const RDReportDefinition& report, std::wstring_view text, LogicalFont& font)
{
    TwipsSize size{0, font.metrics().height};
    Printer* printer = report.getPrinter();
    if (printer && printer->isValid() && printer->getDC().setFont(&font)) {
        size = printer->getDC().getTextExtent(text);
        printer->deselectFont();
    }
    return size;
}

/// The characters of a sample: a string field's own length up to the first, and a memo field's the second.
constexpr std::int32_t longestStringSample = 41;
constexpr std::int32_t memoSampleLength = 21;
/// A new field whose sample could not be measured is an inch wide, and as high as the second.
constexpr Twips unmeasuredSampleWidth = twipsPerInch;
constexpr Twips unmeasuredSampleHeight = 200;
/// A value that is the same all through the report is often wider than its sample.
constexpr float constantValueWidening = 1.35f;
/// A new picture field with no sample picture, and a new picture whose file gives no size.
constexpr TwipsSize unmeasuredPictureSize{twipsPerInch, twipsPerInch};
constexpr TwipsSize unsizedPictureSize{360, 360};

/// The size of a new field object: a sample value of the field's type and length, formatted as the object will be
/// and measured by the report's printer.
TwipsSize measureFieldSample(const RDReportDefinition& report, const RDFieldDefinition& field,
                             const FieldObjectStyle& style)
{
    const ValueType type = field.getValueType();
    std::int32_t length = field.getLength();
    if (type == ValueType::string)
        length = std::min(length, longestStringSample);
    else if (isMemoType(type))
        length = memoSampleLength;
    TwipsSize size{0, 0};
    Printer* printer = report.getPrinter();
    if (printer && printer->isValid() && printer->getDC().setFont(style.font)) {
        FormattedValueText sample;
        const RDFieldFormat format(*style.fieldFormat);
        const RDFontColour fontColour(style.font, style.colour);
        if (succeeded(formatSampleWithFontColour(sample, &printer->getDC(), isMemoType(type) ? ValueType::string : type,
                                                 length, *style.objectFormat, format, fontColour)))
            size = printer->getDC().getTextExtent(sample.buildFullText());
        printer->deselectFont();
    }
    if (size.width == 0)
        size.width = unmeasuredSampleWidth;
    else if (field.isEvaluatedBeforeReadingRecords())
        size.width = static_cast<std::int16_t>(static_cast<float>(size.width) * constantValueWidening);
    if (size.height == 0)
        size.height = unmeasuredSampleHeight;
    return size;
}

/// The rectangle of a new object at that position; none when it would pass the largest position.
std::optional<TwipsRect> rectAt(LONG left, LONG top, TwipsSize size)
{
    const std::int64_t right = std::int64_t{left} + size.width;
    const std::int64_t bottom = std::int64_t{top} + size.height;
    if (left < 0 || top < 0 || right > std::numeric_limits<Twips>::max() || bottom > std::numeric_limits<Twips>::max())
        return std::nullopt;
    return TwipsRect{left, top, static_cast<Twips>(right), static_cast<Twips>(bottom)};
}

/// The look of a new field object of the type: the defaults of new objects and of new fields.
AutomationResult newFieldObjectStyle(RDReportDefinition& report, ValueType type, NewObjectFontKind fontKind,
                                     FieldObjectStyle& style)
{
    FontManager* fonts = report.getFontManager();
    LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, fontKind) : nullptr;
    NewObjectOptions& defaults = getNewObjectOptions();
    style = {font, RGB(0, 0, 0), defaults.getCommonFormat(type), defaults.getBorderFormat(type),
             getDefaultFieldFormats().getFormatForValueType(type)};
    if (!style.font || !style.objectFormat || !style.border || !style.fieldFormat)
        return E_OUTOFMEMORY;
    return S_OK;
}

/// Makes a field object for the field with the defaults of new objects, and places it in the section.
AutomationResult makeFieldObject(RDSection& section, RDFieldDefinition& given, NewObjectFontKind fontKind, LONG left,
                                 LONG top, RDReportObject*& placed)
{
    RDReportDefinition& report = *section.getReportDefinition();
    RDFieldDefinition* field = &given;
    // A summary of another group is shown here as the same summary of this section's group.
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(field);
    if (summary && !summary->isForCrossTab() && section.getAreaPair() &&
        summary->getAreaPair() != section.getAreaPair()) {
        RDSummaryFieldDefinition* here = nullptr;
        RETURN_IF_ERROR(report.getFieldManager()->getSummaryFieldForPair(*summary, *section.getAreaPair(), here));
        field = summary = here;
    }
    FieldObjectStyle style;
    RETURN_IF_FAILED(newFieldObjectStyle(report, field->getValueType(), fontKind, style).toHResult(__uuidof(ISection)));
    RDFieldFormat fieldFormat(*style.fieldFormat);
    if (summary && summary->getKey().isPercentage)
        fieldFormat.setPercentFormat(true);
    style.fieldFormat = &fieldFormat;
    auto made = std::make_unique<RDFieldObject>(&section, *field, style);
    const std::optional<TwipsRect> rect = rectAt(left, top, measureFieldSample(report, *field, style));
    if (!rect)
        return E_INVALIDARG;
    return placeObject(section, std::move(made), *rect, placed);
}

/// The default text of an unbound field's formula: a constant of its type, computed while the records are read.
std::wstring defaultUnboundFormulaText(ValueType type)
{
    std::wstring_view constant;
    switch (type) {
    case ValueType::number: constant = L"0.0"; break;
    case ValueType::currency: constant = L"$0.0"; break;
    case ValueType::boolean: constant = L"True"; break;
    case ValueType::date: constant = L"Date(0, 0, 0)"; break;
    case ValueType::time: constant = L"Time(0, 0, 0)"; break;
    case ValueType::string: constant = L"Space(10)"; break;
    case ValueType::dateTime: constant = L"DateTime(0, 0, 0, 0, 0, 0)"; break;
    default: break;
    }
    return L"WhileReadingRecords; \n" + std::wstring(constant);
}

struct UnboundType
{
    std::int32_t automationType;
    ValueType type;
    std::wstring_view name;
};

constexpr UnboundType unboundTypes[] = {
    {ztNumberField, ValueType::number, L"Number"},
    {ztCurrencyField, ValueType::currency, L"Currency"},
    {ztBooleanField, ValueType::boolean, L"Boolean"},
    {ztDateField, ValueType::date, L"Date"},
    {ztTimeField, ValueType::time, L"Time"},
    {ztStringField, ValueType::string, L"String"},
    {ztDateTimeField, ValueType::dateTime, L"DateTime"},
};

/// The last number that an unbound field's name may take.
constexpr int lastUnboundNumber = 16000;

/// "Unbound" and the type's name, with the first number from 1 that names neither a formula of the report nor an
/// object of the document. Empty when the numbers run out.
std::wstring makeUnboundName(const RDReportDefinition& report, std::wstring_view typeName)
{
    CSDoc* document = dynamic_cast<CSDoc*>(report.getDocument());
    for (int number = 1;; ++number) {
        const std::wstring candidate = L"Unbound" + std::wstring(typeName) + std::to_wstring(number);
        const bool namesObject = document && document->getNameRegistry().lookup(candidate);
        const bool namesFormula =
            number <= lastUnboundNumber && report.getFieldManager()->isFieldNameUsed(candidate, FieldKind::formula);
        if (namesObject || namesFormula)
            continue;
        return number >= lastUnboundNumber ? std::wstring() : candidate;
    }
}

/// The size of an unbound field: a sample of its type as the display writes it, and the default font's height.
TwipsSize measureUnboundSample(ValueType type, const FieldObjectStyle& style)
{
    TwipsSize size{0, style.font->metrics().height};
    const DcHandle display = createDisplayIC();
    if (!display)
        return size;
    CSDrawContext context(DeviceContext(display.get()));
    if (context.setFont(style.font)) {
        FormattedValueText sample;
        const RDFieldFormat format(*style.fieldFormat);
        const RDFontColour fontColour(style.font, style.colour);
        if (succeeded(formatSampleWithFontColour(sample, &context, type, 0, *style.objectFormat, format, fontColour)))
            size.width = context.getTextExtent(sample.buildFullText()).width;
        context.setFont(nullptr);
    }
    return size;
}

} // namespace

HRESULT RDSectionProxy::AddFieldObject(VARIANT field, LONG left, LONG top, IFieldObject** object)
{
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        FieldArgument argument;
        if (!resolveField(*section, field, argument))
            return E_INVALIDARG;
        // A picture held in the database has an object of its own kind.
        if (argument.field->isBlobType())
            return AutomationText::invalidValueType;
        const NewObjectFontKind font =
            argument.field->isGroupNameField() ? NewObjectFontKind::groupNameField : NewObjectFontKind::field;
        RDReportObject* placed = nullptr;
        RETURN_IF_FAILED(
            makeFieldObject(*section, *argument.field, font, left, top, placed).toHResult(__uuidof(ISection)));
        return placed->queryProxyInterface(__uuidof(IFieldObject), reinterpret_cast<void**>(object));
    });
}

HRESULT RDSectionProxy::AddBlobFieldObject(VARIANT field, LONG left, LONG top, IBlobFieldObject** object)
{
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        FieldArgument argument;
        if (!resolveField(*section, field, argument))
            return E_INVALIDARG;
        if (!argument.field->isBlobType())
            return AutomationText::invalidValueType;
        // A new object shows no sample picture, and so starts at an inch square.
        auto made = std::make_unique<RDBlobFieldObject>(section, argument.field);
        const TwipsRect rect = TwipsRect::at({left, top}, made->getNaturalSize().value_or(unmeasuredPictureSize));
        RDReportObject* placed = nullptr;
        RETURN_IF_FAILED(placeObject(*section, std::move(made), rect, placed).toHResult(__uuidof(ISection)));
        return placed->queryProxyInterface(__uuidof(IBlobFieldObject), reinterpret_cast<void**>(object));
    });
}

HRESULT RDSectionProxy::AddSummaryFieldObject(VARIANT field, ZTSummaryType given, LONG left, LONG top,
                                              VARIANT secondFieldOrFactor, IFieldObject** object)
{
    const std::int32_t operation = enumArgument(given);
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        const AreaPairKind kind = section->getAreaPairKind();
        if (kind == AreaPairKind::page || kind == AreaPairKind::detail)
            return AutomationText::invalidSection;
        if (operation < ztSTSum || operation > ztSTDPercentage)
            return AutomationText::invalidSummaryType;
        const bool takesNumber = operation == ztSTDPercentile || operation == ztSTDNthLargest ||
                                 operation == ztSTDNthSmallest || operation == ztSTDNthMostFrequent ||
                                 operation == ztSTDPercentage;
        std::int32_t factor = 0;
        if (takesNumber) {
            if (!isIntegerVariant(secondFieldOrFactor))
                return E_INVALIDARG;
            factor = getIntegerFromVariant(secondFieldOrFactor);
        }
        RDReportDefinition& report = *section->getReportDefinition();
        // The uses that names took are given back on every way out.
        FieldArgument second;
        const bool takesSecondField =
            operation == ztSTDCorrelation || operation == ztSTDCovariance || operation == ztSTDWeightedAvg;
        if (takesSecondField && !resolveField(*section, secondFieldOrFactor, second))
            return E_INVALIDARG;
        FieldArgument summarized;
        if (!resolveField(*section, field, summarized))
            return E_INVALIDARG;
        if (!CMSummaryFieldDefinitions::isValidSummaryType(operation, *summarized.field))
            return AutomationText::invalidSummaryType;

        SummaryKey key{.areaPair = section->getAreaPair(),
                       .field = summarized.field,
                       .operation = static_cast<SummaryOperation>(operation),
                       .secondField = second.field,
                       .parameter = static_cast<std::uint16_t>(factor)};
        if (operation == ztSTDPercentage) {
            // The level of the total that counts as a hundred: a group outside this section's.
            if (factor < 0 || factor >= section->getLevel())
                return E_INVALIDARG;
            const auto& divided = static_cast<const RDSummaryFieldDefinition&>(*summarized.field);
            key = {.areaPair = section->getAreaPair(),
                   .field = divided.getSummarizedField(),
                   .operation = divided.getOperation(),
                   .isPercentage = true,
                   .percentageLevel = static_cast<std::int16_t>(factor)};
        } else if (factor < 0 || factor > std::numeric_limits<std::uint16_t>::max()) {
            return E_INVALIDARG;
        }
        RDSummaryFieldDefinition* summary = nullptr;
        RETURN_IF_ERROR(report.getFieldManager()->getSummaryField(key, summary));
        // A section shows a summary once.
        if (section->findObject([&](const RDReportObject& each) { return each.getFieldDefinition() == summary; }))
            return S_OK;
        RDReportObject* placed = nullptr;
        RETURN_IF_FAILED(makeFieldObject(*section, *summary, NewObjectFontKind::field, left, top, placed)
                             .toHResult(__uuidof(ISection)));
        return placed->queryProxyInterface(__uuidof(IFieldObject), reinterpret_cast<void**>(object));
    });
}

HRESULT RDSectionProxy::AddUnboundFieldObject(ZTFieldValueType given, LONG left, LONG top, IFieldObject** object)
{
    const std::int32_t automationType = enumArgument(given);
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        const auto unbound = std::ranges::find(unboundTypes, automationType, &UnboundType::automationType);
        if (unbound == std::end(unboundTypes))
            return E_INVALIDARG;
        RDReportDefinition& report = *section->getReportDefinition();
        const std::wstring name = makeUnboundName(report, unbound->name);
        if (name.empty())
            return E_OUTOFMEMORY;

        // Its size comes from the defaults of new objects, measured on the display.
        FieldObjectStyle style;
        RETURN_IF_FAILED(
            newFieldObjectStyle(report, unbound->type, NewObjectFontKind::field, style).toHResult(__uuidof(ISection)));
        TwipsSize size = measureUnboundSample(unbound->type, style);
        if (size.width == 0)
            size.width = unmeasuredSampleWidth;
        const std::optional<TwipsRect> rect = rectAt(left, top, size);
        if (!rect)
            return E_INVALIDARG;

        // The field is a formula that the host gives a source later; until then it computes a constant of its type.
        RDFormulaFieldDefinition& formula = report.getFieldManager()->addFormulaField(name);
        const auto* document = dynamic_cast<const RDReportDocument*>(report.getDocument());
        formula.setText(defaultUnboundFormulaText(unbound->type),
                        document ? document->getAutomationFormulaSyntax() : FormulaSyntax::zentyrScript);
        ignoreStatus(formula.compile());
        report.updateViews(ViewHint::formulaAdded);
        report.setModified();

        auto made = std::make_unique<RDFieldObject>(section, formula, style);
        RDReportObject* placed = nullptr;
        RETURN_IF_FAILED(placeObject(*section, std::move(made), *rect, placed).toHResult(__uuidof(ISection)));
        ComPtr<IFieldObject> proxy;
        RETURN_IF_FAILED(placed->queryProxyInterface(__uuidof(IFieldObject), proxy.putVoid()));
        RETURN_IF_FAILED(proxy->put_Name(Bstr(name).get()));
        *object = proxy.detach();
        return S_OK;
    });
}

HRESULT RDSectionProxy::AddSpecialVarFieldObject(ZTSpecialVarType given, LONG left, LONG top, IFieldObject** object)
{
    const std::int32_t type = static_cast<std::int32_t>(given);
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        if (type < static_cast<std::int32_t>(SpecialVarType::printDate) ||
            type > static_cast<std::int32_t>(SpecialVarType::pageNofM))
            return E_INVALIDARG;
        RDSpecialVarFieldDefinition* special = nullptr;
        RETURN_IF_FAILED(AutomationResult(section->getReportDefinition()->getFieldManager()->getSpecialVarField(
                                              static_cast<SpecialVarType>(type), special))
                             .toHResult(__uuidof(ISection)));
        RDReportObject* placed = nullptr;
        RETURN_IF_FAILED(makeFieldObject(*section, *special, NewObjectFontKind::field, left, top, placed)
                             .toHResult(__uuidof(ISection)));
        return placed->queryProxyInterface(__uuidof(IFieldObject), reinterpret_cast<void**>(object));
    });
}

HRESULT RDSectionProxy::AddTextObject(BSTR text, LONG left, LONG top, VARIANT formatText, ITextObject** object)
{
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        // Whether the text is formatted is only asked as a yes or no.
        if (!isAbsentVariant(formatText) && !isBooleanVariant(formatText))
            return E_INVALIDARG;
        RDReportDefinition& report = *section->getReportDefinition();
        FontManager* fonts = report.getFontManager();
        LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::text) : nullptr;
        if (!font)
            return E_OUTOFMEMORY;
        const std::wstring_view words = text ? std::wstring_view(text) : std::wstring_view();
        std::unique_ptr<RDTextObject> made =
            RDTextObject::createTextObjectWithText(*section, words, font, RGB(0, 0, 0));
        if (!made)
            return E_OUTOFMEMORY;
        const TwipsSize size = measureText(report, words, *font);
        const std::int64_t right = std::int64_t{left} + size.width;
        const std::int64_t bottom = std::int64_t{top} + size.height;
        if (left < 0 || top < 0 || right > std::numeric_limits<Twips>::max() ||
            bottom > std::numeric_limits<Twips>::max())
            return E_INVALIDARG;
        RDReportObject* placed = nullptr;
        RETURN_IF_FAILED(placeObject(*section, std::move(made),
                                     {left, top, static_cast<Twips>(right), static_cast<Twips>(bottom)}, placed)
                             .toHResult(__uuidof(ISection)));
        return placed->queryProxyInterface(__uuidof(ITextObject), reinterpret_cast<void**>(object));
    });
}

HRESULT RDSectionProxy::AddLineObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT endSection,
                                      ILineObject** object)
{
    return call(object, [&] {
        return addDrawing<RDLineObject>(*this, target(), left, top, right, bottom, endSection, object);
    });
}

HRESULT RDSectionProxy::AddBoxObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT endSection,
                                     IBoxObject** object)
{
    return call(object,
                [&] { return addDrawing<RDBoxObject>(*this, target(), left, top, right, bottom, endSection, object); });
}

HRESULT RDSectionProxy::DeleteObject(VARIANT reportObject)
{
    return call([&]() -> HRESULT {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        RDReportObject* object = nullptr;
        RETURN_IF_FAILED(findObjectToDelete(*section, reportObject, object));
        // A field of the details takes its heading in the page header with it.
        if (RDReportObject* heading = findFieldHeading(*section, *object))
            RETURN_IF_FAILED(AutomationResult(section->getReportDefinition()->deleteObject(*heading, false))
                                 .toHResult(__uuidof(ISection)));
        if (auto* document = dynamic_cast<CSDoc*>(section->getReportDefinition()->getDocument()))
            RETURN_IF_FAILED(recordChangeInHistory(*document, __uuidof(ISection)));
        // The definition tells the views, deletes the object and marks the report.
        return AutomationResult(section->getReportDefinition()->deleteObject(*object, false))
            .toHResult(__uuidof(ISection));
    });
}

HRESULT RDSectionProxy::AddPictureObject(BSTR path, LONG left, LONG top, IZTOleObject** object)
{
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        RDReportDocument* document = section->getReportDefinition()->getReportDocument();
        if (!document)
            return E_POINTER;
        auto item = std::make_unique<RDOleItem>(*document);
        // A picture that cannot be read gives its reason, "Unrecognized picture format." for one that is damaged.
        if (const Status status = item->createFromPictureFile(std::wstring(bstrView(path))); failed(status))
            return comErrorFromStatus(__uuidof(ISection), status);
        auto made = std::make_unique<RDOleObject>(section, std::move(item));
        const TwipsRect rect = TwipsRect::at({left, top}, made->getNaturalSize().value_or(unsizedPictureSize));
        RDReportObject* placed = nullptr;
        RETURN_IF_FAILED(placeObject(*section, std::move(made), rect, placed).toHResult(__uuidof(ISection)));
        return placed->queryProxyInterface(__uuidof(IZTOleObject), reinterpret_cast<void**>(object));
    });
}

} // namespace zentyr
