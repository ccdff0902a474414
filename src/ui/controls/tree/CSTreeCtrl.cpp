#include "ui/controls/tree/CSTreeCtrl.h"

#include "framework/ResourceStrings.h"
#include "ui/UiMessages.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/tree/TreeTextSearch.h"

#include <windowsx.h>

#include <algorithm>
#include <cwctype>

namespace zentyr::ui {

namespace {

constexpr int imageSize = 16;
constexpr int initialImages = 2;
constexpr int imagesGrowBy = 2;
constexpr int stateImageShift = 12;

/// Answers handed back to the system tree are 16-bit values, sign-extended.
LRESULT asShortAnswer(LRESULT answer)
{
    return static_cast<LRESULT>(static_cast<std::int16_t>(answer));
}

bool equalIgnoringCase(const std::wstring& one, const std::wstring& other)
{
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, one.c_str(), static_cast<int>(one.size()),
                          other.c_str(), static_cast<int>(other.size())) == CSTR_EQUAL;
}

enum class WalkStep { intoChildren, overChildren, stop };

// Visits `first`, its following siblings and all of their descendants, each item before its children and its children
// before its next sibling, open or not. `visit` says whether to go into the item's children or to stop.
template <class Visit>
void walkDepthFirst(const CSTreeCtrl& tree, HTREEITEM first, Visit visit)
{
    std::vector<HTREEITEM> pending{first};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        if (!item)
            continue;
        pending.push_back(tree.getNextSiblingItem(item));
        const WalkStep step = visit(item);
        if (step == WalkStep::stop)
            return;
        if (step == WalkStep::intoChildren)
            pending.push_back(tree.getChildItem(item));
    }
}

} // namespace

CSTreeCtrl::~CSTreeCtrl()
{
    m_attributes.clear();
    if (handle()) {
        TreeView_SetImageList(handle(), nullptr, TVSIL_NORMAL);
        TreeView_SetImageList(handle(), nullptr, TVSIL_STATE);
    }
}

Status CSTreeCtrl::create(DWORD style, const RECT& rect, HWND parent, int id, bool multipleSelection)
{
    m_multiSelect = multipleSelection;
    HWND window = CreateWindowExW(0, WC_TREEVIEWW, L"", style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  thisModule(), nullptr);
    if (!window)
        return windowNotCreated;
    if (Status status = subclass(window); failed(status)) {
        DestroyWindow(window);
        return status;
    }
    m_ownsWindow = true;
    takeParentFont();
    return Status::ok;
}

void CSTreeCtrl::takeParentFont()
{
    auto font = reinterpret_cast<HFONT>(SendMessageW(GetParent(handle()), WM_GETFONT, 0, 0));
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void CSTreeCtrl::setMultiSelect()
{
    CTreeCtrlEx::setMultiSelect(true);
}

// Items

HTREEITEM CSTreeCtrl::insertItem(const std::wstring& text, HTREEITEM parent, HTREEITEM insertAfter, int image,
                                 bool hasChildren, LPARAM data)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = insertAfter ? insertAfter : TVI_LAST;
    TVITEMW& item = insert.item;
    item.mask = TVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    if (m_normalImages) {
        item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.iImage = item.iSelectedImage = image;
    } else if (image != -1) {
        item.mask |= TVIF_STATE;
        item.state = INDEXTOSTATEIMAGEMASK(image);
        item.stateMask = TVIS_STATEIMAGEMASK;
    }
    if (hasChildren) {
        item.mask |= TVIF_CHILDREN;
        item.cChildren = 1;
    }
    if (data) {
        item.mask |= TVIF_PARAM;
        item.lParam = data;
    }
    return TreeView_InsertItem(handle(), &insert);
}

HTREEITEM CSTreeCtrl::insertRootItem(const std::wstring& text, int image, bool hasChildren, LPARAM data)
{
    return insertItem(text, nullptr, nullptr, image, hasChildren, data);
}

HTREEITEM CSTreeCtrl::insertChildItem(HTREEITEM parent, const std::wstring& text, int image, bool hasChildren,
                                      LPARAM data)
{
    return insertItem(text, parent, nullptr, image, hasChildren, data);
}

