// The controls of the question answered for one item or for all that follow. Plain macros, because the resource
// compiler reads them too.
#pragma once

#define yesNoMessage 1028
#define yesNoYesButton 1029
#define yesNoYesToAllButton 1030
#define yesNoNoButton 1031
#define yesNoCancelButton 1032
#define yesNoIcon 17889
