// The ids of the Cross-Tab Expert: its sheet and its rows/columns page. Plain macros, because the resource compiler
// reads them too.
#pragma once

// The numbers follow no order, so a new id has to be compared with all the others of its template
// before it is used.
#define crossTabSheetTemplate 16768
#define crossTabSheetTabs 17183
#define crossTabSheetHelp 57670

#define crossTabPageTemplate 22006
#define crossTabPageTreePlace 17615
#define crossTabPageTree 16407
#define crossTabPageBrowse 16690
#define crossTabPageFind 45329
#define crossTabPageNewFormula 17608
#define crossTabPageEditFormula 17221
#define crossTabPageAddColumn 17170
#define crossTabPageRemoveColumn 45327
#define crossTabPageColumns 17035
#define crossTabPageColumnUp 45322
#define crossTabPageColumnDown 45323
#define crossTabPageColumnOptions 45319
#define crossTabPageAddRow 17603
#define crossTabPageRemoveRow 45326
#define crossTabPageRows 17034
#define crossTabPageRowUp 45320
#define crossTabPageRowDown 45321
#define crossTabPageRowOptions 45318
#define crossTabPageAddSummary 17605
#define crossTabPageRemoveSummary 45328
#define crossTabPageSummaries 17693
#define crossTabPageSummaryUp 45324
#define crossTabPageSummaryDown 45325
#define crossTabPageChangeSummary 17610

// The Customize Style page: the groups with their colours, aliases and suppressions, and the grid's options.
#define crossTabLayoutTemplate 16720
// The two group lists. The page subclasses both and lets only one of them hold a selection at a
// time.
#define crossTabLayoutColumns 17249
#define crossTabLayoutRows 17250
// A pair for one value, the orientation; both are disabled unless the cross-tab has at least two
// summaries.
#define crossTabLayoutVertical 22008
#define crossTabLayoutHorizontal 22009
#define crossTabLayoutShowLabels 22011
// These four show the group selected in either list and are refilled whenever the selection moves.
#define crossTabLayoutSuppressSubtotal 17613
#define crossTabLayoutSuppressLabel 17614
#define crossTabLayoutAlias 17658
#define crossTabLayoutColour 17612
#define crossTabLayoutCellMargins 17347
// The check box enables the edit and the unit label that follow it.
#define crossTabLayoutIndent 17573
#define crossTabLayoutIndentEdit 17575
#define crossTabLayoutIndentUnit 17574
#define crossTabLayoutGridLines 17641
// Enabled only while the box of the next id, crossTabLayoutKeepColumns, is checked.
#define crossTabLayoutRepeatRowLabels 17343
#define crossTabLayoutKeepColumns 17338
#define crossTabLayoutColumnTotalsOnTop 17273
#define crossTabLayoutRowTotalsOnLeft 17572
#define crossTabLayoutSuppressEmptyRows 17336
#define crossTabLayoutSuppressEmptyColumns 17337
#define crossTabLayoutSuppressRowTotals 17335
#define crossTabLayoutSuppressColumnTotals 17339