void CSTreeCtrl::setItemText(HTREEITEM item, const std::wstring& text)
{
    TVITEMW change{TVIF_TEXT, item};
    change.pszText = const_cast<wchar_t*>(text.c_str());
    TreeView_SetItem(handle(), &change);
}

std::wstring CSTreeCtrl::getItemText(HTREEITEM item) const
{
    // The control gives no length: the buffer doubles until the text leaves room.
    std::wstring text(256, L'\0');
    for (;;) {
        TVITEMW read{TVIF_TEXT, item};
        read.pszText = text.data();
        read.cchTextMax = static_cast<int>(text.size());
        if (!item || !TreeView_GetItem(handle(), &read))
            return {};
        const std::size_t length = std::wcslen(text.c_str());
        if (length + 1 < text.size()) {
            text.resize(length);
            return text;
        }
        text.assign(text.size() * 2, L'\0');
    }
}

void CSTreeCtrl::setItemData(HTREEITEM item, LPARAM data)
{
    TVITEMW change{TVIF_PARAM, item};
    change.lParam = data;
    TreeView_SetItem(handle(), &change);
}

LPARAM CSTreeCtrl::getItemData(HTREEITEM item) const
{
    TVITEMW read{TVIF_PARAM, item};
    return item && TreeView_GetItem(handle(), &read) ? read.lParam : 0;
}

int CSTreeCtrl::getImage(HTREEITEM item) const
{
    TVITEMW read{TVIF_IMAGE | TVIF_STATE, item};
    read.stateMask = TVIS_STATEIMAGEMASK;
    if (!item || !TreeView_GetItem(handle(), &read))
        return -1;
    return m_normalImages ? read.iImage : static_cast<int>((read.state & TVIS_STATEIMAGEMASK) >> stateImageShift);
}

void CSTreeCtrl::setImage(HTREEITEM item, int image)
{
    if (!m_normalImages) {
        setStateImage(item, image);
        return;
    }
    TVITEMW change{TVIF_IMAGE | TVIF_SELECTEDIMAGE, item};
    change.iImage = change.iSelectedImage = image;
    TreeView_SetItem(handle(), &change);
}

void CSTreeCtrl::setStateImage(HTREEITEM item, int image)
{
    TreeView_SetItemState(handle(), item, INDEXTOSTATEIMAGEMASK(image), TVIS_STATEIMAGEMASK);
}

void CSTreeCtrl::setHasChildren(HTREEITEM item, bool hasChildren)
{
    TVITEMW change{TVIF_CHILDREN, item};
    change.cChildren = hasChildren ? 1 : 0;
    TreeView_SetItem(handle(), &change);
}

bool CSTreeCtrl::getItemRect(HTREEITEM item, RECT& rect, bool textOnly) const
{
    return TreeView_GetItemRect(handle(), item, &rect, textOnly) != FALSE;
}

std::size_t CSTreeCtrl::getCount() const
{
    return TreeView_GetCount(handle());
}

HTREEITEM CSTreeCtrl::getRootItem() const
{
    return TreeView_GetRoot(handle());
}
HTREEITEM CSTreeCtrl::getParentItem(HTREEITEM item) const
{
    return item ? TreeView_GetParent(handle(), item) : nullptr;
}
HTREEITEM CSTreeCtrl::getChildItem(HTREEITEM item) const
{
    return item ? TreeView_GetChild(handle(), item) : nullptr;
}
HTREEITEM CSTreeCtrl::getNextSiblingItem(HTREEITEM item) const
{
    return item ? TreeView_GetNextSibling(handle(), item) : nullptr;
}
HTREEITEM CSTreeCtrl::getPrevSiblingItem(HTREEITEM item) const
{
    return item ? TreeView_GetPrevSibling(handle(), item) : nullptr;
}

bool CSTreeCtrl::needsChildItems(HTREEITEM item) const
{
    TVITEMW read{TVIF_CHILDREN, item};
    return item && TreeView_GetItem(handle(), &read) && read.cChildren != 0 && !hasChildItems(item);
}

