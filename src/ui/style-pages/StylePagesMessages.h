// The strings of the number, currency, Boolean, date and time style pages, and the codes of their predefined styles.
//
// A style is a string of codes (StyleCodes.h tells their grammar), so that the list of styles is read, like the
// texts of the pages, from the string table.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::StyleText {

// Each entry joins a name, an id of the string table and a text. No id occurs twice in this
// header, and a new entry must keep it so.
DEFINE_STRING(customStyle, 24590, "Custom Style");
DEFINE_STRING(systemDefaultTime, 24585, "System Default Time");
DEFINE_STRING(formulasDropped, 24586,
              "A new format without formulas was selected.  This will delete your previous formulas.");
DEFINE_STRING(warningCaption, 24587, "Warning!");
// The titles skip 20560, so timeTitle cannot be reached by counting on from numberTitle.
DEFINE_STRING(currencyTitle, 20556, "Currency");
DEFINE_STRING(dateTitle, 20557, "Date");
DEFINE_STRING(dateTimeTitle, 20558, "DateTime");
DEFINE_STRING(numberTitle, 20559, "Number");
DEFINE_STRING(timeTitle, 20561, "Time");
// The tab of the Date and Time page in a field's Format Editor, which names the value type apart from the page's own
// window text above.
DEFINE_STRING(dateTab, 16700, "Date");
// The Time tab's id lies just below the Date tab's, and the joint tab's is far from both; choose
// among them by name.
DEFINE_STRING(timeTab, 16699, "Time");
DEFINE_STRING(dateTimeTab, 22405, "Date and Time");

// The entries of the Number page of the Custom Style sheet.
DEFINE_STRING(decimals0, 21344, "1");
// The number in the name is the count of zeros after the point, and the id is 21344 plus that
// count: decimals3 is 21347, "1.000".
DEFINE_STRING(decimals1, 21345, "1.0");
DEFINE_STRING(decimals2, 21346, "1.00");
DEFINE_STRING(decimals3, 21347, "1.000");
DEFINE_STRING(decimals4, 21348, "1.0000");
DEFINE_STRING(decimals5, 21349, "1.00000");
DEFINE_STRING(decimals6, 21350, "1.000000");
DEFINE_STRING(decimals7, 21351, "1.0000000");
DEFINE_STRING(decimals8, 21352, "1.00000000");
DEFINE_STRING(decimals9, 21353, "1.000000000");
DEFINE_STRING(decimals10, 21354, "1.0000000000");
// Each entry is ten times the one before it, and roundingN shows ten to the power N - 11:
// rounding9 shows 0.01, rounding11 shows 1 and rounding17 shows 1,000,000. The ids run along as
// 21354 + N.
DEFINE_STRING(rounding1, 21355, "0.0000000001");
DEFINE_STRING(rounding2, 21356, "0.000000001");
DEFINE_STRING(rounding3, 21357, "0.00000001");
DEFINE_STRING(rounding4, 21358, "0.0000001");
DEFINE_STRING(rounding5, 21359, "0.000001");
DEFINE_STRING(rounding6, 21360, "0.00001");
DEFINE_STRING(rounding7, 21361, "0.0001");
DEFINE_STRING(rounding8, 21362, "0.001");
DEFINE_STRING(rounding9, 21363, "0.01");
DEFINE_STRING(rounding10, 21364, "0.1");
DEFINE_STRING(rounding11, 21365, "1");
DEFINE_STRING(rounding12, 21366, "10");
DEFINE_STRING(rounding13, 21367, "100");
// From here on the texts have grouping commas. They are for display: a plain number reader would
// stop at the comma and get 1 from "1,000".
DEFINE_STRING(rounding14, 21368, "1,000");
DEFINE_STRING(rounding15, 21369, "10,000");
DEFINE_STRING(rounding16, 21370, "100,000");
DEFINE_STRING(rounding17, 21371, "1,000,000");
// The four samples show the same number without a sign, with the sign before it, with the sign
// after it, and in brackets.
DEFINE_STRING(negativesNone, 21372, "None");
DEFINE_STRING(negativesLeading, 21373, "-123");
DEFINE_STRING(negativesTrailing, 21374, "123-");
DEFINE_STRING(negativesBracketed, 21375, "(123)");
// The number styles below carry these same words inside their SZ code. Rewording or translating
// one without the other makes the two texts differ.
DEFINE_STRING(zeroDefault, 22777, "<Default Format>");
DEFINE_STRING(zeroDash, 22778, "-");
DEFINE_STRING(zeroDigit, 22779, "0");

