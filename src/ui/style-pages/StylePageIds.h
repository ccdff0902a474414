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
