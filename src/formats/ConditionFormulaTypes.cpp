/*
 * Maps the numbers and names that automation uses for condition formulas to format properties, and
 * reads or sets the formulas through that mapping. One table drives it all: a row gives the
 * property, the kind of result and the way an existing formula is edited. Setting a formula looks
 * up the property, asks the format whether it offers it, has makeConditionFormula reuse or create
 * the formula, and then hands the result back to the format. A type without a row has no property
 * and gets no formula. The last function stands apart and records format changes in the document's
 * history.
 */
#include "formats/ConditionFormulaTypes.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "model/RDReportDefinition.h"
#include "support/com/AutomationChange.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

using Property = FormatPropertyId;
using Result = FormulaResultKind;

/// How an option that has a formula already is given a new text.
enum class Edit {
    // The formula object stays the same and only its text and syntax change, so pointers to it
    // remain good. Its result kind stays as it was created.
    inPlace,
    // A new formula object is made although one exists, with the result kind and property of the
    // row. The caller must then install the returned pointer, since it differs from the one passed
    // in.
    replace,
    throughReport, ///< in place; the report compiles it and tells its views
};

// One condition formula type. The rows are constants and the names are literals, so pointers to
// rows and views of names last as long as the program.
struct TypeRow
{
    // The value of ConditionFormulaType as callers pass it. It must be unique in the table,
    // because the search stops at the first match.
    std::int32_t type;
    std::wstring_view name;
    Property property;
    // Used only when a formula is created; an existing one that is edited in place is not changed
    // to it.
    Result resultKind;
    Edit edit = Edit::inPlace;
};

