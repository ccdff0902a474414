// The ids of the chart expert's templates and their controls. Plain macros, because the resource compiler reads them
// too.
#pragma once

// The axis settings of flat charts: a group axis, a data axis and a second data axis.
#define chartAxesTemplate 22004
// The axis settings of three-dimensional charts: a group axis (x), a series axis (y) and a data axis (z).
#define chartAxes3DTemplate 22005

// Gridline boxes, in the rows of the flat template (group, data, second data) and of the three-dimensional one
// (group, series, data).
#define chartAxesFirstMajor 17427
#define chartAxesFirstMinor 17429
#define chartAxesSecondMajor 17428
#define chartAxesSecondMinor 17430
#define chartAxesThirdMajor 17273
#define chartAxesThirdMinor 17422

#define chartAxesGroupLabel 17474
#define chartAxesSeriesLabel 17475
#define chartAxesDataLabel 17476
#define chartAxesMajorLabel 17477
#define chartAxesMinorLabel 17478
#define chartAxesRangeLabel 17479
#define chartAxesFormatLabel 17480
#define chartAxesDivisionsLabel 17481
#define chartAxesMinimumLabel 17482
#define chartAxesMaximumLabel 17483

// The data axis of the flat template.
#define chartAxesDataRowLabel 17462
#define chartAxesDataValuesLabel 17460
#define chartAxesDataDivisionsLabel 17464
#define chartAxesDataAutoScale 17441
#define chartAxesDataAutoRange 17423
#define chartAxesDataMinimum 17425
#define chartAxesDataMaximum 17426
#define chartAxesDataFormat 17432
#define chartAxesDataAutomatic 17434
#define chartAxesDataManual 17435
#define chartAxesDataCount 17438

// The second data axis of the flat template, and the data axis of the three-dimensional one.
#define chartAxesData2RowLabel 17463
#define chartAxesData2ValuesLabel 17461
#define chartAxesData2DivisionsLabel 17465
#define chartAxesData2AutoScale 17442
#define chartAxesData2AutoRange 17424
#define chartAxesData2Minimum 17440
#define chartAxesData2Maximum 17431
#define chartAxesData2Format 17433
#define chartAxesData2Automatic 17436
#define chartAxesData2Manual 17437
#define chartAxesData2Count 17439

// The Axes page, which holds one of the axis settings dialogs on the place of its frame.
#define chartAxesPageTemplate 16757
#define chartAxesPageFrame 17417

// The Type page: the kind from a list, its subtype from up to six picture buttons, the orientation and whether the
// options are set automatically.
#define chartTypePageTemplate 16735
#define chartTypeAutomaticCheck 17273
#define chartTypeListLabel 17399
#define chartTypeList 17387
#define chartTypeVertical 17388
#define chartTypeHorizontal 17389
#define chartTypeNotAvailable 17700
#define chartTypeSubtype0 17414
#define chartTypeSubtype1 17415
#define chartTypeSubtype2 17416
#define chartTypeSubtype3 17417
#define chartTypeSubtype4 17418
#define chartTypeSubtype5 17419
#define chartTypeDescription 17400

// The panes of the Data page, one a layout of data, each a child dialog on the page's frame.
#define chartGroupPaneTemplate 16755
#define chartGroupOnChangeOfLabel 17416
#define chartGroupOnChangeOf 17418
#define chartGroupShowLabel 17417
#define chartGroupShow 17419

#define chartCrossTabPaneTemplate 16753
#define chartCrossTabOnChangeOfLabel 17415
#define chartCrossTabOnChangeOf 17419
#define chartCrossTabSubdividedLabel 17416
#define chartCrossTabSubdivided 17420
#define chartCrossTabShowLabel 17417
#define chartCrossTabShow 17418

// The Advanced pane: the chart's own groups of the records under it and its own summaries.
#define chartAdvancedPaneTemplate 22001
#define chartAdvancedFieldsLabel 17433
#define chartAdvancedFields 17434
#define chartAdvancedFieldsPlace 17435
#define chartAdvancedBrowse 17125
#define chartAdvancedAddOnChangeOf 17397
#define chartAdvancedRemoveOnChangeOf 17398
#define chartAdvancedAddValue 17399
#define chartAdvancedRemoveValue 17400
#define chartAdvancedRemoveAllValues 17401
#define chartAdvancedMode 17418
#define chartAdvancedOnChangeOf 17393
#define chartAdvancedOrder 17526
#define chartAdvancedTopN 17404
#define chartAdvancedValuesLabel 17403
#define chartAdvancedValues 17402
#define chartAdvancedDontSummarize 17273
#define chartAdvancedSetSummary 17530