std::size_t CSTreeCtrl::getChildCount(HTREEITEM item) const
{
    std::size_t count = 0;
    for (HTREEITEM child = getChildItem(item); child; child = getNextSiblingItem(child))
        ++count;
    return count;
}

bool CSTreeCtrl::isExpanded(HTREEITEM item) const
{
    return item && (TreeView_GetItemState(handle(), item, TVIS_EXPANDED) & TVIS_EXPANDED);
}

bool CSTreeCtrl::isBold(HTREEITEM item) const
{
    return item && (TreeView_GetItemState(handle(), item, TVIS_BOLD) & TVIS_BOLD);
}

bool CSTreeCtrl::itemExists(HTREEITEM item) const
{
    return getItemIndex(item) != -1;
}

// The depth-first index: pre-order over every item, children before the following siblings.

int CSTreeCtrl::getItemIndex(HTREEITEM wanted) const
{
    int index = 0, found = -1;
    walkDepthFirst(*this, wanted ? getRootItem() : nullptr, [&](HTREEITEM item) {
        if (item != wanted) {
            ++index;
            return WalkStep::intoChildren;
        }
        found = index;
        return WalkStep::stop;
    });
    return found;
}

HTREEITEM CSTreeCtrl::getItemAtIndex(int wanted) const
{
    int index = 0;
    HTREEITEM found = nullptr;
    walkDepthFirst(*this, wanted >= 0 ? getRootItem() : nullptr, [&](HTREEITEM item) {
        if (index++ != wanted)
            return WalkStep::intoChildren;
        found = item;
        return WalkStep::stop;
    });
    return found;
}

void CSTreeCtrl::ensureVisible(HTREEITEM item)
{
    TreeView_EnsureVisible(handle(), item);
}

void CSTreeCtrl::expandItem(HTREEITEM item, bool expand)
{
    TreeView_Expand(handle(), item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}

void CSTreeCtrl::expandBranch(HTREEITEM item, bool recursive, bool expand)
{
    if (!hasChildItems(item))
        return;
    expandItem(item, expand);
    if (!recursive)
        return;
    walkDepthFirst(*this, getChildItem(item), [&](HTREEITEM each) {
        if (!hasChildItems(each))
            return WalkStep::overChildren;
        expandItem(each, true);
        return WalkStep::intoChildren;
    });
}

void CSTreeCtrl::sortChildren(HTREEITEM item)
{
    TreeView_SortChildren(handle(), item, FALSE);
}

void CSTreeCtrl::selectItem(HTREEITEM item, bool select)
{
    if (!select || !item) {
        TreeView_SelectItem(handle(), nullptr);
        if (m_multiSelect)
            clearSelection();
        return;
    }
    if (m_multiSelect) {
        clearSelection();
        setMark(caret(), false);
        setMark(item, true);
    }
    TreeView_SelectItem(handle(), item);
}

void CSTreeCtrl::selectNextItem(HTREEITEM item)
{
    selectItem(nullptr, false);
    HTREEITEM next = getNextSiblingItem(item);
    if (!next)
        next = getChildItem(getNextSiblingItem(getParentItem(item)));
    if (next)
        selectItem(next, true);
}

void CSTreeCtrl::deleteAllItems()
{
    if (!handle())
        return;
    const bool wereOn = std::exchange(m_notificationsOn, false);
    DeleteAllItems();
    m_notificationsOn = wereOn;
}

void CSTreeCtrl::DeleteAllItems()
{
    m_attributes.clear();
    CTreeCtrlEx::DeleteAllItems();
}

void CSTreeCtrl::DeleteItem(HTREEITEM item)
{
    // The records of the item's descendants go too: the control may give their handles to new items.
    if (!m_attributes.empty()) {
        m_attributes.erase(item);
        walkDepthFirst(*this, getChildItem(item), [&](HTREEITEM each) {
            m_attributes.erase(each);
            return WalkStep::intoChildren;
        });
    }
    CTreeCtrlEx::DeleteItem(item);
}

// Images

int CSTreeCtrl::addImage(HBITMAP bitmap)
{
    if (!m_images) {
        m_images.reset(ImageList_Create(imageSize, imageSize, ILC_COLOR24 | ILC_MASK, initialImages, imagesGrowBy));
        if (!m_images)
            return -1;
        ImageList_SetBkColor(m_images.get(), CLR_NONE);
        // Index 0 is a blank image, so that state image 0 shows none and the first caller's image is 1.
        const BitmapHandle blank(CreateBitmap(imageSize, imageSize, 1, 1, nullptr));
        ImageList_Add(m_images.get(), blank.get(), nullptr);
        TreeView_SetImageList(handle(), m_images.get(), m_normalImages ? TVSIL_NORMAL : TVSIL_STATE);
    }
    return ImageList_AddMasked(m_images.get(), bitmap, m_maskColour);
}

bool CSTreeCtrl::loadStateImages(unsigned bitmapId, int imageWidth, int grow, COLORREF mask)
{
    m_stateImages.reset(ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(bitmapId), imageWidth, grow, mask,
                                             IMAGE_BITMAP, LR_CREATEDIBSECTION));
    if (!m_stateImages)
        return false;
    TreeView_SetImageList(handle(), m_stateImages.get(), TVSIL_STATE);
    return true;
}

