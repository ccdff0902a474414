/*
 * Serves the automation members of a field object: getters read the model object directly, while
 * setters of colour, alignment and format change a copy and hand the whole copy back, so a failure
 * on the way leaves the model as it was. Field format setters run on a setter rule with the steps
 * validate, isUnchanged, apply and announce; colour, font and alignment setters ask the host's
 * sinks themselves through requestEdit. Condition formulas are routed by number, through a table
 * of ranges, to the font colour, to one group of the field format or to the base class. The last
 * part answers the designer's yes-or-no questions and opens its dialogs on the object.
 */
#include "automation/objects/RDFieldObjectProxy.h"

#include "automation/AutomationMessages.h"
#include "automation/arguments/ColourArgument.h"
#include "support/com/EnumArgument.h"
#include "automation/arguments/LineSpacingArgument.h"
#include "automation/fields/RDFieldDefinitionProxy.h"
#include "automation/objects/ObjectMessages.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/ConditionFormulaTypes.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "support/changes/CSOwnedChangeData.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "formats/valuetext/FormattedValueText.h"
#include "support/com/VariantArguments.h"

#include <olectl.h>

#include <optional>

namespace zentyr {
namespace {

// The numbers that requestEdit and the setter rules carry to name the member being changed. Each
// has to equal the member's dispatch id in the interface, because a host tells members apart by
// that number alone.
enum FieldObjectMember : DISPID {
    textColorId = 117,
    fontId = 118,
    horAlignmentId = 120,
    useSystemDefaultsId = 125,
    dateWindowsDefaultTypeId = 138,
    lineSpacingTypeId = 501,
    setUnboundFieldSourceId = 474,
    conditionFormulaId = 760,
};

using Property = FormatPropertyId;

/// Which options of a field object a condition formula belongs to.
enum class ConditionGroup { objectOrBorder, fontColour, fieldFormat };

// One row of the routing table for condition formulas. Both ends of the range belong to it. The
// kind counts only for the fieldFormat group; the fontColour row leaves it at its default, and
// callers test the group before they look at the kind.
struct ConditionRange
{
    std::int32_t first;
    std::int32_t last;
    ConditionGroup group;
    FieldFormatKind kind = FieldFormatKind::common;
};

/// The condition formulas of a field object's own options. The object format and the border are the base's.
constexpr ConditionRange fieldConditionRanges[] = {
    {20, 20, ConditionGroup::fieldFormat, FieldFormatKind::boolean},
    {80, 80, ConditionGroup::fieldFormat, FieldFormatKind::common},
    {100, 112, ConditionGroup::fieldFormat, FieldFormatKind::number},
    {114, 114, ConditionGroup::fieldFormat, FieldFormatKind::number},
    {120, 134, ConditionGroup::fieldFormat, FieldFormatKind::date},
    {140, 141, ConditionGroup::fieldFormat, FieldFormatKind::dateTime},
    {160, 168, ConditionGroup::fieldFormat, FieldFormatKind::time},
    {180, 185, ConditionGroup::fontColour},
    {200, 200, ConditionGroup::fieldFormat, FieldFormatKind::string},
};

// Lies in the fontColour range 180 to 185. put_TextColor uses it to find the formula that a fixed
// colour replaces.
constexpr auto colourConditionType = static_cast<ConditionFormulaType>(180);

/// The object-format formulas that a field object has no option for.
constexpr std::int32_t refusedFormatTypes[] = {66};

/// Null for a formula of the object format or the border, which the base answers.
const ConditionRange* findFieldCondition(std::int32_t type)
{
    // The ranges do not overlap, so the first hit is the only one and the order of the rows is
    // free; a new row has to keep it so. Type 105 falls in 100 to 112 and gives the number row,
    // while 113 lies between two rows and gives null.
    for (const ConditionRange& range : fieldConditionRanges) {
        if (type >= range.first && type <= range.last)
            return &range;
    }
    return nullptr;
}

/// A number's formulas are the currency's when the field holds an amount of money.
FieldFormatKind kindForValue(const ConditionRange& range, ValueType type)
{
    // Only number rows are redirected. Type 105 on a currency field reads the currency options, on
    // any other field the number options; type 125 stays with the date options whatever the field
    // holds.
    return range.kind == FieldFormatKind::number && type == ValueType::currency ? FieldFormatKind::currency
                                                                                : range.kind;
}

// An option without a formula gives an empty text and no error: the cast of a null pointer is
// null, and so is the cast of a field that is not a formula definition.
std::wstring formulaText(const FieldHold& formula)
{
    const auto* definition = dynamic_cast<const RDFormulaFieldDefinition*>(formula.get());
    return definition ? definition->getText() : std::wstring();
}

/// A format property asks the host's sinks once the object is known to be there, and the section is asked whether it
/// may change only when the value does.
constexpr SetterRule formatPropertyRule(DISPID member)
{
    // Writing the value that is already there therefore succeeds even where the section may not be
    // changed. The rule sets no modified mark because applyFieldFormat goes through the report
    // definition, which does the marking; a mark here would be a second one.
    return {member,
            EditPermission::designOrFormatting,
            EditGate::afterChecks,
            HistoryEntry::beforeChange,
            WhileFormatting::recorded,
            ModifiedMark::none,
            PermissionOrder::afterNoChangeTest};
}

/// A formula is part of the design whatever the section is doing: no permission and no sinks are asked. Like any
/// other change it marks the report and ends the undo history, except while the section is being formatted.
constexpr SetterRule fieldConditionRule{conditionFormulaId, EditPermission::unchecked, EditGate::none,
                                        HistoryEntry::afterChange, WhileFormatting::unrecorded};

/// Going back to the regional settings is a matter of design: not while the section is formatted.
constexpr SetterRule systemDefaultsRule(DISPID member)
{
    // The setters that use this rule give no isUnchanged step, so writing the same value again
    // still runs apply and takes the regional settings afresh.
    return {member,
            EditPermission::design,
            EditGate::afterChecks,
            HistoryEntry::beforeChange,
            WhileFormatting::recorded,
            ModifiedMark::none};
}

} // namespace

RDFieldObjectProxy::RDFieldObjectProxy(RDFieldObject& object) : RDTextualObjectProxy(object) {}

// Carries the state of the font object held in m_font into the model. Unlike putref_Font it
// attaches nothing, as the font is the held one already, and it asks no sink itself before it
// hands the copy to applyFontColour.
HRESULT RDFieldObjectProxy::fontObjectChanged() const
{
    if (!target() || !m_font.get())
        return E_POINTER;
    ComPtr<IFont> oleFont;
    RETURN_IF_FAILED(m_font.get()->QueryInterface(IID_IFont, oleFont.putVoid()));
    FontManager* fonts = target()->getReportDefinition()->getFontManager();
    LogicalFont* logical = fonts ? fonts->getFontForOleFont(*oleFont) : nullptr;
    // A report without a font manager and a font that the manager cannot match end alike in
    // E_OUTOFMEMORY, before the font colour is copied.
    if (!logical)
        return E_OUTOFMEMORY;
    RDFontColour copy(*target()->getFontColour());
    copy.setFont(logical);
    return applyFontColour(fontId, copy);
}

// The field and its value

HRESULT RDFieldObjectProxy::get_Field(IDispatch** field)
{
    return call(field, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        const RDFieldDefinition* definition = target()->getFieldDefinition();
        if (!definition)
            return E_POINTER;
        return definition->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(field));
    });
}

