// The ids of the Cross-Tab Expert: its sheet and its rows/columns page. Plain macros, because the resource compiler
// reads them too.
#pragma once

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
