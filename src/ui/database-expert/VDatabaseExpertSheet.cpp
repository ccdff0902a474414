/*
 * Keeps a Data page at index 0 and a Links page that comes and goes at index 1, with the page list
 * and the active flag changed together. OK clicks are caught before the base class sees them, and
 * finish decides whether they get through.
 */
#include "ui/database-expert/VDatabaseExpertSheet.h"

#include "ui/wizard/VDataLinkPage.h"
#include "ui/wizard/VDataSourcePage.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

namespace zentyr::ui {
namespace {

constexpr std::size_t linksPageIndex = 1;

unsigned id(StringId string)
{
    return static_cast<unsigned>(string);
}

} // namespace

VDatabaseExpertSheet::VDatabaseExpertSheet(HWND owner, bool selectFirstEntry)
    : VWizardSheet(id(databaseExpertCaption), owner), m_selectFirstEntry(selectFirstEntry)
{}

VDatabaseExpertSheet::~VDatabaseExpertSheet() = default;

Status VDatabaseExpertSheet::addPages()
{
    addDataPage();
    return Status::ok;
}

// The Data page must go in first, since the Links page is found by its fixed index.
void VDatabaseExpertSheet::addDataPage()
{
    auto page = std::make_unique<VDataSourcePage>(*this, dataSourceExpertTemplate, id(dataTabTitle), 0, 0);
    addPage(*page, true);
    m_pages.push_back(std::move(page));
    if (tableCount() >= 2 && !m_linkPageActive)
        addLinksPage();
}

void VDatabaseExpertSheet::addLinksPage()
{
    auto page = std::make_unique<VDataLinkPage>(this, dataLinkExpertTemplate, id(linksTabTitle), 0, 0);
    addPage(*page, true);
    m_pages.push_back(std::move(page));
    m_linkPageActive = true;
}

void VDatabaseExpertSheet::removeLinksPage()
{
    if (m_pages.size() <= linksPageIndex)
        return;
    // Taken out of the sheet before the erase destroys the page object.
    removePage(*m_pages[linksPageIndex]);
    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(linksPageIndex));
    m_linkPageActive = false;
}

void VDatabaseExpertSheet::onInitDialog()
{
    VWizardSheet::onInitDialog();
    SetWindowLongPtrW(handle(), GWL_STYLE, GetWindowLongPtrW(handle(), GWL_STYLE) | WS_MAXIMIZEBOX);
}

// With new tables, the first OK moves to the Links tab and returns false. A later OK with nothing
// changed settles the links, if that page was shown, and returns true.
bool VDatabaseExpertSheet::finish()
{
    if (m_linkPageActive && hasDataChanged()) {
        setActivePage(static_cast<int>(linksPageIndex));
        return false;
    }
    if (wasLinkPageShown()) {
        leaveLinkPage();
        finishLinks();
    }
    return true;
}

bool VDatabaseExpertSheet::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Reporting the click as handled keeps the base class from closing the sheet.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED && !finish()) {
        result = 0;
        return true;
    }
    return VWizardSheet::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