// Attributes

void CSTreeCtrl::setItemColour(HTREEITEM item, COLORREF colour)
{
    m_attributes.at(item).colour = colour;
    InvalidateRect(handle(), nullptr, FALSE);
}

void CSTreeCtrl::setItemItalic(HTREEITEM item, bool on)
{
    m_attributes.at(item).italic = on;
    InvalidateRect(handle(), nullptr, FALSE);
}

void CSTreeCtrl::setItemUnderline(HTREEITEM item, bool on)
{
    TreeItemAttributes::Record& attributes = m_attributes.at(item);
    attributes.underline = on;
    if (on)
        attributes.dottedLine = false;
    InvalidateRect(handle(), nullptr, FALSE);
}

void CSTreeCtrl::setItemDottedLine(HTREEITEM item, bool on)
{
    TreeItemAttributes::Record& attributes = m_attributes.at(item);
    attributes.dottedLine = on;
    if (on)
        attributes.underline = false;
    InvalidateRect(handle(), nullptr, FALSE);
}

// Search

HTREEITEM CSTreeCtrl::findItemFrom(const std::wstring& text, HTREEITEM start, bool partial, bool fill)
{
    return TreeTextSearch(*this, text, partial, fill).from(start);
}

HTREEITEM CSTreeCtrl::findItem(const std::wstring& text, bool partial, bool fill)
{
    const TreeTextSearch search(*this, text, partial, fill);
    for (HTREEITEM root = getRootItem(); root; root = getNextSiblingItem(root))
        if (HTREEITEM found = search.from(root))
            return found;
    return nullptr;
}

HTREEITEM CSTreeCtrl::findItemAt(const std::wstring& text, HTREEITEM item, bool partial, bool fill)
{
    const TreeTextSearch search(*this, text, partial, fill);
    return !item ? nullptr : search.matches(item) ? item : search.inChildren(item);
}

HTREEITEM CSTreeCtrl::findChildByText(const std::wstring& text, HTREEITEM parent, bool mustHaveChildren) const
{
    for (HTREEITEM child = parent ? getChildItem(parent) : getRootItem(); child; child = getNextSiblingItem(child))
        if ((!mustHaveChildren || hasChildItems(child)) && equalIgnoringCase(getItemText(child), text))
            return child;
    return nullptr;
}

// Which branches are open

std::wstring CSTreeCtrl::getItemPath(HTREEITEM item) const
{
    std::wstring path = getItemText(item);
    for (HTREEITEM ancestor = getParentItem(item); ancestor; ancestor = getParentItem(ancestor))
        path.append(L".").append(getItemText(ancestor));
    return path;
}

void CSTreeCtrl::saveExpandedState(std::vector<std::wstring>& paths) const
{
    walkDepthFirst(*this, getRootItem(), [&](HTREEITEM item) {
        if (!hasChildItems(item))
            return WalkStep::overChildren;
        const std::wstring path = getItemPath(item);
        const auto found = std::ranges::find(paths, path);
        if (isExpanded(item) && found == paths.end())
            paths.push_back(path);
        else if (!isExpanded(item) && found != paths.end())
            paths.erase(found);
        return WalkStep::intoChildren;
    });
}