// The entries of the Date, Time and Date and Time pages of the Custom Style sheet.
DEFINE_STRING(separatorNone, 26001, "None");
// The entries from here to calendarTransliteratedFrench have unbroken ids, 21296 to 21326, though
// they belong to several lists; an entry put between two of them needs an id from elsewhere.
DEFINE_STRING(windowsDefaultLong, 21296, "Windows Default Long");
DEFINE_STRING(windowsDefaultShort, 21297, "Windows Default Short");
DEFINE_STRING(customDateType, 21298, "Custom");
DEFINE_STRING(formShort, 21299, "Short");
DEFINE_STRING(formLong, 21300, "Long");
// Several lists have a "None" under an id of their own, so one can be reworded alone.
// SeparatorBoxes compares its texts with separatorNone, not with this one.
DEFINE_STRING(formNone, 21301, "None");
// The month samples all show March, the day samples the first of a month and the year samples
// 1999, each in the form that the entry stands for.
DEFINE_STRING(monthNumeric, 21302, "3");
DEFINE_STRING(monthLeadingZero, 21303, "03");
DEFINE_STRING(monthShortName, 21304, "Mar");
DEFINE_STRING(monthLongName, 21305, "March");
DEFINE_STRING(monthNone, 21306, "None");
DEFINE_STRING(dayNumeric, 21307, "1");
DEFINE_STRING(dayLeadingZero, 21308, "01");
DEFINE_STRING(dayNone, 21309, "None");
DEFINE_STRING(yearShort, 21310, "99");
DEFINE_STRING(yearLong, 21311, "1999");
DEFINE_STRING(yearNone, 21312, "None");
DEFINE_STRING(weekdayLeading, 21313, "Leading");
DEFINE_STRING(weekdayTrailing, 21314, "Trailing");
DEFINE_STRING(calendarGregorian, 21315, "Gregorian");
DEFINE_STRING(calendarGregorianEnglish, 21316, "Gregorian (English)");
DEFINE_STRING(calendarJapanese, 21317, "Japanese");
DEFINE_STRING(calendarTaiwanese, 21318, "Taiwanese");
DEFINE_STRING(calendarKorean, 21319, "Korean");
DEFINE_STRING(calendarHijri, 21320, "Hijri");
DEFINE_STRING(calendarThai, 21321, "Thai");
DEFINE_STRING(calendarHebrew, 21322, "Hebrew");
DEFINE_STRING(calendarMiddleEastFrench, 21323, "Gregorian (ME French)");
DEFINE_STRING(calendarArabic, 21324, "Gregorian (Arabic)");
DEFINE_STRING(calendarTransliteratedEnglish, 21325, "Gregorian (Transliterated English)");
DEFINE_STRING(calendarTransliteratedFrench, 21326, "Gregorian (Transliterated French)");
// The %1s is a placeholder and has to survive any rewording. The id lies outside the run of
// calendar names.
DEFINE_STRING(calendarNotAvailable, 18063, "%1s (not available)");
// 21327 is skipped, so the order entries do not follow directly on the calendars.
DEFINE_STRING(orderDateTime, 21328, "Date Time");
DEFINE_STRING(orderTimeDate, 21329, "Time Date");
DEFINE_STRING(orderDate, 21330, "Date");
DEFINE_STRING(orderTime, 21331, "Time");
// Here the form with the leading zero comes first, whereas the month and day entries begin with
// the plain number. An index taken from one list does not fit the other.
DEFINE_STRING(unitLeadingZero, 21332, "05");
DEFINE_STRING(unitNoLeadingZero, 21333, "5");
DEFINE_STRING(unitNone, 21334, "None");
// The samples show where the AM or PM text stands, not which text is used; that comes from the
// style's AM and PM codes.
DEFINE_STRING(amPmBefore, 21335, "AM 01:23");
DEFINE_STRING(amPmAfter, 21336, "01:23 AM");
DEFINE_STRING(enclosureNone, 21536, "None");
DEFINE_STRING(enclosureParentheses, 21537, "()");
// The blanks belong to the text: this one is five characters long, with a blank outside and inside
// each parenthesis.
DEFINE_STRING(enclosureSpacedParentheses, 21538, " ( ) ");
DEFINE_STRING(enclosureBrackets, 21539, "[]");
DEFINE_STRING(enclosureSpacedBrackets, 21540, " [ ] ");

