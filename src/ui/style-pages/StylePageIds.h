// The ids of the Format Editor's value style pages and their controls. Plain macros, because the resource compiler
// reads them too.
#pragma once

#define dateTimeStyleTemplate 101
#define booleanFormatTemplate 16392
#define numberStyleTemplate 16840

// Both style pages: the list of styles, the button of the custom style sheet and the sample.
#define styleList 1000
#define styleCustomizeButton 1001
#define styleSampleLabel 16789
#define styleSample 17367

// The Number page.
#define numberShowSymbolCheck 1002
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
#define customAccountingCheck 16517
#define customSuppressZeroCheck 16518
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
