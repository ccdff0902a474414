#include "support/pictures/CSLinkUpdate.h"

#include "support/pictures/CSOleItem.h"
#include "support/pictures/PictureMessages.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"

namespace zentyr {

CSLinkUpdateInfo::CSLinkUpdateInfo(std::span<CSOleItem* const> items, std::uint16_t flag)
    : m_items(items.begin(), items.end()), m_flag(flag)
{}

HRESULT CSLinkUpdateInfo::updateLink(CSOleItem& link)
{
    HRESULT result = S_OK;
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
    for (CSOleItem* item : m_info.items()) {
        if (takes(*item))
            chosen.push_back(item);
    }
    if (chosen.empty())
        return IDOK;

    Progress progress(formatMessageText(PictureString::updateLinksTitle), m_parent);
    progress.setText(formatMessageText(PictureString::updatingLinks));
    const auto total = static_cast<std::int64_t>(chosen.size());
    std::int64_t done = 0;
    for (CSOleItem* item : chosen) {
        if (failed(progress.checkCancelled()))
            return IDCANCEL;
        if (item->getType() == OleItemType::link)
            ++(SUCCEEDED(m_info.updateLink(*item)) ? m_updated : m_failed);
        else
            ++(SUCCEEDED(item->update()) ? m_updated : m_failed);
        progress.setPosition(++done, total);
    }
    return IDOK;
}

} // namespace zentyr
