/*
 * Writes a report document as a stream of tagged records and reads it back in the same order. The
 * document record comes first and carries the flags and the saved data's location that steer the
 * later steps; the definition and smaller records follow up to an end marker, then the
 * subdocuments and the saved data. On reading, the saved-data flag can be cleared at several
 * points, and the document then opens without that data. A stream that does not begin with records
 * goes to the reader of an older form. Changing the order on one side breaks the other.
 */
#include "document/Contents.h"

#include "document/DocumentMessages.h"
#include "document/OlderFileForms.h"
#include "document/RDReportInfo.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportFormulaInterface.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/options/SavedDataOptions.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {

namespace {

constexpr wchar_t streamName[] = L"Contents";
constexpr std::uint16_t version = 0x700;

constexpr RecordType documentRecord{.tag = 100, .version = version};
constexpr RecordType endMarker{.tag = 101, .version = version, .width = LengthWidth::none};
constexpr RecordType outputRecord{.tag = 362, .version = version, .width = LengthWidth::word};
constexpr RecordType outputEndMarker{.tag = 363, .version = version, .width = LengthWidth::none};
// These two are for reading files whose major version is 8; the writer uses the pair above.
constexpr RecordType version8OutputRecord{.tag = 353, .version = version};
constexpr RecordType version8OutputEndMarker{.tag = 354, .version = version};

// The bits combine in one word of the document record: 3 means both data and summaries.
constexpr std::uint16_t saveSummariesBit = 1;
constexpr std::uint16_t saveDataBit = 2;

/// The one output setting besides 0 that the record's older, compact value can hold.
constexpr std::int32_t alternateOutputSetting = 201;

// The id goes out field by field rather than as the bytes of the struct, and readGuid must take
// the same four fields in the same order.
Status writeGuid(CSRecordStream& stream, const GUID& id)
{
    return stream.write(asDWord(id.Data1), id.Data2, id.Data3, id.Data4);
}

Status readGuid(CSRecordStream& stream, GUID& id)
{
    return stream.read(asDWord(id.Data1), id.Data2, id.Data3, id.Data4);
}

/// Contents that are not records are those of a much older report, or of no report.
Status readOlderContents(RDReportDocument& document, CSFileBase& file)
{
    // The checks for a header and for a record tag have already worked on this file, so reading
    // starts over.
    RETURN_IF_ERROR(file.seekToBegin());
    std::uint16_t schema = 0;
    RETURN_IF_ERROR(CSArchive(file, ArchiveMode::load).read(schema));
    // The first 16 bits choose the form. A value that matches none is reported as an invalid
    // schema.
    const OlderFileForm* form = findOlderFileForm(schema, OlderFormPlace::contentsStream);
    return form ? form->read(document, file) : reportError(DocumentError::invalidSchema);
}

} // namespace

// Writing

ContentsWriter::ContentsWriter(RDReportDocument& document, CSFileBase& file)
    : m_document(document),
      m_stream(file, version, SavedDataLocation::currentFormat),
      m_hasSavedData(document.getSaveDataWithReport())
{
    m_stream.setDocument(&document);
    m_stream.options() = contentsRecordOptions;
}

Status ContentsWriter::write(RDReportDocument& document)
{
    CSOleStreamFile file;
    RETURN_IF_ERROR(file.createStream(*document.getRootStorage(), streamName));
    {
        // The inner scope ends the writer, and the record stream it holds on the file, before the
        // file is closed.
        ContentsWriter writer(document, file);
        RETURN_IF_ERROR(writer.m_stream.writeHeader());
        RETURN_IF_ERROR(writer.store());
        RETURN_IF_ERROR(writer.m_stream.finishWrite());
    }
    // The result of closing is passed on, so a failure that shows up only then still fails the
    // write.
    return file.close();
}

