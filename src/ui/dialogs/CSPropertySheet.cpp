#include "ui/dialogs/CSPropertySheet.h"

#include "framework/ResourceStrings.h"
#include "support/system/DialogTemplate.h"
#include "ui/UiMessages.h"
#include "ui/window/MessageLoop.h"

#include <new>

namespace zentyr::ui {

PROPSHEETPAGEW CSPropertyPage::describe()
{
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.hInstance = resourceModule();
    if (m_memoryTemplate) {
        page.dwFlags |= PSP_DLGINDIRECT;
        page.pResource = m_memoryTemplate;
    } else {
        page.pszTemplate = MAKEINTRESOURCEW(m_pageTemplateId);
    }
    if (!m_title.empty()) {
        page.dwFlags |= PSP_USETITLE;
        page.pszTitle = m_title.c_str();
    }
    if (!m_headerTitle.empty()) {
        page.dwFlags |= PSP_USEHEADERTITLE;
        page.pszHeaderTitle = m_headerTitle.c_str();
    }
    if (!m_headerSubtitle.empty()) {
        page.dwFlags |= PSP_USEHEADERSUBTITLE;
        page.pszHeaderSubTitle = m_headerSubtitle.c_str();
    }
    page.pfnDlgProc = &CSPropertyPage::pageProcedure;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return page;
}

bool CSPropertyPage::hasTemplate() const
{
    return m_memoryTemplate || !loadDialogTemplate(static_cast<std::uint16_t>(m_pageTemplateId)).empty();
}

std::span<const std::byte> CSPropertyPage::templateBytes() const
{
    if (m_memoryTemplate)
        return {reinterpret_cast<const std::byte*>(m_memoryTemplate), m_memoryTemplateBytes};
    return loadDialogTemplate(static_cast<std::uint16_t>(m_pageTemplateId));
}

INT_PTR CALLBACK CSPropertyPage::pageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE; // a bound page sees its messages before this procedure
    const auto* description = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    auto* page = description ? reinterpret_cast<CSPropertyPage*>(description->lParam) : nullptr;
    if (!page || failed(page->subclass(window)))
        return TRUE;
    bool handled = false;
    LRESULT result = page->dispatch(window, message, wParam, lParam, handled);
    return handled ? result : TRUE;
}

bool CSPropertyPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_NOTIFY)
        return Dialog::handleMessage(message, wParam, lParam, result);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
    case PSN_SETACTIVE: result = onSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE:
        result = onKillActive() ? FALSE : TRUE; // TRUE keeps the page
        break;
    case PSN_APPLY:
        onApply();
        result = PSNRET_NOERROR;
        break;
    case PSN_WIZFINISH:
        result = onWizardFinish() ? FALSE : TRUE; // TRUE keeps the wizard open
        break;
    default: return false;
    }
    SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
    return true;
}

CSPropertySheet::CSPropertySheet(std::wstring caption, HWND parent, unsigned firstPage)
    : m_caption(std::move(caption)), m_parent(parent), m_firstPage(firstPage)
{}

void CSPropertySheet::addPage(CSPropertyPage& page)
{
    if (handle()) {
        PROPSHEETPAGEW description = page.describe();
        HPROPSHEETPAGE made = CreatePropertySheetPageW(&description);
        if (!made)
            throw std::bad_alloc();
        if (!SendMessageW(handle(), PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(made))) {
            DestroyPropertySheetPage(made);
            throw std::bad_alloc();
        }
    }
    m_pages.push_back(&page);
}

void CSPropertySheet::removePage(CSPropertyPage& page)
{
    const int index = pageIndex(page);
    if (index < 0)
        return;
    if (handle())
        SendMessageW(handle(), PSM_REMOVEPAGE, static_cast<WPARAM>(index), 0);
    m_pages.erase(m_pages.begin() + index);
}

int CSPropertySheet::pageIndex(const CSPropertyPage& page) const
{
    for (std::size_t at = 0; at < m_pages.size(); ++at)
        if (m_pages[at] == &page)
            return static_cast<int>(at);
    return -1;
}

void CSPropertySheet::setActivePage(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_pages.size())
        return;
    if (handle())
        SendMessageW(handle(), PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        m_firstPage = static_cast<unsigned>(index);
}

