// The ids of the command dialogs' templates and controls, read by CommandDialogs.rc and by the code.
#pragma once

#define addCommandTemplate 16385
#define addCommandSqlEdit 1006
#define addCommandRepositoryCheck 1043
#define addCommandCreateButton 1044
#define addCommandRemoveButton 1045
#define addCommandParameterList 1046
#define addCommandModifyButton 1061
#define addCommandParameterLabel 1062
#define addCommandPromptLabel 1063

#define commandParameterTemplate 16915
#define commandParameterNameEdit 1047
#define commandParameterPromptEdit 1048
#define commandParameterTypeCombo 1049
#define commandParameterDefaultEdit 1050