Status ContentsWriter::store()
{
    // Before the header lists them.
    m_document.deleteOrphanedSubdocuments();

    RETURN_IF_ERROR(writeDocumentRecord());
    RETURN_IF_ERROR(m_document.m_definition->writeRecords(m_stream));
    // The document record has already stored whether this part exists, and the reader goes by that
    // flag, so the test here must match the one in writeDocumentRecord.
    if (m_document.m_formulaInterface)
        RETURN_IF_ERROR(m_document.m_formulaInterface->writeRecords(m_stream));
    RETURN_IF_ERROR(m_document.m_sourceRef.writeRecords(m_stream));
    RETURN_IF_ERROR(writeOutputSetting());
    RETURN_IF_ERROR(m_stream.writeRecord(endMarker));
    // The subdocuments have storages of their own, so they are saved after this stream's end
    // marker. The reader loads them at the same point, before the saved data.
    RETURN_IF_ERROR(m_document.saveSubdocuments());
    RETURN_IF_ERROR(writeSavedData());

    m_document.resetPrintStamp();
    // Report info is written once for the whole tree, by the main document, after everything else
    // has succeeded.
    if (m_document.isSubdocument())
        return Status::ok;
    RDReportInfo info;
    RETURN_IF_ERROR(info.collectReportInfo(m_document));
    return info.writeReportInfo(*m_document.getRootStorage());
}

Status ContentsWriter::writeDocumentRecord()
{
    const RDReportDocument& main = m_document.getMainDocument();
    // The options come from the main document, so a subreport stores the same ones. An option that
    // is merely suspended still counts as set: suspended data with no summaries gives 2.
    const std::uint16_t saveOptions =
        (main.m_saveOptions.data || main.m_suspendedSaveOptions.data ? saveDataBit : 0) |
        (main.m_saveOptions.summaries || main.m_suspendedSaveOptions.summaries ? saveSummariesBit : 0);
    const FileVersion fileVersion = m_document.m_fileVersion;
    const DocumentIdentity& identity = m_document.m_identity;
    const RDReportDocument::PrintStamp& stamp = m_document.m_printStamp;
    constexpr std::uint16_t savedDataSchema = 0;

    CSTraceScope trace;
    trace.start(m_document.isSubdocument() ? L"Storing document (subreport)" : L"Storing document (main doc)");
    trace.logText(L"Version", fileVersion.toText());
    trace.logBool(L"Saved data", m_hasSavedData);

    RETURN_IF_ERROR(m_stream.beginRecord(documentRecord));
    // Fields are stored by position, so this list and the one in readDocumentRecord must change
    // together. A negative kind is stored as 0 and therefore does not come back as it was.
    RETURN_IF_ERROR(m_stream.write(fileVersion.major, fileVersion.minor, fileVersion.letter, unused<std::uint16_t>(),
                                   m_document.m_reportName, asCompact(std::max(identity.kind, 0)), stamp.date,
                                   stamp.time, asWord(stamp.isSetByUser), saveOptions, asWord(m_hasSavedData),
                                   asWord(m_document.m_formulaInterface != nullptr)));
    RETURN_IF_ERROR(m_document.writeHeader(m_stream));
    if (m_hasSavedData) {
        // The id is allotted before the data is stored, because this record has to name the place.
        // The reader expects it only when the saved-data flag above is set.
        m_savedData.streamId = m_document.allocateBinaryDataId();
        trace.logLong(L"Saved data stream ID", static_cast<std::int32_t>(m_savedData.streamId));
        RETURN_IF_ERROR(m_stream.write(m_savedData.streamId));
    }
    RETURN_IF_ERROR(writeGuid(m_stream, identity.firstId));
    RETURN_IF_ERROR(writeGuid(m_stream, identity.secondId));
    RETURN_IF_ERROR(m_stream.write(identity.firstValue, identity.secondValue, savedDataSchema));
    RETURN_IF_ERROR(m_document.m_namedEntries.write(m_stream, m_document, m_hasSavedData));
    // The saved data's format closes the record; the reader lets it replace the schema written
    // above.
    RETURN_IF_ERROR(m_stream.write(asWord(m_document.getSavePreviewPicture()), m_savedData.format));

    trace.logShort(L"Saved data schema", savedDataSchema);
    trace.logShort(L"Saved data format", m_savedData.format);
    return m_stream.endRecord();
}

Status ContentsWriter::writeOutputSetting()
{
    const std::int32_t setting = m_document.m_identity.outputSetting;
    // The setting is written twice, first compactly and then in full. 201 is stored as 201 and
    // 201, while 5 is stored as 0 and 5, so a reader that stops after the compact value sees 0.
    RETURN_IF_ERROR(
        m_stream.writeRecord(outputRecord, asCompact(setting == alternateOutputSetting ? setting : 0), setting));
    return m_stream.writeRecord(outputEndMarker);
}

