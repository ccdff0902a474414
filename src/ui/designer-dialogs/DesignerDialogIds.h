// The ids of the designer's report-wide dialogs: Page Setup and Set Print Date and Time. Plain macros, because the
// resource compiler reads them too.
#pragma once

// Page Setup.
#define pageSetupTemplate 16571
#define pageSetupDefaultMargins 16516
#define pageSetupAdjust 17273
#define pageSetupTop 17117
#define pageSetupLeft 17118
#define pageSetupBottom 17119
#define pageSetupRight 17120
#define pageSetupLeftUnit 17126
#define pageSetupRightUnit 17127
#define pageSetupTopUnit 17128
#define pageSetupBottomUnit 17129
#define pageSetupHelp 57670

// Set Print Date and Time.
#define printDateTemplate 16573
#define printDateToday 17137
#define printDateOther 17139
#define printDateDatePicker 1097
#define printDateTimePicker 1099
#define printDateDateLabel 1100
#define printDateTimeLabel 1101
#define printDateHelp 57670
