// The titles of the format properties that formatting formulas compute.
#pragma once

#include "support/Status.h"

namespace zentyr::FormatPropertyTitle {

// The properties table uses these names as constants in its title column, so each one must remain
// usable as a StringId at compile time. The numbers 23200 to 23288 are all taken in this header,
// though not in the order of the lines, so look through the whole list before choosing a new one.
DEFINE_STRING(suppressIfDuplicate, 23200, "Suppress If Duplicated");
DEFINE_STRING(suppressIfZero, 23201, "Suppress If Zero");
DEFINE_STRING(negativeType, 23202, "Negatives");
// This title belongs to a boolean property that turns the separator on; thousandSymbol below, with
// nearly the same title, belongs to a string property for the separator itself.
DEFINE_STRING(useThousandsSeparators, 23203, "Use Thousands Separator");
DEFINE_STRING(useLeadingZero, 23204, "Leading Zero");
DEFINE_STRING(nDecimalPlaces, 23205, "Decimals");
DEFINE_STRING(roundingType, 23206, "Rounding");
// The title reads like a yes or no choice, but the table lists the result kind currencySymbolType
// for this property, not boolean.
DEFINE_STRING(currencySymbolType, 23207, "Enable Currency Symbol");
DEFINE_STRING(useOneCurrencySymbolPerPage, 23208, "One Currency Symbol Per Page");
DEFINE_STRING(currencyPositionType, 23209, "Currency Position");
DEFINE_STRING(thousandSymbol, 23210, "Thousands Separator");
DEFINE_STRING(decimalSymbol, 23211, "Decimal Separator");
DEFINE_STRING(currencySymbol, 23212, "Currency Symbol");
DEFINE_STRING(allowFieldClipping, 23213, "Allow Field Clipping");
// The text equals the property's formula name, yet the two serve different ends: the name is
// searched for, the title is shown. Changing the text here leaves the lookup untouched.
DEFINE_STRING(booleanOutputType, 23214, "Boolean_Output_Type");
DEFINE_STRING(dateWindowsDefaultType, 23215, "Date Type");
DEFINE_STRING(dateOrder, 23216, "Date Order");
DEFINE_STRING(yearType, 23217, "Year");
DEFINE_STRING(monthType, 23218, "Month");
DEFINE_STRING(dayType, 23219, "Day");
// Going by the titles, four separators surround three date parts: dateZeroSeparator is the prefix,
// this one and the second stand between the parts, and dateThirdSeparator is the suffix. In
// (2001-02-03) they would be the opening bracket, two hyphens and the closing bracket.
DEFINE_STRING(dateFirstSeparator, 23220, "Date First Separator");
DEFINE_STRING(dateSecondSeparator, 23221, "Date Second Separator");
DEFINE_STRING(dayOfWeekType, 23222, "Day Of Week Type");
DEFINE_STRING(dayOfWeekSeparator, 23223, "Day Of Week Separator");
DEFINE_STRING(timeBase, 23224, "12/24 Hour Clock");
DEFINE_STRING(amPmType, 23225, "AM/PM Position");
DEFINE_STRING(hourType, 23226, "Hour");
DEFINE_STRING(minuteType, 23227, "Minute");
DEFINE_STRING(secondType, 23228, "Second");
DEFINE_STRING(hourMinuteSeparator, 23229, "Hour/Minute Separator");
DEFINE_STRING(minuteSecondSeparator, 23230, "Minute/Second Separator");
DEFINE_STRING(amString, 23231, "AM Symbol");
DEFINE_STRING(pmString, 23232, "PM Symbol");
DEFINE_STRING(dateTimeOrder, 23233, "Date/Time Order");
DEFINE_STRING(dateTimeSeparatorString, 23234, "Date/Time Separator");
DEFINE_STRING(wordWrap, 23235, "Word_Wrap");
DEFINE_STRING(firstLineIndent, 23236, "First_Line_Indent");
DEFINE_STRING(leftIndent, 23237, "Left_Indent");
DEFINE_STRING(rightIndent, 23238, "Right_Indent");
DEFINE_STRING(maxNLines, 23239, "Max_N_Lines");
DEFINE_STRING(leftLineStyle, 23240, "Left Line Style");
DEFINE_STRING(rightLineStyle, 23241, "Right Line Style");
DEFINE_STRING(topLineStyle, 23242, "Top Line Style");
DEFINE_STRING(bottomLineStyle, 23243, "Bottom Line Style");
DEFINE_STRING(tightHorizontal, 23244, "Tight Horizontal");
// One space is not an empty string, so a test with empty() does not treat this text as a missing
// title.
DEFINE_STRING(tightVertical, 23245, " ");
DEFINE_STRING(dropShadow, 23246, "Drop Shadow");
// The title speaks of the border, while the formula name is Fore_Color. The colour of text has its
// own property, fontColor.
DEFINE_STRING(foreColor, 23247, "Border Color");
DEFINE_STRING(backColor, 23248, "Background Color");
DEFINE_STRING(lineWidth, 23249, "Line_Width");
DEFINE_STRING(fillStyle, 23250, "Fill_Style");
// The name speaks of visibility and the title of suppression, which are opposites. Check how the
// boolean is used before relying on either word; sectionVisibility has the same contrast.
DEFINE_STRING(objectVisibility, 23251, "Suppress");
DEFINE_STRING(horAlignment, 23252, "Horizontal Alignment");
DEFINE_STRING(verAlignment, 23253, " ");
DEFINE_STRING(keepObjectTogether, 23254, "Keep Object Together");
DEFINE_STRING(splitAdornment, 23255, "Close Border on Page Break");
DEFINE_STRING(expand, 23256, "Can Grow");
// Its number, 23268, is out of step with its neighbours: the line before has 23256 and the next
// one 23257.
DEFINE_STRING(toolTipText, 23268, "Tool Tip Text");
DEFINE_STRING(sectionVisibility, 23257, "Suppress (No Drill-Down)");
DEFINE_STRING(showArea, 23258, "Show_Area");
DEFINE_STRING(newPageBefore, 23259, "New Page Before");
DEFINE_STRING(newPageAfter, 23260, "New Page After");
DEFINE_STRING(keepAreaOrSectionTogether, 23261, "Keep Together");
DEFINE_STRING(suppressBlankSection, 23262, "Suppress Blank Section");
DEFINE_STRING(resetPageNAfter, 23263, "Reset Page Number After");
DEFINE_STRING(printAtBottomOfPage, 23264, "Print At Bottom Of Page");
DEFINE_STRING(underlaySection, 23265, "Underlay Following Sections");
// The same text as backColor, under its own number, so the title alone cannot tell a section's
// property from an object's.
DEFINE_STRING(sectionBackColor, 23266, "Background Color");
DEFINE_STRING(fontColor, 23267, "Font Color");
DEFINE_STRING(onDemandSubreport, 23270, "On-Demand Subreport Caption");
DEFINE_STRING(eraType, 23273, "Era");
DEFINE_STRING(calendarType, 23272, "Calendar Type");
DEFINE_STRING(dateZeroSeparator, 23274, "Date Prefix");
DEFINE_STRING(dateThirdSeparator, 23275, "Date Suffix");
DEFINE_STRING(dayOfWeekPosition, 23271, "Day Of Week Position");
DEFINE_STRING(hyperlinkText, 23280, "Hyperlink Text");
DEFINE_STRING(textInterpretation, 23276, "Text Interpretation");
DEFINE_STRING(dayOfWeekEnclosure, 23277, "Day Of Week Enclosure");
DEFINE_STRING(useReverseSignForDisplay, 23278, "Reverse Sign For Display");
DEFINE_STRING(rotation, 23279, "Rotation");
DEFINE_STRING(fontSize, 23285, "Font Size");
DEFINE_STRING(fontStrikeout, 23287, "Font Strikeout");
DEFINE_STRING(fontUnderline, 23286, "Font Underline");
DEFINE_STRING(fontStyle, 23284, "Font Style");
DEFINE_STRING(fontName, 23283, "Font Name");
DEFINE_STRING(subreportTabText, 23269, "Subreport Preview Caption");
DEFINE_STRING(cssClassText, 23281, "CSS Class Name");
DEFINE_STRING(chartColorFormatFormula, 23282, "Chart_Color_Format_Formula");
DEFINE_STRING(displayString, 23288, "Display String");
// The one number outside the block that the other titles share.
DEFINE_STRING(textReadingOrder, 26555, "Reading Order");

} // namespace zentyr::FormatPropertyTitle
