/*
 * Turns the model's flat item list into tree nodes in a single pass and handles label edits. The
 * nodes carry raw pointers to the model's entries, so they are valid only until the model is
 * cleared; the tree must then be built again before entryOf is used.
 */
#include "ui/location/VCurrentSourceTree.h"

#include "ui/location/CurrentSourceModel.h"
#include "ui/location/LocationMessages.h"

#include <windowsx.h>

namespace zentyr::ui {
namespace {

/// The parts of a node that a double click may hit to ask for an edit.
constexpr UINT editHits = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

LPARAM dataOf(const DbItemBase* entry)
{
    return reinterpret_cast<LPARAM>(entry);
}

int imageOf(SourceImage image)
{
    return static_cast<int>(image);
}

} // namespace

void VCurrentSourceTree::build(const CurrentSourceModel& model, const DbItem* selected)
{
    const auto items = model.items();
    if (items.empty())
        return;
    HTREEITEM root = insertRootItem(loadString(LocationText::reportRoot), imageOf(SourceImage::report), true, 0);
    HTREEITEM subreports = nullptr;
    HTREEITEM connectionNode = nullptr;
    HTREEITEM selectedNode = nullptr;
    std::vector<HTREEITEM> opened{root};
    for (std::size_t at = 0; at < items.size(); ++at) {
        const DbItem& item = *items[at];
        const bool isConnection = item.getKind() == DbItemKind::connection;
        // With a mainItemCount of 3, positions 0 to 2 belong to the main report and 3 onwards to
        // subreports. The folder is made at the first of these, so a report without them shows
        // none.
        const bool inSubreport = at >= model.mainItemCount();
        if (inSubreport && !subreports) {
            subreports = insertChildItem(root, loadString(LocationText::subreportsFolder),
                                         imageOf(SourceImage::subreports), true, 0);
            opened.push_back(subreports);
        }
        HTREEITEM node = nullptr;
        if (isConnection) {
            const SourceImage image =
                inSubreport && item.isMarked() ? SourceImage::sharedSubreportConnection : SourceImage::connection;
            node =
                insertChildItem(inSubreport ? subreports : root, item.getName(), imageOf(image), true, dataOf(&item));
            connectionNode = node;
            if (!inSubreport)
                opened.push_back(node);
        } else {
            // This relies on the model's order: a table always follows its connection, so the last
            // connection node is its parent.
            node = insertChildItem(connectionNode, item.getName(), imageOf(SourceImage::table), true, dataOf(&item));
        }
        // Compared by address, so `selected` must come from the model's present filling; null
        // matches nothing.
        if (&item == selected)
            selectedNode = node;
        addPropertyNodes(model, item, node);
    }
    // Nodes are opened only now because a tree view cannot expand a node that has no children yet.
    // Subreport connections are not in the list and stay closed.
    for (HTREEITEM node : opened)
        expandItem(node, true);
    if (selectedNode)
        selectItem(selectedNode, true);
}

void VCurrentSourceTree::addPropertyNodes(const CurrentSourceModel& model, const DbItem& item, HTREEITEM node)
{
    HTREEITEM folder =
        insertChildItem(node, loadString(LocationText::propertiesFolder), imageOf(SourceImage::properties), false, 0);
    // Lines carry their entry as node data, while the folder above them carries 0, which entryOf
    // gives back as null.
    for (DbPropertyItem* line : model.linesOf(item))
        insertChildItem(folder, line->name + L": " + line->value, imageOf(SourceImage::none), false, dataOf(line));
}

bool VCurrentSourceTree::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // A double click elsewhere, such as on the expand button, falls through to the base class.
    if (message == WM_LBUTTONDBLCLK) {
        TVHITTESTINFO hit{{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
        if (HTREEITEM node = TreeView_HitTest(handle(), &hit); node && (hit.flags & editHits) != 0) {
            // The edit is asked for; the node neither opens nor closes.
            TreeView_EditLabel(handle(), node);
            result = 0;
            return true;
        }
    }
    return CSTreeCtrl::handleMessage(message, wParam, lParam, result);
}

LRESULT VCurrentSourceTree::onEndLabelEdit(HTREEITEM item, const std::wstring& text)
{
    // Stored before the base call, so that whatever the call sets off already finds the new text.
    m_editedText = text;
    CSTreeCtrl::onEndLabelEdit(item, text);
    // The label stays as it was: an applied change rebuilds the tree.
    return 0;
}

} // namespace zentyr::ui