Status ContentsWriter::writeSavedData()
{
    if (!m_hasSavedData) {
        // The saved data is told that it is being passed over. No view state is stored in this
        // case either, and finishLoad asks for one only when there is saved data.
        m_document.savedData().skipStore();
        return Status::ok;
    }
    if (const Status status = m_document.savedData().store(m_stream, m_savedData); failed(status))
        return reportError(DocumentError::storingDataSources, status);

    // The view state belongs to the main document's first observer. A subreport, or a document
    // without observers, has none to store and succeeds.
    DocumentObserver* view = m_document.isSubdocument() ? nullptr : m_document.getFirstObserver();
    return !view || view->storeViewState() ? Status::ok : reportError(DocumentError::serializingViewInfo);
}

// Reading

ContentsReader::ContentsReader(RDReportDocument& document, CSFileBase& file, bool discardSavedData)
    : m_document(document), m_stream(file, version), m_discardsSavedData(discardSavedData)
{
    m_stream.setDocument(&document);
}

// Tells three beginnings apart: a stream header, a document record without a header, and anything
// else, which is handed to the older forms. A failed check for the header counts as no header.
Status ContentsReader::read(RDReportDocument& document, bool discardSavedData)
{
    CSOleStreamFile file;
    if (Status status = file.openStream(*document.getRootStorage(), streamName); failed(status)) {
        // The report's file is there: a compound file that lacks its contents is damaged, not missing.
        if (status == FileError::fileNotFound)
            status = reportError(StreamError::invalidData);
        return reportError(DocumentError::invalidSchema, status);
    }

    ContentsReader reader(document, file, discardSavedData);
    bool hasHeader = false;
    bool startsWithDocument = false;
    if (succeeded(reader.m_stream.isHeaderNext(hasHeader)) && hasHeader) {
        RETURN_IF_ERROR(reader.m_stream.readHeader());
    } else {
        // Without a header nothing in the stream sets these, so values left in the document must
        // not affect how the records are read.
        document.streamSettings().encryptionOn = false;
        document.streamSettings().batchesEnciphered = false;
        if (failed(reader.m_stream.peekRecordTag(documentRecord.tag, startsWithDocument)) || !startsWithDocument)
            return readOlderContents(document, file);
    }
    RETURN_IF_ERROR(reader.load());
    reader.m_stream.finishRead();
    return Status::ok;
}

Status ContentsReader::load()
{
    RETURN_IF_ERROR(readDocumentRecord());
    RETURN_IF_ERROR(readDefinition());
    RETURN_IF_ERROR(readTrailingRecords());
    // The subdocuments come after the definition and before the saved data, as they were written.
    // Each one runs through its own load here.
    RETURN_IF_ERROR(m_document.loadSubdocuments(m_discardsSavedData));

    RDReportDefinition& definition = *m_document.m_definition;
    // For a subreport, the links sit in the parent's definition, on the object that stands for
    // this document. There may be no such object, and then nothing is checked.
    if (const RDReportDocument* parent = m_document.getParentDocument()) {
        // Links that no longer fit are marked as such, and do not keep the report from opening.
        if (SubreportRole* subreport = parent->m_definition->findSubreportObject(m_document))
            ignoreStatus(subreport->checkLinks());
    } else {
        definition.setMorePrintEngineErrorMessages(definition.options().morePrintEngineErrorMessages);
    }
    // Must follow readDefinition, which may withdraw the saved data that the document record
    // promised.
    RETURN_IF_ERROR(readSavedData());
    return finishLoad(
        m_document,
        {.hasSavedData = m_hasSavedData, .discardsSavedData = m_discardsSavedData, .saveOptions = m_saveOptions});
}

