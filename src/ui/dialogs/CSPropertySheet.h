// Property sheets over the system's: pages that remember their template id, and a sheet that opens on the page of a
// given template id, runs without an Apply button, takes its Help button's text from the string table, offers a
// context menu only on its own buttons and passes the Help command to the active page.
//
// The sheet runs in the layer's own modal loop (the system's sheet is opened modeless underneath), so keys are
// pre-translated from their target up to the sheet, which does the sheet's keyboard handling. A page leaving with a
// bad field stays active, with the field's message and focus.
//
//     CSPropertySheet sheet(L"Options", owner);
//     sheet.addPage(layoutPage);
//     sheet.addPage(fontsPage);
//     sheet.m_startPageTemplateId = fontsTemplateId;
//     if (sheet.doModal() == IDOK) ...
#pragma once

#include "ui/dialogs/Dialog.h"

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace zentyr::ui {

/// The ids of a sheet's buttons, and the commands that ask for help.
inline constexpr int sheetHelpButtonId = 9;
inline constexpr int sheetApplyButtonId = 0x3021;
inline constexpr int wizardBackButtonId = 0x3023;
inline constexpr int wizardNextButtonId = 0x3024;
inline constexpr int wizardFinishButtonId = 0x3025;
/// The Wizard 97 style as the sheet header's flags first had it; the system takes it still.
inline constexpr DWORD wizard97Style = 0x00002000;
inline constexpr UINT helpCommandId = 57670;
inline constexpr UINT commandHelpMessage = 0x0365;

class CSPropertyPage : public Dialog
{
public:
    explicit CSPropertyPage(unsigned templateId) : Dialog(templateId, nullptr), m_pageTemplateId(templateId) {}
    /// A template in memory, named by `templateId` for the sheet's start-page search. Without its size in bytes the
    /// template cannot be measured.
    CSPropertyPage(const DLGTEMPLATE* dialogTemplate, unsigned templateId, std::size_t templateBytes = 0)
        : Dialog(dialogTemplate, nullptr),
          m_pageTemplateId(templateId),
          m_memoryTemplate(dialogTemplate),
          m_memoryTemplateBytes(templateBytes)
    {}

    unsigned pageTemplateId() const { return m_pageTemplateId; }
    /// Whether the page's template is in memory or among the resources.
    bool hasTemplate() const;
    /// The page's template, empty when it cannot be found.
    std::span<const std::byte> templateBytes() const;
    /// The page's tab or title in place of its template's caption; empty keeps the template's.
    void setTitle(std::wstring title) { m_title = std::move(title); }
    /// A wizard's header shows these above the page (Wizard 97); empty ones are not shown.
    void setHeaderTexts(std::wstring title, std::wstring subtitle)
    {
        m_headerTitle = std::move(title);
        m_headerSubtitle = std::move(subtitle);
    }
    /// The system's description of the page.
    PROPSHEETPAGEW describe();

    bool preTranslateMessage(MSG&) override { return false; }
    bool isPreTranslateStop() const override { return false; }

protected:
    virtual bool onSetActive() { return true; }
    /// Saves and checks the page; false keeps it active.
    virtual bool onKillActive() { return updateData(true); }
    virtual void onApply() {}
    /// A wizard's Finish; false keeps the wizard open.
    virtual bool onWizardFinish() { return true; }

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static INT_PTR CALLBACK pageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    unsigned m_pageTemplateId;
    const DLGTEMPLATE* m_memoryTemplate = nullptr;
    std::size_t m_memoryTemplateBytes = 0;
    std::wstring m_title;
    std::wstring m_headerTitle;
    std::wstring m_headerSubtitle;
};

/// The pictures of a Wizard 97 sheet, which stay the caller's: the watermark beside the first and last pages (with its
/// palette) and the bitmap of the header. Any may be null.
struct SheetPictures
{
    HBITMAP watermark = nullptr;
    HPALETTE watermarkPalette = nullptr;
    HBITMAP header = nullptr;
};

class CSPropertySheet : public Window
{
public:
    CSPropertySheet(std::wstring caption, HWND parent, unsigned firstPage = 0);

    /// Every page of the sheet is one of ours; the caller keeps it alive while the sheet is open. A page added to an
    /// open sheet is made at once; one that the system cannot make or that the sheet refuses throws std::bad_alloc
    /// and is not added.
    void addPage(CSPropertyPage& page);
    /// Takes the page out of the sheet, and out of the open sheet's window, which destroys the page's window.
    void removePage(CSPropertyPage& page);
    /// The page's position in the sheet, -1 when it is not in it.
    int pageIndex(const CSPropertyPage& page) const;
    CSPropertyPage* pageAt(std::size_t index) const { return index < m_pages.size() ? m_pages[index] : nullptr; }
    /// Makes the page at the index the active one of the open sheet, or the first one shown.
    void setActivePage(int index);
    std::size_t pageCount() const { return m_pages.size(); }
    /// Takes effect when the window is made.
    void setApplyButton(bool shown) { m_applyButton = shown; }
    void setWizard(bool wizard) { m_wizard = wizard; }
    /// Takes effect when the window is made.
    void setPictures(const SheetPictures& pictures) { m_pictures = pictures; }
    /// Flags of the system's sheet header (PSH_...) besides those that the sheet sets itself.
    void addHeaderFlags(DWORD flags) { m_headerFlags |= flags; }
    DWORD headerFlags() const { return m_headerFlags; }

    /// IDOK when the pages were applied, IDCANCEL otherwise, -1 when the sheet could not be made or a page's template
    /// cannot be found.
    INT_PTR doModal();
    /// The index of the page that the sheet opens on: the start page template id's, else the constructor's.
    unsigned startPage() const;
    int activePageIndex() const;
    bool isWizard() const { return m_wizard || (m_headerFlags & (PSH_WIZARD | PSH_WIZARD97 | wizard97Style)) != 0; }
    const std::wstring& caption() const { return m_caption; }

    bool preTranslateMessage(MSG& message) override;
    bool isPreTranslateStop() const override { return true; }

    unsigned m_startPageTemplateId = 0;

protected:
    virtual void onInitDialog();
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::wstring m_caption;
    HWND m_parent;
    unsigned m_firstPage;
    bool m_applyButton = false;
    bool m_wizard = false;
    bool m_applied = false;
    SheetPictures m_pictures;
    DWORD m_headerFlags = 0;
    std::vector<CSPropertyPage*> m_pages;
};

} // namespace zentyr::ui