#define chartOlapPaneTemplate 16754
#define chartOlapOnChangeOfLabel 17416
#define chartOlapOnChangeOf 17420
#define chartOlapSubdividedLabel 17417
#define chartOlapSubdivided 17421
#define chartOlapOtherDimensions 17423
#define chartOlapEntireGrid 17475

// The Text page: six titles, each made from the data while its Auto-Text box is checked, and the fonts of ten
// elements.
#define chartTextPageTemplate 16737
#define chartTextTitlesFrame 17411
#define chartTextAutoHeading 17412
#define chartTextTitleAuto 17605
#define chartTextSubtitleAuto 17606
#define chartTextFootnoteAuto 17607
#define chartTextGroupAuto 17608
#define chartTextDataAuto 17609
#define chartTextSeriesAuto 17610
#define chartTextTitle 17406
#define chartTextSubtitle 17135
#define chartTextFootnote 17136
#define chartTextGroup 17137
#define chartTextData 17138
#define chartTextSeries 17452
#define chartTextFormatFrame 17413
#define chartTextSample 17440
#define chartTextElements 17415
#define chartTextFont 17393

// The Options page: colours, data points, markers, sizes or the viewing angle, pie slices, background and legend.
#define chartOptionsPageTemplate 16739
#define chartOptionsColourFrame 17412
#define chartOptionsColour 17420
#define chartOptionsBlackAndWhite 17421
#define chartOptionsFormat 16779
#define chartOptionsPointsFrame 17413
#define chartOptionsShowLabel 1005
#define chartOptionsShowValue 1006
#define chartOptionsFormatLabel 17414
#define chartOptionsNumberFormat 17425
#define chartOptionsTransparent 17698
#define chartOptionsMarkerSizeLabel 17468
#define chartOptionsMarkerSize 17443
#define chartOptionsMarkerShapeLabel 17469
#define chartOptionsMarkerShape 17433
#define chartOptionsSizeLabel 17466
#define chartOptionsSize 17432
#define chartOptionsBarSizeLabel 17467
#define chartOptionsBarSize 17444
#define chartOptionsDetach 17434
#define chartOptionsSmallest 17441
#define chartOptionsLargest 17442
#define chartOptionsLegendFrame 17415
#define chartOptionsShowLegend 17273
#define chartOptionsPlacementLabel 17470
#define chartOptionsPlacement 17426
#define chartOptionsLayoutLabel 17471
#define chartOptionsLayout 17659

// The Data page: where the chart stands, and which layout of data feeds it, with the pane of that layout on the frame.
#define chartDataPageTemplate 16736
#define chartDataPlacementLabel 17423
#define chartDataPlacement 17424
#define chartDataHeader 17388
#define chartDataFooter 17389
#define chartDataLayoutFrame 17390
#define chartDataAdvanced 17455
#define chartDataGroup 17454
#define chartDataCrossTab 17456
#define chartDataOlap 17457
#define chartDataPaneFrame 17417
#define chartDataOlapMessage 17418

// The question when the data does not fit the chart's kind.
#define chartDataAndTypeTemplate 17600
#define chartDataAndTypeText 17601
#define chartDataAndTypeContinue 17602
#define chartDataAndTypeReturn 17603
#define chartDataAndTypeAutomatic 17604

// The Chart Color Format Expert: the colour rules of a chart at the left in order, the editor of the chosen one at
// the right.
#define chartColourFormatTemplate 16395
#define chartColourListFrame 17739
#define chartColourRuleList 17363
#define chartColourUpButton 17069
#define chartColourDownButton 17070
#define chartColourNewButton 16977
#define chartColourRemoveButton 17364
#define chartColourEditorFrame 17738
#define chartColourValueOfLabel 17748
#define chartColourValueOf 17747
#define chartColourOperator 17356
#define chartColourLowerPicker 17458
#define chartColourLowerEdit 17360
#define chartColourAnd 17366
#define chartColourUpperPicker 17459
#define chartColourUpperEdit 17359
#define chartColourColourLabel 17735
#define chartColourColours 16978
#define chartColourHelp 57670
