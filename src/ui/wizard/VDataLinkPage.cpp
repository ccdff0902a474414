/*
 * Carries the report's tables and links between the database definition and a control that lives
 * only as long as its host. The definition is the lasting copy: createHost fills a new control
 * from it through feedHost, and saveLinks and saveLayout write back before destroyHost takes the
 * control away. The steps of feedHost depend on one another and stop at the first failure, on
 * which createHost drops the host without saving. The link method and its flags are kept in the
 * page, so they outlast each host.
 */
#include "ui/wizard/VDataLinkPage.h"

#include "database/DBDatabaseDefinition.h"
#include "support/options/DatabaseOptions.h"
#include "support/user/MessageBoxes.h"
#include "ui/wizard/LinkHostMessages.h"
#include "ui/wizard/LinkStartingPoints.h"
#include "ui/wizard/VLHostDialog.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"

namespace zentyr::ui {
namespace {

/// The data pages' header picture.
constexpr unsigned linksHeaderPicture = 19322;
/// The room that the Links tab's two lines of explanation take above the host, in pixels at 96 dots per inch; the
/// lines grow with the screen's resolution, and so does their room.
constexpr int explanationHeight = 42;
constexpr int explanationTop = 50;
// MulDiv scales the two constants from this resolution: at 96 dots per inch 42 stays 42, at 144 it
// becomes 63.
constexpr int baseDpi = 96;

int screenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

LinkFieldCaption captionOf(DisplayFieldBy display)
{
    switch (display) {
    case DisplayFieldBy::description: return LinkFieldCaption::description;
    case DisplayFieldBy::nameAndDescription: return LinkFieldCaption::nameAndDescription;
    default: return LinkFieldCaption::name;
    }
}

} // namespace

VDataLinkPage::VDataLinkPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                             unsigned headerSubtitleId)
    : VWizardPage(sheet, templateId, captionId, headerTitleId, headerSubtitleId)
{
    setHeaderBitmapId(linksHeaderPicture);
}

VDataLinkPage::~VDataLinkPage() = default;

BOOL VDataLinkPage::onInitDialog()
{
    static_cast<void>(VWizardPage::onInitDialog());
    if (HWND heading = GetDlgItem(handle(), dataLinkHeading)) {
        // The control uses the font without owning it, so the page keeps the handle in a member
        // for as long as the heading may draw with it.
        m_headingFont = boldCopyOf(heading);
        SendMessageW(heading, WM_SETFONT, reinterpret_cast<WPARAM>(m_headingFont.get()), FALSE);
    }
    createHost();
    return TRUE;
}

bool VDataLinkPage::onSetActive()
{
    // onInitDialog may have made a host already; createHost then saves its links and replaces it,
    // so the control starts from the definition as it now stands.
    createHost();
    if (sheet())
        sheet()->linkPageShown();
    return VWizardPage::onSetActive();
}

bool VDataLinkPage::onKillActive()
{
    // Both saves read from the control and do nothing without a host, so they have to come before
    // destroyHost.
    saveLinks();
    saveLayout();
    destroyHost();
    return VWizardPage::onKillActive();
}

bool VDataLinkPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // WM_DESTROY reaches the page while its child windows still exist, so the host's window can be
    // destroyed here before its object goes.
    if (message == WM_DESTROY)
        destroyHost();
    else if (message == WM_SIZE && m_host)
        placeHost();
    return VWizardPage::handleMessage(message, wParam, lParam, result);
}

void VDataLinkPage::adjustHostRect(int& height, int& top) const
{
    const int dpi = screenDpi();
    height -= MulDiv(explanationHeight, dpi, baseDpi);
    top += MulDiv(explanationTop, dpi, baseDpi);
}

void VDataLinkPage::destroyHost()
{
    if (!m_host)
        return;
    if (m_host->handle())
        DestroyWindow(m_host->handle());
    m_host.reset();
}

void VDataLinkPage::createHost()
{
    if (m_host) {
        // The new host is fed from the definition, so links that exist only in the old control
        // would be lost without this.
        saveLinks();
        destroyHost();
    }
    auto host = std::make_unique<VLHostDialog>(handle());
    if (failed(host->create(handle())))
        return;
    // The host becomes the member only after its window exists; placeHost and feedHost below work
    // on m_host, not on the local.
    m_host = std::move(host);
    if (!m_host->createControl()) {
        destroyHost();
        return;
    }
    placeHost();
    // Dropping a half-fed host here, without saveLinks, keeps its incomplete set of links from
    // replacing the stored ones.
    if (!feedHost())
        destroyHost();
}