HRESULT RDFieldObjectProxy::valueAt(RecordPosition position, VARIANT* value) const noexcept
{
    return call(value, [&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        return getFieldValue(target()->getFieldDefinition(), position, value);
    });
}

HRESULT RDFieldObjectProxy::SetUnboundFieldSource(BSTR formulaText)
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // The sinks are asked before the kind of field is looked at, so a refusal gives S_OK even
        // for a field that is no formula.
        if (!requestEdit(setUnboundFieldSourceId))
            return S_OK;
        auto* formula = dynamic_cast<RDFormulaFieldDefinitionBase*>(target()->getFieldDefinition());
        // The cast alone is not enough: the definition must also call itself a formula field. A
        // missing definition casts to null and gets the same message.
        if (!formula || !formula->isFormulaField())
            return AutomationText::notBlankField;
        const ComPtr<IFormulaFieldDefinition> automation = formula->getProxyInterface<IFormulaFieldDefinition>();
        if (!automation)
            return E_NOINTERFACE;
        // The text goes in first because compile takes no argument and works on what the
        // definition holds. An error from compile thus comes back after put_Text has succeeded.
        RETURN_IF_FAILED(automation->put_Text(formulaText));
        return formula->compile();
    });
}

// Colour and font: always through a copy of the object's font and colour.

