// The ids of the paginated text options dialog, read by PaginatedTextOptions.rc and by the code.
#pragma once

#define paginatedTextDialog 100
#define linesPerPageEdit 101
#define defaultPerInchRadio 102
#define chosenPerInchRadio 103
#define charactersPerInchEdit 104
