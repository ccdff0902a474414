// The strings of the command dialogs.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::CommandDialogText {

DEFINE_STRING(modifyCommandCaption, 20400, "Modify Command");
DEFINE_STRING(viewCommandCaption, 20401, "View Command");
DEFINE_STRING(parameterNameExists, 20412, "The parameter name already exists, please use another name.");
DEFINE_STRING(parameterWarningCaption, 20413, "Paramter Warning");
// The value types that a parameter may take, in the order of the type list.
DEFINE_STRING(booleanType, 20555, "Boolean");
DEFINE_STRING(currencyType, 20556, "Currency");
DEFINE_STRING(dateType, 20557, "Date");
DEFINE_STRING(dateTimeType, 20558, "DateTime");
DEFINE_STRING(numberType, 20559, "Number");
DEFINE_STRING(stringType, 20560, "String");
DEFINE_STRING(timeType, 20561, "Time");

} // namespace zentyr::ui::CommandDialogText