HRESULT RDFieldObjectProxy::get_TextColor(OLE_COLOR* colour)
{
    return read(colour, [](RDFieldObject& object) -> OLE_COLOR {
        const RDFontColour* fontColour = object.getFontColour();
        return fontColour ? fontColour->colour : noColour;
    });
}

HRESULT RDFieldObjectProxy::put_TextColor(OLE_COLOR colour)
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // The sinks come before the conversion of the colour, so a refused edit returns S_OK even
        // when the colour given could not be converted.
        if (!requestEdit(textColorId))
            return S_OK;
        COLORREF wanted = noBackColour;
        RETURN_IF_FAILED(colourFromHost(colour, wanted));
        RDFontColour copy(*target()->getFontColour());
        const FormatPropertyId formula = propertyOfConditionFormulaType(colourConditionType);
        // The same colour counts as unchanged only when no formula is attached. If the object is
        // red and also has a colour formula, writing red again still goes on, because the fixed
        // colour has to take the formula's place.
        if (copy.colour == wanted && !copy.conditions().get(formula))
            return S_OK;
        copy.colour = wanted;
        copy.setConditionFormula(nullptr, formula);
        return applyFontColour(textColorId, copy);
    });
}

HRESULT RDFieldObjectProxy::get_Font(IFontDisp** font)
{
    return call(font, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        // The model's font is passed as a function, so m_font decides whether the model has to be
        // asked. fontObjectChanged works on the font object that m_font holds.
        return m_font.provide([&] { return target()->getFont(); }, font);
    });
}

HRESULT RDFieldObjectProxy::putref_Font(IFontDisp* font)
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // The edit state and the permission are sets of bits; no bit in common means that neither
        // design nor formatting allows the change. The test stands before requestEdit, so the host
        // is not asked about an edit that would be denied anyway.
        if ((static_cast<std::uint8_t>(editState()) & static_cast<std::uint8_t>(EditPermission::designOrFormatting)) ==
            0)
            return E_ACCESSDENIED;
        if (!requestEdit(fontId))
            return S_OK;
        // A null font is reported only after the sinks have agreed; a refusal returns S_OK before
        // this test is reached.
        if (!font)
            return E_POINTER;
        ComPtr<IFont> oleFont;
        RETURN_IF_FAILED(font->QueryInterface(IID_IFont, oleFont.putVoid()));
        FontManager* fonts = target()->getReportDefinition()->getFontManager();
        LogicalFont* logical = fonts ? fonts->getFontForOleFont(*oleFont) : nullptr;
        if (!logical)
            return E_OUTOFMEMORY;
        RDFontColour copy(*target()->getFontColour());
        copy.setFont(logical);
        // Attached only once the font has a logical font, so a font that cannot be matched does
        // not replace the held one. If attaching fails, the model keeps its former font colour.
        RETURN_IF_FAILED(m_font.attach(font));
        return applyFontColour(fontId, copy);
    });
}

// Alignment

HRESULT RDFieldObjectProxy::get_HorAlignment(ZTAlignment* alignment)
{
    return read(alignment, [](RDFieldObject& object) { return object.getObjectFormat().horizontalAlignment; });
}

