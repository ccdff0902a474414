// The data source page's tree of the report's tables under their connections. It asks its page whether a row's label
// may be edited and hands it the new text, which the row keeps only when the page accepts it.
#pragma once

#include "ui/controls/tree/CSTreeCtrl.h"

#include <functional>
#include <string>

namespace zentyr::ui {

class SelectedTablesTree final : public CSTreeCtrl
{
public:
    std::function<bool(HTREEITEM)> allowsRename;
    /// True when the row takes the new text.
    std::function<bool(HTREEITEM, const std::wstring&)> renamed;

    LRESULT onBeginLabelEdit(HTREEITEM item) override
    {
        m_editing = allowsRename && allowsRename(item);
        return m_editing ? 0 : 1;
    }
    /// The end of one edit may be told more than once, as it passes from the tree to the windows above it; it is
    /// acted on once.
    LRESULT onEndLabelEdit(HTREEITEM item, const std::wstring& text) override
    {
        if (m_editing) {
            m_editing = false;
            m_accepted = renamed && renamed(item, text);
        }
        return m_accepted ? TRUE : FALSE;
    }

private:
    bool m_editing = false;
    bool m_accepted = false;
};

} // namespace zentyr::ui
