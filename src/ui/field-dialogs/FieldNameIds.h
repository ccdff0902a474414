// The ids of the dialogs that ask the name of a new field. Plain macros, because the resource compiler reads them too.
#pragma once

#define enterFieldNameTemplate 16733
#define enterFieldNameExpertTemplate 16888
#define newFormattingFormulaTemplate 16898

#define fieldNameLabel 17384
#define fieldNameEdit 17385
#define fieldNameUseExpert 17791
