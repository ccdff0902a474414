/*
 * Answers Status::notSupported by default for children, table kind and table, leaving the output
 * argument untouched, so a subclass overrides just what it has.
 */
#include "ui/explorer/DbEngineObject.h"

namespace zentyr::ui {

Status DbEngineObject::getChildren(std::vector<std::shared_ptr<DbEngineObject>>& /*children*/) const
{
    return Status::notSupported;
}

Status DbEngineObject::getTableKind(QETableKind& /*kind*/) const
{
    return Status::notSupported;
}

Status DbEngineObject::getTable(ComPtr<IQETable>& /*table*/) const
{
    return Status::notSupported;
}

} // namespace zentyr::ui
