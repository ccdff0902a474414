// What the function and operator trees beside a formula editor share: the examples collected from the catalogues (a
// text shown, a text inserted, a help id), each with its depth and picture, the index of help ids by name for F1, the
// names of the functions that the editor colours as keywords, and the filling of a tree control from them.
//
// The tree owns its examples; the tree control holds pointers to them as item data, so a control is emptied before
// they are collected again (showIn does both). With `m_keepItems` a refill of the same syntax reuses them.
//
//     VFunctionTree functions(false);
//     functions.setSyntax(FormulaSyntax::zentyrScript);
//     RETURN_IF_ERROR(functions.showIn(&tree, false));
//     const std::uint32_t topic = functions.lookupHelpId(L"ABS");
#pragma once

#include "support/Status.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/function-trees/CatalogueRow.h"
#include "ui/function-trees/VFormulaExampleListItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentyr::ui {

class VFormulaEditorTree : public LazyTreeModel
{
public:
    ~VFormulaEditorTree() override = default;

    /// Empties the control and fills it with the examples, collecting them first unless they may be kept. Without a
    /// control nothing happens.
    Status showIn(CSTreeCtrl* tree, bool sort);
    /// The help id of an operator or function by its name in upper case; 0 for none.
    std::uint32_t lookupHelpId(std::wstring_view upperCaseName) const;
    /// A blank before each name of a user-library, custom or SQL function collected.
    const std::wstring& functionNames() const { return m_functionNames; }

    bool m_keepItems = false;

    // What was collected, in tree order.
    std::size_t itemCount() const { return m_items.size(); }
    const VFormulaExampleListItem& itemAt(std::size_t index) const { return *m_items[index]; }
    std::uint16_t levelAt(std::size_t index) const { return m_levels[index]; }
    int imageAt(std::size_t index) const { return m_images[index]; }

    // The lazy tree's model: the roots when the control is made; items are never filled later.
    Status fillRootItems(VLazyTreeCtrl& tree) override { return buildRoot(tree); }
    Status fillChildItems(VLazyTreeCtrl&, HTREEITEM) override { return Status::ok; }

    /// With drawing held, gives the control the category picture.
    Status buildRoot(CSTreeCtrl& tree);

protected:
    VFormulaEditorTree() = default;

    /// Adds the one picture of the tree's categories, which becomes image 1.
    virtual Status setImage(CSTreeCtrl& tree) = 0;
    /// Collects the examples again from nothing.
    virtual Status collectItems() = 0;
    virtual Status fillTree(CSTreeCtrl& tree, bool sort);

    Status addItem(std::uint16_t level, std::wstring_view displayText, std::wstring_view insertionText, bool leaf,
                   int image, std::uint32_t helpId, std::wstring_view aliases = {});
    /// A row of a catalogue at its level plus `levelOffset`; the text of its string id loses two tabs that follow its
    /// first character.
    Status addRow(const CatalogueRow& row, std::uint16_t levelOffset, bool leaf);
    /// Every row, a leaf unless the next lies deeper.
    Status addTable(Catalogue catalogue, std::uint16_t levelOffset);
    void clearItems();
    void appendFunctionName(std::wstring_view name);
    /// Adds the picture of a bitmap of the module as the control's image 1.
    static Status addCategoryBitmap(CSTreeCtrl& tree, unsigned bitmapId);

    bool m_syntaxChanged = false;

private:
    std::vector<std::unique_ptr<VFormulaExampleListItem>> m_items;
    std::vector<std::uint16_t> m_levels;
    std::vector<int> m_images;
    std::unordered_map<std::wstring, std::uint32_t> m_helpIds;
    std::wstring m_functionNames;
};

/// The shown text of a row: its string-table text, or its own.
std::wstring rowText(const CatalogueRow& row);

} // namespace zentyr::ui
