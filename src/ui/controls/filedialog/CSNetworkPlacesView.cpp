/*
 * Puts a disabled combo box and a web folder list over the system dialog's own look-in box and
 * file list, and switches between the two pairs. It must be created before it is shown, as show
 * and resize work on the windows made there. The folder contents, filtering and navigation are
 * left to the list object.
 */
#include "ui/controls/filedialog/CSNetworkPlacesView.h"

#include "framework/ResourceStrings.h"
#include "support/strings/StringTable.h"
#include "support/system/Folders.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/controls/filedialog/FileDialogMessages.h"

namespace zentyr::ui {
namespace {

constexpr DWORD comboStyles = WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
// The commands 0xA003 and 0xA004, list and details view, are left out so that they stay usable.
constexpr int folderCommands[] = {0xA001, 0xA002, 0xA005, 0xA006, 0xA007, 0xA008, 0xA009, 10000, 10001, 0xA00A, 0xA00B};

} // namespace

CSNetworkPlacesView::~CSNetworkPlacesView()
{
    // The combo box is a child of the owner and may already have been destroyed with it.
    if (m_combo && IsWindow(m_combo))
        DestroyWindow(m_combo);
}

bool CSNetworkPlacesView::isAvailable()
{
    OSVERSIONINFOW version{sizeof version};
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    const bool windows2000OrLater =
        GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 5;
#pragma clang diagnostic pop
    return webFoldersAvailable() || windows2000OrLater;
}

Status CSNetworkPlacesView::create(HWND owner, HWND toolbar, const RECT& comboRect, const RECT& listRect,
                                   const wchar_t* filterList, int filterIndex)
{
    m_owner = owner;
    m_toolbar = toolbar;
    m_combo = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"ComboBox", L"", comboStyles, comboRect.left, comboRect.top,
                              comboRect.right - comboRect.left, comboRect.bottom - comboRect.top, owner,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), thisModule(), nullptr);
    if (m_combo) {
        const std::wstring text = fillTemplate(FileDialogText::webFolders, {}).value_or(std::wstring());
        SendMessageW(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(m_combo, CB_SETCURSEL, 0, 0);
        SendMessageW(m_combo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        EnableWindow(m_combo, FALSE);
    }
    // The order matters: binding builds the root and the images, and the filter is set before
    // create fills the list from them.
    m_list.bindToolbar(toolbar);
    m_list.parseFilters(filterList);
    m_list.setFilterIndex(filterIndex);
    return m_list.create(listRect, owner, static_cast<DWORD>(m_style) | WS_TABSTOP);
}

void CSNetworkPlacesView::setStyle(NetworkViewStyle style)
{
    m_style = style;
    if (HWND list = m_list.handle()) {
        const LONG_PTR current = GetWindowLongPtrW(list, GWL_STYLE);
        // The old type bits must be cleared first: LVS_LIST is 3 and LVS_REPORT is 1, so merely
        // adding report to list would leave 3.
        SetWindowLongPtrW(list, GWL_STYLE,
                          (current & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | static_cast<LONG_PTR>(style));
    }
}

void CSNetworkPlacesView::show(bool shown)
{
    ShowWindow(m_combo, shown ? SW_SHOW : SW_HIDE);
    ShowWindow(m_list.handle(), shown ? SW_SHOW : SW_HIDE);
    // The focus moves before the system's list is hidden, so it does not remain in an invisible
    // control.
    if (shown)
        SetFocus(m_list.handle());
    for (int id : {FileDialogControl::lookIn, FileDialogControl::fileList})
        ShowWindow(GetDlgItem(m_owner, id), shown ? SW_HIDE : SW_SHOW);
}

void CSNetworkPlacesView::resize(int width, int height)
{
    SetWindowPos(m_list.handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void CSNetworkPlacesView::disableFolderButtons() const
{
    if (!m_toolbar)
        return;
    for (int command : folderCommands)
        SendMessageW(m_toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), FALSE);
}

} // namespace zentyr::ui