// The searches are linear, so the order of rows is free and the numbers may have gaps, as between
// 65 and 67. Names must differ by more than letter case, or the later row could not be reached by
// name. A row that leaves out the last member is edited in place.
constexpr TypeRow typeRows[] = {
    // Booleans
    {20, L"BooleanOutputType", Property::booleanOutputType, Result::booleanOutputType},
    // Borders
    {40, L"LeftLineStyle", Property::leftLineStyle, Result::lineStyle},
    {41, L"RightLineStyle", Property::rightLineStyle, Result::lineStyle},
    {42, L"TopLineStyle", Property::topLineStyle, Result::lineStyle},
    {43, L"BottomLineStyle", Property::bottomLineStyle, Result::lineStyle},
    {44, L"HasDropShadow", Property::dropShadow, Result::boolean},
    {45, L"BackColor", Property::backColor, Result::backgroundColour},
    {46, L"BorderColor", Property::foreColor, Result::foregroundColour},
    {47, L"EnableTightHorizontal", Property::tightHorizontal, Result::boolean},
    // Report objects
    {60, L"Suppress", Property::objectVisibility, Result::boolean, Edit::throughReport},
    {61, L"KeepTogether", Property::keepObjectTogether, Result::boolean, Edit::throughReport},
    {62, L"CloseAtPageBreak", Property::splitAdornment, Result::boolean, Edit::throughReport},
    {63, L"HorAlignment", Property::horAlignment, Result::horizontalAlignment, Edit::throughReport},
    {64, L"CanGrow", Property::expand, Result::boolean, Edit::throughReport},
    {65, L"ToolTipText", Property::toolTipText, Result::string, Edit::throughReport},
    {67, L"HyperLink", Property::hyperlinkText, Result::string, Edit::throughReport},
    {68, L"CssClass", Property::cssClassText, Result::string, Edit::throughReport},
    // All fields
    {80, L"SuppressIfDuplicated", Property::suppressIfDuplicate, Result::boolean},
    // Numbers and currency amounts
    {100, L"DecimalPlaces", Property::nDecimalPlaces, Result::number, Edit::replace},
    {101, L"RoundingType", Property::roundingType, Result::number, Edit::replace},
    {102, L"UseLeadingZero", Property::useLeadingZero, Result::boolean},
    {103, L"NegativeType", Property::negativeType, Result::negativeType, Edit::replace},
    {104, L"CurrencySymbolType", Property::currencySymbolType, Result::currencySymbolType, Edit::replace},
    {105, L"SuppressIfZero", Property::suppressIfZero, Result::boolean},
    {106, L"ThousandsSeparators", Property::useThousandsSeparators, Result::boolean, Edit::replace},
    {107, L"ThousandSymbol", Property::thousandSymbol, Result::string, Edit::replace},
    {108, L"DecimalSymbol", Property::decimalSymbol, Result::string, Edit::replace},
    {109, L"CurrencySymbol", Property::currencySymbol, Result::string, Edit::replace},
    {110, L"UseOneSymbolPerPage", Property::useOneCurrencySymbolPerPage, Result::boolean, Edit::replace},
    {111, L"CurrencyPositionType", Property::currencyPositionType, Result::currencyPosition, Edit::replace},
    {112, L"DisplayReverseSign", Property::useReverseSignForDisplay, Result::boolean},
    {114, L"AllowFieldClipping", Property::allowFieldClipping, Result::boolean, Edit::replace},
    // Dates
    {120, L"YearType", Property::yearType, Result::yearType},
    {121, L"MonthType", Property::monthType, Result::monthType},
    {122, L"DayType", Property::dayType, Result::dayType},
    {123, L"DateWindowsDefaultType", Property::dateWindowsDefaultType, Result::windowsDateType},
    {124, L"DateOrder", Property::dateOrder, Result::dateOrder},
    {125, L"LeadingDayType", Property::dayOfWeekType, Result::dayOfWeekType},
    {126, L"LeadingDaySeparator", Property::dayOfWeekSeparator, Result::string},
    {127, L"LeadingDayPosition", Property::dayOfWeekPosition, Result::dayOfWeekPosition},
    {128, L"DateFirstSeparator", Property::dateFirstSeparator, Result::string},
    {129, L"DateSecondSeparator", Property::dateSecondSeparator, Result::string},
    {130, L"DateEraType", Property::eraType, Result::eraType},
    {131, L"DateCalendarType", Property::calendarType, Result::calendarType},
    {132, L"DatePrefixSeparator", Property::dateZeroSeparator, Result::string},
    {133, L"DateSuffixSeparator", Property::dateThirdSeparator, Result::string},
    {134, L"LeadingDayEnclosure", Property::dayOfWeekEnclosure, Result::dayOfWeekEnclosure},
    // Date-times
    {140, L"DateTimeOrder", Property::dateTimeOrder, Result::dateTimeOrder},
    {141, L"DateTimeSeparator", Property::dateTimeSeparatorString, Result::string},
    // Times
    {160, L"TimeBase", Property::timeBase, Result::timeBase},
    {161, L"AmPmType", Property::amPmType, Result::amPmType},
    {162, L"HourType", Property::hourType, Result::hourType},
    {163, L"MinuteType", Property::minuteType, Result::minuteType},
    {164, L"SecondType", Property::secondType, Result::secondType},
    {165, L"PmString", Property::pmString, Result::string},
    {166, L"AmString", Property::amString, Result::string},
    {167, L"MinuteSecondSeparator", Property::minuteSecondSeparator, Result::string},
    {168, L"HourMinuteSeparator", Property::hourMinuteSeparator, Result::string},
    // Fonts
    {180, L"FontColor", Property::fontColor, Result::foregroundColour},
    {181, L"Font", Property::fontName, Result::fontName},
    {182, L"FontStyle", Property::fontStyle, Result::fontStyle},
    {183, L"FontSize", Property::fontSize, Result::fontSize},
    {184, L"FontStrikeOut", Property::fontStrikeout, Result::fontStrikeout},
    {185, L"FontUnderLine", Property::fontUnderline, Result::fontUnderline},
    // Strings
    {200, L"TextFormat", Property::textInterpretation, Result::textInterpretation},
    // Subreports
    {220, L"CaptionFormula", Property::onDemandSubreport, Result::string},
    {221, L"DrillDownTabTextFormula", Property::subreportTabText, Result::string},
};

// ConditionFormulaType has no named enumerators, so it can carry any 32-bit number, and this
// lookup is what tells whether the number means anything. Null if it does not.
const TypeRow* findTypeRow(ConditionFormulaType type)
{
    const auto row = std::ranges::find(typeRows, static_cast<std::int32_t>(type), &TypeRow::type);
    return row == std::end(typeRows) ? nullptr : row;
}

} // namespace