Status ContentsReader::readDocumentRecord()
{
    FileVersion& fileVersion = m_document.m_fileVersion;
    DocumentIdentity& identity = m_document.m_identity;
    RDReportDocument::PrintStamp& stamp = m_document.m_printStamp;

    CSTraceScope trace;
    trace.start(L"Loading report document");
    RETURN_IF_ERROR(m_stream.openRecord(documentRecord));
    RETURN_IF_ERROR(m_stream.read(fileVersion.major, fileVersion.minor, fileVersion.letter, unused<std::uint16_t>(),
                                  m_document.m_reportName, asCompact(identity.kind), stamp.date, stamp.time,
                                  asWord(stamp.isSetByUser), m_saveOptions, asWord(m_hasSavedData),
                                  asWord(m_hasFormulaInterface)));
    trace.logBool(L"Saved Data", m_hasSavedData);
    trace.logBool(L"Valid formula interface", m_hasFormulaInterface);
    m_document.makeReportNameUnique();

    RETURN_IF_ERROR(m_document.readHeader(m_stream));
    // The id is in the record only when the flag read above is set; reading it regardless would
    // shift every later field.
    if (m_hasSavedData)
        RETURN_IF_ERROR(m_stream.read(m_savedData.streamId));

    // These parts are read while the record has more to give, so a shorter record leaves the
    // remaining values as they stood.
    const auto readIdentity = [&] {
        RETURN_IF_ERROR(readGuid(m_stream, identity.firstId));
        RETURN_IF_ERROR(readGuid(m_stream, identity.secondId));
        return m_stream.read(identity.firstValue, identity.secondValue);
    };
    const auto readNamedEntries = [&] { return m_document.m_namedEntries.read(m_stream, m_document); };
    // Starts from the document's present setting, which therefore survives a record that ends
    // before this field.
    bool savesPreviewPicture = m_document.getSavePreviewPicture();
    RETURN_IF_ERROR(
        m_stream.read(ifMore(readIdentity, m_savedDataSchema, readNamedEntries, asWord(savesPreviewPicture))));
    m_document.setSavePreviewPicture(savesPreviewPicture);

    // A record that ends at the schema has no format of its own, so the schema stands in. In a
    // record from ContentsWriter the schema is 0 and the format that follows replaces it.
    m_savedData.format = m_savedDataSchema;
    RETURN_IF_ERROR(m_stream.read(ifMore(m_savedData.format)));
    m_stream.setSecondVersion(m_savedData.format);
    return m_stream.closeRecord();
}

Status ContentsReader::readDefinition()
{
    // The parts find each other through the document while they are read.
    m_document.m_definition = std::make_unique<RDReportDefinition>(&m_document);
    RDReportDefinition& definition = *m_document.m_definition;
    const Status status = definition.readRecords(m_stream);
    // The subreport objects of a subreport's file go before its load is done, whether the load fails or not.
    if (m_document.isSubdocument())
        definition.forgetSubreportDocuments();
    RETURN_IF_ERROR(status);

    if (m_hasFormulaInterface) {
        if (!m_document.m_formulaInterface)
            m_document.m_formulaInterface = std::make_unique<RDReportFormulaInterface>(&definition);
        RETURN_IF_ERROR(m_document.m_formulaInterface->readRecords(m_stream));
        // Only the main document writes report info, so the list of used libraries is taken from
        // there and not from a subreport.
        if (!m_document.isSubdocument()) {
            RDReportInfo info;
            info.readReportInfo(*m_document.getRootStorage());
            m_document.m_formulaInterface->userFunctionLibraries().setUsedLibraries(std::move(info.libraries));
        }
    }
    // Runs whether or not the file held formula interface records.
    RETURN_IF_ERROR(m_document.createFormulaInterface());

    // A formula that no longer compiles is the user's to mend, but the records that it was computed for are stale.
    if (failed(definition.endStructureChange(true)) && std::exchange(m_hasSavedData, false)) {
        // Reached only when there was saved data to give up: std::exchange clears the flag and
        // yields its old value.
        CSTraceScope trace;
        trace.logEventBool(L"Loading report document", L"Don't load saved data as endChangingReportStructure failed",
                           true);
    }
    // So are those of an old OLAP report that could not be verified, or that the user left as it was.
    if (failed(definition.checkOnOpen()))
        m_hasSavedData = false;
    return Status::ok;
}

Status ContentsReader::readTrailingRecords()
{
    // A file without this record is accepted. The reference is then reset, so that one held from
    // before is not taken for this file's.
    const Status status = m_document.m_sourceRef.readRecord(m_stream);
    if (status == FileError::recordNotFound)
        m_document.m_sourceRef = RDReportSourceRef();
    else
        RETURN_IF_ERROR(status);
    RETURN_IF_ERROR(readOutputSetting());
    // The end marker is required, and a file that lacks it here fails to load.
    return m_stream.readRecord(endMarker);
}

