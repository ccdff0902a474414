#include "ui/parameter-dialogs/VBooleanDefaultValuesDialog.h"

#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/resources/UiResourceIds.h"

namespace zentyr::ui {

VBooleanDefaultValuesDialog::VBooleanDefaultValuesDialog(HWND parent)
    : VDefaultValuesDialogBase(booleanDefaultValuesTemplate, parent, ValueType::boolean)
{}

void VBooleanDefaultValuesDialog::disableWhenNotEditable()
{
    VDefaultValuesDialogBase::disableWhenNotEditable();
    for (const int id : {defaultValuesSetDescription, defaultValuesImportButton, defaultValuesExportButton})
        enable(handle(), id, false);
}

void VBooleanDefaultValuesDialog::onOK()
{
    if (isEditable())
        collectPickList();
    endDialog(IDOK);
}

} // namespace zentyr::ui
