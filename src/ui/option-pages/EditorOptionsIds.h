// The ids of the Editors page of the Options sheet. Plain macros, because the resource compiler reads them too.
#pragma once

#define editorOptionsTemplate 16725
#define editorOptionsForeground 17379
#define editorOptionsBackground 17380
#define editorOptionsFontSize 4129
#define editorOptionsFontName 16878
#define editorOptionsElements 17378
#define editorOptionsTabSize 17382
#define editorOptionsSystemColours 17423
#define editorOptionsSample 16662
#define editorOptionsResetAll 17381
