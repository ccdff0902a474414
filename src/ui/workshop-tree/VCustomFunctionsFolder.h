// The custom-function folders of the workshop's tree ("Report Custom Functions" and, with repository services,
// "Repository Custom Functions") as one folder of the tree model. The folders themselves (VCustomFunctionFolders)
// are made over the tree when their roots are first built; the custom-function commands work on them.
#pragma once

#include "ui/workshop-tree/VWorkshopTreeFolder.h"
#include "ui/workshop/VCustomFunctionFolders.h"

#include <memory>

namespace zentyr {
class FLCustomFunctionRepository;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

class VCustomFunctionsFolder final : public VWorkshopTreeFolder
{
public:
    VCustomFunctionsFolder(RDReportDefinition& report, FLCustomFunctionRepository& repository);
    ~VCustomFunctionsFolder() override;

    Status buildRoot(CSTreeCtrl& tree) override;
    /// The report's folders are filled whole when they are built; the repositories and their functions are listed as
    /// their folders open.
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    /// The report's function of an item; null for a folder or a repository's function.
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    /// A repository's function of an item, read for it alone; null for any other item or when it cannot be read.
    std::unique_ptr<RDCustomFunctionFieldDefinition> readRepositoryFunction(HTREEITEM item) const;
    void refresh(CSTreeCtrl& tree) override { reload(tree, false); }
    /// Builds both roots again; with `reAdd`, also the repositories' folders from what they listed last.
    void reload(CSTreeCtrl& tree, bool reAdd);

    /// Null until the roots are built.
    VCustomFunctionFolders* folders() const { return m_folders.get(); }

private:
    RDReportDefinition& m_report;
    FLCustomFunctionRepository& m_repository;
    std::unique_ptr<VCustomFunctionFolders> m_folders;
};

} // namespace zentyr::ui
