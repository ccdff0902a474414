#include "document/ArchiveContents.h"

#include "document/Contents.h"
#include "document/DocumentMessages.h"
#include "document/OlderFileForms.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportFormulaInterface.h"
#include "records/manager/DataSourceManager.h"
#include "records/manager/DataSourceStreamSet.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/streams/CSArchive.h"
#include "support/streams/SlipStreamId.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {
namespace {

constexpr std::uint16_t firstSchema = 0x500;
/// From this schema on, each data source of the saved data has a set of six streams.
constexpr std::uint16_t schemaWithStreamSets = 0x501;
/// This schema has one word more after the document's kind, which nothing uses.
constexpr std::uint16_t schemaWithSpareWord = 0x502;
constexpr std::uint16_t lastSchema = 0x502;

/// The newest version that this form holds; every report read from it counts as 5.0.
constexpr FileVersion newestArchiveVersion{5, 1, 0};
constexpr FileVersion versionOfReadReports{5, 0, 0};

constexpr std::uint16_t saveSummariesBit = 1; ///< The second save option, which the first goes with.
constexpr std::uint16_t saveDataBit = 2;

Status readGuid(CSArchive& archive, GUID& id)
{
    return archive.read(asDWord(id.Data1), id.Data2, id.Data3, id.Data4);
}

} // namespace

ArchiveContentsReader::ArchiveContentsReader(RDReportDocument& document, CSArchive& archive, bool discardSavedData)
    : m_document(document), m_archive(archive), m_discardsSavedData(discardSavedData)
{}

Status ArchiveContentsReader::read(RDReportDocument& document, CSFileBase& file, bool discardSavedData)
{
    RETURN_IF_ERROR(file.seekToBegin());
    CSArchive archive(file, ArchiveMode::load, document);
    return read(document, archive, discardSavedData);
}

Status ArchiveContentsReader::read(RDReportDocument& document, CSArchive& archive, bool discardSavedData)
{
    archive.setDocument(&document);
    return ArchiveContentsReader(document, archive, discardSavedData).load();
}

Status ArchiveContentsReader::load()
{
    CSTraceScope trace;
    trace.start(m_document.isSubdocument() ? L"Loading document (subreport)" : L"Loading document (main doc)");
    RETURN_IF_ERROR(readVersion());
    RETURN_IF_ERROR(readIdentifiers());
    RETURN_IF_ERROR(readDefinition());
    RETURN_IF_ERROR(readHeader());
    RETURN_IF_ERROR(m_archive.read(m_saveOptions, asWord(m_hasSavedData)));

    if (m_hasSavedData && (!m_savedDataLoadable || m_discardsSavedData)) {
        RETURN_IF_ERROR(skipSavedData());
        m_hasSavedData = false;
    }
    if (const RDReportDocument* parent = m_document.getParentDocument()) {
        // Links that no longer fit are marked as such, and do not keep the report from opening.
        if (SubreportRole* subreport = parent->m_definition->findSubreportObject(m_document))
            ignoreStatus(subreport->checkLinks());
    }
    RETURN_IF_ERROR(readSavedData());
    return ContentsReader::finishLoad(m_document, {.hasSavedData = m_hasSavedData,
                                                   .discardsSavedData = m_discardsSavedData,
                                                   .saveOptions = m_saveOptions,
                                                   .marksSavedDataCurrent = m_document.savedData().hasDataSources()});
}

Status ArchiveContentsReader::readVersion()
{
    CSTraceScope trace;
    RETURN_IF_ERROR(m_archive.read(m_schema));
    trace.logShort(L"Document schema", static_cast<std::int16_t>(m_schema));
    // The opening of a file tells the tagged files of version 4 and earlier apart before an archive is made; an
    // archive handed in that holds one says so, for that reader.
    if (m_schema == taggedFileHeader)
        return reportError(DocumentError::taggedContents);
    if (m_schema < firstSchema || m_schema > lastSchema)
        return reportError(DocumentError::invalidSchema);

    FileVersion version;
    RETURN_IF_ERROR(m_archive.read(version.major, version.minor));
    trace.logText(L"Version", version.toText());
    if (version > newestArchiveVersion)
        return reportError(DocumentError::invalidVersion);
    m_document.m_fileVersion = versionOfReadReports;
    return Status::ok;
}

