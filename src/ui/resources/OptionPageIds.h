// The ids of the designer's option pages and their controls. Plain macros, because the resource compiler reads them
// too.
#pragma once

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
