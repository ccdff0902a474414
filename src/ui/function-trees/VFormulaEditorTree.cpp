/*
 * Collects catalogue rows into a flat list in tree order and builds a tree control from it by
 * comparing the levels of neighbouring rows. showIn drives the work: it empties the control, lets
 * the derived class collect where needed, then calls fillTree. Items, levels and images lie in
 * three vectors that share one index, and the control's item data points at the collected items.
 * Help ids are indexed by upper-case name while the items are added, so lookupHelpId answers only
 * for what was collected last.
 */
#include "ui/function-trees/VFormulaEditorTree.h"

#include "framework/ResourceStrings.h"
#include "support/strings/Strings.h"
#include "framework/Handles.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// Holds a control's drawing while it is filled.
class RedrawHold
{
public:
    // The hold keeps a reference, so the tree must outlive it. The destructor turns drawing on
    // again on each way out, early error returns included.
    explicit RedrawHold(CSTreeCtrl& tree) : m_tree(tree) { SendMessageW(m_tree.handle(), WM_SETREDRAW, FALSE, 0); }
    ~RedrawHold()
    {
        SendMessageW(m_tree.handle(), WM_SETREDRAW, TRUE, 0);
        // Turning WM_SETREDRAW on does not repaint what changed meanwhile, so the whole control is
        // invalidated.
        InvalidateRect(m_tree.handle(), nullptr, TRUE);
    }
    RedrawHold(const RedrawHold&) = delete;
    RedrawHold& operator=(const RedrawHold&) = delete;

private:
    CSTreeCtrl& m_tree;
};

std::wstring withoutLeadingBlanks(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    return first == std::wstring::npos ? std::wstring() : text.substr(first);
}

/// F1 finds an example by the text that it inserts, up to its parenthesis, without caret mark and blanks.
std::wstring helpKeyOf(std::wstring_view insertion)
{
    // "Mid (!, )" is cut to "Mid " and ends as "MID". Without a parenthesis find gives npos, and
    // min then keeps the whole text.
    std::wstring key(insertion.substr(0, std::min(insertion.find(L'('), insertion.size())));
    std::erase_if(key, [](wchar_t character) { return character == L'!' || character == L' '; });
    makeUpper(key);
    return key;
}

} // namespace

std::wstring rowText(const CatalogueRow& row)
{
    if (row.stringId == 0)
        return std::wstring(row.text);
    std::wstring text = loadString(row.stringId);
    // Some texts of the table align their columns with two tabs after the first character.
    if (text.size() > 2 && text.find(L"\t\t", 1) != std::wstring::npos)
        text.erase(text.find(L"\t\t", 1), 2);
    return text;
}

Status VFormulaEditorTree::buildRoot(CSTreeCtrl& tree)
{
    const RedrawHold hold(tree);
    return setImage(tree);
}

