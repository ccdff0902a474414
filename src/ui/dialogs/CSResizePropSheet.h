// A property sheet or wizard that the user can resize, and its pages.
//
// The sheet gets a sizing border and a size grip, cannot be made smaller than it opened, keeps its own buttons (and a
// wizard's dividers, or a sheet's tab control) in place by their shares, remembers its place like a resizable dialog,
// and tells every page how much it has grown: a page that exists lays its controls out at once, one made later does so
// when it is first shown. A sheet that is not a wizard opens 5 pixels taller than the system makes it.
//
// Pages added with measuring raise the sheet's largest page size to their template's; a page whose template is
// smaller stretches its controls to that size when it is first shown, so that every page fills the sheet.
#pragma once

#include "ui/dialogs/CSPropertySheetEx.h"
#include "ui/dialogs/CSResizeLayout.h"

namespace zentyr::ui {

class CSResizePropSheet;

class CSResizePropPage : public CSPropertyPageEx
{
public:
    using CSPropertyPageEx::CSPropertyPageEx;
    /// A page of the resource template, with its caption and its header's title and subtitle from the string table
    /// (0 for none).
    CSResizePropPage(unsigned templateId, unsigned captionId, unsigned headerTitleId, unsigned headerSubtitleId);

    void addControl(unsigned controlId, ResizeShares shares, bool keepOutOfErase = true)
    {
        m_layout.add(controlId, shares, keepOutOfErase);
    }
    void applyLayout(int dx, int dy, bool rebase) { m_layout.apply(dx, dy, rebase); }
    /// The sheet's growth over its first size.
    void setPendingChange(int dx, int dy)
    {
        m_pendingWidth = dx;
        m_pendingHeight = dy;
    }
    CSResizeLayout& layout() { return m_layout; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void stretchToLargestPage(const CSResizePropSheet& sheet);

    CSResizeLayout m_layout;
    int m_pendingWidth = 0;
    int m_pendingHeight = 0;
    WINDOWPLACEMENT m_initialPlacement{sizeof(WINDOWPLACEMENT)};
    bool m_firstActivation = true;
};

class CSResizePropSheet : public CSPropertySheetEx
{
public:
    CSResizePropSheet(std::wstring caption, HWND parent, unsigned firstPage = 0, bool rememberPlacement = true,
                      std::wstring section = {}, std::wstring entry = {});
    /// A Wizard 97 sheet with its pictures; `wizardHasFinish` shows Finish on every page.
    CSResizePropSheet(std::wstring caption, HWND parent, unsigned firstPage, const SheetPictures& pictures,
                      bool rememberPlacement, std::wstring section, std::wstring entry, bool wizardHasFinish);

    /// With `measure` the page's template counts towards the largest page size.
    void addPage(CSResizePropPage& page, bool measure = false);
    /// The largest template of the pages added with measuring, in pixels.
    SIZE largestPage() const { return m_largestPage; }
    void addControl(unsigned controlId, ResizeShares shares, bool keepOutOfErase = true)
    {
        m_layout.add(controlId, shares, keepOutOfErase);
    }
    void addControl(HWND control, ResizeShares shares, bool keepOutOfErase = true)
    {
        m_layout.add(control, shares, keepOutOfErase);
    }
    const RECT& initialRect() const { return m_initialRect; }

    bool m_widthMayChange = true;
    bool m_heightMayChange = true;

protected:
    void onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void registerControls();
    void onSize(WPARAM type);

    std::vector<CSResizePropPage*> m_resizePages;
    CSResizeLayout m_layout;
    SIZE m_largestPage{};
    RECT m_initialRect{};
    RECT m_currentRect{};
    RECT m_previousRect{};
    int m_initialWidth = 0;
    int m_initialHeight = 0;
    HWND m_grip = nullptr;
    bool m_initialised = false;
    bool m_rememberPlacement;
    std::wstring m_section;
    std::wstring m_entry;
};

} // namespace zentyr::ui
