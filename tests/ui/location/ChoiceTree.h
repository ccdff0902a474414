// A lower tree for Set Datasource Location in tests: the connections and tables it is given, as the data explorer's
// tree would list them once connected, each node standing for a real engine object.
#pragma once

#include "tests/harness/StatusChecks.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/explorer/DbItem.h"
#include "ui/location/ReplacementTree.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentyr::test {

using namespace zentyr::ui;

struct Choice
{
    std::wstring text;
    DbItemKind kind;
    LocationSource source;
};

class ChoiceTree final : public ReplacementTree
{
public:
    explicit ChoiceTree(std::vector<Choice> choices) : m_choices(std::move(choices)) {}

    Status attach(HWND dialog, int controlId) override
    {
        RETURN_IF_ERROR(m_tree.subclassItem(dialog, controlId));
        for (const Choice& choice : m_choices) {
            DbItem& item = *m_items.emplace_back(std::make_unique<DbItem>(choice.kind));
            item.setName(choice.text);
            m_sources[&item] = choice.source;
            m_tree.insertRootItem(choice.text, -1, false, reinterpret_cast<LPARAM>(&item));
        }
        return Status::ok;
    }
    HWND handle() const override { return m_tree.handle(); }
    DbItem* selectedItem() const override
    {
        HTREEITEM node = m_tree.getSelectedItem();
        return node ? reinterpret_cast<DbItem*>(m_tree.getItemData(node)) : nullptr;
    }
    void ensureSelectionVisible() override {}
    LocationSource sourceOf(DbItem& item) override
    {
        ++asked;
        return m_sources[&item];
    }

    /// Selects the node of that text, as a click would.
    static void choose(HWND dialog, int controlId, const std::wstring& text)
    {
        HWND tree = GetDlgItem(dialog, controlId);
        for (HTREEITEM node = TreeView_GetRoot(tree); node; node = TreeView_GetNextSibling(tree, node)) {
            wchar_t buffer[512]{};
            TVITEMW read{.mask = TVIF_TEXT, .hItem = node, .pszText = buffer, .cchTextMax = 512};
            TreeView_GetItem(tree, &read);
            if (text == buffer)
                TreeView_SelectItem(tree, node);
        }
    }

    int asked = 0;

private:
    std::vector<Choice> m_choices;
    CSTreeCtrl m_tree;
    std::vector<std::unique_ptr<DbItem>> m_items;
    std::map<const DbItem*, LocationSource> m_sources;
};

/// Installs the tree that a test gives for as long as it lives.
class InstalledChoices
{
public:
    explicit InstalledChoices(std::vector<Choice> choices)
    {
        installReplacementTree([this, choices](DBDatabaseDefinition&) {
            auto tree = std::make_unique<ChoiceTree>(choices);
            made = tree.get();
            return tree;
        });
    }
    ~InstalledChoices() { installReplacementTree({}); }
    InstalledChoices(const InstalledChoices&) = delete;
    InstalledChoices& operator=(const InstalledChoices&) = delete;

    ChoiceTree* made = nullptr;
};

} // namespace zentyr::test
