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
#include "framework/Bstr.h"
#include "framework/Handles.h"
#include "support/com/ComErrors.h"
#include "support/com/RepositorySessionHolder.h"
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

/// The bytes of a report that the repository holds, from the text that it keeps of them: two hexadecimal digits a
/// byte, in the file's order. Empty for a text of any other form.
std::vector<std::uint8_t> reportBytesFromText(std::wstring_view text)
{
    const auto digit = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        if (c >= L'A' && c <= L'F')
            return c - L'A' + 10;
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    if (text.size() % 2 != 0)
        return bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const int high = digit(text[at]);
        const int low = digit(text[at + 1]);
        if (high < 0 || low < 0)
            return {};
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

/// Writes the report that the repository holds under `id` into a new temporary file, whose name goes to `path`. A
/// refused session or an unknown id is reported with the repository's reason; a text that holds no report, as a file
/// that is none.
Status copyRepositoryReport(const std::wstring& id, std::wstring& path)
{
    ComPtr<IRepositorySession> session;
    if (const HRESULT result = getRepositorySession(session.put()); FAILED(result))
        return statusFromHResult(result);
    ComPtr<IRepositoryItem> item;
    ComPtr<IUnknown> object;
    Bstr content;
    LONG version = 0;
    HRESULT result = session->ReadObject(Bstr(id).get(), item.put(), &version);
    if (SUCCEEDED(result))
        result = item->get_Object(object.put());
    const auto stored = SUCCEEDED(result) ? queryInterface<IRepositoryObject>(object.get()) : nullptr;
    if (SUCCEEDED(result))
        result = stored ? stored->get_Content(content.put()) : E_NOINTERFACE;
    if (FAILED(result))
        return statusFromHResult(result);
    const std::vector<std::uint8_t> bytes = reportBytesFromText(content.view());
    if (bytes.empty())
        return reportError(FileError::generic);

    wchar_t folder[MAX_PATH + 1]{};
    wchar_t name[MAX_PATH + 1]{};
    if (GetTempPathW(MAX_PATH + 1, folder) > MAX_PATH || !GetTempFileNameW(folder, L"rpt", 0, name))
        return reportError(FileError::generic);
    path = name;
    const KernelHandle file(
        CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        DeleteFileW(name);
        return reportError(FileError::generic);
    }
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
    const bool isRepositoryReport = source.isRepositoryLocation();
    // A report of the repository is read from a file of its stored bytes, which goes when this is done.
    std::wstring path = source.getLocation();
    if (isRepositoryReport)
        RETURN_IF_ERROR(copyRepositoryReport(source.repositoryObjectId(), path));
    const ScopeExit removeCopy([&] {
        if (isRepositoryReport)
            DeleteFileW(path.c_str());
    });

    // Opening a report changes the saved-data options, which stay those of this report.
    const bool savesData = getSaveDataWithReport();
    const bool savesSummaries = getSecondSaveOption();
    RDReportDocument* fresh = RDFileReportSource(path).openAsSubreport(getMainDocument());
    setSaveDataWithReport(savesData);
    setSecondSaveOption(savesSummaries);
    // A file that does not open is told apart from a report file whose report cannot be read.
    if (!fresh)
        return reportError(StgIsStorageFile(path.c_str()) == S_OK ? FileError::sharingViolation : FileError::generic);

    // Unchanged since the last import: nothing to do unless the user asked for it.
    if (occasion == ReimportOccasion::onOpening &&
        !source.sourceStampDiffers({fresh->getModificationDate(), fresh->getModificationTime()})) {
        getMainDocument().removeSubreportDocument(*fresh);
        return Status::ok;
    }
    // The stamp that the report was read with; taking the new subreport into this report stamps it anew.
    source.takeSourceStamp(*fresh);
    if (const Status status = fresh->moveIntoSubdocumentStorage(); failed(status)) {
        getMainDocument().removeSubreportDocument(*fresh);
        return status;
    }

    const std::uint32_t oldId = subreport.getSubreportId();
    subreport.setSubreportId(fresh->getSubdocumentNumber());
    if (!isRepositoryReport)
        source.takeFileStamp(source.getLocation());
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
