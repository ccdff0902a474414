// The ids of the Format Editor's value style pages and their controls. Plain macros, because the resource compiler
// reads them too.
#pragma once

// Macros know no scope: wherever this header is included, a variable or member named like one of
// these is replaced by its number.
#define dateTimeStyleTemplate 101
#define booleanFormatTemplate 16392
#define numberStyleTemplate 16840

// Both style pages: the list of styles, the button of the custom style sheet and the sample.
#define styleList 1000
// The four ids shared by both style pages must stay clear of those that either page adds, such as
// 1002 to 1005 and 1110 to 1115 on the Number page.
#define styleCustomizeButton 1001
#define styleSampleLabel 16789
#define styleSample 17367

// The Number page.
#define numberShowSymbolCheck 1002
// The two radio buttons have neighbouring ids, as have the other pairs of radio buttons below.
#define numberFixedRadio 1003
#define numberFloatingRadio 1004
#define numberSymbolGroup 1005
#define numberSuppressNoPagesCheck 1110
#define numberPrefixEdit 1111
#define numberSuffixEdit 1112
#define numberPageNumberGroup 1113
#define numberPrefixLabel 1114
#define numberSuffixLabel 1115

// The Boolean page.
#define booleanTextList 16672
#define booleanTextFormula 16711

// The Custom Style sheet of numbers: its Number page.
#define customNumberTemplate 16396
// Control ids need to differ only within one dialog template, and the pages of the custom sheets
// reuse them. 16811, for example, is customSuppressZeroFormula here, currencyEnableFormula,
// dateTypeFormula, timeBaseFormula and dateTimeSeparatorFormula. A handler must therefore know its
// page before it reads an id.
#define customAccountingCheck 16517
#define customSuppressZeroCheck 16518
// The formula ids follow no arithmetic from the control they are named after: 16518 goes with
// 16811, but 16534 with 16713. Pair them by name.
#define customSuppressZeroFormula 16811
#define customDecimalsList 16534
#define customDecimalsFormula 16713
#define customRoundingList 16535
#define customRoundingFormula 16714
#define customNegativesList 16536
#define customNegativesFormula 16813
#define customReverseSignCheck 16817
#define customReverseSignFormula 16841
#define customClippingCheck 16816
#define customClippingFormula 16712
#define customDecimalSymbolEdit 16519
#define customDecimalSymbolFormula 16814
#define customThousandsCheck 16640
#define customThousandsFormula 16716
#define customThousandSymbolEdit 16537
#define customThousandSymbolFormula 16717
#define customLeadingZeroCheck 16641
// The same number as numberStyleTemplate, without a clash: one names a dialog resource, the other
// a control inside a dialog.
#define customLeadingZeroFormula 16840
#define customZeroValuesCombo 17652

// Its Currency Symbol page.
#define customCurrencyTemplate 16397
#define currencySystemDefaultCheck 16516
#define currencyEnableCheck 16528
#define currencyEnableFormula 16811
#define currencyFixedRadio 16531
#define currencyFloatingRadio 16532
#define currencyOnePerPageCheck 16530
#define currencyOnePerPageFormula 16712
#define currencyPositionList 16533
#define currencyPositionFormula 16713
#define currencySymbolEdit 16529
#define currencySymbolFormula 16714

// The Custom Style sheet of dates and times: its Date page.
#define customDateTemplate 16906
#define dateTypeList 16820
#define dateCalendarList 17441
#define dateMonthList 16667
#define dateDayList 16669
#define dateYearList 16671
#define dateEraList 16674
// The three order buttons fill 16664 to 16666 without a gap but are listed from the highest down,
// so the first and last of the range are dateOrderMdyRadio and dateOrderYmdRadio.
#define dateOrderYmdRadio 16666
#define dateOrderDmyRadio 16665
#define dateOrderMdyRadio 16664
#define dateWeekdayList 16812
#define dateWeekdaySeparatorBox 16815
#define dateEnclosureList 22030
#define dateWeekdayPositionList 16816
#define dateLinkCheck 1078
// The text boxes run on from 25912 to 25915 here and continue with 25916 and 25917 on the Time
// page.
#define datePrefixBox 25912
#define dateFirstBox 25913
#define dateSecondBox 25914
#define dateSuffixBox 25915
#define dateTypeFormula 16811
// One formula id stands beside three radio buttons, as timeBaseFormula does beside two.
#define dateOrderFormula 16712
#define dateYearFormula 16715
#define dateMonthFormula 16713
#define dateDayFormula 16714
#define dateFirstFormula 16716
#define dateSecondFormula 16717
#define dateSuffixFormula 16842
#define dateWeekdayFormula 16813
#define dateWeekdayPositionFormula 16844
#define dateEnclosureFormula 16711
#define dateWeekdaySeparatorFormula 16814
#define dateCalendarFormula 16840
#define datePrefixFormula 16841
#define dateEraFormula 16843

// Its Time page.
#define customTimeTemplate 16907
#define timeSystemDefaultCheck 16516
#define timeTwelveRadio 16721
#define timeTwentyFourRadio 16722
#define timeBaseFormula 16811
#define timeAmBox 16723
#define timeAmFormula 16713
#define timePmBox 16724
#define timePmFormula 16714
#define timeAmPmList 17384
#define timeAmPmFormula 16712
#define timeHourList 16725
#define timeHourFormula 16715
#define timeMinuteList 16726
#define timeMinuteFormula 16813
#define timeSecondList 16727
#define timeSecondFormula 16814
#define timeHourSeparatorBox 25916
#define timeHourSeparatorFormula 16716
#define timeMinuteSeparatorBox 25917
#define timeMinuteSeparatorFormula 16717
// The AM label has the higher id of the two, the reverse of the AM and PM boxes.
#define timeAmLabel 17377
#define timePmLabel 17376
#define timeAmPmLabel 17378

// Its Date and Time page.
#define customDateTimeTemplate 16908
#define dateTimeOrderList 16728
#define dateTimeOrderFormula 16711
#define dateTimeSeparatorBox 16668
#define dateTimeSeparatorFormula 16811
