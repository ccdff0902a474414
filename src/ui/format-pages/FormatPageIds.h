// The ids of the Format Editor's object pages and their controls. Plain macros, because the resource compiler reads
// them too. Each page's ids are its own: two pages may give the same number to different controls.
#pragma once

// Macros ignore namespaces: a variable, member or enumerator with one of these names turns into a
// number in any source that includes this header.
#define commonFormatTemplate 16405
// VBorderFormatPage gives this number to its base as the page's template. Its GetDlgItem calls
// find a control only if that dialog uses the Border page's ids below.
#define borderFormatTemplate 16431

// The Common page.
#define commonObjectGroup 17010
#define commonNameLabel 1081
#define commonNameEdit 17850
#define commonCssClassEdit 1059
#define commonCssClassFormula 16716
#define commonReadOnlyCheck 16551
#define commonLockCheck 16544
#define commonRepeatCheck 1092
#define commonSuppressCheck 16868
#define commonSuppressFormula 16811
#define commonAlignmentLabel 17012
#define commonAlignmentList 16870
#define commonAlignmentFormula 16712
#define commonKeepTogetherCheck 16873
#define commonKeepTogetherFormula 16714
#define commonCloseBorderCheck 16874
#define commonCloseBorderFormula 16715
#define commonCanGrowCheck 16875
#define commonCanGrowFormula 16813
#define commonMaxLinesLabel 17213
#define commonMaxLinesNote 17214
#define commonMaxLinesEdit 17211
#define commonToolTipLabel 17290
#define commonToolTipEdit 17849
#define commonToolTipFormula 16814
#define commonRotationLabel 17655
#define commonRotationUnit 17657
#define commonRotationList 17656
#define commonRotationFormula 16717
#define commonFieldGroup 17011
#define commonSuppressDuplicatedCheck 16517
#define commonSuppressDuplicatedFormula 16711
#define commonSuppressBlankLinesCheck 17168
#define commonSampleLabel 16789
#define commonSample 17367
#define commonDisplayStringFormula 16840
#define commonDisplayStringLabel 17013

// The Border page.
#define borderLeftList 16798
// 16711 is also commonSuppressDuplicatedFormula, fontFaceFormula and
// paragraphInterpretationFormula. An id therefore says which control is meant only together with
// the page that it came from, and one switch cannot have cases for two of these names.
#define borderLeftFormula 16711
#define borderRightList 16800
#define borderRightFormula 16712
// By number the four lists run left, top, right, bottom, but they are listed here as left, right,
// top, bottom. Code that walks them should name them, as lineLists of the Border page does, and
// not count upwards from the left one.
#define borderTopList 16799
#define borderTopFormula 16811
#define borderBottomList 16801
#define borderBottomFormula 16713
#define borderTightCheck 16803
#define borderTightFormula 16714
#define borderShadowCheck 16802
#define borderShadowFormula 16715
// The picker's id also comes back as the lParam of its colourChanged message, by which the Border
// page tells this picker from the background's.
#define borderColourPicker 17828
#define borderColourFormula 16813
#define borderBackgroundCheck 16867
#define borderBackgroundPicker 17361
#define borderBackgroundFormula 16814
// The Common, Border and Font pages use the same number, 17367, for their samples.
#define borderSample 17367

#define fontFormatTemplate 16505

// The Font page.
#define fontFaceCombo 16878
#define fontFaceFormula 16711
#define fontStyleCombo 4131
#define fontStyleFormula 16811
#define fontSizeCombo 4129
#define fontSizeFormula 16712
#define fontColourPicker 17362
#define fontColourFormula 16715
#define fontStrikeoutCheck 4132
#define fontStrikeoutFormula 16713
#define fontUnderlineBox 4133
#define fontUnderlineFormula 16714
#define fontSpacingGroup 17685
#define fontSpacingLabel 17686
#define fontSpacingEdit 17643
#define fontSpacingUnit 17687
#define fontSample 17367

#define paragraphFormatTemplate 16772

// The Paragraph page.
#define paragraphIndentsGroup 17070
#define paragraphFirstLineEdit 16791
#define paragraphLeftEdit 16792
#define paragraphRightEdit 16793
#define paragraphFirstLineUnit 17071
#define paragraphLeftUnit 17072
#define paragraphRightUnit 17073
#define paragraphSpacingCombo 17645
#define paragraphSpacingEdit 17644
#define paragraphSpacingUnit 17694
#define paragraphReadingGroup 17817
// The two radio buttons have adjacent numbers, as CheckRadioButton works on a range from a first
// to a last id.
#define paragraphLeftToRightRadio 17818
#define paragraphRightToLeftRadio 17819
#define paragraphAlignmentGroup 17646
#define paragraphAlignmentLabel 17647
#define paragraphAlignmentCombo 17014
#define paragraphInterpretationGroup 17649
#define paragraphInterpretationLabel 17650
#define paragraphInterpretationCombo 17648
#define paragraphInterpretationFormula 16711
#define paragraphReadingFormula 16712

