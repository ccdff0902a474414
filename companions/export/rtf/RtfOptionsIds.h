// The ids of the page-range dialog of the rich-text, Word and PDF modules, read by RtfOptions.rc and by the code.
#pragma once

#define pageRangeDialog 100
#define allPagesRadio 101
#define pageRangeRadio 102
#define firstPageEdit 103
#define lastPageEdit 104
