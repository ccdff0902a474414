/*
 * Shows and reads back a paper size and an orientation through one exchange method that works both
 * ways: loading fills the controls from the members, saving copies the controls into them. The
 * orientation is held twice, as a DEVMODE value and as a radio index, and the setter and the
 * saving branch keep the two in step.
 */
#include "ui/dialogs/printing/CSNoPrinterSetupDialog.h"

#include "framework/ResourceStrings.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/dialogs/printing/PaperSizeList.h"
#include "ui/dialogs/printing/PrintDialogIds.h"
#include "ui/resources/UiResourceIds.h"

namespace zentyr::ui {

using namespace print_ids;

namespace {

void enableItems(HWND dialog, std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        EnableWindow(GetDlgItem(dialog, id), enable);
}

} // namespace

void CSNoPrinterSetupDialog::setPaperAndOrientation(short paperSize, short orientation)
{
    m_paperSize = paperSize;
    // A value that is neither orientation, such as 0 from a zeroed DEVMODE, becomes portrait.
    m_orientation = orientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    m_landscape = orientation == DMORIENT_LANDSCAPE ? 1 : 0;
}

Status CSNoPrinterSetupDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(exchangeRadio(exchange, portrait, m_landscape));
    HWND dialog = handle();
    HWND sizes = GetDlgItem(dialog, paperSizeList);
    if (exchange.saving()) {
        if (const auto chosen = selectedPaperSize(sizes))
            m_paperSize = *chosen;
        m_orientation = m_landscape == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        return Status::ok;
    }
    CheckDlgButton(dialog, noPrinterBox, BST_CHECKED);
    enableItems(dialog, {noPrinterBox, resetButton, printerList, properties, paperSourceList}, false);
    // A size that is not offered shows as Letter, and the next save then stores Letter.
    fillPaperSizes(sizes, m_paperSize);
    showOrientationIcon();
    return Status::ok;
}

void CSNoPrinterSetupDialog::showOrientationIcon()
{
    const bool landscapeShown = m_landscape == 1;
    // Each icon is loaded when first needed and kept in its member, because the control only
    // borrows the handle.
    IconHandle& icon = landscapeShown ? m_landscapeIcon : m_portraitIcon;
    if (!icon)
        icon.reset(static_cast<HICON>(
            LoadImageW(resourceModule(),
                       MAKEINTRESOURCEW(landscapeShown ? printOrientationLandscapeIcon : printOrientationPortraitIcon),
                       IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    SendDlgItemMessageW(handle(), orientationIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
}

bool CSNoPrinterSetupDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == portrait || LOWORD(wParam) == landscape)) {
        // The save has to come first: the picture is chosen from m_landscape, which still holds
        // the earlier button.
        static_cast<void>(updateData(true));
        showOrientationIcon();
        result = 0;
        return true;
    }
    return Dialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
