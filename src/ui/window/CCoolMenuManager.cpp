#include "ui/window/CCoolMenuManager.h"

#include "framework/ResourceStrings.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The frame's recent-file commands 2 to 9, and the sizes of menu font below which fewer of them fit on the screen.
constexpr unsigned secondRecentFile = 0xE111;
constexpr unsigned sixthRecentFile = 0xE115;
constexpr unsigned lastRecentFile = 0xE118;
constexpr LONG largeMenuFont = -30;
constexpr LONG mediumMenuFont = -21;
/// The first item of a window's system menu, and where the system's commands start.
constexpr unsigned restoreCommand = 0xF120;
constexpr unsigned firstSystemCommand = 0xF000;
/// The item state of a menu that closed.
constexpr unsigned menuClosedFlags = 0xFFFF;
/// Room around an image in its button.
constexpr int buttonMargin = 4;
constexpr int textGap = 3;
/// The brush where the source is black, the target elsewhere.
constexpr DWORD brushWhereSourceBlack = 0xB8074A;
constexpr std::size_t textBufferLength = 256;
constexpr int keyNameLength = 128;
/// The keys whose names need the extended-key bit: Page Up to Delete.
constexpr UINT firstExtendedKey = VK_PRIOR;
constexpr UINT lastExtendedKey = VK_DELETE;
constexpr LPARAM extendedKeyBit = 1 << 24;
/// The system's check-mark bitmap, which the headers name only for programs that ask for the OEM resources.
constexpr WORD systemCheckMarkBitmap = 32760;
/// WM_MENUCHAR's answers: run the item, or select it.
constexpr LRESULT menuCharExecute = 2;
constexpr LRESULT menuCharSelect = 3;

NONCLIENTMETRICSW nonClientMetrics()
{
    NONCLIENTMETRICSW metrics{.cbSize = sizeof(NONCLIENTMETRICSW)};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

std::wstring keyName(const ACCEL& entry)
{
    if (!(entry.fVirt & FVIRTKEY))
        return std::wstring(1, static_cast<wchar_t>(entry.key));
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(entry.key, MAPVK_VK_TO_VSC)) << 16;
    if (entry.key >= firstExtendedKey && entry.key <= lastExtendedKey)
        scan |= extendedKeyBit;
    wchar_t name[keyNameLength]{};
    GetKeyNameTextW(static_cast<LONG>(scan), name, keyNameLength);
    return name;
}

/// The character after the text's first ampersand, or 0.
wchar_t mnemonicOf(const std::wstring& text)
{
    const std::size_t at = text.find(L'&');
    return at == std::wstring::npos || at + 1 >= text.size() ? 0 : text[at + 1];
}

} // namespace

CCoolMenuManager::~CCoolMenuManager()
{
    for (HMENU menu : std::list<HMENU>(m_convertedMenus))
        convertMenu(menu, false, false);
    destroy();
    hookWindow(nullptr);
}

void CCoolMenuManager::install(HWND frame, AcceleratorSource accelerators)
{
    m_frame = frame;
    m_accelerators = std::move(accelerators);
    hookWindow(frame);
}

bool CCoolMenuManager::addImages(unsigned resourceId, int width, int height, std::span<const unsigned> commands)
{
    return addImages(resourceId, {}, width, height, commands);
}

bool CCoolMenuManager::addImages(unsigned resourceId, const std::wstring& resourceName, int width, int height,
                                 std::span<const unsigned> commands)
{
    if (m_imageSize.cx == 0) {
        m_imageSize = {width, height};
        m_buttonSize = {width + buttonMargin, height + buttonMargin};
        m_images.reset(ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 0, 10));
    }
    const wchar_t* name = resourceName.empty() ? MAKEINTRESOURCEW(resourceId) : resourceName.c_str();
    BitmapHandle bitmap(static_cast<HBITMAP>(
        LoadImageW(resourceModule(), name, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION)));
    if (!bitmap || !m_images)
        return false;
    int next = ImageList_GetImageCount(m_images.get());
    ImageList_AddMasked(m_images.get(), bitmap.get(), GetSysColor(COLOR_BTNFACE));
    for (const unsigned command : commands) {
        if (command == 0)
            continue;
        m_imageIndexes.try_emplace(command, next);
        ++next;
    }
    m_toolbars.push_back({resourceId, resourceName, width, height, {commands.begin(), commands.end()}});
    return true;
}

