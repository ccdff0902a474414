// The ids of the Highlighting Expert. Plain macros, because the resource compiler reads them too.
#pragma once

#define highlightingTemplate 16726
#define highlightingListFrame 17739
#define highlightingConditionLabel 17731
#define highlightingList 17363
#define highlightingPriorityLabel 17732
#define highlightingUpButton 17371
#define highlightingDownButton 17370
#define highlightingNewButton 16977
#define highlightingRemoveButton 17364
#define highlightingEditorFrame 17738
#define highlightingValueOfLabel 17748
#define highlightingValueOf 17747
#define highlightingOperatorLabel 17733
#define highlightingOperator 17356
#define highlightingValueLabel 17368
// The lower and the upper value have an edit and a picker each. The expert shows the pickers when
// there are values to offer and the edits otherwise, so code for one control of a pair must handle
// the other.
#define highlightingLowerEdit 17360
#define highlightingLowerPicker 17458
#define highlightingAnd 17366
#define highlightingUpperEdit 17359
#define highlightingUpperPicker 17459
#define highlightingFontStyleLabel 17734
#define highlightingFontStyle 4131
#define highlightingFontColourLabel 17735
#define highlightingFontColour 17362
#define highlightingBackgroundLabel 17610
#define highlightingBackground 17361
#define highlightingBorderLabel 17736
#define highlightingBorder 17357
#define highlightingSampleLabel 17737
#define highlightingSample 17367
// Not IDOK: the expert answers this button's click itself and calls onOK from there.
#define highlightingOkButton 17358
#define highlightingHelp 57670
