// The templates of the font dialogs and their controls, read by FontDialogs.rc and by the code.
#pragma once

#define fontDialogTemplate 4103
/// The glyphs of the face lists: a printer's font at the left, a TrueType font at the right, 16 by 15 pixels each.
#define fontTypeGlyphs 4353
#define fontColourDialogTemplate 16916

#define fontDialogFaceLabel 1088
#define fontDialogStyleLabel 1089
#define fontDialogSizeLabel 1090
#define fontDialogEffectsGroup 1072
#define fontDialogSampleGroup 1073
#define fontDialogFaceCombo 4128
#define fontDialogSizeCombo 4129
#define fontDialogStyleCombo 4131
#define fontDialogStrikeoutCheck 4132
#define fontDialogUnderlineCheck 4133
#define fontDialogDescription 4134
#define fontDialogSample 4135
#define fontDialogColourPicker 4446
#define fontDialogHelpButton 57670