void VDataLinkPage::placeHost()
{
    RECT page{};
    GetClientRect(handle(), &page);
    int height = page.bottom - page.top;
    int top = page.top;
    adjustHostRect(height, top);
    const int width = page.right - page.left;
    SetWindowPos(m_host->handle(), nullptr, page.left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos brings no WM_SIZE when the size stays the same, so the host is told its size
    // outright.
    SendMessageW(m_host->handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

bool VDataLinkPage::feedHost()
{
    DBDatabaseDefinition* database = sheet() ? sheet()->getDatabaseDefinition() : nullptr;
    ComPtr<IQueryEngine> session;
    if (!database || failed(DBDatabaseDefinition::getQueryEngineSession(session)))
        return false;
    const DatabaseOptions& options = getDatabaseOptions();
    if (FAILED(m_host->initialise(session.get(), database, captionOf(options.displayFieldBy), options.sortFieldNames)))
        return false;
    for (const QEObjectRef& table : database->getTables())
        if (!table || FAILED(m_host->addTable(*table.get())))
            return false;
    if (!feedLinks())
        return false;
    // Has to run before the next two calls, which hand the control the flags and the method
    // decided here.
    decideLinkMethod();
    m_host->setFlags(m_byKeyFlag, m_byNameFlag);
    m_host->setLinkMethod(static_cast<LinkMethodChoice>(m_linkMethod));
    if (m_autoLinkPending && options.doAutoSmartLinking && !runAutoLinking())
        return false;
    // Reached also when the options do not link automatically, so the mark lasts for one
    // successful feed; an earlier failure leaves it set for the next host.
    m_autoLinkPending = false;
    if (database->getLinkLayout().empty() || FAILED(m_host->setLayout(database->getLinkLayout())))
        m_host->autoArrange();
    m_host->setViewSetting(database->getLinkViewSetting());
    ShowWindow(m_host->handle(), SW_SHOW);
    return true;
}

bool VDataLinkPage::feedLinks()
{
    const DBDatabaseDefinition& database = *sheet()->getDatabaseDefinition();
    for (const QELinkRef& link : database.getLinks()) {
        IQEField* from = link.getFirstField();
        IQEField* to = link.getSecondField();
        if (!from || !to)
            return false;
        if (from->isLong() || to->isLong()) {
            // The link is only kept out of the control here; it leaves the definition when
            // saveLinks next writes the control's links back.
            showMessageBox(handle(), formatMessageText(memoLinkRemoved, from->longName(), to->longName()), L"", MB_OK);
            continue;
        }
        if (FAILED(m_host->addLink(*link.get())))
            return false;
    }
    return true;
}

void VDataLinkPage::decideLinkMethod()
{
    // Later hosts reuse the first decision, including a method that runAutoLinking read back from
    // the control.
    if (m_linkMethod != -1)
        return;
    m_byNameFlag = 0;
    if (sheet()->getDatabaseDefinition()->getCapability(Capability::linksAreReadOnly)) {
        m_linkMethod = static_cast<int>(LinkMethodChoice::byKey);
        m_byKeyFlag = 0;
    } else {
        const LinkMethod method = getDatabaseOptions().linkMethod;
        m_linkMethod =
            static_cast<int>(method == LinkMethod::byName ? LinkMethodChoice::byName : LinkMethodChoice::byKey);
        // With the by-name option the method becomes byName and this flag 1; with the by-key
        // option they are byKey and 0.
        m_byKeyFlag = method == LinkMethod::byKey ? 0 : 1;
    }
    m_host->resetState();
}

bool VDataLinkPage::runAutoLinking()
{
    // The test looks at the definition's links, not the control's. One starting point counts as
    // success with nothing to do.
    if (!hasSeveralStartingPoints(*sheet()->getDatabaseDefinition()))
        return true;
    if (FAILED(m_host->autoLink()))
        return false;
    // The flag is 1 only when the options name a method other than by key; the control's method
    // after linking is then kept for later hosts.
    if (m_byKeyFlag)
        m_linkMethod = static_cast<int>(m_host->getLinkMethod());
    return true;
}

void VDataLinkPage::saveLinks()
{
    DBDatabaseDefinition* database = sheet() ? sheet()->getDatabaseDefinition() : nullptr;
    if (!m_host || !m_host->control() || !database)
        return;
    std::int32_t count = 0;
    // The count is read before anything is deleted, so a control that cannot give it leaves the
    // stored links alone.
    if (FAILED(m_host->getLinkCount(count)))
        return;
    database->deleteAllLinks();
    for (std::int32_t index = 0; index < count; ++index) {
        ComPtr<IQELink> link;
        if (SUCCEEDED(m_host->getLink(index, link)) && link)
            database->addLink(QELinkRef(std::move(link)));
    }
}

void VDataLinkPage::saveLayout()
{
    DBDatabaseDefinition* database = sheet() ? sheet()->getDatabaseDefinition() : nullptr;
    if (!m_host || !m_host->control() || !database)
        return;
    std::wstring layout;
    // An empty layout makes the next feedHost arrange the boxes itself.
    if (FAILED(m_host->getLayout(layout)))
        layout.clear();
    database->setLinkLayout(std::move(layout));
    std::int16_t setting = 0;
    if (SUCCEEDED(m_host->getViewSetting(setting)))
        database->setLinkViewSetting(setting);
}

} // namespace zentyr::ui
