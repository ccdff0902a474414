// The tree of every formula of a report, on the left of the formula workshop: custom functions of the report and of
// the repository, formula fields, SQL expressions, selection formulas, formatting formulas, the formula being edited
// when no other folder holds it, alerting formulas, and, when the workshop was opened to show a failing formula, the
// error. The model holds one folder a category, builds their roots in that order, hands an item's first opening and
// the question of what it stands for to the folder of its root, and refreshes the folders that changes marked while
// keeping what the user had opened and selected.
//
// An item's category is that of its root, found from the root's text; every root text is the folder's string-table
// text, and the error root's begins with "Error :".
//
// The frame owns the model and the tree control, which the model fills as its lazy tree model:
//
//     VFormulaWorkshopTree model(document, request);
//     VLazyTreeCtrl tree(model);
//     RETURN_IF_ERROR(tree.create(style, place, frame, treeId, true));
//     model.markDirty(WorkshopCategory::formulaFields);              // after a command changed a formula
//     model.refreshDirty(tree, model.getItemPath(tree, tree.getSelectedItem()), false);
#pragma once

#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/window/ImageListHandle.h"
#include "ui/workshop-tree/VWorkshopTreeFolder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class FLCustomFunctionRepository;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VAlertFormulaFolder;
class VCurrentFormulaNode;
class VCustomFunctionsFolder;
class VFormulaErrorFolder;
struct VFormulaEditorRequest;

/// The folder that an item of the workshop's tree lies in. The numbers order nothing; they are the ones the frame
/// and the node handlers are told.
enum class WorkshopCategory : std::int32_t {
    repositoryCustomFunctions = 0,
    reportCustomFunctions = 1,
    formulaFields = 2,
    sqlExpressions = 3,
    selectionFormulas = 4,
    formattingFormulas = 5,
    currentFormula = 6,
    alertingFormulas = 7,
    error = 8,
    none = 9,
};

/// The pictures of the workshop's strip that the folders use.
namespace WorkshopImage {
inline constexpr int customFunction = 2;
inline constexpr int unusedFormula = 8;
inline constexpr int usedFormula = 9;
inline constexpr int sqlExpression = 10;
inline constexpr int folder = 12;
inline constexpr int disabledAlert = 16;
inline constexpr int enabledAlert = 17;
inline constexpr int alertFormula = 19;
inline constexpr int variableEntry = 20;
inline constexpr int expressionEntry = 21;
inline constexpr int otherEntry = 22;
inline constexpr int fieldEntry = 30;
inline constexpr int unknownEntry = 40;
} // namespace WorkshopImage

class VFormulaWorkshopTree final : public VWorkshopTreeFolder, public LazyTreeModel
{
public:
    /// Makes every folder but the formatting and current-formula ones, which come with the roots and with a formula
    /// that no other folder holds. Without a repository of its own the model reaches the report's.
    VFormulaWorkshopTree(RDReportDocument& document, VFormulaEditorRequest& request,
                         FLCustomFunctionRepository* repository = nullptr);
    ~VFormulaWorkshopTree() override;

    // As the lazy tree's model
    Status fillRootItems(VLazyTreeCtrl& tree) override { return buildRoot(tree); }
    Status fillChildItems(VLazyTreeCtrl& tree, HTREEITEM item) override { return expandItem(tree, item); }

    // As a folder of folders
    /// With drawing held: the workshop's pictures, then every folder's root.
    Status buildRoot(CSTreeCtrl& tree) override;
    /// "Not supported." for an item of no folder.
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    /// Every folder but the selection formulas and the error, the custom functions read again (and re-added to the
    /// tree with `reAdd`).
    void refresh(CSTreeCtrl& tree) override { refreshAll(tree, false); }
    void refreshAll(CSTreeCtrl& tree, bool reAdd);

    /// The roots, in this order: error, custom functions, formula fields, SQL expressions, selection formulas,
    /// formatting formulas, current formula, alerting formulas.
    Status addRootItems(CSTreeCtrl& tree);

    WorkshopCategory getItemCategory(const CSTreeCtrl& tree, HTREEITEM item) const;
    /// The category whose folder shows the field.
    static WorkshopCategory getFieldCategory(const RDFieldDefinition* field);
    HTREEITEM findRootOfCategory(const CSTreeCtrl& tree, WorkshopCategory category) const;
    /// Whether selecting the item opens something in the editor.
    bool isEditableItem(const CSTreeCtrl& tree, HTREEITEM item) const;
    bool isCustomFunctionItem(const CSTreeCtrl& tree, HTREEITEM item) const;
    /// The failing part of the formula of an item of the error folder.
    bool getErrorRange(const CSTreeCtrl& tree, HTREEITEM item, std::uint32_t& start, std::uint32_t& end) const;

    void markDirty(WorkshopCategory category);
    bool isDirty(WorkshopCategory category) const;
    /// Refreshes the marked folders (only the error folder with `errorOnly`), keeps the open items and selects the
    /// item of the path. Does nothing when nothing is marked.
    void refreshDirty(CSTreeCtrl& tree, const std::vector<std::wstring>& path, bool errorOnly);

    /// The texts from the root down to the item.
    std::vector<std::wstring> getItemPath(const CSTreeCtrl& tree, HTREEITEM item) const;
    /// The deepest item that the path leads to; a text that no item of a level has is passed over.
    HTREEITEM findItemByPath(const CSTreeCtrl& tree, const std::vector<std::wstring>& path) const;

    /// Shows and selects the field in its folder; false when the frame must look it up by name.
    bool showField(RDFieldDefinition& field, CSTreeCtrl& tree);
    /// Shows the field under "Current Formula" and selects it.
    void showCurrentFormula(RDFieldDefinition& field, CSTreeCtrl& tree);

    /// The folders of the report's and the repository's custom functions, for the commands over them.
    VCustomFunctionsFolder& customFunctions() const { return *m_customFunctions; }
    VAlertFormulaFolder& alertFolder() const { return *m_alerts; }
    VFormulaErrorFolder& errorFolder() const { return *m_error; }

private:
    enum class DirtyGroup : std::size_t {
        customFunctions,
        formulaFields,
        sqlExpressions,
        selectionFormulas,
        alertingFormulas,
        error,
        formattingFormulas,
        currentFormula,
        count,
    };
    static DirtyGroup groupOf(WorkshopCategory category);
    VWorkshopTreeFolder* folderOf(WorkshopCategory category) const;
    void attachImages(CSTreeCtrl& tree);

    RDReportDocument& m_document;
    VFormulaEditorRequest& m_request;
    std::unique_ptr<FLCustomFunctionRepository> m_ownRepository;
    FLCustomFunctionRepository& m_repository;
    // A folder that the report does not show is null.
    std::unique_ptr<VWorkshopTreeFolder> m_selection;
    std::unique_ptr<VFormulaErrorFolder> m_error;
    std::unique_ptr<VCustomFunctionsFolder> m_customFunctions;
    std::unique_ptr<VWorkshopTreeFolder> m_formulaFields;
    std::unique_ptr<VWorkshopTreeFolder> m_sqlExpressions;
    std::unique_ptr<VAlertFormulaFolder> m_alerts;
    std::unique_ptr<VWorkshopTreeFolder> m_formatting;
    std::array<bool, static_cast<std::size_t>(DirtyGroup::count)> m_dirty{};
    std::unique_ptr<VCurrentFormulaNode> m_current;
    ImageListHandle m_images;
};

} // namespace zentyr::ui