void CSTreeCtrl::restoreExpandedState(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return;
    walkDepthFirst(*this, getRootItem(), [&](HTREEITEM item) {
        if (hasChildItems(item) || needsChildItems(item))
            expandItem(item, std::ranges::find(paths, getItemPath(item)) != paths.end());
        return WalkStep::intoChildren;
    });
}

// What the tree tells its parent

LRESULT CSTreeCtrl::sendToParent(UINT message, HTREEITEM item) const
{
    if (!m_notificationsOn)
        return 0;
    return SendMessageW(GetParent(handle()), message, static_cast<WPARAM>(GetDlgCtrlID(handle())),
                        reinterpret_cast<LPARAM>(item));
}

void CSTreeCtrl::postIfOn(UINT message, HTREEITEM item)
{
    if (m_notificationsOn)
        postToParent(message, item);
}

HTREEITEM CSTreeCtrl::hitTest(int x, int y, UINT& flags) const
{
    TVHITTESTINFO hit{{x, y}};
    HTREEITEM item = TreeView_HitTest(handle(), &hit);
    flags = hit.flags;
    return item;
}

LRESULT CSTreeCtrl::onItemExpanding(HTREEITEM item, bool expanding)
{
    return sendToParent(code(expanding ? TreeMessage::itemExpanding : TreeMessage::itemCollapsing), item);
}

void CSTreeCtrl::onItemExpanded(HTREEITEM item, bool expanded)
{
    postIfOn(code(expanded ? TreeMessage::itemExpanded : TreeMessage::itemCollapsed), item);
}

LRESULT CSTreeCtrl::onSelChanging(HTREEITEM, HTREEITEM newItem)
{
    return sendToParent(code(TreeMessage::selChanging), newItem);
}

void CSTreeCtrl::onSelChanged(HTREEITEM, HTREEITEM newItem)
{
    postIfOn(code(TreeMessage::selChanged), newItem);
}

LRESULT CSTreeCtrl::onBeginLabelEdit(HTREEITEM item)
{
    return sendToParent(code(TreeMessage::beginLabelEdit), item);
}

LRESULT CSTreeCtrl::onEndLabelEdit(HTREEITEM item, const std::wstring&)
{
    return sendToParent(code(TreeMessage::endLabelEdit), item);
}

void CSTreeCtrl::onItemClick(HTREEITEM, UINT) {}

void CSTreeCtrl::onRightClick(HTREEITEM item)
{
    sendToParent(code(TreeMessage::rightClick), item);
}

void CSTreeCtrl::onDoubleClick(HTREEITEM item)
{
    sendToParent(code(TreeMessage::doubleClick), item);
}

void CSTreeCtrl::onBeginDrag(HTREEITEM item)
{
    sendToParent(code(TreeMessage::beginDrag), item);
}

bool CSTreeCtrl::reflectedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message != WM_NOTIFY || !lParam)
        return false;
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    return header.hwndFrom == handle() && reflectedNotice(header, lParam, result, letParentSee);
}

