/*
 * Feeds the custom-function folders to the tree model by forwarding calls to a single folders
 * object. buildRoot must succeed in making that object first: until then expanding and reloading
 * do nothing, and reading a repository function gives null. The item data tells whether an item
 * stands for one of the report's own functions.
 */
#include "ui/workshop-tree/VCustomFunctionsFolder.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"

namespace zentyr::ui {

VCustomFunctionsFolder::VCustomFunctionsFolder(RDReportDefinition& report, FLCustomFunctionRepository& repository)
    : m_report(report), m_repository(repository)
{}

VCustomFunctionsFolder::~VCustomFunctionsFolder() = default;

Status VCustomFunctionsFolder::buildRoot(CSTreeCtrl& tree)
{
    RDFieldManager* fields = m_report.getFieldManager();
    // Without a field manager the roots stay unbuilt and a later call can still make them.
    if (!fields)
        return Status::ok;
    // Made once; later builds refresh the same object, and their tree argument is then unused.
    if (!m_folders) {
        m_folders = std::make_unique<VCustomFunctionFolders>(*fields, m_repository, tree);
        m_folders->setImages(WorkshopImage::folder, WorkshopImage::customFunction);
    }
    m_folders->refresh();
    return Status::ok;
}

Status VCustomFunctionsFolder::expandItem(CSTreeCtrl&, HTREEITEM item)
{
    if (m_folders)
        m_folders->expand(item);
    return Status::ok;
}

RDFieldDefinition* VCustomFunctionsFolder::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    // A null item counts as data 0, which ends as a null result on either path below.
    const LPARAM data = item ? tree.getItemData(item) : 0;
    if (data == VCustomFunctionFolders::folderData || data == VCustomFunctionFolders::repositoryFunctionData)
        return nullptr;
    return reinterpret_cast<RDCustomFunctionFieldDefinition*>(data);
}

std::unique_ptr<RDCustomFunctionFieldDefinition> VCustomFunctionsFolder::readRepositoryFunction(HTREEITEM item) const
{
    return m_folders ? m_folders->readRepositoryFunction(item) : nullptr;
}

void VCustomFunctionsFolder::reload(CSTreeCtrl&, bool reAdd)
{
    if (!m_folders)
        return;
    m_folders->refresh();
    if (reAdd) {
        for (const RepositoryCacheEntry& entry : m_folders->cache())
            m_folders->rebuildRepositoryFolder(entry.repositoryName);
    }
}

} // namespace zentyr::ui
