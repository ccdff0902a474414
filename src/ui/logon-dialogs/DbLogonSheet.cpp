/*
 * Runs a wizard over an editable set of records fetched from the logon source and copies them back
 * when the user finishes. Pages are built from the records before the system's sheet opens, and a
 * hidden tab page stays in `m_tabPages` without being in the sheet, so page indexes do not shift
 * when pages come and go. Pages reach the driver through sendRequest, while applyUpdates matches
 * updates to pages by record name and shows, activates or resets them. Showing and hiding goes
 * through showPage, which restores the page order, notes the state in the record and refreshes
 * Back and Next.
 */
#include "ui/logon-dialogs/DbLogonSheet.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "support/strings/Strings.h"
#include "ui/logon-dialogs/DbLogonAdvancePage.h"
#include "ui/logon-dialogs/DbLogonTabPage.h"
#include "ui/logon-dialogs/LogonRecords.h"

namespace zentyr::ui {
namespace {

constexpr wchar_t sheetCaption[] = L"Logon Properties";

// Notes the state in the same value that buildPages reads. A record without a tab entry, such as
// the advanced page's, is left alone.
void setTabShown(IQEProperty* pageRecord, bool shown)
{
    ComPtr<IQEProperty> tab;
    if (SUCCEEDED(findPropertyInfo(pageRecord, LogonInfo::tab, tab, false)))
        static_cast<void>(setBoolValue(tab.get(), shown ? VARIANT_TRUE : VARIANT_FALSE));
}

} // namespace

DbLogonSheet::DbLogonSheet(IQELogonSource* source, std::wstring folder, HWND parent)
    : CSPropertySheetEx(sheetCaption, parent), m_logonSource(source), m_browseFolder(std::move(folder))
{
    addHeaderFlags(wizard97Style | PSH_WIZARDHASFINISH | PSH_NOAPPLYNOW);
}

DbLogonSheet::~DbLogonSheet()
{
    // The pages go before the records that they hold.
    m_tabPages.clear();
    m_advancedPage.reset();
}

INT_PTR DbLogonSheet::doModal()
{
    if (!m_logonSource)
        return nothingToShow;
    m_properties.reset();
    // A failed HRESULT is negative, so callers can tell it from IDOK (1), IDCANCEL (2) and
    // `nothingToShow` (3).
    if (const HRESULT result = m_logonSource->getEditableProperties(m_properties.put()); FAILED(result))
        return result;
    if (!m_properties)
        return nothingToShow;

    std::wstring caption;
    if (IQEProperty* captionRecord = m_properties->find(LogonInfo::dialogCaption))
        if (FAILED(getTextValue(captionRecord, caption)))
            caption.clear();
    buildPages(caption);

    // The index counts hidden tab pages too. With three tab pages, 1 opens the second, showing it
    // first if it was hidden, 3 opens the advanced page, and 4 is ignored.
    std::uint32_t active = 0;
    if (IQEProperty* activeRecord = m_properties->find(LogonInfo::activePage))
        if (SUCCEEDED(getLongValue(activeRecord, active)))
            activatePage(active);

    const INT_PTR result = CSPropertySheetEx::doModal();
    if (result == -1)
        return nothingToShow;
    if (result == IDOK)
        copyPropertiesBack();
    return result;
}

void DbLogonSheet::buildPages(const std::wstring& caption)
{
    for (std::size_t index = 0; IQEProperty* record = m_properties->at(index); ++index) {
        IQEProperties* bag = record->children();
        // The collection also holds plain values such as the caption; a record without children
        // cannot describe a page.
        if (!bag)
            continue;
        std::wstring title = displayName(record);
        std::wstring subtitle = record->description();
        if (IQEProperty* tab = bag->find(LogonInfo::tab)) {
            // Tab records beyond the limit get no page, but the loop goes on, so an advanced page
            // behind them is still found. Their records stay in the collection and are copied back
            // with the rest.
            if (m_tabPages.size() >= mostTabPages)
                continue;
            auto page = std::make_unique<DbLogonTabPage>(*this, std::move(title), std::move(subtitle), &m_browseFolder);
            page->setTitle(caption);
            page->setRecord(record);
            m_tabPages.push_back(std::move(page));
            // Only a value that can be read as false hides the page. The page object exists either
            // way, so that an update can show it later.
            VARIANT_BOOL shown = VARIANT_TRUE;
            if (FAILED(getBoolValue(tab, shown)) || shown != VARIANT_FALSE)
                showPage(m_tabPages.size() - 1, true);
        } else if (bag->find(LogonInfo::advanceTab) && !m_advancedPage) {
            m_advancedPage = std::make_unique<DbLogonAdvancePage>(*this, std::move(title), std::move(subtitle));
            m_advancedPage->setTitle(caption);
            m_advancedPage->setRecord(record);
            // Added wherever its record stands; showPage moves it behind any tab page that is
            // shown afterwards.
            addPage(*m_advancedPage);
        }
    }
}

void DbLogonSheet::copyPropertiesBack()
{
    ComPtr<IQEProperties> own;
    if (!m_properties || FAILED(m_logonSource->getProperties(own.put())) || !own)
        return;
    // Reached only once the source's own collection is at hand, so a failure before this leaves
    // the source untouched. Emptying it first keeps old records from surviving beside the edited
    // ones.
    own->removeAll();
    for (std::size_t index = 0; index < m_properties->count(); ++index)
        if (IQEProperty* record = m_properties->at(index))
            static_cast<void>(own->add(record));
}

void DbLogonSheet::sendRequest(std::uint32_t handlerId, std::wstring_view message, ComPtr<IQEProperties>& answer)
{
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // Drops an earlier answer, so that after a failed request the caller does not act on a stale
    // one.
    answer.reset();
    Variant id;
    id.vt = VT_I4;
    id.lVal = static_cast<LONG>(handlerId);
    // What the driver says of its own failure does not matter: no answer changes nothing.
    static_cast<void>(m_logonSource->handleRequest(id, message, m_properties.get(), answer.put()));
    SetCursor(previous);
}

// With three tab pages, 0 to 2 are the tabs, 3 is the advanced page or null without one, and
// anything higher is null. recordOf must use the same numbering.
CSPropertyPage* DbLogonSheet::pageOf(std::size_t index) const
{
    if (index < m_tabPages.size())
        return m_tabPages[index].get();
    return index == m_tabPages.size() ? m_advancedPage.get() : nullptr;
}

IQEProperty* DbLogonSheet::recordOf(std::size_t index) const
{
    if (index < m_tabPages.size())
        return m_tabPages[index]->record();
    return index == m_tabPages.size() && m_advancedPage ? m_advancedPage->record() : nullptr;
}

void DbLogonSheet::applyUpdates(IQEProperties* updates)
{
    if (!updates)
        return;
    // A reference of its own keeps the updates alive while pages are shown, removed or reset in
    // the loop.
    const ComPtr<IQEProperties> held(updates);
    for (std::size_t index = 0; IQEProperty* item = held->at(index); ++index) {
        ComPtr<IQEProperty> type;
        ComPtr<IQEProperty> value;
        std::uint32_t code = 0;
        // Type and target value must both be present, even for codes 4 and 7, which do not use the
        // value.
        if (!*item->name() || FAILED(findPropertyInfo(item, LogonInfo::updateMessageType, type, false)) ||
            FAILED(findPropertyInfo(item, LogonInfo::updateToValue, value, false)) ||
            FAILED(getLongValue(type.get(), code)))
            continue;
        std::size_t page = 0;
        const std::size_t pages = m_tabPages.size() + (m_advancedPage ? 1 : 0);
        // Hidden pages are searched too, as an update may be meant to show one. Case does not
        // matter, and the first match wins.
        while (page < pages && !equalsNoCase(recordOf(page)->name(), item->name()))
            ++page;
        if (page == pages)
            continue;
        switch (code) {
        case 2:
        case 3: {
            // The value, not the code, tells show from hide; one that cannot be read changes
            // nothing.
            VARIANT_BOOL shown = VARIANT_FALSE;
            if (SUCCEEDED(getBoolValue(value.get(), shown)))
                showPage(page, shown == VARIANT_TRUE);
            break;
        }
        case 4: activatePage(page); break;
        // The controls or rows go before the contents that they display. The advanced page looks
        // for its contents again at its next activation.
        case 7:
            if (page < m_tabPages.size())
                m_tabPages[page]->destroyControls();
            else
                m_advancedPage->clearList();
            static_cast<void>(recordOf(page)->children()->remove(LogonInfo::tabProperties));
            break;
        default: break;
        }
    }
}

void DbLogonSheet::showPage(std::size_t index, bool show)
{
    CSPropertyPage* page = pageOf(index);
    if (!page)
        return;
    const bool isTab = index < m_tabPages.size();
    if (!show) {
        // A negative index means that the page is not in the sheet, so hiding it twice neither
        // removes it again nor touches its record.
        if (pageIndex(*page) >= 0) {
            if (isTab)
                m_tabPages[index]->markForRebuild();
            removePage(*page);
            setTabShown(recordOf(index), false);
        }
        updateWizardButtons();
        return;
    }
    // The page is added at the end and the order repaired below. With A, C and Advanced in the
    // sheet, showing B gives A, C, Advanced, B; re-adding C gives A, Advanced, B, C; moving the
    // advanced page gives A, B, C, Advanced.
    if (pageIndex(*page) < 0) {
        addPage(*page);
        setTabShown(recordOf(index), true);
    }
    // The pages stay in the order of their records, and the advanced page last. It may stand first when every tab
    // page was hidden before: wherever it stands but last, it goes to the end (it never goes as the sheet's only page).
    for (std::size_t later = index + 1; later < m_tabPages.size(); ++later) {
        DbLogonTabPage& next = *m_tabPages[later];
        if (pageIndex(next) < 0)
            continue;
        next.markForRebuild();
        removePage(next);
        addPage(next);
    }
    // The test for a negative index must come before the cast, which would turn -1 into a huge
    // number.
    if (const int advanced = m_advancedPage ? pageIndex(*m_advancedPage) : -1;
        advanced >= 0 && static_cast<std::size_t>(advanced) + 1 < pageCount()) {
        removePage(*m_advancedPage);
        addPage(*m_advancedPage);
    }
    updateWizardButtons();
}

void DbLogonSheet::activatePage(std::size_t index)
{
    CSPropertyPage* page = pageOf(index);
    if (!page)
        return;
    if (pageIndex(*page) < 0)
        showPage(index, true);
    // The position is asked for again, since showPage may just have added the page or moved
    // others.
    setActivePage(pageIndex(*page));
}

void DbLogonSheet::updateWizardButtons(const CSPropertyPage* activating)
{
    // The first page is shown before the system's sheet comes back to us: the page knows its sheet.
    HWND sheet = handle() ? handle() : activating && activating->handle() ? GetParent(activating->handle()) : nullptr;
    if (!sheet)
        return;
    const int count = static_cast<int>(pageCount());
    // Of three pages, the first gets Next, the second both buttons and the third Back; a single
    // page gets neither. An active page that is not found (-1) is treated as the first.
    const int active = activating ? pageIndex(*activating) : activePageIndex();
    DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;
    if (count <= 1)
        buttons = 0;
    else if (active <= 0)
        buttons = PSWIZB_NEXT;
    else if (active == count - 1)
        buttons = PSWIZB_BACK;
    // Posted, not sent, so that the buttons are set after an activation in progress has finished.
    PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(buttons));
}

