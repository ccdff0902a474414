#include "ui/dialogs/CSResizePropSheet.h"

#include "framework/ResourceStrings.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/dialogs/DialogPlacement.h"
#include "ui/dialogs/DialogTemplateSize.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

constexpr int nonWizardExtraHeight = 5;
constexpr unsigned resizableDialogIcon = 2;

// The sheet's own controls, all kept out of the erasing.
struct SheetControl
{
    unsigned id;
    ResizeShares shares;
    bool wizardOnly;
};
constexpr ResizeShares lowerRight{0, 0, 1, 1};
constexpr SheetControl sheetControls[] = {
    {IDOK, lowerRight, false},    {IDCANCEL, lowerRight, false}, {sheetHelpButtonId, lowerRight, false},
    {0x3021, lowerRight, false},  // Apply
    {0x3024, lowerRight, false},  // Next
    {0x3023, lowerRight, false},  // Back
    {0x3025, lowerRight, false},  // Finish
    {0x3027, {1, 0, 0, 0}, true}, // the wizard's top divider
    {0x3026, {1, 0, 0, 1}, true}, // the wizard's bottom divider
};

int width(const RECT& rect)
{
    return rect.right - rect.left;
}
int height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

} // namespace

BOOL CSResizePropPage::onInitDialog()
{
    static_cast<void>(CSPropertyPageEx::onInitDialog());
    m_layout.setOwner(handle());
    GetWindowPlacement(handle(), &m_initialPlacement);
    return TRUE;
}

CSResizePropPage::CSResizePropPage(unsigned templateId, unsigned captionId, unsigned headerTitleId,
                                   unsigned headerSubtitleId)
    : CSPropertyPageEx(templateId)
{
    if (captionId)
        setTitle(loadString(captionId));
    setHeaderTexts(headerTitleId ? loadString(headerTitleId) : std::wstring(),
                   headerSubtitleId ? loadString(headerSubtitleId) : std::wstring());
}

void CSResizePropPage::stretchToLargestPage(const CSResizePropSheet& sheet)
{
    const auto size = dialogTemplatePixels(templateBytes());
    if (!size)
        return;
    const SIZE largest = sheet.largestPage();
    const int dx = std::max<LONG>(0, largest.cx - size->cx), dy = std::max<LONG>(0, largest.cy - size->cy);
    m_initialPlacement.rcNormalPosition.right += dx;
    m_initialPlacement.rcNormalPosition.bottom += dy;
    // The stretched places become the ones that the sheet's growth is measured from.
    m_layout.apply(dx, dy, true);
}

bool CSResizePropPage::onSetActive()
{
    auto* sheet = dynamic_cast<CSResizePropSheet*>(Window::fromHandle(GetParent(handle())));
    if (m_firstActivation && sheet) {
        stretchToLargestPage(*sheet);
        m_firstActivation = false;
    }
    if (m_pendingWidth || m_pendingHeight) {
        if (sheet && sheet->isWizard()) {
            RECT sheetRect{};
            GetWindowRect(sheet->handle(), &sheetRect);
            WINDOWPLACEMENT placement = m_initialPlacement;
            placement.rcNormalPosition.right = placement.rcNormalPosition.left + width(sheetRect);
            placement.rcNormalPosition.bottom += m_pendingHeight;
            placement.showCmd = IsWindowVisible(handle()) ? SW_SHOWNA : SW_HIDE;
            SetWindowPlacement(handle(), &placement);
        }
        m_layout.apply(m_pendingWidth, m_pendingHeight, false);
    }
    return CSPropertyPageEx::onSetActive();
}

bool CSResizePropPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_ERASEBKGND) {
        auto dc = reinterpret_cast<HDC>(wParam);
        const int saved = SaveDC(dc);
        m_layout.excludeFromErase(dc);
        result = defaultProcessing();
        RestoreDC(dc, saved);
        return true;
    }
    return CSPropertyPageEx::handleMessage(message, wParam, lParam, result);
}

CSResizePropSheet::CSResizePropSheet(std::wstring caption, HWND parent, unsigned firstPage, bool rememberPlacement,
                                     std::wstring section, std::wstring entry)
    : CSPropertySheetEx(std::move(caption), parent, firstPage),
      m_rememberPlacement(rememberPlacement),
      m_section(std::move(section)),
      m_entry(std::move(entry))
{
    setApplyButton(false);
}

CSResizePropSheet::CSResizePropSheet(std::wstring caption, HWND parent, unsigned firstPage,
                                     const SheetPictures& pictures, bool rememberPlacement, std::wstring section,
                                     std::wstring entry, bool wizardHasFinish)
    : CSResizePropSheet(std::move(caption), parent, firstPage, rememberPlacement, std::move(section), std::move(entry))
{
    setPictures(pictures);
    if (wizardHasFinish)
        addHeaderFlags(PSH_WIZARDHASFINISH);
}

void CSResizePropSheet::addPage(CSResizePropPage& page, bool measure)
{
    if (measure)
        if (const auto size = dialogTemplatePixels(page.templateBytes())) {
            m_largestPage.cx = std::max(m_largestPage.cx, size->cx);
            m_largestPage.cy = std::max(m_largestPage.cy, size->cy);
        }
    CSPropertySheetEx::addPage(page);
    m_resizePages.push_back(&page);
    if (m_initialised && handle()) {
        RECT now{};
        GetWindowRect(handle(), &now);
        page.setPendingChange(width(now) - m_initialWidth, height(now) - m_initialHeight);
    }
}