HRESULT RDFieldObjectProxy::put_HorAlignment(ZTAlignment given)
{
    const std::int32_t alignment = enumArgument(given);
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        if (!requestEdit(horAlignmentId))
            return S_OK;
        // Tested as a plain number before the cast, so a number outside byValueType to justified
        // never becomes an enum value. Both ends are allowed.
        if (alignment < static_cast<std::int32_t>(HorizontalAlignment::byValueType) ||
            alignment > static_cast<std::int32_t>(HorizontalAlignment::justified))
            return AutomationText::invalidAlignmentType;
        const auto wanted = static_cast<HorizontalAlignment>(alignment);
        // The sinks have been asked: the copy goes straight to the last steps of the object-format path.
        RDReportObjectFormat copy(target()->getObjectFormat());
        // As with the text colour, an equal value is no change only when no formula drives the
        // alignment; otherwise the formula has to be removed and the copy applied.
        if (copy.horizontalAlignment == wanted && !copy.conditions().get(Property::horAlignment))
            return S_OK;
        copy.horizontalAlignment = wanted;
        copy.setConditionFormula(nullptr, Property::horAlignment);
        return applyObjectFormat(horAlignmentId, copy);
    });
}

// The options of the field format: the rows of FieldFormatProperties.cpp.

HRESULT RDFieldObjectProxy::getFormatProperty(DISPID member, short* value) const noexcept
{
    return read(value, [&](RDFieldObject& object) {
        // The row is used without a null test, here and in the overloads below, so the member
        // passed in must be one that the property table holds.
        const FieldFormatProperty& property = *findFieldFormatProperty(member);
        const OptionValue stored = readFieldFormatProperty(property, object);
        // Automation's true is -1, not 1: a flag stored as 1 goes out as -1, while a property that
        // is no flag and holds 3 goes out as 3.
        if (fieldFormatPropertyType(property) == OptionType::flag)
            return static_cast<short>(stored.number != 0 ? VARIANT_TRUE : VARIANT_FALSE);
        return static_cast<short>(stored.number);
    });
}

HRESULT RDFieldObjectProxy::getFormatProperty(DISPID member, LONG* value) const noexcept
{
    // No conversion of flags takes place here: the stored number goes out as it is. A flag has to
    // be read through the short overload.
    return read(value, [&](RDFieldObject& object) {
        return static_cast<LONG>(readFieldFormatProperty(*findFieldFormatProperty(member), object).number);
    });
}

HRESULT RDFieldObjectProxy::getFormatProperty(DISPID member, BSTR* value) const noexcept
{
    return read(value, [&](RDFieldObject& object) {
        return std::wstring(readFieldFormatProperty(*findFieldFormatProperty(member), object).text);
    });
}

HRESULT RDFieldObjectProxy::putFormatProperty(DISPID member, OptionValue value) const noexcept
{
    // Looked up before the call begins, because the setter's choice of steps depends on the row.
    // As in the getters, the member must be in the table.
    const FieldFormatProperty& property = *findFieldFormatProperty(member);
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // A few properties refuse a value even when a host's sink would refuse the edit.
        const bool validatesFirst = validatesBeforeGate(property);
        if (validatesFirst)
            RETURN_IF_FAILED(validateFieldFormatProperty(property, value).toHResult(__uuidof(IFieldObject)));
        // Filled by isUnchanged and used by apply, which dereferences it without a test. The rule
        // must therefore keep the no-change test ahead of the change, and the isUnchanged step
        // cannot be dropped.
        std::optional<RDFieldFormat> copy;
        return runSetter(formatPropertyRule(member), setterContext(),
                         {
                             .validate = [&]() -> AutomationResult {
                                 // The value is validated once: either above, ahead of the sinks,
                                 // or here in the setter's own order.
                                 return validatesFirst ? S_OK : validateFieldFormatProperty(property, value);
                             },
                             .isUnchanged =
                                 [&] {
                                     copy.emplace(*target()->getFieldFormatOptions());
                                     return hasFieldFormatValue(property, *target(), *copy, value);
                                 },
                             .apply =
                                 [&] {
                                     // The object is passed beside the copy, but the change is
                                     // stored only by applyFieldFormat. The returned flag says
                                     // whether the copy is to be marked as customised.
                                     const bool customised = setFieldFormatProperty(property, *target(), *copy, value);
                                     return applyFieldFormat(*copy, customised);
                                 },
                         });
    });
}

