// RDReportDocument: reading a subreport again from the report that it was imported from.
#include "document/RDReportDocument.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportSource.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/LinkSelectionFormula.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// The column of the first table of the new subreport that has one of the old column's name and type, whatever the
/// table is called there.
RDFieldDefinition* findCounterpartColumn(const RDDatabaseFieldDefinition& old, RDReportDocument& fresh)
{
    RDFieldManager& fields = *fresh.getFieldManager();
    DBDatabaseDefinition* database = fresh.getReportDefinition()->getDatabaseDefinition();
    if (!database)
        return nullptr;
    for (const QEObjectRef& table : database->getTables()) {
        DatabaseColumn column;
        const std::wstring name = table.getName() + L'.' + old.getColumn().name;
        if (failed(database->findColumn(name, column))) {
            // A table that cannot be asked is passed over.
            clearCurrentError();
            continue;
        }
        if (column.valueType != old.getValueType())
            continue;
        RDDatabaseFieldDefinition* found = nullptr;
        if (failed(fields.findDatabaseField(name, found)) || !found) {
            clearCurrentError();
            continue;
        }
        return found;
    }
    return nullptr;
}

/// The field of the new subreport that stands where the old one stood: of the same kind, name and type. Parameters,
/// special fields and the fields of grids have none.
RDFieldDefinition* findCounterpartField(const RDFieldDefinition& old, RDReportDocument& fresh)
{
    const ValueType type = old.getValueType();
    if (const auto* column = objectCast<RDDatabaseFieldDefinition>(&old))
        return findCounterpartColumn(*column, fresh);
    RDFieldManager& fields = *fresh.getFieldManager();
    const bool byName = old.isFormulaField() || old.isRunningTotalField() || old.isSQLExpressionField() ||
                        old.isSummaryField() || old.isGroupNameField();
    if (!byName)
        return nullptr;
    for (RDFieldDefinition* each : fields.fieldsOfKind(old.getFieldKind())) {
        if (each->getName() == old.getName() && each->getValueType() == type)
            return each;
    }
    return nullptr;
}

/// The new subreport's parameter of the old one's name; made, without default values, where it has none.
Status findOrMakeParameter(const RDPromptingVarFieldDefinition& old, RDFieldManager& fields,
                           RDPromptingVarFieldDefinition*& parameter)
{
    parameter = fields.findPromptingVarField(old.getStoredName());
    if (parameter)
        return Status::ok;
    ParameterOptions options = old.options();
    options.defaultValues.clear();
    return fields.addPromptingVarField(old.getStoredName(), options, parameter);
}

/// Ties the object's links to the new subreport, and writes their conditions into its selection formulas.
Status copySubreportLinks(RDSubreportObject& object, RDReportDocument& fresh, bool& linksDropped)
{
    const RDSubreportPromptingVarLinkObject* old = object.getLinks();
    if (!old || old->isEmpty())
        return Status::ok;
    RDFieldManager& fields = *fresh.getFieldManager();
    auto links = std::make_unique<RDSubreportPromptingVarLinkObject>();
    for (const auto& link : old->items()) {
        const RDPromptingVarFieldDefinition* parameter = link->getLinkParameter();
        if (!parameter || !link->getMainField())
            continue;
        RDFieldDefinition* select = nullptr;
        if (const RDFieldDefinition* oldSelect = link->getSelectField()) {
            select = findCounterpartField(*oldSelect, fresh);
            if (!select) {
                linksDropped = true;
                continue;
            }
        }
        RDPromptingVarFieldDefinition* counterpart = nullptr;
        RETURN_IF_ERROR(findOrMakeParameter(*parameter, fields, counterpart));
        if (!links->addLink(counterpart, link->getMainField(), select))
            return Status::notSupported;
    }
    RETURN_IF_ERROR(buildSubreportLinkFormula(*fresh.getReportDefinition(), *links));
    object.setLinks(std::move(links));
    return Status::ok;
}

} // namespace

Status RDReportDocument::refreshSubreport(RDSubreportObject& subreport, ReimportOccasion occasion,
                                          SubreportRefresh& result)
{
    result = {};
    RDReportDocument* old = subreport.getSubreportDocument();
    if (!old || !old->sourceRef().hasLocation())
        return Status::ok;
    RDReportSourceRef source = old->sourceRef();
    if (source.isRepositoryLocation())
        return notBuiltYet("subreports from the repository");

    // Opening a report changes the saved-data options, which stay those of this report.
    const bool savesData = getSaveDataWithReport();
    const bool savesSummaries = getSecondSaveOption();
    RDReportDocument* fresh = RDFileReportSource(source.getLocation()).openAsSubreport(getMainDocument());
    setSaveDataWithReport(savesData);
    setSecondSaveOption(savesSummaries);
    // A file that does not open is told apart from a report file whose report cannot be read.
    if (!fresh)
        return reportError(StgIsStorageFile(source.getLocation().c_str()) == S_OK ? FileError::sharingViolation
                                                                                  : FileError::generic);

    // Unchanged since the last import: nothing to do unless the user asked for it.
    if (occasion == ReimportOccasion::onOpening &&
        !source.sourceStampDiffers({fresh->getModificationDate(), fresh->getModificationTime()})) {
        getMainDocument().removeSubreportDocument(*fresh);
        return Status::ok;
    }
    if (const Status status = fresh->moveIntoSubdocumentStorage(); failed(status)) {
        getMainDocument().removeSubreportDocument(*fresh);
        return status;
    }

    const std::uint32_t oldId = subreport.getSubreportId();
    subreport.setSubreportId(fresh->getSubdocumentNumber());
    source.takeFileStamp(source.getLocation());
    source.takeSourceStamp(*fresh);
    fresh->sourceRef() = source;
    fresh->setReportName(old->getReportName());
    if (const Status status = copySubreportLinks(subreport, *fresh, result.linksDropped); failed(status)) {
        subreport.setSubreportId(oldId);
        getMainDocument().removeSubreportDocument(*fresh);
        return status;
    }

    old->discardSavedData(Subreports::include);
    getMainDocument().removeSubreportDocument(*old);
    getMainDocument().purgeReportParametersRegistry();
    fresh->setModified();
    getReportDefinition()->announceChange(ViewHint::subreportLinks);
    result.refreshed = true;
    return Status::ok;
}

void RDReportDocument::refreshSubreports(ReimportOccasion occasion)
{
    const RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return;
    // Each refresh changes the list of the subreports' documents, not that of the objects.
    const std::vector<SubreportRole*> objects = definition->subreportObjects();
    for (SubreportRole* role : objects) {
        auto* object = dynamic_cast<RDSubreportObject*>(&role->asReportObject());
        RDReportDocument* document = object ? object->getSubreportDocument() : nullptr;
        if (!document || !document->sourceRef().needsReimport(occasion))
            continue;
        SubreportRefresh result;
        if (const Status status = refreshSubreport(*object, occasion, result); failed(status))
            reportStatus(status);
    }
}

} // namespace zentyr