Status ContentsReader::readOutputSetting()
{
    const bool isVersion8 = m_document.m_fileVersion.major == 8;
    const Status status = m_stream.openRecord(isVersion8 ? version8OutputRecord : outputRecord);
    // The record may be missing, and the setting then stays as it is.
    if (status == FileError::recordNotFound)
        return Status::ok;
    RETURN_IF_ERROR(status);

    std::int32_t& setting = m_document.m_identity.outputSetting;
    std::int32_t compactSetting = 0;
    RETURN_IF_ERROR(m_stream.read(asCompact(compactSetting)));
    // Other compact values are ignored. For a record written with 5, the compact 0 is taken first
    // and the full value after it then makes the setting 5.
    if (compactSetting == 0 || compactSetting == alternateOutputSetting)
        setting = compactSetting;
    RETURN_IF_ERROR(m_stream.read(ifMore(setting)));
    RETURN_IF_ERROR(m_stream.closeRecord());
    // Each record has its own end marker, so the choice must match the one made when the record
    // was opened.
    return m_stream.readRecord(isVersion8 ? version8OutputEndMarker : outputEndMarker);
}

// Refuses a format newer than the current one, the withdrawn format, and 0x701 beside a lower
// schema. A format of 0x701 with schema 0 is refused, whereas a record with no format and schema
// 0x701 passes this last test, since both values are then 0x701.
bool ContentsReader::isSavedDataReadable() const
{
    constexpr std::uint16_t firstVersionedFormat = 0x701;
    constexpr std::uint16_t withdrawnFormat = 0x800;
    const std::uint16_t format = m_savedData.format;
    return format <= SavedDataLocation::currentFormat && format != withdrawnFormat &&
           !(format == firstVersionedFormat && m_savedDataSchema < firstVersionedFormat);
}

Status ContentsReader::readSavedData()
{
    // Saved data that is unwanted or unreadable is no error; the report opens without it.
    m_hasSavedData = m_hasSavedData && !m_discardsSavedData && isSavedDataReadable();
    if (!m_hasSavedData)
        return Status::ok;
    // The flag is passed along and tested again afterwards, because the load can succeed and still
    // find the data unusable. What was loaded is then dropped.
    RETURN_IF_ERROR(m_document.savedData().load(m_stream, m_savedData, m_hasSavedData));
    if (!m_hasSavedData)
        m_document.savedData().discard();
    return Status::ok;
}

// Packs the main document's options into the bits that finishLoad unpacks. Unlike the writer, it
// leaves suspended options out.
std::uint16_t ContentsReader::saveOptionsOf(const RDReportDocument& document)
{
    const SaveOptions& options = document.getMainDocument().m_saveOptions;
    return static_cast<std::uint16_t>((options.data ? saveDataBit : 0) | (options.summaries ? saveSummariesBit : 0));
}

// The closing steps of a load, for a main document and a subreport alike. It needs the definition
// in place and the fate of the saved data settled.
Status ContentsReader::finishLoad(RDReportDocument& document, const LoadEnd& end)
{
    const bool isMain = !document.isSubdocument();
    if (end.hasSavedData) {
        DocumentObserver* view = isMain ? document.getFirstObserver() : nullptr;
        if (view && !view->loadViewState())
            return reportError(DocumentError::serializingViewInfo);
        // With this option on, the data is dropped from every document in the tree, after the view
        // state has been read.
        if (getSavedDataOptions().discardSavedDataOnOpen) {
            for (RDReportDocument* report : document.getDocumentTree())
                report->savedData().discard();
            document.purgeReportParametersRegistry();
        }
    }

    if (isMain) {
        const std::uint16_t options = end.discardsSavedData ? 0 : end.saveOptions;
        // Summaries imply data: 1 sets both options, 2 sets data alone, and 0 sets neither.
        // Opening with the saved data discarded counts as 0, whatever the file says.
        document.m_saveOptions = {.data = (options & (saveDataBit | saveSummariesBit)) != 0,
                                  .summaries = (options & saveSummariesBit) != 0};
    } else {
        // Subreports are one level deep. The documents of the file's own subreports go below as orphans.
        document.m_definition->deleteAllSubreportObjects();
    }

    document.resetPrintStamp();
    RETURN_IF_ERROR(document.m_definition->checkSubreportLinks());
    document.getFieldManager()->purgeUnusedFields();
    // Comes after the subreport objects are deleted above, since that deletion is what leaves
    // their documents orphaned.
    document.deleteOrphanedSubdocuments();
    // The data is marked current only if it was loaded and the caller asks for it.
    return document.savedData().finishLoad(end.hasSavedData && end.marksSavedDataCurrent);
}

} // namespace zentyr
