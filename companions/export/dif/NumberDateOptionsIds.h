// The ids of the number and date dialog of the data interchange and record-style modules, read by
// NumberDateOptions.rc and by the code.
#pragma once

#define numberDateDialog 100
#define reportNumberFormatCheck 101
#define reportDateFormatCheck 102
