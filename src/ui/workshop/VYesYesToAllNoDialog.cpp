/*
 * Fills the dialog's template with the caption, the message and a warning icon, and ends it with a
 * different result for each button. The constructor only keeps the texts, because there are no
 * controls to fill until onInitDialog runs. For a single function that step also rearranges the
 * buttons, which keep their ids, so handleMessage works the same for both layouts.
 */
#include "ui/workshop/VYesYesToAllNoDialog.h"

#include "ui/resources/UiResourceIds.h"

#include <utility>

namespace zentyr::ui {

VYesYesToAllNoDialog::VYesYesToAllNoDialog(HWND parent, std::wstring caption, std::wstring message, bool multiple)
    : CSDialog(yesYesToAllNoTemplate, parent),
      m_caption(std::move(caption)),
      m_message(std::move(message)),
      m_multiple(multiple)
{}

BOOL VYesYesToAllNoDialog::onInitDialog()
{
    const BOOL focusFirst = CSDialog::onInitDialog();
    SendDlgItemMessageW(handle(), iconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_EXCLAMATION)),
                        0);
    SetWindowTextW(handle(), m_caption.c_str());
    SetDlgItemTextW(handle(), messageId, m_message.c_str());
    if (!m_multiple) {
        // Yes and No take the places of No and Cancel, at the right of the row.
        const auto placeOf = [&](int id) {
            RECT place{};
            GetWindowRect(GetDlgItem(handle(), id), &place);
            // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its
            // parent's client area. The count of 2 converts both corners.
            MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&place), 2);
            return place;
        };
        // Both places are read before either button moves, so that neither move can change the
        // other's target.
        const RECT no = placeOf(noId);
        const RECT cancel = placeOf(cancelId);
        constexpr UINT moveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        SetWindowPos(GetDlgItem(handle(), yesId), nullptr, no.left, no.top, 0, 0, moveOnly);
        SetWindowPos(GetDlgItem(handle(), noId), nullptr, cancel.left, cancel.top, 0, 0, moveOnly);
        ShowWindow(GetDlgItem(handle(), yesToAllId), SW_HIDE);
        ShowWindow(GetDlgItem(handle(), cancelId), SW_HIDE);
    }
    return focusFirst;
}

bool VYesYesToAllNoDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case yesId: endDialog(IDYES); return true;
        case yesToAllId: endDialog(yesToAll); return true;
        case noId: endDialog(IDNO); return true;
        case cancelId: endDialog(IDCANCEL); return true;
        default: break;
        }
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
