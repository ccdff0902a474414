// Set Default Values of a Boolean parameter: the descriptions and the order of its two values.
#pragma once

#include "ui/parameter-dialogs/VDefaultValuesDialogBase.h"

namespace zentyr::ui {

class VBooleanDefaultValuesDialog final : public VDefaultValuesDialogBase
{
public:
    explicit VBooleanDefaultValuesDialog(HWND parent);

protected:
    void onOK() override;
    void disableWhenNotEditable() override;
};

} // namespace zentyr::ui
