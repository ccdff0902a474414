// A report, an edit request over it and the workshop's tree model shown in a tree control of a window of its own,
// for the tests of the workshop's folders. The repository has no services, so no repository folder is shown.
#pragma once

#include "formula/text/FLCustomFunctionRepository.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/TestReport.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/window/Window.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop/VFormulaEditorRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui::workshoptree {

class NoRepository final : public FLCustomFunctionRepository
{
public:
    bool isRepositoryAvailable() const override { return false; }
    Status listRepositories(std::vector<std::wstring>&) override { return Status::notSupported; }
    Status listRepositoryFunctions(std::wstring_view, std::vector<RepositoryFunctionEntry>&) override
    {
        return Status::notSupported;
    }
    Status readRepositoryFunction(RDFieldManager&, std::wstring_view, std::wstring_view,
                                  std::unique_ptr<RDCustomFunctionFieldDefinition>&, bool) override
    {
        return Status::notSupported;
    }
    Status readRepositoryDependencies(RDFieldManager&, std::wstring_view, std::wstring_view,
                                      std::vector<std::wstring>&) override
    {
        return Status::notSupported;
    }
    Status addToRepository(std::wstring_view, RDCustomFunctionFieldDefinition&) override
    {
        return Status::notSupported;
    }
    Status deleteFromRepository(std::wstring_view, std::wstring_view) override { return Status::notSupported; }
};

struct WorkshopTreeFixture : testing::Test
{
    WorkshopTreeFixture()
    {
        parent = CreateWindowExW(0, L"STATIC", L"Workshop", WS_POPUP | WS_VISIBLE, 0, 0, 300, 500, nullptr, nullptr,
                                 nullptr, nullptr);
        // Bound, so that the tree's notices come back to the tree.
        EXPECT_EQ(parentObject.subclass(parent), Status::ok);
    }
    ~WorkshopTreeFixture() override
    {
        tree.reset();
        parentObject.destroyWindow();
        clearCurrentError();
    }

    /// Makes the model and the tree, which builds the roots.
    void open()
    {
        model = std::make_unique<VFormulaWorkshopTree>(*report.document, request, &repository);
        tree = std::make_unique<VLazyTreeCtrl>(*model);
        ASSERT_EQ(
            tree->create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_EDITLABELS, {0, 0, 280, 480}, parent, 301, true),
            Status::ok);
    }

    std::vector<std::wstring> texts(HTREEITEM parentItem) const
    {
        std::vector<std::wstring> all;
        for (HTREEITEM item = parentItem ? tree->getChildItem(parentItem) : tree->getRootItem(); item;
             item = tree->getNextSiblingItem(item))
            all.push_back(tree->getItemText(item));
        return all;
    }
    std::vector<std::wstring> roots() const { return texts(nullptr); }
    HTREEITEM root(WorkshopCategory category) const { return model->findRootOfCategory(*tree, category); }
    /// Opens the item as the user does, which fills it on its first opening.
    void expand(HTREEITEM item) const { tree->expandItem(item, true); }
    HTREEITEM child(HTREEITEM parentItem, std::wstring_view text) const
    {
        for (HTREEITEM item = tree->getChildItem(parentItem); item; item = tree->getNextSiblingItem(item)) {
            if (tree->getItemText(item) == text)
                return item;
        }
        return nullptr;
    }

    zentyr::test::TestReport report;
    NoRepository repository;
    VFormulaEditorRequest request{nullptr, &report.fields(), nullptr};
    HWND parent = nullptr;
    Window parentObject;
    std::unique_ptr<VFormulaWorkshopTree> model;
    std::unique_ptr<VLazyTreeCtrl> tree;
};

} // namespace zentyr::ui::workshoptree