Status VFormulaEditorTree::addCategoryBitmap(CSTreeCtrl& tree, unsigned bitmapId)
{
    const BitmapHandle bitmap(
        static_cast<HBITMAP>(LoadImageW(resourceModule(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, 0)));
    // A bitmap that cannot be loaded and an image that the control refuses both end as memoryFull.
    if (!bitmap || tree.addImage(bitmap.get()) < 0)
        return Status::memoryFull;
    return Status::ok;
}

Status VFormulaEditorTree::showIn(CSTreeCtrl* tree, bool sort)
{
    // A control without a window is treated like none: nothing is collected either, and the call
    // succeeds.
    if (!tree || !tree->handle())
        return Status::ok;
    const RedrawHold hold(*tree);
    // The control is emptied before collectItems, because collecting destroys the examples that
    // its item data points to.
    tree->deleteAllItems();
    if (m_items.empty() || !m_keepItems || m_syntaxChanged)
        RETURN_IF_ERROR(collectItems());
    return fillTree(*tree, sort);
}

Status VFormulaEditorTree::fillTree(CSTreeCtrl& tree, bool sort)
{
    tree.deleteAllItems();
    if (m_items.empty())
        return Status::ok;
    // Each example is allocated on its own, so its address stays valid while the vector grows.
    const auto data = [&](std::size_t index) { return reinterpret_cast<LPARAM>(m_items[index].get()); };
    const HTREEITEM root = tree.insertItem(withoutLeadingBlanks(m_items[0]->displayText()), nullptr, nullptr,
                                           categoryImage, true, data(0));
    // Shared by all depths of the recursion: each insertion moves it on, and a run that returns
    // leaves it at the first item that is not its own. With levels 0, 1, 2, 2, 1 the items 2 and 3
    // go under item 1, and item 4 goes under the root again.
    std::size_t next = 1;
    // Each run of items one level below the item before it goes under that item, depth first; the first item that
    // fits no run ends the filling.
    const auto insertRun = [&](auto& self, HTREEITEM parent, std::uint16_t parentLevel) -> void {
        while (next < m_items.size() && m_levels[next] == parentLevel + 1) {
            const std::size_t index = next++;
            const bool hasChildren = next < m_items.size() && m_levels[next] > m_levels[index];
            const HTREEITEM item = tree.insertItem(withoutLeadingBlanks(m_items[index]->displayText()), parent, nullptr,
                                                   m_images[index], hasChildren, data(index));
            if (hasChildren) {
                self(self, item, m_levels[index]);
                // The children are sorted once their run is complete, so their own subtrees are
                // already in place.
                if (sort)
                    tree.sortChildren(item);
            }
        }
    };
    insertRun(insertRun, root, m_levels[0]);
    if (sort)
        tree.sortChildren(root);
    return Status::ok;
}

Status VFormulaEditorTree::addItem(std::uint16_t level, std::wstring_view displayText, std::wstring_view insertionText,
                                   bool leaf, int image, std::uint32_t helpId, std::wstring_view aliases)
{
    m_items.push_back(std::make_unique<VFormulaExampleListItem>(displayText, leaf, insertionText, helpId));
    // The three vectors must grow together, since fillTree reads them by one index.
    m_levels.push_back(level);
    m_images.push_back(image);
    if (!aliases.empty()) {
        // Each alias ends with a semicolon: "A;B;" records A and B. Aliases replace the key taken
        // from the insertion, and a name recorded twice keeps the later help id.
        for (std::size_t start = 0, end; (end = aliases.find(L';', start)) != std::wstring_view::npos; start = end + 1)
            m_helpIds[toUpper(aliases.substr(start, end - start))] = helpId;
    } else if (helpId != 0) {
        m_helpIds[helpKeyOf(insertionText)] = helpId;
    }
    return Status::ok;
}

Status VFormulaEditorTree::addRow(const CatalogueRow& row, std::uint16_t levelOffset, bool leaf)
{
    return addItem(static_cast<std::uint16_t>(row.level + levelOffset), rowText(row), row.insertion, leaf, row.image,
                   row.helpId, row.aliases);
}

Status VFormulaEditorTree::addTable(Catalogue catalogue, std::uint16_t levelOffset)
{
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        // With levels 1, 2, 2 the first row is a branch and the other two are leaves.
        const bool leaf = index + 1 == catalogue.size() || catalogue[index + 1].level <= catalogue[index].level;
        RETURN_IF_ERROR(addRow(catalogue[index], levelOffset, leaf));
    }
    return Status::ok;
}

void VFormulaEditorTree::clearItems()
{
    m_items.clear();
    m_levels.clear();
    m_images.clear();
    m_helpIds.clear();
}

void VFormulaEditorTree::appendFunctionName(std::wstring_view name)
{
    m_functionNames += L' ';
    m_functionNames += name;
}

std::uint32_t VFormulaEditorTree::lookupHelpId(std::wstring_view upperCaseName) const
{
    // The map is searched exactly, and its keys were put in upper case when stored, so a name in
    // lower case finds nothing.
    const auto found = m_helpIds.find(std::wstring(upperCaseName));
    return found != m_helpIds.end() ? found->second : 0;
}

} // namespace zentyr::ui