int CCoolMenuManager::getImageIndex(unsigned command) const
{
    const auto found = m_imageIndexes.find(command);
    return found == m_imageIndexes.end() ? -1 : found->second;
}

void CCoolMenuManager::destroy()
{
    m_images.reset();
    m_imageIndexes.clear();
    m_imageSize = {};
    m_buttonSize = {};
    m_toolbars.clear();
    m_menuFont.reset();
    m_shortcuts.clear();
    m_acceleratorsUsed = nullptr;
}

void CCoolMenuManager::refresh()
{
    const std::vector<Toolbar> toolbars = m_toolbars;
    destroy();
    for (const Toolbar& toolbar : toolbars)
        addImages(toolbar.resourceId, toolbar.resourceName, toolbar.width, toolbar.height, toolbar.commands);
}

void CCoolMenuManager::buildShortcuts(HACCEL accelerators)
{
    m_shortcuts.clear();
    const int count = accelerators ? CopyAcceleratorTableW(accelerators, nullptr, 0) : 0;
    std::vector<ACCEL> entries(static_cast<std::size_t>(count));
    if (count > 0)
        CopyAcceleratorTableW(accelerators, entries.data(), count);
    for (const ACCEL& entry : entries) {
        std::vector<ACCEL>& chain = m_shortcuts[entry.cmd];
        chain.insert(chain.begin(), entry);
    }
}

bool CCoolMenuManager::addShortcutText(std::wstring& text, unsigned command) const
{
    if (m_shortcutMode == ShortcutMode::none)
        return false;
    const std::size_t tab = text.find(L'\t');
    if (tab != std::wstring::npos && tab > 0) {
        if (m_shortcutMode == ShortcutMode::keepExisting)
            return false;
        text.resize(tab);
    }
    const auto found = m_shortcuts.find(command);
    if (found == m_shortcuts.end())
        return false;
    bool first = true;
    for (const ACCEL& entry : found->second) {
        text += first ? L"\t" : L", ";
        first = false;
        if (entry.fVirt & FALT)
            text += L"Alt+";
        if (entry.fVirt & FCONTROL)
            text += L"Ctrl+";
        if (entry.fVirt & FSHIFT)
            text += L"Shift+";
        text += keyName(entry);
    }
    return true;
}

LRESULT CCoolMenuManager::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE: refresh(); break;
    case WM_DRAWITEM:
        if (onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_MEASUREITEM:
        if (onMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_INITMENUPOPUP:
        CSubclassWnd::windowProc(message, wParam, lParam);
        onInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) != 0);
        return 0;
    case WM_MENUSELECT: onMenuSelect(HIWORD(wParam), reinterpret_cast<HMENU>(lParam)); break;
    case WM_MENUCHAR:
        if (const LRESULT answer = onMenuChar(static_cast<wchar_t>(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam)))
            return answer;
        break;
    default: break;
    }
    return CSubclassWnd::windowProc(message, wParam, lParam);
}

