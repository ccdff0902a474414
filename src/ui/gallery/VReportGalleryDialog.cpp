#include "ui/gallery/VReportGalleryDialog.h"

#include "framework/ResourceStrings.h"
#include "ui/dialogs/ControlState.h"
#include "ui/gallery/GalleryIds.h"
#include "ui/gallery/GalleryMessages.h"

#include <commctrl.h>

namespace zentyr::ui {
namespace {

/// The name and the description of an expert are these strings plus its offset.
constexpr unsigned firstExpertName = static_cast<unsigned>(standardExpertName);
constexpr unsigned firstExpertDescription = static_cast<unsigned>(standardExpertDescription);
/// The experts' small pictures, side by side in one bitmap on white.
constexpr unsigned expertImagesBitmap = 16833;
constexpr int expertImageWidth = 16;
constexpr int expertImagesGrowBy = 15;

} // namespace

VReportGalleryDialog::VReportGalleryDialog(HWND parent) : CSDialog(galleryTemplate, parent) {}

std::size_t VReportGalleryDialog::listedCount() const
{
    const std::size_t count = experts().size();
    return lastExpertOffered() || count == 0 ? count : count - 1;
}

BOOL VReportGalleryDialog::onInitDialog()
{
    static_cast<void>(CSDialog::onInitDialog());
    HWND dialog = handle();
    CheckDlgButton(dialog, galleryWizardRadio, BST_CHECKED);
    for (const GalleryExpert& expert : experts()) {
        m_previews.emplace_back(LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(expert.previewBitmap)));
        m_descriptions.push_back(loadString(firstExpertDescription + expert.offset));
    }
    HWND list = GetDlgItem(dialog, galleryExpertList);
    m_expertImages.reset(ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(expertImagesBitmap), expertImageWidth,
                                              expertImagesGrowBy, RGB(255, 255, 255), IMAGE_BITMAP,
                                              LR_CREATEDIBSECTION));
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT client{};
    GetClientRect(list, &client);
    LVCOLUMNW column{.mask = LVCF_WIDTH, .cx = client.right};
    ListView_InsertColumn(list, 0, &column);
    ListView_SetImageList(list, m_expertImages.get(), LVSIL_SMALL);
    const std::span<const GalleryExpert> offered = experts();
    for (std::size_t at = 0; at < listedCount(); ++at) {
        std::wstring name = loadString(firstExpertName + offered[at].offset);
        LVITEMW row{.mask = LVIF_TEXT | LVIF_IMAGE,
                    .iItem = static_cast<int>(at),
                    .pszText = name.data(),
                    .iImage = static_cast<int>(at)};
        ListView_InsertItem(list, &row);
    }
    m_currentSelection = 0;
    showExpert(0, false);
    m_previousSelection = -1;
    m_notifications = true;
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, 0, FALSE);
    SetFocus(list);
    return FALSE;
}

void VReportGalleryDialog::showExpert(int index, bool disabled)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_previews.size())
        return;
    m_shownPreview = m_previews[static_cast<std::size_t>(index)].get();
    m_previewDisabled = disabled;
    InvalidateRect(GetDlgItem(handle(), galleryPicture), nullptr, TRUE);
    SetDlgItemTextW(handle(), galleryHint, m_descriptions[static_cast<std::size_t>(index)].c_str());
}

void VReportGalleryDialog::onItemChanged(const NMLISTVIEW& change)
{
    // A row that loses its selection tells nothing yet: the one that gains it follows, unless the click was beside
    // the rows (onClick).
    if (!(change.uChanged & LVIF_STATE) || !(change.uNewState & LVIS_SELECTED) || change.iItem < 0)
        return;
    m_currentSelection = change.iItem;
    if (change.iItem != m_previousSelection) {
        showExpert(change.iItem, false);
        m_previousSelection = change.iItem;
    }
    m_notifications = true;
}

void VReportGalleryDialog::onClick()
{
    HWND list = GetDlgItem(handle(), galleryExpertList);
    if (!m_listEnabled || ListView_GetNextItem(list, -1, LVNI_SELECTED) >= 0)
        return;
    // A click beside the rows keeps the row that has the focus.
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    ListView_SetItemState(list, focused < 0 ? m_currentSelection : focused, LVIS_SELECTED, LVIS_SELECTED);
    m_notifications = false;
}

void VReportGalleryDialog::enableExpertList(bool enabled)
{
    if (enabled == m_listEnabled)
        return;
    m_listEnabled = enabled;
    HWND list = GetDlgItem(handle(), galleryExpertList);
    EnableWindow(list, enabled);
    ListView_SetItemState(list, m_currentSelection, enabled ? LVIS_SELECTED : 0, LVIS_SELECTED);
    m_previewDisabled = !enabled;
    InvalidateRect(GetDlgItem(handle(), galleryPicture), nullptr, TRUE);
    EnableWindow(GetDlgItem(handle(), galleryHint), enabled);
}

void VReportGalleryDialog::chooseExistingReport()
{
    m_result = existingReport;
    m_useWizard = false;
    enableExpertList(false);
}

void VReportGalleryDialog::drawPicture(const DRAWITEMSTRUCT& item) const
{
    if (!m_shownPreview)
        return;
    const UINT flags = DST_BITMAP | (m_previewDisabled ? DSS_DISABLED : DSS_NORMAL);
    DrawStateW(item.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(m_shownPreview), 0, item.rcItem.left,
               item.rcItem.top, item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top, flags);
}

void VReportGalleryDialog::onOK()
{
    const int focused = ListView_GetNextItem(GetDlgItem(handle(), galleryExpertList), -1, LVNI_FOCUSED);
    CSDialog::onOK();
    if (m_useWizard) {
        const std::span<const GalleryExpert> offered = experts();
        const std::size_t at =
            focused < 0 ? static_cast<std::size_t>(m_currentSelection) : static_cast<std::size_t>(focused);
        if (at < offered.size())
            m_result = offered[at].result;
    }
}

bool VReportGalleryDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_DRAWITEM && wParam == galleryPicture) {
        drawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == galleryExpertList && header->code == NM_CLICK)
            onClick();
        if (header->idFrom == galleryExpertList && header->code == LVN_ITEMCHANGED) {
            onItemChanged(*reinterpret_cast<const NMLISTVIEW*>(lParam));
            result = 0;
            return true;
        }
        if (header->idFrom == galleryExpertList && header->code == NM_DBLCLK && m_notifications) {
            onOK();
            result = 0;
            return true;
        }
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case galleryWizardRadio:
            m_useWizard = true;
            enableExpertList(true);
            SetFocus(GetDlgItem(handle(), galleryExpertList));
            result = 0;
            return true;
        case galleryBlankRadio:
            m_useWizard = false;
            m_result = blankReport;
            enableExpertList(false);
            result = 0;
            return true;
        default: break;
        }
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
