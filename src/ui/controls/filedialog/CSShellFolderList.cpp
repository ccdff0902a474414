/*
 * Lists the web folders in a list view and lets the user walk through their tree. m_root owns the
 * tree and m_current points to the node on show; navigate expands a node, makes it current and
 * refills the rows. Each row carries the index of its child in the current node, which sorting,
 * selection and activation use to find the item again. Choosing a file writes its name into the
 * dialog's field, and activating it also clicks OK. bindToolbar has to come before create, which
 * uses the root and images it prepares.
 */
#include "ui/controls/filedialog/CSShellFolderList.h"

#include "framework/ResourceStrings.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"
#include "ui/UiMessages.h"
#include "ui/controls/filedialog/CSFileDialogFrame.h"
#include "ui/controls/filedialog/FileDialogMessages.h"
#include "ui/resources/FileDialogIds.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

// Sharing the image list keeps the control from destroying it, since m_images owns it.
constexpr DWORD listStyles =
    WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | LVS_EDITLABELS | LVS_SHAREIMAGELISTS | LVS_SINGLESEL;
constexpr DWORD extendedListStyles = LVS_EX_INFOTIP | LVS_EX_HEADERDRAGDROP;
constexpr int nameColumnWidth = 130, addressColumnWidth = 230;
constexpr int fileNameField = 1152, fileNameCombo = 1148;
/// The Web Folders namespace, asked of My Computer where the network neighbourhood is none.
constexpr wchar_t webFoldersNamespace[] = L"::{BDEADF00-C265-11d0-BCED-00A0C90AB50F}";

std::wstring fileNameOf(std::wstring_view address)
{
    // "docs/a.rpt" gives "a.rpt"; an address without a separator is returned whole, and one that
    // ends in a separator gives an empty name.
    const std::size_t slash = address.find_last_of(L"/\\");
    return std::wstring(slash == std::wstring_view::npos ? address : address.substr(slash + 1));
}

std::wstring folderTextOf(const std::wstring& address)
{
    // "docs" becomes "docs/"; an empty address stays empty instead of turning into a lone slash.
    if (address.empty() || address.back() == L'/')
        return address;
    return address + L'/';
}

/// Folders before files, then by name in the user's order, ignoring case.
int CALLBACK compareItems(LPARAM first, LPARAM second, LPARAM node)
{
    // The list view passes the rows' lParam values, which are indices into the node's children,
    // not row numbers.
    const auto& children = reinterpret_cast<ShellFolderItem*>(node)->children;
    const ShellFolderItem& a = *children[static_cast<std::size_t>(first)];
    const ShellFolderItem& b = *children[static_cast<std::size_t>(second)];
    if (a.isFolder() != b.isFolder())
        return a.isFolder() ? -1 : 1;
    // The comparison answers 1, 2 or 3, and subtracting CSTR_EQUAL turns these into the -1, 0 or 1
    // that the sort expects.
    return compareStringsEx(NORM_IGNORECASE, a.displayName, b.displayName) - CSTR_EQUAL;
}

} // namespace

std::vector<std::wstring> parseFilterPatterns(const wchar_t* filterList)
{
    std::vector<std::wstring> patterns;
    if (!filterList)
        return patterns;
    // The list is a run of null-ended pairs closed by an empty string: "Reports", "*.rpt", "All",
    // "*.*" gives the patterns "*.rpt" and "*.*", so a pattern's position equals its filter index.
    for (const wchar_t* at = filterList; *at;) {
        const std::wstring_view description(at);
        at += description.size() + 1;
        const std::wstring_view pattern(at);
        patterns.emplace_back(pattern);
        // A description without a pattern adds an empty pattern and ends here; stepping on would
        // pass the end of the list.
        if (!*at)
            break;
        at += pattern.size() + 1;
    }
    return patterns;
}

bool matchesFilterPatterns(std::wstring_view address, std::wstring_view patterns)
{
    const std::wstring name = fileNameOf(address);
    for (std::size_t start = 0; start <= patterns.size();) {
        // For "*.rpt;*.rpx" the first piece ends at 5 and the next starts at 6. After the last
        // piece, end is the full length, so start goes beyond it and the loop stops. Empty pieces
        // match nothing.
        const std::size_t end = std::min(patterns.find(L';', start), patterns.size());
        const std::wstring_view piece = patterns.substr(start, end - start);
        if (!piece.empty() && matchWildcard(name, piece, Case::ignore))
            return true;
        start = end + 1;
    }
    return false;
}

CSShellFolderList::~CSShellFolderList()
{
    // The window goes while the members it uses, such as the shared images, still exist; they are
    // destroyed after this body.
    destroyWindow();
}