Status ArchiveContentsReader::readIdentifiers()
{
    CSArchive* side = m_archive.getSlipArchive(SlipStreamId::reportIdentifiers);
    if (!side)
        return Status::ok;
    DocumentIdentity& identity = m_document.m_identity;
    RETURN_IF_ERROR(readGuid(*side, identity.firstId));
    RETURN_IF_ERROR(readGuid(*side, identity.secondId));
    return side->read(identity.firstValue, identity.secondValue);
}

Status ArchiveContentsReader::readDefinition()
{
    m_document.m_definition.reset();
    RETURN_IF_ERROR(m_archive.read(m_document.m_reportName, m_document.m_identity.kind));
    if (m_schema == schemaWithSpareWord)
        RETURN_IF_ERROR(m_archive.read(unused<std::uint16_t>()));
    m_document.makeReportNameUnique();

    RDReportDefinition* definition = nullptr;
    const Status status = m_archive.readObject(definition);
    if (definition)
        RETURN_IF_ERROR(m_archive.adopt(*definition));
    m_document.m_definition.reset(definition);
    // The subreport objects of a subreport's file go before its load is done, whether the load fails or not.
    if (definition && m_document.isSubdocument())
        definition->forgetSubreportDocuments();
    RETURN_IF_ERROR(status);
    if (!definition)
        return reportError(StreamError::invalidData);

    RDReportDocument::PrintStamp& stamp = m_document.m_printStamp;
    RETURN_IF_ERROR(m_archive.read(stamp.date, stamp.time, asWord(stamp.isSetByUser)));
    RETURN_IF_ERROR(m_archive.readObject(m_document.m_formulaInterface));
    RETURN_IF_ERROR(m_document.createFormulaInterface());

    // A formula that no longer compiles is the user's to mend, but the records that it was computed for are stale.
    if (failed(definition->endStructureChange(true))) {
        m_savedDataLoadable = false;
        CSTraceScope trace;
        trace.logEventBool(L"Loading report document", L"Don't load saved data as endChangingReportStructure failed",
                           true);
    }
    return Status::ok;
}

Status ArchiveContentsReader::readHeader()
{
    RETURN_IF_ERROR(m_document.CSDoc::serialize(m_archive));
    if (m_document.isSubdocument())
        return Status::ok;
    const bool more = m_document.m_definition->options().morePrintEngineErrorMessages;
    for (RDReportDocument* report : m_document.getDocumentTree())
        report->m_definition->setMorePrintEngineErrorMessages(more);
    return Status::ok;
}

Status ArchiveContentsReader::skipSavedData()
{
    // Only the names of the streams are read, so that no stale records stay in the file's next save. A set of another
    // version (14598) names streams that cannot be told, and the file is damaged.
    std::uint16_t count = 0;
    RETURN_IF_ERROR(m_archive.read(count));
    for (std::uint16_t index = 0; index < count; ++index) {
        if (m_schema < schemaWithStreamSets) {
            std::uint32_t number = 0;
            RETURN_IF_ERROR(m_archive.read(number));
            m_document.removeStream(number, (L"DataSource" + std::to_wstring(index)).c_str());
            continue;
        }
        DSDataSourceStreamSet set(index);
        RETURN_IF_ERROR(set.serialize(m_archive));
        set.removeStreams(m_document);
        m_document.removeStream(index, L"IndexStream");
    }
    return Status::ok;
}

Status ArchiveContentsReader::readSavedData()
{
    if (!m_hasSavedData)
        return Status::ok;
    bool loaded = false;
    if (const Status status = m_document.savedData().manager().loadV60DataSources(m_archive, loaded, m_schema);
        failed(status)) {
        m_document.discardSavedData(Subreports::exclude);
        return status;
    }
    if (!loaded) {
        // "Save Data With Report" goes; the second option goes with it, since the end of the load turns the first on
        // again wherever the second is set.
        m_saveOptions &= static_cast<std::uint16_t>(~(saveDataBit | saveSummariesBit));
        m_document.discardSavedData(Subreports::exclude);
        m_hasSavedData = false;
        return Status::ok;
    }
    RETURN_IF_ERROR(m_document.loadReportParametersArchive());
    if (m_document.m_definition->hasOlapGrids())
        return m_document.savedData().olapGridManager().readArchive(m_archive);
    return Status::ok;
}

} // namespace zentyr
