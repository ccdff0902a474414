// Set Default Values: the dialogs that edit a parameter's pick list while the parameter field dialog is open, one
// a value type, over one base (VDefaultValuesDialogBase.h), and the Define Description dialog that they open.
#pragma once

#include "ui/parameter-dialogs/VBooleanDefaultValuesDialog.h"
#include "ui/parameter-dialogs/VDateTimeDefaultValuesDialog.h"
#include "ui/parameter-dialogs/VDefaultValuesDialog.h"
#include "ui/parameter-dialogs/VValueDescriptionDialog.h"
