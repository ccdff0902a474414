#include "ui/dialogs/CSColourDialog.h"

namespace zentyr::ui {

namespace {

constexpr COLORREF redGreenBlue = 0x00FFFFFF;
constexpr COLORREF white = RGB(255, 255, 255);

} // namespace

CSColourDialog::CSColourDialog(COLORREF initial, DWORD flags, HWND parent)
{
    m_customColours.fill(white);
    m_choose.lStructSize = sizeof m_choose;
    m_choose.hwndOwner = parent;
    m_choose.rgbResult = initial & redGreenBlue;
    m_choose.lpCustColors = m_customColours.data();
    m_choose.Flags = flags | CC_RGBINIT | CC_ENABLEHOOK;
    m_choose.lpfnHook = &CommonDialogWindow::hookProcedure<CHOOSECOLORW>;
    m_choose.lCustData = reinterpret_cast<LPARAM>(static_cast<CommonDialogWindow*>(this));
}

INT_PTR CSColourDialog::doModal()
{
    return answerOf(ChooseColorW(&m_choose));
}

} // namespace zentyr::ui
