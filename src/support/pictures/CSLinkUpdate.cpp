/*
 * A run picks the items whose type was asked for, then updates them one after another, reading the
 * progress window's Stop between items. Links go through the container's updateLink, which records
 * on the item whether its source was reached and shows a failure; embedded items call their own
 * update and are merely counted. The counters start at zero with each run and stay readable after
 * it, even after one that was stopped.
 */
#include "support/pictures/CSLinkUpdate.h"

#include "support/errors/ErrorChain.h"
#include "support/pictures/CSOleItem.h"
#include "support/pictures/PictureMessages.h"
#include "support/strings/StringTable.h"
#include "support/user/DialogRegistry.h"
#include "support/user/UserInterface.h"

#include <utility>

namespace zentyr {
namespace {

/// The window layer's progress window of a link update, whose Stop is read through its isCancelled; else the user
/// interface's; null when there is none.
std::unique_ptr<ProgressWindow> openLinkUpdateWindow(HWND parent)
{
    ProgressRequest request(parent);
    return openProgressWindow(DialogId::linkUpdateProgress, request,
                              formatMessageText(PictureString::updateLinksTitle));
}

} // namespace

CSLinkUpdateInfo::CSLinkUpdateInfo(std::span<CSOleItem* const> items, std::uint16_t flag)
    : m_items(items.begin(), items.end()), m_flag(flag)
{}

HRESULT CSLinkUpdateInfo::updateLink(CSOleItem& link)
{
    HRESULT result = S_OK;
    // An exception from the link's update becomes a failure code here, so that the loop in doModal
    // can go on to the next item.
    try {
        if (!link.updateLink()) {
            result = link.getLastError();
            // A refusal that gives no cause is still a failure.
            if (SUCCEEDED(result))
                result = E_FAIL;
        }
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    } catch (...) {
        result = E_UNEXPECTED;
    }
    if (SUCCEEDED(result)) {
        link.setLinkUnavailable(false);
        return S_OK;
    }
    link.setLinkUnavailable(true);
    link.reportFailure(result);
    return result;
}

CSLinkUpdateDialog::CSLinkUpdateDialog(std::span<CSOleItem* const> items, std::uint16_t flag, bool updateLinks,
                                       bool updateEmbeddings, HWND parent)
    : m_info(items, flag), m_updateLinks(updateLinks), m_updateEmbeddings(updateEmbeddings), m_parent(parent)
{}

bool CSLinkUpdateDialog::takes(const CSOleItem& item) const
{
    switch (item.getType()) {
    case OleItemType::link: return m_updateLinks;
    case OleItemType::embedded: return m_updateEmbeddings;
    default: return false;
    }
}

INT_PTR CSLinkUpdateDialog::doModal()
{
    m_updated = m_failed = 0;
    std::vector<CSOleItem*> chosen;
    // Gathering first gives the meter its total: of five items with three links, a run for links
    // alone counts to 3. It also keeps a window from opening when nothing is to be done.
    for (CSOleItem* item : m_info.items()) {
        if (takes(*item))
            chosen.push_back(item);
    }
    if (chosen.empty())
        return IDOK;

    const std::unique_ptr<ProgressWindow> window = openLinkUpdateWindow(m_parent);
    const auto total = static_cast<std::int64_t>(chosen.size());
    if (window) {
        window->setText(formatMessageText(PictureString::updatingLinks));
        window->setPosition(0, total); // the meter's range from the first link on
    }
    std::int64_t done = 0;
    for (CSOleItem* item : chosen) {
        // An update under way is not interrupted. Items finished before the stop stay updated and
        // counted, and without a window a run cannot be stopped.
        if (window && window->isCancelled()) {
            (void)reportError(Status::userCancelled);
            return IDCANCEL;
        }
        // The conditional yields the counter itself, not a copy, so the increment lands in the
        // member.
        if (item->getType() == OleItemType::link)
            ++(SUCCEEDED(m_info.updateLink(*item)) ? m_updated : m_failed);
        else
            ++(SUCCEEDED(item->update()) ? m_updated : m_failed);
        if (window)
            window->setPosition(++done, total);
    }
    return IDOK;
}

} // namespace zentyr