void CSResizePropSheet::registerControls()
{
    for (const SheetControl& control : sheetControls)
        if (!control.wizardOnly || isWizard())
            m_layout.add(control.id, control.shares, true);
    if (!isWizard())
        if (HWND tabs = reinterpret_cast<HWND>(SendMessageW(handle(), PSM_GETTABCONTROL, 0, 0)))
            m_layout.add(tabs, {1, 1, 0, 0}, true);
}

void CSResizePropSheet::onInitDialog()
{
    if (m_rememberPlacement)
        ShowWindow(handle(), SW_HIDE);
    CSPropertySheetEx::onInitDialog();
    if (m_widthMayChange || m_heightMayChange) {
        SetWindowLongPtrW(handle(), GWL_STYLE, GetWindowLongPtrW(handle(), GWL_STYLE) | WS_THICKFRAME | WS_SYSMENU);
        SetWindowPos(handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    if (HICON icon = LoadIconW(resourceModule(), MAKEINTRESOURCEW(resizableDialogIcon)))
        SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    m_layout.setOwner(handle());
    GetWindowRect(handle(), &m_initialRect);
    if (!isWizard()) {
        m_initialRect.bottom += nonWizardExtraHeight;
        MoveWindow(handle(), m_initialRect.left, m_initialRect.top, width(m_initialRect), height(m_initialRect), TRUE);
    }
    m_initialWidth = width(m_initialRect);
    m_initialHeight = height(m_initialRect);
    m_grip = createSizeGrip(handle(), m_widthMayChange || m_heightMayChange);
    if (m_grip)
        m_layout.add(m_grip, {0, 0, 1, 1}, true);
    registerControls();
    m_currentRect = m_initialRect;
    if (m_rememberPlacement) {
        if (m_section.empty())
            m_section = defaultPlacementSection;
        if (m_entry.empty())
            m_entry = windowText(handle());
        if (m_entry.empty())
            m_entry = caption();
        PostMessageW(handle(), WM_SIZE, restorePlacementSizeType, 0);
        RECT stored{};
        if (readPlacement(m_section, m_entry, stored))
            MoveWindow(handle(), stored.left, stored.top, m_initialWidth, m_initialHeight, FALSE);
    }
    m_initialised = true;
}

void CSResizePropSheet::onSize(WPARAM type)
{
    if (type == restorePlacementSizeType) {
        RECT stored{};
        if (readPlacement(m_section, m_entry, stored)) {
            const bool positionOnly = !m_widthMayChange && !m_heightMayChange;
            SetWindowPos(handle(), nullptr, stored.left, stored.top, width(stored), height(stored),
                         SWP_NOZORDER | SWP_NOACTIVATE | (positionOnly ? SWP_NOSIZE : 0));
        }
        ShowWindow(handle(), SW_SHOW);
        return;
    }
    defaultProcessing();
    if (!m_initialised)
        return;
    m_previousRect = m_currentRect;
    GetWindowRect(handle(), &m_currentRect);
    if (HWND page = reinterpret_cast<HWND>(SendMessageW(handle(), PSM_GETCURRENTPAGEHWND, 0, 0))) {
        WINDOWPLACEMENT placement{sizeof placement};
        GetWindowPlacement(page, &placement);
        placement.rcNormalPosition.right += width(m_currentRect) - width(m_previousRect);
        placement.rcNormalPosition.bottom += height(m_currentRect) - height(m_previousRect);
        SetWindowPlacement(page, &placement);
    }
    const int dx = width(m_currentRect) - m_initialWidth, dy = height(m_currentRect) - m_initialHeight;
    m_layout.apply(dx, dy, false);
    for (CSResizePropPage* page : m_resizePages) {
        page->setPendingChange(dx, dy);
        if (page->handle())
            page->applyLayout(dx, dy, false);
    }
}

bool CSResizePropSheet::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SIZE:
        onSize(wParam);
        result = 0;
        return true;
    case WM_GETMINMAXINFO: {
        result = defaultProcessing();
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        if (m_initialised) {
            limits.ptMinTrackSize = {m_initialWidth, m_initialHeight};
            if (!m_widthMayChange)
                limits.ptMaxSize.x = limits.ptMaxTrackSize.x = m_initialWidth;
            if (!m_heightMayChange)
                limits.ptMaxSize.y = limits.ptMaxTrackSize.y = m_initialHeight;
        }
        return true;
    }
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wParam);
        const int saved = SaveDC(dc);
        m_layout.excludeFromErase(dc);
        result = defaultProcessing();
        RestoreDC(dc, saved);
        return true;
    }
    case WM_DESTROY: {
        RECT now{};
        GetWindowRect(handle(), &now);
        if (m_rememberPlacement && !EqualRect(&now, &m_initialRect))
            static_cast<void>(writePlacement(m_section, m_entry, now));
        result = defaultProcessing();
        return true;
    }
    case commandHelpMessage:
        if (!SendMessageW(handle(), PSM_GETCURRENTPAGEHWND, 0, 0)) {
            result = 0;
            return true;
        }
        return CSPropertySheetEx::handleMessage(message, wParam, lParam, result);
    default: return CSPropertySheetEx::handleMessage(message, wParam, lParam, result);
    }
}

} // namespace zentyr::ui
