/*
 * Keeps a list box and the formats of the derived page in step. selectMatchingEntry goes from the
 * formats to the list, and onEntryChosen from the list to the formats. Indexes below m_customIndex
 * are predefined styles, and that index itself is the custom entry. Two flags remember formulas
 * that a style has dropped until onKillActive asks about them.
 */
#include "ui/style-pages/VValueStylePage.h"

#include "support/user/MessageBoxes.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StyleSample.h"
#include "ui/style-pages/StylePagesMessages.h"

namespace zentyr::ui {

BOOL VValueStylePage::onInitDialog()
{
    VFormatEditorPage::onInitDialog();
    SendDlgItemMessageW(handle(), styleList, LB_RESETCONTENT, 0, 0);
    // The count must be known before the selection, which uses it as the custom entry's index.
    m_customIndex = fillList();
    selectMatchingEntry();
    return TRUE;
}

bool VValueStylePage::onSetActive()
{
    selectMatchingEntry();
    return VFormatEditorPage::onSetActive();
}

void VValueStylePage::selectMatchingEntry()
{
    HWND list = GetDlgItem(handle(), styleList);
    const int entry = findEntry();
    if (entry < 0) {
        // The custom entry is added once, when first needed: with 5 styles the count is 5 before
        // and 6 afterwards.
        if (SendMessageW(list, LB_GETCOUNT, 0, 0) == m_customIndex)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(StyleText::customStyle).c_str()));
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_customIndex), 0);
        // These copies are what choosing the custom entry brings back after a style was tried.
        saveCopies();
        m_hasFormulas = formatsHaveFormulas();
        m_warnFormulas = false;
    } else {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        if (m_hasFormulas)
            m_warnFormulas = true;
    }
    showFormats();
}

void VValueStylePage::onEntryChosen()
{
    const auto chosen = static_cast<int>(SendDlgItemMessageW(handle(), styleList, LB_GETCURSEL, 0, 0));
    // Without a selection the list box answers LB_ERR, which is negative.
    if (chosen < 0)
        return;
    if (chosen < m_customIndex) {
        applyEntry(chosen);
        if (m_hasFormulas)
            m_warnFormulas = true;
    } else {
        // The copies bring any formulas back, so the warning is withdrawn.
        restoreCopies();
        if (m_hasFormulas)
            m_warnFormulas = false;
    }
    showFormats();
    redrawSample();
}

void VValueStylePage::onCustomize()
{
    runCustomSheet();
    selectMatchingEntry();
    // For a custom format this restores the copies just saved, which changes no option, and
    // redraws the sample.
    onEntryChosen();
}

bool VValueStylePage::onKillActive()
{
    if (m_warnFormulas) {
        const int answer = showMessageBox(handle(), loadString(StyleText::formulasDropped),
                                          loadString(StyleText::warningCaption), MB_OKCANCEL | MB_ICONEXCLAMATION);
        if (answer != IDOK)
            return false;
        // The formulas are gone from the edited formats: there is nothing left to warn of.
        m_warnFormulas = false;
        m_hasFormulas = false;
    }
    return VFormatEditorPage::onKillActive();
}

void VValueStylePage::redrawSample()
{
    InvalidateRect(GetDlgItem(handle(), styleSample), nullptr, TRUE);
}

void VValueStylePage::onControl(int, int) {}

bool VValueStylePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (drawStyleSample(m_state, message, wParam, lParam, result))
        return true;
    const auto onCommand = [this](int id, int code) {
        if (id == styleList && code == LBN_SELCHANGE)
            onEntryChosen();
        else if (id == styleCustomizeButton && code == BN_CLICKED)
            onCustomize();
        else
            onControl(id, code);
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onCommand))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