void CSShellFolderList::bindToolbar(HWND toolbar)
{
    m_toolbar = toolbar;
    if (!m_desktop)
        SHGetDesktopFolder(m_desktop.put());
    buildRoot();
    m_images.reset(ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 1));
    for (const auto& [icon, index] :
         {std::pair{fileDialogWebFoldersIcon, &m_webFolderImage}, std::pair{fileDialogFolderIcon, &m_folderImage}}) {
        // The image list keeps its own copy, so the loaded icon can be freed at once. A missing
        // icon leaves the index at -1.
        const IconHandle small(
            static_cast<HICON>(LoadImageW(resourceModule(), MAKEINTRESOURCEW(icon), IMAGE_ICON, 16, 16, 0)));
        *index = small ? ImageList_AddIcon(m_images.get(), small.get()) : -1;
    }
}

void CSShellFolderList::buildRoot()
{
    m_root.reset();
    // m_current points into the tree just freed. Any early return below leaves both pointers null,
    // which the other methods take as an empty view.
    m_current = nullptr;
    if (!m_desktop)
        return;
    auto root = std::make_unique<ShellFolderItem>();
    ITEMIDLIST* items = nullptr;
    // Where the system has a network neighbourhood it holds the web folders; elsewhere My Computer knows them.
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_NETHOOD, &items))) {
        // The item list is owned from here on, so a failed bind frees it together with the
        // unfinished root.
        root->items.reset(items);
        if (FAILED(m_desktop->BindToObject(items, nullptr, IID_IShellFolder, root->folder.putVoid())))
            return;
    } else if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &items))) {
        const TaskMemory<ITEMIDLIST> drives(items);
        ComPtr<IShellFolder> computer;
        if (FAILED(m_desktop->BindToObject(items, nullptr, IID_IShellFolder, computer.putVoid())))
            return;
        ITEMIDLIST* web = nullptr;
        // ParseDisplayName takes a writable string, hence the copy of the constant, its closing
        // null included.
        wchar_t name[std::size(webFoldersNamespace)];
        std::copy(std::begin(webFoldersNamespace), std::end(webFoldersNamespace), name);
        if (FAILED(computer->ParseDisplayName(nullptr, nullptr, name, nullptr, &web, nullptr)))
            return;
        root->items.reset(web);
        if (FAILED(computer->BindToObject(web, nullptr, IID_IShellFolder, root->folder.putVoid())))
            return;
    } else
        return;
    setRoot(std::move(root));
}

void CSShellFolderList::setRoot(std::unique_ptr<ShellFolderItem> root)
{
    m_root = std::move(root);
    // The old tree is gone, so the current node must be moved to the new root. The rows are not
    // refilled here.
    m_current = m_root.get();
    m_currentFolderText.clear();
}

Status CSShellFolderList::create(const RECT& rect, HWND owner, DWORD style)
{
    m_owner = owner;
    RETURN_IF_ERROR(createBound(WS_EX_CLIENTEDGE, WC_LISTVIEWW, style | listStyles, rect, owner, -1));
    HWND window = handle();
    ListView_SetExtendedListViewStyle(window, extendedListStyles);
    // Raised above its siblings, because it lies over the system's own file list.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ListView_SetImageList(window, m_images.get(), LVSIL_SMALL);
    for (const auto& [column, id, width] : {std::tuple{0, FileDialogText::nameColumn, nameColumnWidth},
                                            std::tuple{1, FileDialogText::internetAddressColumn, addressColumnWidth}}) {
        std::wstring title = fillTemplate(id, {}).value_or(std::wstring());
        LVCOLUMNW description{
            LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, LVCFMT_LEFT, width, title.data(), 0, column};
        ListView_InsertColumn(window, column, &description);
    }
    ShowWindow(window, SW_SHOW);
    // Fills the rows for the first time. A root that is absent or cannot be expanded leaves the
    // list empty, yet create still succeeds.
    navigate(m_current);
    return Status::ok;
}

bool CSShellFolderList::navigate(ShellFolderItem* node)
{
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // A null node, such as the parent of the root, counts as a failure; the current folder and the
    // rows then stay as they were.
    const bool opened = node && SUCCEEDED(node->expand());
    SetCursor(previous);
    if (!opened)
        return false;
    m_current = node;
    m_currentFolderText = folderTextOf(node->address);
    fillList();
    return true;
}

ShellFolderItem* CSShellFolderList::childAt(int index) const
{
    if (!m_current || index < 0)
        return nullptr;
    LVITEMW item{LVIF_PARAM};
    item.iItem = index;
    if (!ListView_GetItem(handle(), &item))
        return nullptr;
    // The row number is no use as an index: if the filter hides child 0, row 0 may stand for child
    // 1, and sorting moves rows further.
    const auto child = static_cast<std::size_t>(item.lParam);
    return child < m_current->children.size() ? m_current->children[child].get() : nullptr;
}

bool CSShellFolderList::matchesFilter(std::wstring_view address) const
{
    if (m_filterIndex < 0 || static_cast<std::size_t>(m_filterIndex) >= m_patterns.size())
        return true; // no pattern to judge by: every file shows
    return matchesFilterPatterns(address, m_patterns[static_cast<std::size_t>(m_filterIndex)]);
}