// The last step of the setters that change field format options; put_ConditionFormula stores its
// copy directly instead. The format passed in may be altered by markCustomised, so hand over a
// private copy and never the object's own options. The store is given to the report definition as
// a function, which lets it do its own work around the change.
AutomationResult RDFieldObjectProxy::applyFieldFormat(RDFieldFormat& format, bool customised) const
{
    RDFieldObject& object = *target();
    if (customised)
        format.markCustomised(object.getValueType());
    // The report tells the views and marks itself, unless the section is being formatted.
    return object.getReportDefinition()->setFieldFormat(object, [&] { return object.setFieldFormat(format); });
}

HRESULT RDFieldObjectProxy::get_UseSystemDefaults(VARIANT_BOOL* use)
{
    return read(use, [](RDFieldObject& object) { return object.getFieldFormatOptions()->common().useSystemDefaults; });
}

HRESULT RDFieldObjectProxy::put_UseSystemDefaults(VARIANT_BOOL use)
{
    return setProperty(systemDefaultsRule(useSystemDefaultsId), {.apply = [&] {
                           RDFieldObject& object = *target();
                           const ValueType type = object.getValueType();
                           RDFieldFormat copy(*object.getFieldFormatOptions());
                           copy.common().useSystemDefaults = (use != VARIANT_FALSE);
                           // Turning the setting off only clears the flag and leaves the options
                           // as they stand. Turning it on also fills the options again from the
                           // defaults for the object's value type.
                           if ((use != VARIANT_FALSE)) {
                               // This and the Windows date form are read before
                               // initialiseFieldFormat, which works on the same copy and may
                               // overwrite them; read later, they would no longer tell what the
                               // object had.
                               const bool hadSymbol = copy.currency().currencySymbolType != CurrencySymbolType::none;
                               const WindowsDateType windowsDate = copy.date().windowsDefaultType;
                               const RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
                               defaults.initialiseFieldFormat(copy, type);
                               if (type == ValueType::number && !hadSymbol)
                                   copy.number().currencySymbolType = CurrencySymbolType::none;
                               // A date that followed a Windows form keeps following that form.
                               // With longDate stored before, the date options are taken from the
                               // regional long date, whatever form the defaults have just put in.
                               if (type == ValueType::date && windowsDate != WindowsDateType::none)
                                   copy.date().assignOptions(defaults.regional().getWindowsDate(windowsDate));
                           }
                           return applyFieldFormat(copy, false);
                       }});
}

HRESULT RDFieldObjectProxy::get_DateWindowsDefaultType(ZTDateWindowsDefaultType* type)
{
    return read(type, [](RDFieldObject& object) { return object.getFieldFormatOptions()->date().windowsDefaultType; });
}

HRESULT RDFieldObjectProxy::put_DateWindowsDefaultType(ZTDateWindowsDefaultType given)
{
    const std::int32_t type = enumArgument(given);
    return setProperty(
        systemDefaultsRule(dateWindowsDefaultTypeId),
        {
            .validate = [&]() -> AutomationResult {
                // Both ends are allowed, and the test is made on the plain number before apply
                // casts it to WindowsDateType.
                return type < ztWindowsLong || type > ztNotUsingWindowsDefaults ? E_INVALIDARG : S_OK;
            },
            .apply =
                [&] {
                    RDFieldObject& object = *target();
                    const auto wanted = static_cast<WindowsDateType>(type);
                    RDFieldFormat copy(*object.getFieldFormatOptions());
                    // The dates, times and date-times start again from the regional settings, with the date of the
                    // system's long or short form.
                    RDFieldFormat fresh;
                    const RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
                    defaults.initialiseFieldFormat(fresh, ValueType::dateTime);
                    // Only the long form asks for the long date. The short form and the choice of
                    // no Windows default both start from the options of the short date.
                    fresh.date().assignOptions(defaults.regional().getWindowsDate(
                        wanted == WindowsDateType::longDate ? WindowsDateType::longDate : WindowsDateType::shortDate));
                    // Set after assignOptions so that the wanted value stands whatever the
                    // assigned options carry. With none, the date has the options of the short
                    // form but is recorded as following no Windows form.
                    fresh.date().windowsDefaultType = wanted;
                    // Only the date, date-time and time groups are replaced below; the copy keeps
                    // the object's other groups, such as its number and string options. The flag
                    // is set for every choice, and for none applyFieldFormat then marks this same
                    // copy as customised.
                    copy.common().useSystemDefaults = true;
                    copy.date() = fresh.date();
                    copy.dateTime() = fresh.dateTime();
                    copy.time() = fresh.time();
                    return applyFieldFormat(copy, wanted == WindowsDateType::none);
                },
        });
}