#define boxFormatTemplate 16543
#define roundingFormatTemplate 16839

// The Line and Box pages.
#define boxBorderGroup 17083
#define boxStyleList 17087
// The width buttons are named from thin to thick, but their numbers are not in that order:
// hairline is 17167, half a point 17080 and one point 17101. Neither a range of ids nor a
// subtraction gives the width, so a table has to pair them.
#define boxWidthHairline 17167
#define boxWidthHalf 17080
#define boxWidthOne 17101
#define boxWidthOneHalf 17102
#define boxWidthTwo 17103
#define boxWidthTwoHalf 17104
#define boxWidthThree 17165
#define boxWidthThreeHalf 17166
#define boxWidthLabel 17151
#define boxBorderPicker 17843
// This and the fill check have the numbers of the Border page's shadow and background checks, and
// the extend, suppress, repeat, read-only and lock checks those of the Common page;
// boxExtendCheck, for one, equals commonCanGrowCheck.
#define boxShadowCheck 16802
#define boxFillGroup 17085
#define boxFillCheck 16867
#define boxFillPicker 17844
#define boxCloseBorderCheck 17088
#define boxExtendCheck 16875
#define boxSuppressCheck 16868
#define boxRepeatCheck 1092
#define boxReadOnlyCheck 16551
#define boxLockCheck 16544

// The Rounding page.
#define roundingPreview 17695
#define roundingSlider 17696
#define roundingLabel 17847
#define roundingEdit 16535
#define roundingSpin 17845
#define roundingUnit 17846

#define pictureFormatTemplate 16547

// The Picture page.
#define pictureLeftEdit 16798
// The four crop edits have the numbers of the Border page's line lists, side for side, though
// these are edits and those are combo boxes.
#define pictureRightEdit 16800
#define pictureTopEdit 16799
#define pictureBottomEdit 16801
#define pictureScaleWidthEdit 17115
#define pictureScaleHeightEdit 17116
#define pictureWidthEdit 17117
#define pictureHeightEdit 17118
#define pictureOriginalWidth 17119
#define pictureOriginalHeight 17120
#define pictureLeftUnit 17126
#define pictureRightUnit 17127
#define pictureTopUnit 17128
#define pictureBottomUnit 17129
#define pictureWidthUnit 17130
#define pictureHeightUnit 17131
#define pictureOriginalWidthUnit 17132
#define pictureOriginalHeightUnit 17133
#define pictureResetButton 16393

#define hyperlinkFormatTemplate 22745

// The Hyperlink page.
#define hyperlinkWebsiteRadio 1005
// The kinds' numbers lie in separate runs (1005 to 1007, 1009, 17273, then 17700 and above), and
// the address edit's 1010 falls between them. A range from the first to the last would take in
// other controls.
#define hyperlinkEmailRadio 1006
#define hyperlinkFileRadio 1007
#define hyperlinkWebsiteFieldRadio 1009
#define hyperlinkEmailFieldRadio 17273
#define hyperlinkNoneRadio 17700
#define hyperlinkDrillDownRadio 17860
#define hyperlinkReportObjectRadio 17854
#define hyperlinkInformationGroup 1089
#define hyperlinkAddressLabel 1017
#define hyperlinkAddressEdit 1010
#define hyperlinkIcon 17692
// The icons of the address kinds.
#define hyperlinkFileIcon 16836
// These three number icon resources and not controls, so GetDlgItem has no use for them;
// hyperlinkIcon is the control.
#define hyperlinkEmailIcon 16837
#define hyperlinkWebsiteIcon 16838
#define hyperlinkFormulaButton 17659
#define hyperlinkBrowseButton 17125
#define hyperlinkHintGroup 1090
#define hyperlinkHint 1012

#define tabsFormatTemplate 16504

// The Tabs page.
#define tabsUnitLabel 17074
#define tabsPositionCombo 17023
// The four kinds of tab stop are consecutive, 17019 to 17022, in the order left, right, centre,
// decimal, so a range covers exactly these buttons.
#define tabsLeftRadio 17019
#define tabsRightRadio 17020
#define tabsCentreRadio 17021
#define tabsDecimalRadio 17022
#define tabsSetButton 17032
#define tabsDeleteButton 16994
#define tabsDeleteAllButton 17031