void CSShellFolderList::fillList()
{
    // Before create there is no window; the filter index may be set then and takes effect at the
    // first fill.
    if (!handle())
        return;
    ListView_DeleteAllItems(handle());
    if (!m_current)
        return;
    const int defaultImage = m_current == m_root.get() ? m_webFolderImage : m_folderImage;
    for (std::size_t index = 0; index < m_current->children.size(); ++index) {
        const ShellFolderItem& child = *m_current->children[index];
        // Folders pass whatever the filter, so files deeper down can still be reached.
        if (!child.isFolder() && !matchesFilter(child.address))
            continue;
        const int image = child.icon ? ImageList_AddIcon(m_images.get(), child.icon.get()) : defaultImage;
        std::wstring name = child.displayName;
        LVITEMW item{LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM};
        item.iItem = ListView_GetItemCount(handle());
        item.pszText = name.data();
        item.iImage = image;
        item.lParam = static_cast<LPARAM>(index);
        // The address column is set by the index returned here, as that is where the row really
        // went.
        const int at = ListView_InsertItem(handle(), &item);
        std::wstring address = child.address;
        ListView_SetItemText(handle(), at, 1, address.data());
    }
    // The comparison needs the same node whose child indices were stored in the rows above.
    ListView_SortItems(handle(), &compareItems, reinterpret_cast<LPARAM>(m_current));
}

void CSShellFolderList::setFilterIndex(int index)
{
    m_filterIndex = index;
    fillList();
}

void CSShellFolderList::enableUpButton(bool enabled) const
{
    if (m_toolbar)
        SendMessageW(m_toolbar, TB_ENABLEBUTTON, FileDialogCommand::upOneLevel, enabled);
}

bool CSShellFolderList::upOneLevel()
{
    if (!m_current || !navigate(m_current->parent))
        return false;
    // The root has no parent, so there is nothing further up to go to.
    if (m_current == m_root.get())
        enableUpButton(false);
    return true;
}

bool CSShellFolderList::openFolderByName(std::wstring_view name)
{
    // One closing separator is dropped, so "docs\" and "docs/" both look for "docs".
    if (!name.empty() && (name.back() == L'\\' || name.back() == L'/'))
        name.remove_suffix(1);
    ShellFolderItem* child = m_current ? m_current->findChild(name) : nullptr;
    return child && navigate(child);
}

void CSShellFolderList::goToRoot()
{
    m_current = m_root.get();
    m_currentFolderText.clear();
    fillList();
}

bool CSShellFolderList::hasName(std::wstring_view name) const
{
    return m_current && m_current->findChild(name) != nullptr;
}

void CSShellFolderList::activate(int index)
{
    ShellFolderItem* child = childAt(index);
    if (!child)
        return;
    if (child->isFolder()) {
        // The up button is enabled only after the folder has really opened.
        if (navigate(child))
            enableUpButton(true);
        return;
    }
    // The name goes into the edit box, or into the combo box where the dialog has no such edit
    // box.
    HWND field = GetDlgItem(m_owner, fileNameField);
    SetWindowTextW(field ? field : GetDlgItem(m_owner, fileNameCombo), child->displayName.c_str());
    // Clicking OK sends the choice through the same command as the user's own click, so the frame
    // and its owner can handle it.
    SendMessageW(GetDlgItem(m_owner, IDOK), BM_CLICK, 0, 0);
}

bool CSShellFolderList::reflectedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message != WM_NOTIFY)
        return false;
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    switch (header.code) {
    // A double click on empty space has item -1, as has Return without a selection; childAt then
    // finds nothing and activate does nothing.
    case NM_DBLCLK: activate(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem); break;
    case NM_RETURN: activate(ListView_GetNextItem(handle(), -1, LVNI_SELECTED)); break;
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Changes of focus and other states arrive here too, so only a row that has just become
        // selected counts. Selecting a folder leaves the typed name alone.
        if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
            if (ShellFolderItem* child = childAt(change.iItem); child && !child->isFolder()) {
                HWND field = GetDlgItem(m_owner, fileNameField);
                SetWindowTextW(field ? field : GetDlgItem(m_owner, fileNameCombo), child->displayName.c_str());
            }
        break;
    }
    default: return false;
    }
    letParentSee = false;
    result = 0;
    return true;
}

bool CSShellFolderList::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (message == WM_GETDLGCODE) {
        // Asks for all keys so that Return reaches the list and opens the selected item instead of
        // pressing the dialog's default button.
        result = DLGC_WANTALLKEYS;
        return true;
    }
    // Since the list now receives Tab as well, the dialog no longer moves the focus itself; it is
    // asked to here, with 1 for the previous control when Shift is down and 0 for the next.
    if (message == WM_KEYDOWN && wParam == VK_TAB)
        PostMessageW(m_owner, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
    return false;
}

} // namespace zentyr::ui