unsigned CSPropertySheet::startPage() const
{
    if (!m_startPageTemplateId || m_pages.empty())
        return m_firstPage;
    unsigned index = 0;
    while (index < m_pages.size() && m_pages[index]->pageTemplateId() != m_startPageTemplateId)
        ++index;
    // No page has that template: the search ends past the last page, and the system opens the first.
    return index;
}

int CSPropertySheet::activePageIndex() const
{
    HWND page = handle() ? reinterpret_cast<HWND>(SendMessageW(handle(), PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
    for (std::size_t at = 0; at < m_pages.size(); ++at)
        if (m_pages[at]->handle() == page && page)
            return static_cast<int>(at);
    return -1;
}

INT_PTR CSPropertySheet::doModal()
{
    // The system makes a page only when it is first shown, and a sheet whose page has no template closes at once, as
    // though cancelled: a template that cannot be found fails the sheet before it opens.
    for (const CSPropertyPage* page : m_pages)
        if (!page->hasTemplate())
            return -1;
    std::vector<PROPSHEETPAGEW> pages;
    for (CSPropertyPage* page : m_pages)
        pages.push_back(page->describe());
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | (m_applyButton ? 0 : PSH_NOAPPLYNOW) |
                     (m_wizard ? PSH_WIZARD : 0) | m_headerFlags;
    if (m_pictures.watermark) {
        header.dwFlags |= PSH_WATERMARK | PSH_USEHBMWATERMARK;
        header.hbmWatermark = m_pictures.watermark;
    }
    if (m_pictures.watermarkPalette) {
        header.dwFlags |= PSH_USEHPLWATERMARK;
        header.hplWatermark = m_pictures.watermarkPalette;
    }
    if (m_pictures.header) {
        header.dwFlags |= PSH_HEADER | PSH_USEHBMHEADER;
        header.hbmHeader = m_pictures.header;
    }
    header.hwndParent = m_parent;
    header.hInstance = resourceModule();
    header.pszCaption = m_caption.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = startPage();
    header.ppsp = pages.data();

    HWND owner = topLevelOwner(m_parent);
    const bool disableOwner = owner && IsWindowEnabled(owner);
    m_applied = false;
    auto window = reinterpret_cast<HWND>(PropertySheetW(&header));
    if (!window || failed(subclass(window)))
        return -1;
    m_ownsWindow = true;
    if (disableOwner)
        EnableWindow(owner, FALSE);
    onInitDialog();
    // The system's sheet ends by leaving no current page.
    runModalLoop(window, [window] { return IsWindow(window) && SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0); });
    if (disableOwner)
        EnableWindow(owner, TRUE);
    destroyWindow();
    return m_applied ? IDOK : IDCANCEL;
}

void CSPropertySheet::onInitDialog()
{
    const std::wstring_view help = resourceString(static_cast<unsigned>(helpButtonText));
    if (!help.empty())
        SetDlgItemTextW(handle(), sheetHelpButtonId, std::wstring(help).c_str());
    if (!isWizard() && !m_applyButton)
        if (HWND apply = GetDlgItem(handle(), sheetApplyButtonId))
            SetWindowTextW(apply, L"");
}

bool CSPropertySheet::preTranslateMessage(MSG& message)
{
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return false;
    return SendMessageW(handle(), PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&message)) != FALSE;
}

bool CSPropertySheet::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    switch (message) {
    case WM_CONTEXTMENU: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
        if (id == IDOK || id == IDCANCEL || id == sheetHelpButtonId)
            return false; // the default handling
        result = 0;
        return true;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == helpCommandId) {
            if (HWND page = reinterpret_cast<HWND>(SendMessageW(handle(), PSM_GETCURRENTPAGEHWND, 0, 0)))
                SendMessageW(page, commandHelpMessage, 0, 0);
            result = 0;
            return true;
        }
        if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == wizardFinishButtonId) && HIWORD(wParam) == BN_CLICKED) {
            // OK applies the pages once the active one lets go, and a wizard's Finish ends it once the active page
            // agrees; the sheet then has no current page.
            result = defaultProcessing();
            m_applied = !SendMessageW(handle(), PSM_GETCURRENTPAGEHWND, 0, 0);
            return true;
        }
        return false;
    default: return false;
    }
}

} // namespace zentyr::ui
