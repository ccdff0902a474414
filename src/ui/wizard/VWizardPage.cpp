#include "ui/wizard/VWizardPage.h"

#include "ui/wizard/VWizardSheet.h"

namespace zentyr::ui {

VWizardPage::VWizardPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                         unsigned headerSubtitleId)
    : CSResizePropPage(templateId, captionId, headerTitleId, headerSubtitleId), m_sheet(sheet)
{}

BOOL VWizardPage::onInitDialog()
{
    static_cast<void>(CSResizePropPage::onInitDialog());
    return TRUE;
}

FontHandle VWizardPage::boldCopyOf(HWND control)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    return FontHandle(CreateFontIndirectW(&font));
}

bool VWizardPage::isWizardPage() const
{
    return m_sheet && m_sheet->isWizard();
}

void VWizardPage::postWizardButtons(bool entering) const
{
    const int index = m_sheet->pageIndex(*this);
    const int last = static_cast<int>(m_sheet->pageCount()) - 1;
    const bool first = index == 0;
    const bool isLast = index == last;
    if (!entering && !first && !isLast)
        return;
    DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;
    if (entering && first)
        buttons = PSWIZB_NEXT;
    else if (entering && isLast)
        buttons = PSWIZB_BACK;
    PostMessageW(m_sheet->handle(), PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(buttons));
}

bool VWizardPage::onSetActive()
{
    if (isWizardPage())
        postWizardButtons(true);
    return CSResizePropPage::onSetActive();
}

bool VWizardPage::onKillActive()
{
    if (isWizardPage())
        postWizardButtons(false);
    return CSResizePropPage::onKillActive();
}

bool VWizardPage::onWizardFinish()
{
    storeChoices();
    return onKillActive() && CSResizePropPage::onWizardFinish();
}

bool VWizardPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case PSN_QUERYCANCEL:
            result = onQueryCancel() ? FALSE : TRUE;
            SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
            return true;
        case PSN_WIZNEXT:
            result = nextPage();
            SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
            return true;
        case PSN_WIZBACK:
            result = previousPage();
            SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
            return true;
        default: break;
        }
    }
    return CSResizePropPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