// Acts only when Finish lies exactly on Next. Next and Back then move left by the distance between
// the right edges of Help and Cancel, which uncovers Finish.
void DbLogonSheet::alignWizardButtons()
{
    HWND finish = GetDlgItem(handle(), wizardFinishButtonId);
    HWND next = GetDlgItem(handle(), wizardNextButtonId);
    if (!(headerFlags() & PSH_WIZARDHASFINISH) || !finish || !next)
        return;
    RECT finishPlace{};
    RECT nextPlace{};
    GetWindowRect(finish, &finishPlace);
    GetWindowRect(next, &nextPlace);
    if (!EqualRect(&finishPlace, &nextPlace))
        return;
    HWND help = GetDlgItem(handle(), sheetHelpButtonId);
    HWND cancel = GetDlgItem(handle(), IDCANCEL);
    RECT helpPlace{};
    RECT cancelPlace{};
    if (!help || !cancel || !GetWindowRect(help, &helpPlace) || !GetWindowRect(cancel, &cancelPlace))
        return;
    // With Help ending at 460 and Cancel at 380 the shift is 80, so a Next button at 220 moves to
    // 140.
    const int shift = helpPlace.right - cancelPlace.right;
    for (const int id : {wizardNextButtonId, wizardBackButtonId}) {
        HWND button = GetDlgItem(handle(), id);
        if (!button)
            continue;
        RECT place{};
        GetWindowRect(button, &place);
        // The rectangle is in screen coordinates, but SetWindowPos places a child within its
        // parent's client area.
        MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(button, nullptr, place.left - shift, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

void DbLogonSheet::onInitDialog()
{
    // The buttons belong to the system's sheet and exist only once its window does, so they cannot
    // be moved earlier.
    alignWizardButtons();
    CSPropertySheetEx::onInitDialog();
}

} // namespace zentyr::ui