void CCoolMenuManager::onInitMenuPopup(HMENU menu, unsigned position, bool isWindowMenu)
{
    if (position == 1) {
        const LONG height = nonClientMetrics().lfMenuFont.lfHeight;
        const unsigned from = height <= largeMenuFont    ? secondRecentFile
                              : height <= mediumMenuFont ? sixthRecentFile
                                                         : 0;
        for (unsigned command = from; from && command <= lastRecentFile; ++command)
            DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    if (m_shortcutMode != ShortcutMode::none && m_accelerators) {
        HACCEL current = m_accelerators();
        if (current != m_acceleratorsUsed) {
            buildShortcuts(current);
            m_acceleratorsUsed = current;
        }
    }
    convertMenu(menu, isWindowMenu, m_showImages);
}

CCoolMenuManager::ItemData* CCoolMenuManager::takeItemData()
{
    for (const std::unique_ptr<ItemData>& data : m_itemData)
        if (!data->inUse) {
            data->inUse = true;
            return data.get();
        }
    m_itemData.push_front(std::make_unique<ItemData>());
    m_itemData.front()->inUse = true;
    return m_itemData.front().get();
}

bool CCoolMenuManager::isOurs(ULONG_PTR data) const
{
    return data && std::ranges::any_of(m_itemData, [data](const std::unique_ptr<ItemData>& each) {
               return reinterpret_cast<ULONG_PTR>(each.get()) == data;
           });
}

void CCoolMenuManager::convertMenu(HMENU menu, bool isWindowMenu, bool toOwnerDrawn)
{
    const int count = IsMenu(menu) ? GetMenuItemCount(menu) : 0;
    if (count <= 0)
        return;
    if (GetMenuItemID(menu, 0) == restoreCommand)
        isWindowMenu = true;
    for (int position = 0; position < count; ++position) {
        wchar_t buffer[textBufferLength]{};
        MENUITEMINFOW item{.cbSize = sizeof(MENUITEMINFOW),
                           .fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING,
                           .dwTypeData = buffer,
                           .cch = textBufferLength};
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
        if ((item.dwItemData && !isOurs(item.dwItemData)) || (isWindowMenu && item.wID >= firstSystemCommand))
            continue;
        auto* data = reinterpret_cast<ItemData*>(item.dwItemData);
        MENUITEMINFOW changed{.cbSize = sizeof(MENUITEMINFOW)};
        std::wstring text = buffer;
        if (toOwnerDrawn) {
            if (!(item.fType & MFT_OWNERDRAW)) {
                if (!data) {
                    data = takeItemData();
                    data->type = item.fType | MFT_OWNERDRAW;
                    data->image = getImageIndex(item.wID);
                    changed.fMask |= MIIM_DATA;
                    changed.dwItemData = reinterpret_cast<ULONG_PTR>(data);
                }
                data->text = text;
                changed.fMask |= MIIM_FTYPE;
                changed.fType = item.fType | MFT_OWNERDRAW;
            }
            if (std::ranges::find(m_convertedMenus, menu) == m_convertedMenus.end())
                m_convertedMenus.push_back(menu);
            if (data && !m_shortcuts.empty())
                addShortcutText(data->text, item.wID);
        } else {
            if (item.fType & MFT_OWNERDRAW) {
                if (data)
                    text = data->text;
                changed.fMask |= MIIM_FTYPE | MIIM_STRING;
                changed.fType = item.fType & ~MFT_OWNERDRAW;
            }
            if (data) {
                data->text.clear();
                data->inUse = false;
                changed.fMask |= MIIM_DATA;
                changed.dwItemData = 0;
            }
            // A menu shown without images carries the shortcuts in its plain items' own texts.
            if (!m_shortcuts.empty() && addShortcutText(text, item.wID))
                changed.fMask |= MIIM_STRING;
            changed.dwTypeData = text.data();
        }
        if (changed.fMask)
            SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &changed);
    }
}

void CCoolMenuManager::onMenuSelect(unsigned flags, HMENU menu)
{
    if (menu || flags != menuClosedFlags)
        return;
    while (!m_convertedMenus.empty()) {
        HMENU converted = m_convertedMenus.front();
        m_convertedMenus.pop_front();
        convertMenu(converted, false, false);
    }
}

HFONT CCoolMenuManager::menuFont()
{
    if (!m_menuFont) {
        const NONCLIENTMETRICSW metrics = nonClientMetrics();
        m_menuFont = FontHandle(CreateFontIndirectW(&metrics.lfMenuFont));
    }
    return m_menuFont.get();
}