bool CSTreeCtrl::reflectedNotice(const NMHDR& header, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    const auto& tree = *reinterpret_cast<const NMTREEVIEWW*>(lParam);
    // Answered here alone unless the answer is 0 and the notice is one that the parent may still answer.
    letParentSee = false;
    result = 0;
    switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
        HTREEITEM item = tree.itemNew.hItem;
        if (!itemExists(item))
            return true;
        const bool expanding = (tree.action & TVE_EXPAND) != 0;
        result = asShortAnswer(onItemExpanding(item, expanding));
        if (result)
            return true;
        if (!expanding)
            onCollapsing(item);
        letParentSee = true;
        return true;
    }
    case TVN_ITEMEXPANDEDW: onItemExpanded(tree.itemNew.hItem, (tree.action & TVE_EXPAND) != 0); return true;
    case TVN_SELCHANGINGW:
        result = asShortAnswer(onSelChanging(tree.itemOld.hItem, tree.itemNew.hItem));
        letParentSee = result == 0;
        return true;
    case TVN_SELCHANGEDW: onSelChanged(tree.itemOld.hItem, tree.itemNew.hItem); return true;
    case TVN_BEGINLABELEDITW: {
        const auto& edit = *reinterpret_cast<const NMTVDISPINFOW*>(lParam);
        if (refusesLabelEdit()) {
            result = 1;
            return true;
        }
        if (!itemExists(edit.item.hItem))
            return true;
        result = asShortAnswer(onBeginLabelEdit(edit.item.hItem));
        letParentSee = result == 0;
        return true;
    }
    case TVN_ENDLABELEDITW: {
        const auto& edit = *reinterpret_cast<const NMTVDISPINFOW*>(lParam);
        m_editedLabel = edit.item.pszText ? std::optional<std::wstring>(edit.item.pszText) : std::nullopt;
        result = asShortAnswer(onEndLabelEdit(edit.item.hItem, edit.item.pszText ? edit.item.pszText : L""));
        m_editedLabel.reset();
        letParentSee = result == 0;
        return true;
    }
    case TVN_DELETEITEMW:
        // Whichever way the item goes, a notice naming it that is still on its way must not reach the parent.
        dropNoticesOf(tree.itemOld.hItem);
        letParentSee = true;
        return true;
    case TVN_BEGINDRAGW:
        onBeginDrag(tree.itemNew.hItem);
        if (m_multiSelect)
            setDragStarted();
        return true;
    case NM_CLICK:
    case NM_RCLICK:
    case NM_DBLCLK: {
        POINT point{GET_X_LPARAM(GetMessagePos()), GET_Y_LPARAM(GetMessagePos())};
        ScreenToClient(handle(), &point);
        UINT flags = 0;
        HTREEITEM item = hitTest(point.x, point.y, flags);
        const bool onItem = item && (flags & TVHT_ONITEM);
        if (header.code == NM_RCLICK) {
            onRightClick(onItem ? item : nullptr);
        } else if (header.code == NM_DBLCLK) {
            if (onItem)
                onDoubleClick(item);
        } else {
            if (onItem && item == caret()) {
                if (onSelChanging(item, item))
                    return true;
                postIfOn(code(TreeMessage::selChanged), item);
            }
            onItemClick(item, flags);
        }
        return true;
    }
    default: return false;
    }
}

bool CSTreeCtrl::preTranslateMessage(MSG& message)
{
    const bool isKey = message.message == WM_KEYDOWN;
    if (m_inputEnabled) {
        // Enter and Escape belong to the label's edit box, not to the dialog.
        if (isKey && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) &&
            TreeView_GetEditControl(handle())) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            return true;
        }
        return CTreeCtrlEx::preTranslateMessage(message);
    }
    constexpr WPARAM blockedKeys[] = {VK_BACK, VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
    const bool blockedKey = isKey && std::ranges::count(blockedKeys, message.wParam) != 0;
    const bool blockedPress = message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK ||
                              message.message == WM_RBUTTONDOWN || message.message == WM_RBUTTONDBLCLK;
    if (blockedKey || blockedPress) {
        onInputBlocked();
        return true;
    }
    return CTreeCtrlEx::preTranslateMessage(message);
}

bool CSTreeCtrl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_CONTEXTMENU:
        sendToParent(code(TreeMessage::contextMenu), getFirstSelectedItem());
        result = 0;
        return true;
    case WM_INITMENUPOPUP:
        onInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        result = 0;
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        result = defaultProcessing();
        // Marked items look different with and without the focus.
        if (m_multiSelect || (message == WM_SETFOCUS && m_repaintOnFocus))
            InvalidateRect(handle(), nullptr, TRUE);
        return true;
    case WM_PAINT:
        if (m_attributes.empty())
            return false;
        m_attributes.paint(*this);
        result = 0;
        return true;
    case WM_DESTROY:
        TreeView_SetImageList(handle(), nullptr, TVSIL_NORMAL);
        TreeView_SetImageList(handle(), nullptr, TVSIL_STATE);
        return false;
    default: return CTreeCtrlEx::handleMessage(message, wParam, lParam, result);
    }
}

} // namespace zentyr::ui
