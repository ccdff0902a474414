// The ids of the designer's option pages and their controls. Plain macros, because the resource compiler reads them
// too.
#pragma once

// Control ids need to differ just within one page, because they are looked up through that page's
// window. So 17273 can serve layoutShowPageBreaks here, databaseGroupingOnServer and
// reportingAlwaysSortLocally. Two controls on the same page must not share a number.
#define layoutOptionsTemplate 16509

#define layoutShowFieldNames 16404
#define layoutShowObjectNames 17176
#define layoutShowFormatSymbols 17177
#define layoutInsertDetailTitles 16405
#define layoutInsertGroupName 17171
#define layoutSnapToGrid 16384
#define layoutShowGrid 16385
#define layoutGridSize 16387
#define layoutGridUnit 16406
#define layoutShowRulers 16388
#define layoutShowHiddenSections 17270
#define layoutShowPageBreaks 17273
#define layoutShowFieldView 17161
#define layoutDesignerCreationGroup 17190
#define layoutAddViewer 17162
#define layoutViewerStartup 17163
#define layoutPromptToAddViewer 17164

// Templates and controls are numbered apart, so this value can equal layoutGridSize, which is also
// 16387.
#define databaseOptionsTemplate 16387

#define databaseTablesAndFieldsGroup 17124
#define databaseExplorerGroup 17673
#define databaseAdvancedGroup 17672
#define databaseShowStoredProcedures 16457
#define databaseShowSynonyms 16456
#define databaseShowSystemTables 16455
#define databaseShowTables 16453
#define databaseShowViews 16454
#define databaseTableNameLike 16464
#define databaseOwnerNameLike 16465
#define databaseShowName 17121
#define databaseShowDescription 17122
#define databaseShowBoth 17123
#define databaseSortFields 17644
#define databaseSortTables 17645
#define databaseCaseInsensitive 16482
#define databaseIndexSpeed 16432
#define databaseGroupingOnServer 17273
#define databaseAsyncQuery 17265
#define databaseBrowseDistinct 17266
#define databaseVerifyOnFirstRefresh 17267
#define databaseVerifyStoredProcedures 1083
#define databaseVerifyDriverUpgraded 17268

// A new control id on this page has to fit in 16 bits, because WM_COMMAND carries it in the low
// word of wParam.
#define reportingOptionsTemplate 16389
#define reportingConvertDatabaseNulls 16472
#define reportingConvertOtherNulls 16473
#define reportingShowAllHeaders 16475
#define reportingDiscardSavedData 17156
#define reportingAlwaysSortLocally 17273
#define reportingReimportSubreports 17274
#define reportingKeepColourDepth 17283
#define reportingFormulaLanguage 17676
#define reportingSavePreview 17746