bool CCoolMenuManager::onMeasureItem(MEASUREITEMSTRUCT& item)
{
    if (item.CtlType != ODT_MENU || !isOurs(item.itemData))
        return false;
    const auto& data = *reinterpret_cast<const ItemData*>(item.itemData);
    if (!data.inUse)
        return false;
    if (data.type & MFT_SEPARATOR) {
        item.itemWidth = 0;
        item.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU) / 2);
        return true;
    }
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, menuFont());
    RECT measured{};
    DrawTextW(dc, data.text.c_str(), -1, &measured, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    item.itemHeight = static_cast<UINT>(std::max<LONG>(GetSystemMetrics(SM_CYMENU), measured.bottom - measured.top));
    item.itemWidth = static_cast<UINT>(measured.right - measured.left + 2 * m_buttonSize.cx + 5 +
                                       (1 - GetSystemMetrics(SM_CXMENUCHECK)));
    return true;
}

void CCoolMenuManager::drawCheckMark(HDC dc, RECT place, bool selected, HBITMAP bitmap) const
{
    BitmapHandle system;
    if (!bitmap) {
        system.reset(
            static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(systemCheckMarkBitmap), IMAGE_BITMAP, 0, 0, 0)));
        bitmap = system.get();
    }
    BITMAP description{};
    GetObjectW(bitmap, sizeof description, &description);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    const bool wider = width > description.bmWidth;
    RECT target = place;
    POINT source{};
    if (wider) {
        target.left += (width - description.bmWidth) / 2;
        target.top += (height - description.bmHeight) / 2;
        target.right = target.left + description.bmWidth;
        target.bottom = target.top + description.bmHeight;
    } else {
        source = {(description.bmWidth - width) / 2, (description.bmHeight - height) / 2};
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const COLORREF background = SetBkColor(dc, GetSysColor(selected ? COLOR_MENU : COLOR_3DLIGHT));
    BitBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, memory, source.x,
           source.y, SRCCOPY);
    SetBkColor(dc, background);
    SelectObject(memory, old);
    DeleteDC(memory);
    if (wider)
        InflateRect(&target, 1, 1);
    DrawEdge(dc, &target, BDR_SUNKENOUTER, BF_RECT);
}

void CCoolMenuManager::drawEmbossed(HDC dc, int image, POINT place) const
{
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(m_images.get(), &width, &height);
    HDC memory = CreateCompatibleDC(dc);
    BitmapHandle bitmap(m_colourDisabledImages ? CreateCompatibleBitmap(dc, width, height)
                                               : CreateBitmap(width, height, 1, 1, nullptr));
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap.get());
    PatBlt(memory, 0, 0, width, height, WHITENESS);
    ImageList_Draw(m_images.get(), image, memory, 0, 0, ILD_TRANSPARENT);
    const COLORREF background = SetBkColor(dc, RGB(255, 255, 255));
    for (const auto& [colour, offset] : {std::pair{COLOR_3DHILIGHT, 1}, std::pair{COLOR_3DSHADOW, 0}}) {
        HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(colour));
        BitBlt(dc, place.x + offset, place.y + offset, width, height, memory, 0, 0, brushWhereSourceBlack);
        SelectObject(dc, oldBrush);
    }
    SetBkColor(dc, background);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
}

