// The ids of the Fields page of the Options sheet. Plain macros, because the resource compiler reads them too.
#pragma once

#define fieldsOptionsTemplate 16390
#define fieldsOptionsStringButton 16483
#define fieldsOptionsNumberButton 16484
#define fieldsOptionsCurrencyButton 16485
#define fieldsOptionsDateButton 16486
#define fieldsOptionsTimeButton 16786
#define fieldsOptionsDateTimeButton 16787
#define fieldsOptionsBooleanButton 16487