HRESULT RDFieldObjectProxy::get_LineSpacing(double* spacing)
{
    return read(spacing, [](RDFieldObject& object) {
        const RDStringFieldFormat& string = object.getFieldFormatOptions()->string();
        // An exact spacing goes out as the stored number. Any other type goes out as a multiple of
        // the single line: a stored value of one and a half times singleLineSpacing gives 1.5,
        // since the conversion to double comes before the division.
        if (string.lineSpacingType == LineSpacingType::exact)
            return double(static_cast<std::uint32_t>(string.lineSpacing));
        return double(string.lineSpacing) / singleLineSpacing;
    });
}

HRESULT RDFieldObjectProxy::get_LineSpacingType(ZTLineSpacingType* type)
{
    return read(type, [](RDFieldObject& object) { return object.getFieldFormatOptions()->string().lineSpacingType; });
}

HRESULT RDFieldObjectProxy::SetLineSpacing(double spacing, ZTLineSpacingType given)
{
    const std::int32_t type = enumArgument(given);
    // Filled by validate and read by both later steps, so validation has to run first.
    LineSpacing wanted;
    return setProperty(formatPropertyRule(lineSpacingTypeId),
                       {
                           .validate = [&]() -> AutomationResult {
                               // Written as a negation so that NaN is refused too: every
                               // comparison with NaN is false. A spacing of -1 and NaN both give
                               // E_INVALIDARG, while 0 goes on to lineSpacingFromHost.
                               if (!(spacing >= 0))
                                   return E_INVALIDARG;
                               return lineSpacingFromHost(spacing, type, wanted);
                           },
                           .isUnchanged =
                               [&] {
                                   const RDStringFieldFormat& string = target()->getFieldFormatOptions()->string();
                                   return string.lineSpacingType == wanted.type && string.lineSpacing == wanted.value;
                               },
                           .apply =
                               [&] {
                                   RDFieldFormat copy(*target()->getFieldFormatOptions());
                                   copy.string().lineSpacingType = wanted.type;
                                   copy.string().lineSpacing = wanted.value;
                                   return applyFieldFormat(copy, false);
                               },
                       });
}

// Condition formulas: no sink is asked and nothing enters the history.

HRESULT RDFieldObjectProxy::get_ConditionFormula(VARIANT formulaType, BSTR* text)
{
    std::int32_t type = 0;
    // A failed reading is kept and not returned at once, so that it is reported inside the call
    // below, after the test for a missing object.
    const HRESULT read = RDReportObjectProxy::readConditionTypeArgument(formulaType, type);
    const ConditionRange* range = SUCCEEDED(read) ? findFieldCondition(type) : nullptr;
    // Three ways lead on from here. Type 180 has a range and is answered below; 66 has none but is
    // refused, so it must not reach the base; a readable type in neither list, such as 113, goes
    // to the base.
    if (SUCCEEDED(read) && !range && std::ranges::find(refusedFormatTypes, type) == std::end(refusedFormatTypes))
        return RDReportObjectProxy::get_ConditionFormula(formulaType, text);
    return call(text, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        if (FAILED(read))
            return read;
        // Only a refused type can still be without a range at this point, as the base has taken
        // the others.
        if (!range)
            return E_INVALIDARG;
        const auto conditionType = static_cast<ConditionFormulaType>(type);
        RDFieldObject& object = *target();
        if (range->group == ConditionGroup::fontColour)
            return copyStringToBstr(text,
                                    formulaText(getConditionFormulaByType(*object.getFontColour(), conditionType)));
        const RDFieldFormat& format = *object.getFieldFormatOptions();
        // The value type decides between the number and currency groups, so the same formula type
        // may read different options once the field holds another type of value.
        const RDFormatOptionsBase& kind = format.kind(kindForValue(*range, object.getValueType()));
        return copyStringToBstr(text, formulaText(getConditionFormulaByType(kind, conditionType)));
    });
}