// The Boolean page's text pairs, in the order of the output types.
DEFINE_STRING(trueOrFalse, 21253, "True or False");
// The ids run from 21253 to 21257 in the same order as the pairs, so a pair put in the middle
// would upset both.
DEFINE_STRING(tOrF, 21254, "T or F");
DEFINE_STRING(yesOrNo, 21255, "Yes or No");
DEFINE_STRING(yOrN, 21256, "Y or N");
DEFINE_STRING(oneOrZero, 21257, "1 or 0");
// These names describe styles in words; the strings of codes further down are separate entries
// with their own ids.
DEFINE_STRING(systemDefaultNumber, 24591, "System Default Number Format");
DEFINE_STRING(systemDefaultCurrency, 24592, "System Default Currency Format");
DEFINE_STRING(systemDefaultLong, 24833, "System Default Long Format");
DEFINE_STRING(systemDefaultShort, 24834, "System Default Short Format");

// The predefined number and currency styles: their count, then one string of codes each.
DEFINE_STRING(numberStyleCount, 24600, "13");
// Style n has the id 24601 + n, so the thirteen styles end at 24613. A further style needs the
// next id and a higher numberStyleCount. The backslashes belong to the C++ literal: the reader
// sees DS"" and takes it as an empty text, which still reaches the setter.
DEFINE_STRING(numberStyle0, 24601,
              "DF1 CO0 SU0 DE00 RO00 NE1 RE0 FC0 DS\"\" TT0 TS\",\" LZ1 SZ\"<Default Format>\" EC20 OS0 CP0 CS\"$\"");
