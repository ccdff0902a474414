// The ids of the separated-values options dialogs, read by SeparatedValuesOptions.rc and by the code.
#pragma once

#define separatedValuesDialog 100
#define delimitedValuesDialog 101
#define sepvNumberFormatCheck 110
#define sepvDateFormatCheck 111
#define stringDelimiterEdit 112
#define fieldDelimiterEdit 113
