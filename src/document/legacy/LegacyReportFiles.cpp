#include "document/legacy/LegacyReportFiles.h"

#include "document/Contents.h"
#include "document/RDReportDocument.h"
#include "document/ReportFiles.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "document/legacy/LegacyReportHeader.h"
#include "document/legacy/RDLegacyReportReader.h"
#include "model/RDReportDefinition.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSSyncStatusSink.h"
#include "records/saved/DSLegacySavedRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/CSFile.h"
#include "support/files/Storage.h"
#include "support/options/SavedDataOptions.h"
#include "support/streams/TLVFileKinds.h"

#include <algorithm>
#include <unordered_map>

namespace zentyr {
namespace {

/// The records of a compound file; a missing stream is a file of no handle.
Status openContentsStream(IStorage& storage, std::unique_ptr<CSTLVFile>& file)
{
    ComPtr<IStream> stream;
    const HRESULT result =
        storage.OpenStream(legacyContentsStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put());
    if (result == STG_E_FILENOTFOUND)
        return reportError(FileError::invalidFile);
    RETURN_IF_ERROR(checkStorageResult(result));
    file = std::make_unique<StreamTLVFile>(std::move(stream));
    return Status::ok;
}

std::uint32_t fileLength(const std::wstring& path)
{
    CSFile file;
    std::uint32_t length = 0;
    if (failed(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone)) || failed(file.seekToEnd(length)))
        clearCurrentError(); // The length only scales the progress shown.
    ignoreStatus(file.close());
    return length;
}

} // namespace

Status loadLegacyReportFile(RDReportDocument& document, const std::wstring& path, bool discardSavedData)
{
    const HRESULT kind = StgIsStorageFile(path.c_str());
    std::unique_ptr<CSTLVFile> file;
    ComPtr<IStorage> storage;
    const bool isFlatFile = kind == S_FALSE;
    if (isFlatFile) {
        RETURN_IF_ERROR(createTLVFile(path, OpenFlags::read | OpenFlags::shareDenyWrite, file));
    } else if (kind == S_OK) {
        RETURN_IF_ERROR(checkStorageResult(
            openStorageWithRetry(path, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_NONE, storage)));
        RETURN_IF_ERROR(openContentsStream(*storage, file));
    } else {
        return checkStorageResult(kind);
    }
    Status status = loadLegacyReport(document, *file, storage.get(), fileLength(path), discardSavedData);
    if (const Status closing = tlvFileClose(file); succeeded(status))
        status = closing;
    // A flat file can only be a legacy file: one that is not is damaged.
    if (status == FileError::notAnOldReport && isFlatFile)
        status = reportError(FileError::invalidTlvRecord);
    return status;
}

Status loadLegacyReportFromStorage(RDReportDocument& document, IStorage& storage, bool discardSavedData)
{
    std::unique_ptr<CSTLVFile> file;
    RETURN_IF_ERROR(openContentsStream(storage, file));
    const Status status = loadLegacyReport(document, *file, &storage, 0, discardSavedData);
    ignoreStatus(tlvFileClose(file)); // A stream's closing only lets it go.
    return status;
}