HRESULT RDFieldObjectProxy::put_ConditionFormula(VARIANT formulaType, BSTR text)
{
    std::int32_t type = 0;
    const HRESULT read = RDReportObjectProxy::readConditionTypeArgument(formulaType, type);
    const ConditionRange* range = SUCCEEDED(read) ? findFieldCondition(type) : nullptr;
    // The same routing as in get_ConditionFormula. The two must agree, or a formula could be
    // written in one place and read in another.
    if (SUCCEEDED(read) && !range && std::ranges::find(refusedFormatTypes, type) == std::end(refusedFormatTypes))
        return RDReportObjectProxy::put_ConditionFormula(formulaType, text);
    return setProperty(
        fieldConditionRule,
        {
            .validate = [&]() -> AutomationResult {
                RETURN_IF_FAILED(read);
                return range ? S_OK : E_INVALIDARG;
            },
            .apply = [&]() -> AutomationResult {
                const auto conditionType = static_cast<ConditionFormulaType>(type);
                RDFieldObject& object = *target();
                // A null BSTR stands for an empty string in automation, so both reach
                // setCompiledCondition as the same empty text.
                const std::wstring given = text ? text : L"";
                if (range->group == ConditionGroup::fontColour) {
                    RDFontColour copy(*object.getFontColour());
                    // The formula is set on the copy, with the object's field definition passed
                    // along. If this fails, the copy is dropped and the object keeps its former
                    // formula.
                    RETURN_IF_FAILED(setCompiledCondition(copy, conditionType, given, object.getFieldDefinition()));
                    return object.setFontColour(copy);
                }
                RDFieldFormat copy(*object.getFieldFormatOptions());
                RETURN_IF_FAILED(setCompiledCondition(copy.kind(kindForValue(*range, object.getValueType())),
                                                      conditionType, given, object.getFieldDefinition()));
                // Stored directly and not through applyFieldFormat, because the announce step
                // below tells the views itself.
                return object.setFieldFormat(copy);
            },
            .announce =
                [&] {
                    RDFieldObject& object = *target();
                    // The hint and the change data have to match the group that was stored: a font
                    // colour is announced as an object property, the rest as a field format. The
                    // change data are local, so the pointer is good only during updateViews.
                    if (range->group == ConditionGroup::fontColour) {
                        CSOwnedChangeData change(object);
                        object.getReportDefinition()->updateViews(ViewHint::objectProperty, &change);
                    } else {
                        RDFieldFormatChange change(object);
                        object.getReportDefinition()->updateViews(ViewHint::fieldFormat, &change);
                    }
                },
        });
}

} // namespace zentyr

