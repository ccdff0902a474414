// The ids of the window layer's templates and pictures. Plain macros, because the resource compiler reads them too.
#pragma once

#define printTemplate 4098
#define printSetupTemplate 4099
#define printOrientationPortraitIcon 4352
#define printOrientationLandscapeIcon 4353
#define exportTemplate 16402
#define exportingRecordsTemplate 16496
#define printingRecordsTemplate 16497
#define linkUpdateTemplate 16498
#define enterParameterValuesTemplate 22744
#define parameterFieldTemplate 16486
#define defaultValuesTemplate 16765
#define valueDescriptionTemplate 16766
#define booleanDefaultValuesTemplate 16899
#define exportListPicture 16962
#define reportFieldsPicture 16470
#define yesYesToAllNoTemplate 111
