// The current data source tree of Set Datasource Location: the report at the root; under it each connection of the
// main report with its tables, a "Subreports" folder with the connections and tables of all subreports, and under
// every connection and table a "Properties" folder of lines, each its name, ": " and its value. It is built whole from
// the model (CurrentSourceModel) and never changed node by node. A node's data is the model's entry that it shows
// (an item or a line, told apart by DbItemBase's questions); the root and the folders have none.
//
// Several nodes may be selected. A double click on a node's icon or text asks for its label to be edited instead of
// opening or closing it; the dialog decides, and the tree keeps the edited text for it.
#pragma once

#include "ui/controls/tree/CSTreeCtrl.h"

#include <string>

namespace zentyr::ui {

class CurrentSourceModel;
class DbItem;
class DbItemBase;

/// The state images of the nodes, from the dialog's bitmap of seven.
enum class SourceImage : int {
    none = 0,
    report = 1,
    subreports = 2,
    connection = 3,
    table = 4,
    sharedSubreportConnection = 5,
    properties = 6,
};

class VCurrentSourceTree final : public CSTreeCtrl
{
public:
    /// Fills the tree from the model; the node of `selected` is selected alone, and the root and its children are
    /// opened. Nothing happens without items.
    void build(const CurrentSourceModel& model, const DbItem* selected);
    /// The entry that the node shows, or null.
    DbItemBase* entryOf(HTREEITEM node) const { return reinterpret_cast<DbItemBase*>(getItemData(node)); }
    /// The text of the last label edit, empty when it was cancelled.
    const std::wstring& editedText() const { return m_editedText; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT onEndLabelEdit(HTREEITEM item, const std::wstring& text) override;

private:
    void addPropertyNodes(const CurrentSourceModel& model, const DbItem& item, HTREEITEM node);

    std::wstring m_editedText;
};

} // namespace zentyr::ui
