/*
 * Translates between the name a formatting formula carries, the id of the property it computes,
 * the property's title and the kind of result listed for it. One constant table holds these four
 * facts in a row per property, and the public functions are linear searches over it: by name to
 * reach the id, or by id, through one shared helper, to reach the rest. A caller that starts from
 * a formula's name therefore gets the id first and passes it on. A name or id without a row raises
 * no error but yields a fixed fallback, so the calls can be chained without a check between them.
 */
#include "formula/FormatPropertyId.h"

#include "formula/FormatPropertyTitles.h"
#include "support/strings/StringTable.h"

#include <algorithm>

namespace zentyr {
namespace {

using Id = FormatPropertyId;
using Result = FormulaResultKind;
namespace Title = FormatPropertyTitle;

// The rows below fill these fields by position, so a change in the order of the fields has to be
// made in each row too.
struct FormatProperty
{
    // The key that findProperty searches for. The first match wins, so a second row with the same
    // id could not be reached by id.
    FormatPropertyId id;
    // A view of a string literal, which lives as long as the program, so the row owns no text. The
    // spelling is matched exactly, including case and underscores.
    std::wstring_view formulaName;
    // Only the id of the title is held here; the text is fetched through loadString each time a
    // display name is asked for.
    StringId title;
    // Properties may share a kind: foreColor and fontColor both list foregroundColour.
    FormulaResultKind result;
};

// The order of the rows has no effect on the results, because no id and no name occurs twice. A
// new property needs an enumerator, a title in FormatPropertyTitles.h and a row here; without the
// row its formulas count as unknown. Keep the spelling of existing names, since stored names are
// looked up by it: Text_ReadingOrder has one underscore, and Text_Reading_Order would not be
// found.
constexpr FormatProperty properties[] = {
    {Id::suppressIfDuplicate, L"Suppress_If_Duplicate", Title::suppressIfDuplicate, Result::boolean},
    {Id::suppressIfZero, L"Suppress_If_Zero", Title::suppressIfZero, Result::boolean},
    {Id::negativeType, L"Negative_Type", Title::negativeType, Result::negativeType},
    {Id::useThousandsSeparators, L"Use_Thousands_Separators", Title::useThousandsSeparators, Result::boolean},
    {Id::useLeadingZero, L"Use_Leading_Zero", Title::useLeadingZero, Result::boolean},
    {Id::nDecimalPlaces, L"N_Decimal_Places", Title::nDecimalPlaces, Result::number},
    {Id::roundingType, L"Rounding_Type", Title::roundingType, Result::number},
    {Id::currencySymbolType, L"Currency_Symbol_Type", Title::currencySymbolType, Result::currencySymbolType},
    {Id::useOneCurrencySymbolPerPage, L"Use_One_Currency_Symbol_Per_Page", Title::useOneCurrencySymbolPerPage,
     Result::boolean},
    {Id::currencyPositionType, L"Currency_Position_Type", Title::currencyPositionType, Result::currencyPosition},
    {Id::thousandSymbol, L"Thousand_Symbol", Title::thousandSymbol, Result::string},
    {Id::decimalSymbol, L"Decimal_Symbol", Title::decimalSymbol, Result::string},
    {Id::currencySymbol, L"Currency_Symbol", Title::currencySymbol, Result::string},
    {Id::allowFieldClipping, L"Allow_Field_Clipping", Title::allowFieldClipping, Result::boolean},
    {Id::booleanOutputType, L"Boolean_Output_Type", Title::booleanOutputType, Result::booleanOutputType},
    {Id::dateWindowsDefaultType, L"Date_Windows_Default_Type", Title::dateWindowsDefaultType, Result::windowsDateType},
    {Id::dateOrder, L"Date_Order", Title::dateOrder, Result::dateOrder},
    {Id::yearType, L"Year_Type", Title::yearType, Result::yearType},
    {Id::monthType, L"Month_Type", Title::monthType, Result::monthType},
    {Id::dayType, L"Day_Type", Title::dayType, Result::dayType},
    {Id::dateFirstSeparator, L"Date_First_Separator", Title::dateFirstSeparator, Result::string},
    {Id::dateSecondSeparator, L"Date_Second_Separator", Title::dateSecondSeparator, Result::string},
    {Id::dayOfWeekType, L"Day_Of_Week_Type", Title::dayOfWeekType, Result::dayOfWeekType},
    {Id::dayOfWeekSeparator, L"Day_Of_Week_Separator", Title::dayOfWeekSeparator, Result::string},
    {Id::timeBase, L"Time_Base", Title::timeBase, Result::timeBase},
    {Id::amPmType, L"AM_PM_Type", Title::amPmType, Result::amPmType},
    {Id::hourType, L"Hour_Type", Title::hourType, Result::hourType},
    {Id::minuteType, L"Minute_Type", Title::minuteType, Result::minuteType},
    {Id::secondType, L"Second_Type", Title::secondType, Result::secondType},
    {Id::hourMinuteSeparator, L"Hour_Minute_Separator", Title::hourMinuteSeparator, Result::string},
    {Id::minuteSecondSeparator, L"Minute_Second_Separator", Title::minuteSecondSeparator, Result::string},
    {Id::amString, L"AM_String", Title::amString, Result::string},
    {Id::pmString, L"PM_String", Title::pmString, Result::string},
    {Id::dateTimeOrder, L"Date_Time_Order", Title::dateTimeOrder, Result::dateTimeOrder},
    {Id::dateTimeSeparatorString, L"Date_Time_Separator_String", Title::dateTimeSeparatorString, Result::string},
    {Id::wordWrap, L"Word_Wrap", Title::wordWrap, Result::string},
    {Id::firstLineIndent, L"First_Line_Indent", Title::firstLineIndent, Result::string},
    {Id::leftIndent, L"Left_Indent", Title::leftIndent, Result::string},
    {Id::rightIndent, L"Right_Indent", Title::rightIndent, Result::string},
    {Id::maxNLines, L"Max_N_Lines", Title::maxNLines, Result::string},
    {Id::leftLineStyle, L"Left_Line_Style", Title::leftLineStyle, Result::lineStyle},
    {Id::rightLineStyle, L"Right_Line_Style", Title::rightLineStyle, Result::lineStyle},
    {Id::topLineStyle, L"Top_Line_Style", Title::topLineStyle, Result::lineStyle},
    {Id::bottomLineStyle, L"Bottom_Line_Style", Title::bottomLineStyle, Result::lineStyle},
    {Id::tightHorizontal, L"Tight_Horizontal", Title::tightHorizontal, Result::boolean},
    {Id::tightVertical, L"Tight_Vertical", Title::tightVertical, Result::string},
    {Id::dropShadow, L"Drop_Shadow", Title::dropShadow, Result::boolean},
    {Id::foreColor, L"Fore_Color", Title::foreColor, Result::foregroundColour},
    {Id::backColor, L"Back_Color", Title::backColor, Result::backgroundColour},
    {Id::lineWidth, L"Line_Width", Title::lineWidth, Result::string},
    {Id::fillStyle, L"Fill_Style", Title::fillStyle, Result::string},
    {Id::objectVisibility, L"Object_Visibility", Title::objectVisibility, Result::boolean},
    {Id::horAlignment, L"Hor_Alignment", Title::horAlignment, Result::horizontalAlignment},
    {Id::verAlignment, L"Ver_Alignment", Title::verAlignment, Result::string},
    {Id::keepObjectTogether, L"Keep_Object_Together", Title::keepObjectTogether, Result::boolean},
    {Id::splitAdornment, L"Split_Adornment", Title::splitAdornment, Result::boolean},
    {Id::expand, L"Expand", Title::expand, Result::boolean},
    {Id::toolTipText, L"Tool_Tip_Text", Title::toolTipText, Result::string},
    {Id::sectionVisibility, L"Section_Visibility", Title::sectionVisibility, Result::boolean},
    {Id::showArea, L"Show_Area", Title::showArea, Result::boolean},
    {Id::newPageBefore, L"New_Page_Before", Title::newPageBefore, Result::boolean},
    {Id::newPageAfter, L"New_Page_After", Title::newPageAfter, Result::boolean},
    {Id::keepAreaOrSectionTogether, L"Keep_Area_Or_Section_Together", Title::keepAreaOrSectionTogether,
     Result::boolean},
    {Id::suppressBlankSection, L"Suppress_Blank_Section", Title::suppressBlankSection, Result::boolean},
    {Id::resetPageNAfter, L"Reset_Page_N_After", Title::resetPageNAfter, Result::boolean},
    {Id::printAtBottomOfPage, L"Print_At_Bottom_Of_Page", Title::printAtBottomOfPage, Result::boolean},
    {Id::underlaySection, L"Underlay_Section", Title::underlaySection, Result::boolean},
    {Id::sectionBackColor, L"Section_Back_Color", Title::sectionBackColor, Result::backgroundColour},
    {Id::fontColor, L"Font_Color", Title::fontColor, Result::foregroundColour},
    {Id::onDemandSubreport, L"On_Demand_Subreport", Title::onDemandSubreport, Result::string},
    {Id::eraType, L"Era_Type", Title::eraType, Result::eraType},
    {Id::calendarType, L"Calendar_Type", Title::calendarType, Result::calendarType},
    {Id::dateZeroSeparator, L"Date_Zero_Separator", Title::dateZeroSeparator, Result::string},
    {Id::dateThirdSeparator, L"Date_Third_Separator", Title::dateThirdSeparator, Result::string},
    {Id::dayOfWeekPosition, L"Day_Of_Week_Position", Title::dayOfWeekPosition, Result::dayOfWeekPosition},
    {Id::hyperlinkText, L"Hyperlink_Text", Title::hyperlinkText, Result::string},
    {Id::textInterpretation, L"Text_Interpretation", Title::textInterpretation, Result::textInterpretation},
    {Id::dayOfWeekEnclosure, L"Day_Of_Week_Enclosure", Title::dayOfWeekEnclosure, Result::dayOfWeekEnclosure},
    {Id::useReverseSignForDisplay, L"Use_Reverse_Sign_For_Display", Title::useReverseSignForDisplay, Result::boolean},
    {Id::rotation, L"Rotation", Title::rotation, Result::string},
    {Id::fontSize, L"Font_Size", Title::fontSize, Result::fontSize},
    {Id::fontStrikeout, L"Font_Strikeout", Title::fontStrikeout, Result::fontStrikeout},
    {Id::fontUnderline, L"Font_Underline", Title::fontUnderline, Result::fontUnderline},
    {Id::fontStyle, L"Font_Style", Title::fontStyle, Result::fontStyle},
    {Id::fontName, L"Font_Name", Title::fontName, Result::fontName},
    {Id::subreportTabText, L"Subreport_Tab_Text", Title::subreportTabText, Result::string},
    {Id::cssClassText, L"Css_Class_Text", Title::cssClassText, Result::string},
    {Id::chartColorFormatFormula, L"Chart_Color_Format_Formula", Title::chartColorFormatFormula, Result::string},
    {Id::displayString, L"Display_String", Title::displayString, Result::string},
    {Id::textReadingOrder, L"Text_ReadingOrder", Title::textReadingOrder, Result::readingOrder},
};

// Returns null when no row has the id, and no row is listed for FormatPropertyId::none. The
// pointer refers to the constant table, so it stays valid and must not be freed.
const FormatProperty* findProperty(FormatPropertyId id)
{
    // The projection compares the id member alone. Searching a plain array gives a plain pointer,
    // which is why the result can be returned as it is.
    const auto found = std::ranges::find(properties, id, &FormatProperty::id);
    // The end of the array is a non-null pointer that must not be read, so it is turned into null
    // for the callers to test.
    return found != std::end(properties) ? found : nullptr;
}

} // namespace

// L"Date_Order" gives dateOrder, while L"date_order" gives none because case counts. An empty name
// also gives none, as each row has a name.
FormatPropertyId findFormatPropertyIndex(std::wstring_view formulaName)
{
    // Views are compared by length and characters, not by address, so the caller's text may live
    // anywhere and only a whole name matches.
    const auto found = std::ranges::find(properties, formulaName, &FormatProperty::formulaName);
    return found != std::end(properties) ? found->id : FormatPropertyId::none;
}

// The reverse of findFormatPropertyIndex. The caller gets its own copy of the name; an id without
// a row gives an empty string, which would map back to none.
std::wstring getFormatPropertyFormulaName(FormatPropertyId id)
{
    const FormatProperty* property = findProperty(id);
    return property ? std::wstring(property->formulaName) : std::wstring();
}

// The title is text for people and is no key: two properties can have the same one. Use the
// formula name to find a property again.
std::wstring getFormatPropertyDisplayName(FormatPropertyId id)
{
    const FormatProperty* property = findProperty(id);
    return property ? loadString(property->title) : std::wstring();
}

// Looks the result kind up by id, without looking at any formula.
FormulaResultKind getFormatPropertyTemplate(FormatPropertyId id)
{
    const FormatProperty* property = findProperty(id);
    // The fallback is also the listed kind of properties such as currencySymbol, so this result
    // alone does not show whether the id is known. An empty result from
    // getFormatPropertyFormulaName does show that, since no row has an empty name.
    return property ? property->result : FormulaResultKind::string;
}

} // namespace zentyr