HRESULT conditionFormulaTypeFromName(std::wstring_view name, ConditionFormulaType& type)
{
    // The whole name must match apart from case: "cangrow" finds the row of CanGrow and gives 64,
    // while "Grow" finds nothing.
    const auto row = std::ranges::find_if(typeRows, [&](const TypeRow& each) { return equalsNoCase(each.name, name); });
    // On this path the caller's type is left as it was, so it must not be read after a failure.
    if (row == std::end(typeRows))
        return E_INVALIDARG;
    type = ConditionFormulaType{row->type};
    return S_OK;
}

// Several of the automation names differ from the property they reach: type 46, BorderColor, gives
// Property::foreColor. The table is therefore the only link between the two, and code should not
// match them by name.
FormatPropertyId propertyOfConditionFormulaType(ConditionFormulaType type)
{
    const TypeRow* row = findTypeRow(type);
    return row ? row->property : Property::none;
}

// Prepares the formula but does not attach it to any owner; that is left to the caller. With an
// existing formula, type 60 returns the same object with its text set through the report, type 180
// returns the same object with its text set here, and type 100 returns a new one. Without an
// existing formula, a new one is created in each case.
RDFormulaFieldDefinition* makeConditionFormula(RDFormulaFieldDefinition* existing, ConditionFormulaType type,
                                               std::wstring text, FormulaSyntax syntax, RDFieldManager& fields)
{
    const TypeRow* row = findTypeRow(type);
    // Leaves before anything is created or changed, so an unknown type has no effect on the
    // existing formula.
    if (!row)
        return nullptr;

    // A new formula starts with an empty text; the real one is set below, by the same steps as for
    // an edited formula.
    RDFormulaFieldDefinition& formula = existing && row->edit != Edit::replace
                                            ? *existing
                                            : createFormattingFormula(fields, {}, row->resultKind, row->property);
    // Null also when the formula belongs to no report definition, and then the text is set
    // directly as for the other kinds. The text is moved on one of the two paths only, because the
    // report's path returns at once.
    RDReportDefinition* report = row->edit == Edit::throughReport ? formula.getReportDefinition() : nullptr;
    if (report) {
        report->setFormulaText(formula, std::move(text), syntax);
        return &formula;
    }

    // A new formula compiles with its first use. One that has its use would stay without code, and be passed over.
    formula.setText(std::move(text), syntax);
    // Applies to a formula edited in place that is already in use, as its first use will not come
    // again. A failed compilation is not reported: the formula keeps the new text and is still
    // returned.
    if (formula.isUsed() && !formula.isCompiled())
        ignoreStatus(formula.compile());
    return &formula;
}

void setConditionFormulaByType(RDFormatOptionsBase& format, ConditionFormulaType type, std::wstring text,
                               FormulaSyntax syntax, RDFieldManager& fields)
{
    const Property property = propertyOfConditionFormulaType(type);
    // Asked before makeConditionFormula runs, so that no formula is created in the field manager,
    // and no existing one edited, for a property that this format does not have.
    if (format.offersConditionFormula(property)) {
        RDFormulaFieldDefinition* existing = format.getConditionFormula(property);
        // Called even when the formula was edited in place, in which case the format receives the
        // pointer it already holds. For a replaced one this call is what puts the new formula into
        // use.
        format.setConditionFormula(makeConditionFormula(existing, type, std::move(text), syntax, fields), property);
    }
}

FieldHold getConditionFormulaByType(const RDFormatOptionsBase& format, ConditionFormulaType type)
{
    const Property property = propertyOfConditionFormulaType(type);
    RDFormulaFieldDefinition* formula = format.getConditionFormula(property);
    // A font's formula is handed out as a clone, so changing it does not change the font; a new
    // text has to go through setConditionFormulaByType. For other formats the hold refers to the
    // format's own formula.
    const bool isCopied = format.isKindOf<RDFontColourInstance>();
    return FieldHold(isCopied ? RDFormulaFieldDefinition::clone(formula) : formula);
}

HRESULT noteCustomisedFieldFormat(RDReportDocument& document, RDFieldFormat& format, const RDFieldDefinition& field,
                                  bool customised, REFIID interfaceId)
{
    // The change is recorded first: if that fails, the error is returned and the format is not
    // marked.
    RETURN_IF_FAILED(recordAutomationChange(document.history(), &document, interfaceId));
    // False leaves an earlier mark in place rather than clearing it. The change is entered in the
    // history either way.
    if (customised)
        format.markCustomised(field.getValueType());
    return S_OK;
}

} // namespace zentyr