// Differs from style 0 in three codes: DF0 for DF1, DS"." for the empty DS, and EC2 for EC20.
// Styles 1 to 12 share all codes but DE, RO, NE and TT.
DEFINE_STRING(numberStyle1, 24602,
              "DF0 CO0 SU0 DE00 RO00 NE1 RE0 FC0 DS\".\" TT0 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
// Styles 1 to 12 go in pairs, the first with TT0 and the second with TT1.
DEFINE_STRING(numberStyle2, 24603,
              "DF0 CO0 SU0 DE00 RO00 NE1 RE0 FC0 DS\".\" TT1 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
// Each pair raises DE and RO together, from 00 to 02 to 04. As two-character values, "02" is read
// as 2.
DEFINE_STRING(numberStyle3, 24604,
              "DF0 CO0 SU0 DE02 RO02 NE1 RE0 FC0 DS\".\" TT0 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
DEFINE_STRING(numberStyle4, 24605,
              "DF0 CO0 SU0 DE02 RO02 NE1 RE0 FC0 DS\".\" TT1 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
DEFINE_STRING(numberStyle5, 24606,
              "DF0 CO0 SU0 DE04 RO04 NE1 RE0 FC0 DS\".\" TT0 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
DEFINE_STRING(numberStyle6, 24607,
              "DF0 CO0 SU0 DE04 RO04 NE1 RE0 FC0 DS\".\" TT1 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
// From here the six combinations repeat with NE3 in place of NE1. The index is 1, plus 6 for NE3,
// plus 2 for DE02 or 4 for DE04, plus 1 for TT1: style 10 is 1 + 6 + 2 + 1.
DEFINE_STRING(numberStyle7, 24608,
              "DF0 CO0 SU0 DE00 RO00 NE3 RE0 FC0 DS\".\" TT0 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
DEFINE_STRING(numberStyle8, 24609,
              "DF0 CO0 SU0 DE00 RO00 NE3 RE0 FC0 DS\".\" TT1 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
DEFINE_STRING(numberStyle9, 24610,
              "DF0 CO0 SU0 DE02 RO02 NE3 RE0 FC0 DS\".\" TT0 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
DEFINE_STRING(numberStyle10, 24611,
              "DF0 CO0 SU0 DE02 RO02 NE3 RE0 FC0 DS\".\" TT1 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
DEFINE_STRING(numberStyle11, 24612,
              "DF0 CO0 SU0 DE04 RO04 NE3 RE0 FC0 DS\".\" TT0 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");
DEFINE_STRING(numberStyle12, 24613,
              "DF0 CO0 SU0 DE04 RO04 NE3 RE0 FC0 DS\".\" TT1 TS\",\" LZ1 SZ\"<Default Format>\" EC2 OS0 CP0 CS\"$\"");

// The predefined date, time and date-time styles.
DEFINE_STRING(dateTimeStyleCount, 24800, "31");
// Style n has the id 24801 + n, up to 24831 for style 30. The two literals join into one string of
// codes. A code with 0 or an empty text is not the same as a missing code: it is still handed to
// the table, while a missing one changes nothing.
DEFINE_STRING(dateTimeStyle0, 24801,
              "TY3 DF2 OR0 SE\"\" DC0 DM0 DD0 DY0 DE0 DO0 WD0 WS\"\" WE0 WP0 SP\"\" SF\"\" SS\"\" SX\"\" TI0 TH0 TM0 "
              "TS0 AM\"\" PM\"\" TP0 HS\"\" MS\"\"");
// Differs from style 0 in DF1 alone.
DEFINE_STRING(dateTimeStyle1, 24802,
              "TY3 DF1 OR0 SE\"\" DC0 DM0 DD0 DY0 DE0 DO0 WD0 WS\"\" WE0 WP0 SP\"\" SF\"\" SS\"\" SX\"\" TI0 TH0 TM0 "
              "TS0 AM\"\" PM\"\" TP0 HS\"\" MS\"\"");
// The two blanks in SE and the one before "am" are kept, because a text ends at its quotation mark
// and not at a blank.
DEFINE_STRING(dateTimeStyle2, 24803,
              "TY0 DF0 OR0 SE\"  \" DC0 DM1 DD1 DY2 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"/\" SS\"/\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// Styles 2 to 7 go in pairs that differ in TI alone, TI1 first and then TI0.
DEFINE_STRING(dateTimeStyle3, 24804,
              "TY0 DF0 OR0 SE\"  \" DC0 DM1 DD1 DY2 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"/\" SS\"/\" SX\"\" TI0 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle4, 24805,
              "TY0 DF0 OR0 SE\"  \" DC0 DM3 DD2 DY4 DE2 DO1 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"-\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle5, 24806,
              "TY0 DF0 OR0 SE\"  \" DC0 DM3 DD2 DY4 DE2 DO1 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"-\" SX\"\" TI0 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// SS holds a comma and a blank, so the separator brings its own spacing.
DEFINE_STRING(dateTimeStyle6, 24807,
              "TY0 DF0 OR0 SE\"  \" DC0 DM4 DD1 DY4 DE2 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle7, 24808,
              "TY0 DF0 OR0 SE\"  \" DC0 DM4 DD1 DY4 DE2 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI0 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// The same codes as style 2, with OR1 for OR0.
DEFINE_STRING(dateTimeStyle8, 24809,
              "TY0 DF0 OR1 SE\"  \" DC0 DM1 DD1 DY2 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"/\" SS\"/\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// The same codes as style 5, TI0 included, with OR1 for OR0.
DEFINE_STRING(dateTimeStyle9, 24810,
              "TY0 DF0 OR1 SE\"  \" DC0 DM3 DD2 DY4 DE2 DO1 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"-\" SX\"\" TI0 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// Styles 10 to 14 hold no TP code, so reading one of them leaves that option as the target had it.
DEFINE_STRING(dateTimeStyle10, 24811,
              "TY2 DF0 OR3 SE\"  \" DC0 DM4 DD1 DY4 DE0 DO2 WD\"\" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI1 TH1 TM2 "
              "TS0 AM\" am\" PM\" pm\" HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle11, 24812,
              "TY2 DF0 OR3 SE\"  \" DC0 DM4 DD1 DY4 DE0 DO2 WD\"\" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI0 TH1 TM2 "
              "TS0 AM\" am\" PM\" pm\" HS\":\" MS\"\"");
// Style 10 with TS2 for TS0 and a colon in MS, which is empty there.
DEFINE_STRING(dateTimeStyle12, 24813,
              "TY2 DF0 OR3 SE\"  \" DC0 DM4 DD1 DY4 DE0 DO2 WD\"\" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI1 TH1 TM2 "
              "TS2 AM\" am\" PM\" pm\" HS\":\" MS\":\"");
DEFINE_STRING(dateTimeStyle13, 24814,
              "TY2 DF0 OR3 SE\"  \" DC0 DM4 DD1 DY4 DE0 DO2 WD\"\" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI0 TH1 TM2 "
              "TS2 AM\" am\" PM\" pm\" HS\":\" MS\":\"");
// Style 12 with a point instead of the colon in MS.
DEFINE_STRING(dateTimeStyle14, 24815,
              "TY2 DF0 OR3 SE\"  \" DC0 DM4 DD1 DY4 DE0 DO2 WD\"\" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI1 TH1 TM2 "
              "TS2 AM\" am\" PM\" pm\" HS\":\" MS\".\"");
// From here to the last style TY1, OR2 and the codes from TI onwards stay the same; the styles
// differ in the codes between them.
DEFINE_STRING(dateTimeStyle15, 24816,
              "TY1 DF0 OR2 SE\"  \" DC0 DM1 DD1 DY0 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"/\" SS\"\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle16, 24817,
              "TY1 DF0 OR2 SE\"  \" DC0 DM1 DD2 DY0 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"/\" SS\"\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// Between OR and TI these are the codes of style 2.
DEFINE_STRING(dateTimeStyle17, 24818,
              "TY1 DF0 OR2 SE\"  \" DC0 DM1 DD1 DY2 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"/\" SS\"/\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle18, 24819,
              "TY1 DF0 OR2 SE\"  \" DC0 DM2 DD2 DY4 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"/\" SS\"/\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// The SF text is three characters long, a hyphen with a blank on either side; style 20 has the
// bare hyphen.
DEFINE_STRING(dateTimeStyle19, 24820,
              "TY1 DF0 OR2 SE\"  \" DC0 DM3 DD1 DY0 DE0 DO1 WD0 WS\"\" WE0 WP0 SP\"\" SF\" - \" SS\"\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle20, 24821,
              "TY1 DF0 OR2 SE\"  \" DC0 DM3 DD1 DY2 DE0 DO1 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"-\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle21, 24822,
              "TY1 DF0 OR2 SE\"  \" DC0 DM3 DD1 DY4 DE0 DO1 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"-\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// Style 21 with DD2 for DD1; the next style changes DM3 to DM4 in turn.
DEFINE_STRING(dateTimeStyle22, 24823,
              "TY1 DF0 OR2 SE\"  \" DC0 DM3 DD2 DY4 DE0 DO1 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"-\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle23, 24824,
              "TY1 DF0 OR2 SE\"  \" DC0 DM4 DD2 DY4 DE0 DO1 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"-\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// DD0 appears here together with an empty SS, as it does in styles 25, 29 and 30.
DEFINE_STRING(dateTimeStyle24, 24825,
              "TY1 DF0 OR2 SE\"  \" DC0 DM3 DD0 DY2 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle25, 24826,
              "TY1 DF0 OR2 SE\"  \" DC0 DM4 DD0 DY4 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\" \" SS\"\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle26, 24827,
              "TY1 DF0 OR2 SE\"  \" DC0 DM4 DD2 DY4 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// This style and the next are the two with WD2 and a text in WS; they differ from each other in DO
// alone.
DEFINE_STRING(dateTimeStyle27, 24828,
              "TY1 DF0 OR2 SE\"  \" DC0 DM4 DD1 DY4 DE2 DO2 WD2 WS\", \" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI1 "
              "TH1 TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle28, 24829,
              "TY1 DF0 OR2 SE\"  \" DC0 DM4 DD1 DY4 DE2 DO1 WD2 WS\", \" WE0 WP0 SP\"\" SF\" \" SS\", \" SX\"\" TI1 "
              "TH1 TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
DEFINE_STRING(dateTimeStyle29, 24830,
              "TY1 DF0 OR2 SE\"  \" DC0 DM1 DD0 DY0 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"\" SS\"\" SX\"\" TI1 TH1 TM2 "
              "TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");
// The last style; its index of 30 agrees with a count of 31, which has to change along with the
// list.
DEFINE_STRING(dateTimeStyle30, 24831,
              "TY1 DF0 OR2 SE\"  \" DC0 DM1 DD0 DY2 DE0 DO2 WD0 WS\"\" WE0 WP0 SP\"\" SF\"-\" SS\"\" SX\"\" TI1 TH1 "
              "TM2 TS0 AM\" am\" PM\" pm\" TP1 HS\":\" MS\"\"");

} // namespace zentyr::ui::StyleText
