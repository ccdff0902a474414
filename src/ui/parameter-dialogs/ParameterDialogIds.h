// The control ids of the parameter dialogs. Plain macros, because the resource compiler reads them too; the code of
// Enter Parameter Values names its controls through `parameter_ids`.
#pragma once

// Enter Parameter Values.
#define enterValuesParameterList 17588
// The numbers need to be unique only within one dialog, and several are used again below: 17402 is
// the values list here and an edit box in Define Description, and 17564 removes a value here but
// sets a description in Set Default Values. Look a control up only in the window of its own
// dialog.
#define enterValuesPromptText 17382
#define enterValuesBothKindsFrame 17561
#define enterValuesDiscreteLabel 17657
// The three edit boxes are numbered in a row, 17806 to 17808, but their combo boxes are not:
// 17655, 17535 and 16926. Code that goes from one place to the next needs the tables at the end,
// not arithmetic on the ids.
#define enterValuesDiscreteEdit 17806
#define enterValuesDiscreteCombo 17655
#define enterValuesDiscreteDatePicker 17399
#define enterValuesDiscreteTimePicker 17400
#define enterValuesNullBox 17653
#define enterValuesAddValue 17654
#define enterValuesPickFromDefaults 17515
#define enterValuesStartLabel 17553
#define enterValuesStartEdit 17807
#define enterValuesStartCombo 17535
// The pickers run from 17399 to 17405 with a gap: 17402 is the values list, so the start's time
// picker is 17403.
#define enterValuesStartDatePicker 17401
#define enterValuesStartTimePicker 17403
#define enterValuesNoLowerBound 17559
#define enterValuesIncludeStart 17557
#define enterValuesEndLabel 17554
#define enterValuesEndEdit 17808
#define enterValuesEndCombo 16926
#define enterValuesEndDatePicker 17404
#define enterValuesEndTimePicker 17405
#define enterValuesNoUpperBound 17560
#define enterValuesIncludeEnd 17558
#define enterValuesAddRange 17536
#define enterValuesValuesFrame 17562
#define enterValuesValuesHeader 17661
#define enterValuesValuesList 17402
#define enterValuesRemoveValue 17564
#define enterValuesButtonsFrame 1000
#define enterValuesResetValues 1001
#define enterValuesHelpButton 57670

// The parameter field dialog.
#define parameterFieldNameEdit 16987
// The name has two controls, an edit box and a combo box, each with its own id.
#define parameterFieldNameCombo 1095
#define parameterFieldPromptEdit 16989
#define parameterFieldTypeCombo 16988
#define parameterFieldMultipleBox 17521
#define parameterFieldDiscreteRadio 17522
#define parameterFieldRangeRadio 17523
// Lies apart from the other two radio buttons, 17522 and 17523. A range of ids from the first to
// this one, such as `CheckRadioButton` takes, would also cover the group controls 17524 to 17527.
#define parameterFieldBothRadio 17565
#define parameterFieldGroupBox 17524
#define parameterFieldGroupLabel 17525
#define parameterFieldGroupEdit 17526
#define parameterFieldExclusiveBox 17527
#define parameterFieldDefaultValuesButton 17570
#define parameterFieldAllowEditingBox 17354
#define parameterFieldHelpButton 57670

// Set Default Values; the Boolean form has the list and its options alone.
#define defaultValuesBrowseTable 17150
#define defaultValuesBrowseField 17148
#define defaultValuesValueLabel 17508
#define defaultValuesValueEdit 17509
// The pickers come in pairs of date and time: 1102 and 1103 for the value, 1104 and 1105 for the
// start, 1106 and 1107 for the end.
#define defaultValuesValueDatePicker 1102
#define defaultValuesValueTimePicker 1103
#define defaultValuesBrowseList 17510
#define defaultValuesLimitBox 17273
#define defaultValuesMinimumLabel 17294
#define defaultValuesMinimumEdit 16990
#define defaultValuesStartDatePicker 1104
#define defaultValuesStartTimePicker 1105
#define defaultValuesMaximumLabel 17295
// The edit boxes do not follow the order of their labels: the labels run minimum, maximum, mask
// from 17294 to 17296, while 16991 is the mask's edit box and 16992 the maximum's.
#define defaultValuesMaximumEdit 16992
#define defaultValuesEndDatePicker 1106
#define defaultValuesEndTimePicker 1107
#define defaultValuesMaskLabel 17296
#define defaultValuesMaskEdit 16991
#define defaultValuesAddOne 17345
#define defaultValuesAddAll 17346
#define defaultValuesRemoveOne 17347
#define defaultValuesRemoveEvery 17348
#define defaultValuesValueList 17344
#define defaultValuesMoveUp 17351
#define defaultValuesMoveDown 17352
#define defaultValuesImportButton 17569
#define defaultValuesExportButton 17570
#define defaultValuesSetDescription 17564
#define defaultValuesDisplayCombo 17565
#define defaultValuesOrderCombo 17566
#define defaultValuesBasedOnLabel 17568
#define defaultValuesBasedOnCombo 17567
#define defaultValuesHelpButton 57670

// Define Description.
#define valueDescriptionValueEdit 17402
#define valueDescriptionEdit 17400

#ifndef RC_INVOKED
namespace zentyr::ui::parameter_ids {

// Typed, scoped names for the macros above, kept from the resource compiler because it cannot read
// C++ declarations. The six date and time pickers have no constant here and are reached by their
// macros.
inline constexpr int parameterList = enterValuesParameterList;
inline constexpr int promptText = enterValuesPromptText;
inline constexpr int discreteLabel = enterValuesDiscreteLabel;
inline constexpr int discreteEdit = enterValuesDiscreteEdit;
inline constexpr int discreteCombo = enterValuesDiscreteCombo;
inline constexpr int pickFromDefaults = enterValuesPickFromDefaults;
inline constexpr int nullBox = enterValuesNullBox;
inline constexpr int addValue = enterValuesAddValue;
inline constexpr int startLabel = enterValuesStartLabel;
inline constexpr int startEdit = enterValuesStartEdit;
inline constexpr int startCombo = enterValuesStartCombo;
inline constexpr int endLabel = enterValuesEndLabel;
inline constexpr int endEdit = enterValuesEndEdit;
inline constexpr int endCombo = enterValuesEndCombo;
inline constexpr int noLowerBound = enterValuesNoLowerBound;
inline constexpr int includeStart = enterValuesIncludeStart;
inline constexpr int noUpperBound = enterValuesNoUpperBound;
inline constexpr int includeEnd = enterValuesIncludeEnd;
inline constexpr int addRange = enterValuesAddRange;
inline constexpr int valuesHeader = enterValuesValuesHeader;
inline constexpr int valuesList = enterValuesValuesList;
inline constexpr int removeValue = enterValuesRemoveValue;
inline constexpr int resetValues = enterValuesResetValues;
inline constexpr int bothKindsFrame = enterValuesBothKindsFrame;
inline constexpr int valuesFrame = enterValuesValuesFrame;
inline constexpr int buttonsFrame = enterValuesButtonsFrame;
inline constexpr int helpButton = enterValuesHelpButton;

/// The three places a value is typed: the discrete value, the start and the end of a range.
inline constexpr int positionCount = 3;
// Indexed by place: 0 the discrete value, 1 the start, 2 the end. Index 1 gives 17807 here and
// 17535 in `comboIds`, so both tables must keep the same order.
inline constexpr int editIds[positionCount] = {discreteEdit, startEdit, endEdit};
inline constexpr int comboIds[positionCount] = {discreteCombo, startCombo, endCombo};

} // namespace zentyr::ui::parameter_ids
#endif