void CCoolMenuManager::drawText(HDC dc, RECT place, const std::wstring& text, COLORREF colour) const
{
    SetTextColor(dc, colour);
    const std::size_t tab = text.find(L'\t');
    const std::wstring before = text.substr(0, tab);
    DrawTextW(dc, before.c_str(), -1, &place, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (tab != std::wstring::npos && tab > 0) {
        const std::wstring after = text.substr(tab + 1);
        DrawTextW(dc, after.c_str(), -1, &place, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
}

bool CCoolMenuManager::onDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlType != ODT_MENU || !isOurs(item.itemData))
        return false;
    const auto& data = *reinterpret_cast<const ItemData*>(item.itemData);
    if (!data.inUse)
        return false;
    HDC dc = item.hDC;
    const RECT& whole = item.rcItem;
    if (data.type & MFT_SEPARATOR) {
        RECT line = whole;
        line.top += (line.bottom - line.top) / 2;
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return true;
    }
    const bool selected = item.itemState & ODS_SELECTED;
    const bool disabled = item.itemState & ODS_GRAYED;
    const bool checked = item.itemState & ODS_CHECKED;
    const int buttonTop = whole.top + ((whole.bottom - whole.top - m_buttonSize.cy) >> 1);
    RECT button{whole.left, buttonTop, whole.left + m_buttonSize.cx, buttonTop + m_buttonSize.cy};
    bool hasImage = data.image >= 0 && m_images;
    if (hasImage) {
        const POINT place{button.left + (m_buttonSize.cx - m_imageSize.cx) / 2,
                          button.top + (m_buttonSize.cy - m_imageSize.cy) / 2};
        if (!disabled) {
            FillRect(dc, &button, GetSysColorBrush(checked && !selected ? COLOR_3DLIGHT : COLOR_MENU));
            if (selected || checked)
                DrawEdge(dc, &button, checked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            ImageList_Draw(m_images.get(), data.image, dc, place.x, place.y, ILD_TRANSPARENT);
        } else if (m_systemDisabledImages) {
            if (HICON icon = ImageList_GetIcon(m_images.get(), data.image, ILD_NORMAL)) {
                DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, place.x, place.y, 0, 0,
                           DST_ICON | DSS_DISABLED);
                DestroyIcon(icon);
            }
        } else {
            drawEmbossed(dc, data.image, place);
        }
    } else {
        MENUITEMINFOW marks{.cbSize = sizeof(MENUITEMINFOW), .fMask = MIIM_CHECKMARKS};
        GetMenuItemInfoW(reinterpret_cast<HMENU>(item.hwndItem), item.itemID, FALSE, &marks);
        if (checked || marks.hbmpUnchecked) {
            drawCheckMark(dc, button, selected, checked ? marks.hbmpChecked : marks.hbmpUnchecked);
            hasImage = true;
        }
    }
    if (selected || item.itemAction == ODA_SELECT) {
        RECT background = whole;
        if (hasImage)
            background.left = button.right + 1;
        FillRect(dc, &background, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    }
    RECT textPlace{button.right + textGap, whole.top, whole.right - m_buttonSize.cx, whole.bottom};
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, menuFont());
    if (disabled && (!selected || GetSysColor(COLOR_GRAYTEXT) == GetSysColor(COLOR_HIGHLIGHT))) {
        RECT shadow = textPlace;
        OffsetRect(&shadow, 1, 1);
        drawText(dc, shadow, data.text, GetSysColor(COLOR_3DHILIGHT));
    }
    drawText(dc, textPlace, data.text,
             GetSysColor(disabled   ? COLOR_GRAYTEXT
                         : selected ? COLOR_HIGHLIGHTTEXT
                                    : COLOR_MENUTEXT));
    SelectObject(dc, oldFont);
    return true;
}

LRESULT CCoolMenuManager::onMenuChar(wchar_t character, HMENU menu) const
{
    std::vector<int> matches;
    int highlighted = -1;
    const int count = IsMenu(menu) ? GetMenuItemCount(menu) : 0;
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW item{.cbSize = sizeof(MENUITEMINFOW), .fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE};
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
        if (item.fState & MFS_HILITE)
            highlighted = position;
        if (!(item.fType & MFT_OWNERDRAW) || !isOurs(item.dwItemData))
            continue;
        const wchar_t mnemonic = mnemonicOf(reinterpret_cast<const ItemData*>(item.dwItemData)->text);
        if (mnemonic && CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(mnemonic))) ==
                            CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(character))))
            matches.push_back(position);
    }
    if (matches.empty())
        return 0;
    if (matches.size() == 1)
        return MAKELRESULT(matches.front(), menuCharExecute);
    const auto next = std::ranges::find_if(matches, [highlighted](int position) { return position > highlighted; });
    return MAKELRESULT(next == matches.end() ? matches.front() : *next, menuCharSelect);
}

} // namespace zentyr::ui
