// The ids of the Fonts page of the Options sheet. Plain macros, because the resource compiler reads them too.
#pragma once

#define fontsOptionsTemplate 16391
#define fontsOptionsFieldsButton 17121
#define fontsOptionsTextObjectsButton 16672
#define fontsOptionsSummaryFieldsButton 17122
#define fontsOptionsFieldTitlesButton 17125
#define fontsOptionsGroupNameFieldsButton 17123
#define fontsOptionsChartsButton 1025