namespace {

/// The bytes of a value of the field in the old records: a text is 8-bit, half its current length with its
/// terminator; a value of another type that has no fixed size has none there.
std::uint16_t oldStoredLength(const RDFieldDefinition& field)
{
    const ValueType type = field.getValueType();
    if (type == ValueType::string)
        return static_cast<std::uint16_t>(std::clamp(field.getLength() / 2, 1, 0xFFFF));
    return static_cast<std::uint16_t>(fixedValueSize(type));
}

/// The saved records stand in for the database only when saved data is not dropped on opening, when their columns
/// can be laid out for the report and when they hold every database field that the report uses; otherwise the report
/// opens without saved data.
bool legacySavedRecordsFit(const RDReportDocument& document, DSLegacySavedRecords& records)
{
    const RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
    std::size_t used = 0;
    for (const RDFieldDefinition* field : fields.fieldsOfKind(FieldKind::database))
        used += field->isUsed() ? 1 : 0;
    const std::size_t held = records.countFieldSlots(
        [](const RDFieldDefinition& field) { return field.isDatabaseField() && field.isUsed(); });
    // The header holds the values of the fields constant for the run, which the records were saved with.
    std::unordered_map<const RDFieldDefinition*, std::uint16_t> storedLengths;
    for (std::size_t kind = 0; kind < fieldKindCount; ++kind)
        for (const RDFieldDefinition* field : fields.fieldsOfKind(static_cast<FieldKind>(kind)))
            storedLengths.emplace(field, oldStoredLength(*field));
    records.setUpConstantFields(fields, storedLengths);
    std::vector<std::uint8_t> constantHeader;
    bool headerRead = false;
    if (failed(records.readConstantHeader(constantHeader, headerRead)))
        clearCurrentError(); // The report then opens without saved data.
    return !getSavedDataOptions().discardSavedDataOnOpen && headerRead && records.layOutColumns() && held == used;
}

/// The kept records become the saved data of the document's data source, which reads them at once, as a current
/// file's data source comes with its records. The main report's parameter entry makes that data source; a subreport's
/// is made when its main report shows it.
Status handOverLegacySavedRecords(RDReportDocument& document, std::unique_ptr<DSLegacySavedRecords> records,
                                  const ContentsReader::LoadEnd& end)
{
    DataSourceManager& manager = document.savedData().manager();
    manager.setLegacySavedRecords(std::move(records));
    if (document.isSubdocument())
        return ContentsReader::finishLoad(document, end);

    std::unique_ptr<RDReportParametersEntry> made;
    RETURN_IF_ERROR(RDReportParametersEntry::createReportParametersEntry(document, made, false));
    RDReportParametersEntry& entry = document.addReportParametersEntry(std::move(made));
    ParameterDataSource* prepared = nullptr;
    if (const Status status = entry.prepareDataSource(prepared); failed(status)) {
        document.releaseReportParametersEntry(entry);
        return status;
    }
    RETURN_IF_ERROR(ContentsReader::finishLoad(document, end));

    auto* dataSource = dynamic_cast<DSDataSourceBase*>(prepared);
    if (!dataSource)
        return Status::ok;
    {
        const RDReportParametersHold busy(entry);
        DSDataSourceBase* checked = dataSource;
        RETURN_IF_ERROR(
            manager.checkForDataSourceChanges(checked, {.parameters = entry.getParameters(), .mayPrompt = false}));
        if (checked != dataSource)
            entry.setDataSource(checked);
        dataSource = checked;
    }
    if (!dataSource)
        return Status::ok;
    const RefPtr<DSSyncStatusSink> sink = makeRef<DSSyncStatusSink>(&document);
    dataSource->setMayPrompt(false);
    return dataSource->startBackgroundProcessing(sink.get(), 0, false);
}

/// The steps that every load takes last, with the records that the file saved when they still fit the report.
Status finishLegacyLoad(RDReportDocument& document, std::unique_ptr<DSLegacySavedRecords> records,
                        bool discardSavedData)
{
    // A formula that no longer compiles is the user's to mend; only the records computed with it are stale.
    if (failed(document.getReportDefinition()->endStructureChange(false))) {
        clearCurrentError();
        records.reset();
    }
    if (records && !legacySavedRecordsFit(document, *records))
        records.reset();
    if (!records)
        document.setSaveDataWithReport(false);
    const ContentsReader::LoadEnd end{.hasSavedData = records != nullptr,
                                      .discardsSavedData = discardSavedData,
                                      .saveOptions = ContentsReader::saveOptionsOf(document)};
    if (!records)
        return ContentsReader::finishLoad(document, end);
    return handOverLegacySavedRecords(document, std::move(records), end);
}

} // namespace

Status loadLegacyReport(RDReportDocument& document, CSTLVFile& file, IStorage* storage, std::uint32_t totalLength,
                        bool discardSavedData)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    if (failed(file.peekRecord(tag, length)) || tag != tagOf(LegacyReportTag::header)) {
        clearCurrentError();
        return reportError(FileError::notAnOldReport);
    }
    document.startOver();
    Status status = Status::ok;
    {
        RDLegacyReportReader reader(document, storage);
        status = reader.read(file, totalLength, discardSavedData);
        if (succeeded(status))
            status = finishLegacyLoad(document, reader.takeSavedRecords(), discardSavedData);
    }
    document.setModified(false);
    return status;
}

} // namespace zentyr