namespace zentyr {

// The designer's questions

HRESULT RDFieldObjectProxy::askDesigner(BOOL* answer,
                                        const std::function<bool(const RDFieldObject&)>& question) const noexcept
{
    return automationCall(__uuidof(IDFieldObject), [&]() -> HRESULT {
        if (!answer)
            return E_POINTER;
        *answer = FALSE;
        // The questions passed in dereference the field definition without a test, and this check
        // is what lets them. The answer is already FALSE here, so a caller that ignores the error
        // reads a no.
        if (!target() || !target()->getFieldDefinition())
            return E_POINTER;
        *answer = question(*target()) ? TRUE : FALSE;
        return S_OK;
    });
}

HRESULT RDFieldObjectProxy::canBeSummarized(BOOL* can)
{
    return askDesigner(can, [](const RDFieldObject& object) { return object.getFieldDefinition()->isSortableField(); });
}

HRESULT RDFieldObjectProxy::canBeSubtotalled(BOOL* can)
{
    return askDesigner(can, [](const RDFieldObject& object) {
        const RDFieldDefinition& field = *object.getFieldDefinition();
        return field.isSortableField() && isNumericType(field.getValueType());
    });
}

HRESULT RDFieldObjectProxy::canBeGrandTotalled(BOOL* can)
{
    // Asks for no numeric value, unlike a subtotal: a sortable text field gets TRUE here and FALSE
    // from canBeSubtotalled.
    return canBeSummarized(can);
}

HRESULT RDFieldObjectProxy::isSummaryField(BOOL* is)
{
    return askDesigner(is, [](const RDFieldObject& object) { return object.getFieldDefinition()->isSummaryField(); });
}

HRESULT RDFieldObjectProxy::canHighlight(BOOL* can)
{
    // Numbers, amounts, Booleans, dates, times, texts, memos and date-times; not an object repeated on each page
    // across, nor one in a section that is locked, itself or through its area.
    return askDesigner(can, [](const RDFieldObject& object) {
        const auto type = static_cast<std::int32_t>(object.getValueType());
        // The types are compared by their place in the enum, so one added between 0 and
        // persistentMemo becomes highlightable without a change here. dateTime is named apart and
        // is accepted wherever it stands.
        const bool highlightable = (type >= 0 && type <= static_cast<std::int32_t>(ValueType::persistentMemo)) ||
                                   object.getValueType() == ValueType::dateTime;
        const RDSection* section = object.getSection();
        // An object without a section counts as not locked.
        const bool isLocked = section && section->getSectionOptions().isLocked();
        return highlightable && !object.getObjectFormat().repeatOnHorizontalPages && !isLocked;
    });
}

HRESULT RDFieldObjectProxy::isFieldObjectInCrossTab(BOOL* is)
{
    return askDesigner(is, [](const RDFieldObject& object) { return object.isFieldInCrossTab(); });
}

HRESULT RDFieldObjectProxy::getFieldFormattedName(BSTR* name)
{
    return automationCall(__uuidof(IDFieldObject), [&]() -> AutomationResult {
        // Cleared before anything else can fail, so that an error does not leave the caller with
        // an old pointer to free.
        RETURN_IF_FAILED(clearResult(name));
        if (!target())
            return E_POINTER;
        FormattedValueText text;
        RETURN_IF_ERROR(target()->buildDesignerText(text, nullptr));
        return copyStringToBstr(name, text.buildFullText());
    });
}

HRESULT RDFieldObjectProxy::getFieldObjectInCrossTabParent(ICrossTabObject** parent)
{
    return automationCall(__uuidof(IDFieldObject), [&]() -> AutomationResult {
        RETURN_IF_FAILED(clearResult(parent));
        if (!target())
            return E_POINTER;
        // A field object outside a cross-tab has no cross-tab to give.
        if (!target()->isFieldInCrossTab())
            return E_NOINTERFACE;
        // The containing object is checked once more, because only a cross-tab can be returned
        // through this interface; a missing container and one of another kind both give
        // E_NOINTERFACE.
        RDReportObject* grid = target()->getContainingObject();
        return grid && grid->isCrossTab() ? returnValue(*grid, parent) : E_NOINTERFACE;
    });
}

HRESULT RDFieldObjectProxy::editSummaryField()
{
    return automationCall(__uuidof(IDFieldObject), [&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // An object that shows no summary has none to edit: nothing is shown, and nothing changes.
        const RDFieldDefinition* shown = target()->getFieldDefinition();
        // A missing field definition is treated like a field that is no summary: S_OK, with no
        // dialog. The document is looked for only after this, so such an object never fails for
        // want of one.
        if (!shown || !shown->isSummaryField())
            return S_OK;
        const RDReportDefinition* report = target()->getReportDefinition();
        RDReportDocument* document = report ? report->getReportDocument() : nullptr;
        // The request takes the document by reference, so it cannot be built without one.
        if (!document)
            return E_FAIL;
        DesignerDialogRequest request(*document, nullptr);
        request.object = target();
        return openDesignerDialog(DialogId::editSummary, request);
    });
}

HRESULT RDFieldObjectProxy::changeHighlight()
{
    return automationCall(__uuidof(IDFieldObject), [&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        auto* document = dynamic_cast<RDReportDocument*>(target()->getDocument());
        // Covers both no document and one that is not a report document. The result is E_POINTER
        // here, where editSummaryField gives E_FAIL.
        if (!document)
            return E_POINTER;
        // The Highlighting Expert's OK is one "Highlighting" step; a cancel changes nothing.
        DesignerDialogRequest request(*document, nullptr);
        request.object = target();
        return openDesignerDialog(DialogId::highlightingExpert, request);
    });
}

} // namespace zentyr
