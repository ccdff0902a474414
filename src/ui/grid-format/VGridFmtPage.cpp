/*
 * Lets the user pick a grid style from a list, shows its picture and applies it through the
 * builders with the page itself as their target. m_selection is the shared state: the list, the
 * preview and applySelectedStyle work from it, and its value doubles as list entry and as offset
 * for texts and pictures. It exists without a window, so a style can be set and applied with no
 * dialog open.
 */
#include "ui/grid-format/VGridFmtPage.h"

#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/ControlState.h"
#include "ui/grid-format/GridFormatIds.h"
#include "ui/grid-format/GridFormatMessages.h"

namespace zentyr::ui {

VGridFmtPage::VGridFmtPage(HWND parent) : VWizardPageDialog(gridStyleTemplate, parent, keptByOwner) {}

void VGridFmtPage::setReportDefinition(RDReportDefinition* report)
{
    if (!report)
        return;
    RDReportDocument* document = report->getReportDocument();
    // A subreport thus uses the fonts of its document's main report; a report without a document,
    // or whose main document has no definition, uses its own.
    RDReportDefinition* main = document ? document->getMainDocument().getReportDefinition() : report;
    m_fonts = (main ? main : report)->getFontManager();
}

BOOL VGridFmtPage::onInitDialog()
{
    VWizardPageDialog::onInitDialog();
    HWND list = GetDlgItem(handle(), gridStyleList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Text ids must run on in GridStyle order: sepia, value 11, loads gridStyle0 + 11 and becomes
    // entry 11.
    for (int style = 0; style < gridStyleCount; ++style)
        SendMessageW(
            list, LB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(
                loadString(static_cast<unsigned>(GridFormatText::gridStyle0) + static_cast<unsigned>(style)).c_str()));
    GetWindowRect(GetDlgItem(handle(), gridStylePreview), &m_previewRect);
    // GetWindowRect gives screen coordinates; painting and invalidating need the page's own, so
    // both corners are mapped before showPreview uses them.
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&m_previewRect), 2);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_selection), 0);
    showPreview();
    return TRUE;
}

void VGridFmtPage::showPreview()
{
    m_preview.reset();
    m_previewSize = {};
    const bool custom = m_selection == GridStyle::custom;
    // The preview control is visible for Custom alone; pictures of the other styles are painted by
    // the page itself into the same rectangle.
    show(handle(), gridStylePreview, custom);
    show(handle(), gridStyleCustomText, custom);
    if (!custom) {
        // A picture that the resources lack leaves the preview empty.
        m_preview.reset(static_cast<HBITMAP>(
            LoadImageW(resourceModule(), MAKEINTRESOURCEW(gridStyleFirstPreview + static_cast<int>(m_selection)),
                       IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
        BITMAP bitmap{};
        if (m_preview && GetObjectW(m_preview.get(), sizeof bitmap, &bitmap))
            m_previewSize = {bitmap.bmWidth, bitmap.bmHeight};
    }
    InvalidateRect(handle(), &m_previewRect, TRUE);
}

void VGridFmtPage::paintPreview()
{
    PAINTSTRUCT paint{};
    // BeginPaint runs even without a picture, since it validates the region; otherwise WM_PAINT
    // would keep coming.
    HDC dc = BeginPaint(handle(), &paint);
    if (m_preview) {
        HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(memory, m_preview.get());
        StretchBlt(dc, m_previewRect.left, m_previewRect.top, m_previewRect.right - m_previewRect.left,
                   m_previewRect.bottom - m_previewRect.top, memory, 0, 0, m_previewSize.cx, m_previewSize.cy, SRCCOPY);
        // The picture must leave the memory context before that is deleted, so that m_preview can
        // free it later.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(handle(), &paint);
}

void VGridFmtPage::applySelectedStyle()
{
    // The flag is set in WM_SHOWWINDOW, so a page used without a window does not ask. Any answer
    // but Yes restores Custom, for which applyGridStyle changes nothing.
    if (m_customisedOnEntry && m_selection != GridStyle::custom) {
        const int answer = showMessageBox(handle(), loadString(GridFormatText::keepNewStyle), getOwnerCaption(),
                                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        if (answer != IDYES) {
            m_selection = GridStyle::custom;
            if (handle())
                SendDlgItemMessageW(handle(), gridStyleList, LB_SETCURSEL, static_cast<WPARAM>(m_selection), 0);
        }
    }
    applyGridStyle(m_selection, *this);
}

bool VGridFmtPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_PAINT:
        paintPreview();
        result = 0;
        return true;
    case WM_SHOWWINDOW:
        if (wParam) {
            SetFocus(GetDlgItem(handle(), gridStyleList));
            // Noted on each showing, before the user can choose, so that a later choice is
            // compared with the look found on entering.
            m_customisedOnEntry = m_selection == GridStyle::custom;
            if (m_customisedOnEntry) {
                // setSelection changes the member alone, so the list and preview are brought into
                // line here.
                SendDlgItemMessageW(handle(), gridStyleList, LB_SETCURSEL, static_cast<WPARAM>(m_selection), 0);
                showPreview();
            }
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == gridStyleList && HIWORD(wParam) == LBN_SELCHANGE) {
            const auto chosen = SendDlgItemMessageW(handle(), gridStyleList, LB_GETCURSEL, 0, 0);
            // LB_GETCURSEL gives a negative value when nothing is selected; the old choice then
            // stays.
            if (chosen >= 0 && chosen < gridStyleCount) {
                m_selection = static_cast<GridStyle>(chosen);
                showPreview();
            }
            result = 0;
            return true;
        }
        break;
    default: break;
    }
    return VWizardPageDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
