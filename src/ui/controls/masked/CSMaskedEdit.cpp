#include "ui/controls/masked/CSMaskedEdit.h"

namespace zentyr::ui {

bool CSMaskedEdit::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    LRESULT defaultResult = message == WM_GETDLGCODE ? defaultProcessing() : 0;
    if (routeMessage(message, wParam, lParam, defaultResult, result))
        return true;
    return Window::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
