#include "document/legacy/RDLegacyReportReader.h"

#include "database/DBDatabaseDefinition.h"
#include "database/legacy/LegacyDatabaseConversion.h"
#include "document/RDReportDocument.h"
#include "support/streams/LegacyBytes.h"
#include "document/legacy/LegacyPrinterRecords.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/TLVFileKinds.h"

namespace zentyr {
namespace {

/// An optional record of one 8-bit text; the text stays as it is without one.
Status readOptionalText(CSTLVFile& file, LegacyReportTag wanted, std::wstring& text)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(file.peekRecord(tag, length));
    if (tag != tagOf(wanted))
        return Status::ok;
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(file.readRecord(tag, length, data));
    text = LegacyBytes(data).text(0);
    return Status::ok;
}

/// A formula text, which either of the two formula tags may carry.
Status readFormulaText(CSTLVFile& file, std::wstring& text)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(file.peekRecord(tag, length));
    if (tag != tagOf(LegacyReportTag::selectionFormula) && tag != tagOf(LegacyReportTag::formulaText))
        return reportError(FileError::invalidTlvRecord);
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(file.readRecord(tag, length, data));
    text = LegacyBytes(data).text(0);
    return Status::ok;
}

} // namespace

RDLegacyReportReader::RDLegacyReportReader(RDReportDocument& document, IStorage* storage)
    : m_document(document), m_storage(storage)
{}

Status RDLegacyReportReader::read(CSTLVFile& file, std::uint32_t /*totalLength*/, bool discardSavedData)
{
    RETURN_IF_ERROR(readLegacyReportHeader(file, m_header));
    m_hasSavedData = m_header.hasSavedData() && !discardSavedData;
    RETURN_IF_ERROR(readSummary(file));
    RETURN_IF_ERROR(readSelectionFormulas(file));
    RETURN_IF_ERROR(readDatabase(file));
    RETURN_IF_ERROR(readPageSetup(file));
    RETURN_IF_ERROR(setUpDefinition());
    return notBuiltYet("converting the fields, sections and objects of reports of version 4 and earlier");
}

Status RDLegacyReportReader::setUpDefinition()
{
    RDReportDefinition& definition = *m_document.getReportDefinition();
    // The options came from the database block; the page areas are those of a main report.
    RETURN_IF_ERROR(definition.initialise(std::move(m_printer), !m_document.isSubdocument(), false));
    for (const auto& [formula, text] : {std::pair{definition.getRecordSelection(), &m_recordSelection},
                                        {definition.getGroupSelection(), &m_groupSelection}})
        formula->setText(*text, formula->getSyntax());
    m_document.setFileVersion(m_header.version);
    for (std::uint16_t group = 0; group < m_header.groupCount; ++group)
        definition.insertGroupAreaPair(std::make_unique<RDGroupAreaPair>(group, definition), false);
    return Status::ok;
}

Status RDLegacyReportReader::readSummary(CSTLVFile& file)
{
    std::wstring title;
    std::wstring comments;
    RETURN_IF_ERROR(readOptionalText(file, LegacyReportTag::title, title));
    RETURN_IF_ERROR(readOptionalText(file, LegacyReportTag::comments, comments));
    if (!title.empty())
        m_document.getSummaryInfo().setTitle(title);
    if (!comments.empty())
        m_document.getSummaryInfo().setComments(comments);
    return Status::ok;
}

Status RDLegacyReportReader::readSelectionFormulas(CSTLVFile& file)
{
    RETURN_IF_ERROR(readFormulaText(file, m_recordSelection));
    return readFormulaText(file, m_groupSelection);
}

Status RDLegacyReportReader::readDatabase(CSTLVFile& file)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(file.readRecordOfTag(tagOf(LegacyReportTag::database), data));
    // The block is a record sequence of its own.
    const TLVRecordBuffer block(std::move(data));
    MemoryTLVFile blockFile(block);
    RDReportDefinition& definition = *m_document.getReportDefinition();
    // The block's options replace those of a new report where it has them.
    definition.options().resetFromOptionGroups();
    std::unique_ptr<DBDatabaseDefinition> database;
    RETURN_IF_ERROR(createDatabaseDefinitionFromLegacy(definition, blockFile, database));
    definition.setDatabaseDefinition(std::move(database));
    return Status::ok;
}

Status RDLegacyReportReader::readPageSetup(CSTLVFile& file)
{
    RETURN_IF_ERROR(readLegacyPrinter(file, m_printer));
    // A subreport prints with its main report's printer.
    if (m_document.isSubdocument())
        m_printer.reset();
    return readLegacyMargins(file, m_margins);
}

} // namespace zentyr
