// Bringing a document's linked OLE items up to date when it opens. CSLinkUpdateInfo is the container of the links
// that the update goes through: each link is updated by the item's own update, which rebinds a link whose source
// changed class. CSLinkUpdateDialog asks every linked item (and, if asked, every embedded one) to update, showing
// its progress while it does.
//
// A link that cannot be updated is marked unavailable on its item and its error is shown once; the others go on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class CSOleItem;
class ProgressWindow;

class CSLinkUpdateInfo
{
public:
    /// The items are the document's; they outlive the container. `flag` is kept for the caller.
    CSLinkUpdateInfo(std::span<CSOleItem* const> items, std::uint16_t flag);

    const std::vector<CSOleItem*>& items() const { return m_items; }
    std::uint16_t flag() const { return m_flag; }

    /// S_OK, clearing the item's link-unavailable mark; else the item's failure, after marking the item and showing
    /// the failure to the user.
    HRESULT updateLink(CSOleItem& link);

private:
    std::vector<CSOleItem*> m_items;
    std::uint16_t m_flag;
};

class CSLinkUpdateDialog
{
public:
    CSLinkUpdateDialog(std::span<CSOleItem* const> items, std::uint16_t flag, bool updateLinks = true,
                       bool updateEmbeddings = false, HWND parent = nullptr);

    /// IDOK when every item was updated or the update ran to the end; IDCANCEL when the user stopped it. Does
    /// nothing, and answers IDOK, when there is nothing to update.
    INT_PTR doModal();

    /// How many items the last run updated, and how many failed.
    std::size_t updatedCount() const { return m_updated; }
    std::size_t failedCount() const { return m_failed; }

private:
    bool takes(const CSOleItem& item) const;

    CSLinkUpdateInfo m_info;
    bool m_updateLinks;
    bool m_updateEmbeddings;
    HWND m_parent;
    std::size_t m_updated = 0;
    std::size_t m_failed = 0;
};

} // namespace zentyr
