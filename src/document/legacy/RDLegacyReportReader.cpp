/*
 * Reads a legacy report record by record and fills the document's report definition from it. The
 * header comes first, because its counts, flags and version steer the later steps; the database,
 * the groups and the formulas follow, then the layout, the saved records and the trailing records.
 * Sort fields, formulas and summaries name their fields through readFieldReference, which finds or
 * makes the field and, if saved data is kept, also tells the saved records where its value lies.
 * Much of the state is therefore collected in members by one step and used by a later one, and the
 * steps cannot be reordered freely.
 */
#include "document/legacy/RDLegacyReportReader.h"

#include "database/DBDatabaseDefinition.h"
#include "database/legacy/LegacyDatabaseConversion.h"
#include "document/RDReportDocument.h"
#include "support/streams/LegacyBytes.h"
#include "document/legacy/LegacyPrinterRecords.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "document/legacy/LegacyDrawingConverter.h"
#include "document/legacy/LegacyFieldRecords.h"
#include "document/legacy/LegacyReportKindLayout.h"
#include "document/legacy/LegacySectionConverter.h"
#include "document/legacy/LegacySectionNumbers.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/SummaryKey.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/ParameterOptions.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/values/ValueBytes.h"
#include "model/chart/RDChartObject.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDSortField.h"
#include "records/saved/DSLegacySavedRecords.h"
#include "support/files/CSFile.h"
#include "support/streams/ImplodedRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/TLVFileKinds.h"

#include <array>

namespace zentyr {
namespace {

/// Formula names come with the formula prefix or without it.
std::wstring withoutFormulaPrefix(std::wstring name)
{
    // Both "@Total" and "Total" give "Total", so a reference and a definition find the same
    // formula however the name was written. One prefix character is removed at most.
    if (name.starts_with(L'@'))
        name.erase(0, 1);
    return name;
}

/// An optional record of one 8-bit text; the text stays as it is without one.
Status readOptionalText(CSTLVFile& file, LegacyReportTag wanted, std::wstring& text)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(file.peekRecord(tag, length));
    // A record of another tag has only been peeked at, so it is still there for the next reader.
    // The end of the file is not treated as a missing record: the peek's failure is returned.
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
    // Unlike an optional text, this record has to be there: another tag is an error and not an
    // empty formula.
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

// Defaulted here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
RDLegacyReportReader::~RDLegacyReportReader() = default;

// Runs the whole conversion and stops at the first step that fails, which leaves the definition
// partly filled. The records are read in sequence, so a step that consumes too few or too many
// makes the next one fail or misread.
Status RDLegacyReportReader::read(CSTLVFile& file, std::uint32_t /*totalLength*/, bool discardSavedData)
{
    RETURN_IF_ERROR(readLegacyReportHeader(file, m_header));
    // Decides for the rest of the run whether saved data counts. When it is discarded,
    // m_savedRecords stays null, addSavedRecordsSlot does nothing and the document is marked as
    // saved without data.
    m_hasSavedData = m_header.hasSavedData() && !discardSavedData;
    // Made before any field reference is read, since the references add the value slots. If it
    // were made later, the slots of the fields read before it would be lost.
    if (m_hasSavedData) {
        // The two parameters are the record stream's header length and record size, the third the record count.
        m_savedRecords =
            std::make_unique<DSLegacySavedRecords>(m_header.savedDataParameterA, m_header.savedDataParameterB);
        m_savedRecords->setRecordCount(m_header.savedDataParameterC);
        // The flag is handed over inverted: a stored 0 becomes 1, and any other value becomes 0.
        m_savedRecords->setHeaderValues(static_cast<std::uint32_t>(m_header.savedDataDate),
                                        static_cast<std::uint32_t>(m_header.savedDataTime),
                                        m_header.savedDataFlag == 0 ? 1 : 0);
    }
    RETURN_IF_ERROR(readSummary(file));
    RETURN_IF_ERROR(readSelectionFormulas(file));
    RETURN_IF_ERROR(readDatabase(file));
    RETURN_IF_ERROR(readPageSetup(file));
    RETURN_IF_ERROR(setUpDefinition(file));
    RETURN_IF_ERROR(readFormulaDefinitions(file));
    RETURN_IF_ERROR(readSortFields(file, m_header.recordSortCount, false));
    RETURN_IF_ERROR(readSortFields(file, m_header.groupSortCount, true));
    RETURN_IF_ERROR(readLayout(file));
    RDReportDefinition& definition = *m_document.getReportDefinition();
    definition.settings().convertedFromOldFormat = true;
    // Comes after the layout, because by then the references of formulas, sort fields and sections
    // have added their slots and made the formulas that are counted in readSavedRecords.
    if (m_hasSavedData)
        RETURN_IF_ERROR(readSavedRecords(file));
    m_document.setSaveDataWithReport(m_hasSavedData);
    RETURN_IF_ERROR(m_sections->finishCrossTab());
    m_sections->finishVisibility();
    // The margins were read with the page setup, before the definition was initialised, and have
    // waited in a member since then.
    definition.setPageMargins(m_margins);
    RETURN_IF_ERROR(readTrailingRecords(file));
    return finishCharts();
}

bool RDLegacyReportReader::convertingCrossTab() const
{
    // Before readLayout has made the converter there is no cross-tab to convert, so the answer is
    // false and not a null access.
    return m_sections && m_sections->convertingCrossTab();
}

// The charts are validated as the very last step, when the fields, groups and trailing records
// they may depend on have been read. The first chart that fails ends the reading with its status.
Status RDLegacyReportReader::finishCharts()
{
    for (RDChartObject* chart : m_charts)
        RETURN_IF_ERROR(chart->validate());
    return Status::ok;
}

// Reads the sections outside the groups first, then the sections of the groups by index, then the
// lines and boxes. With 6 sections and 2 groups that is six calls of readSection and then groups 0
// and 1. The converter stays in m_sections afterwards, because read still has to finish the
// cross-tab and the visibility, and summary references ask it for the grid being read.
Status RDLegacyReportReader::readLayout(CSTLVFile& file)
{
    RDReportDefinition& definition = *m_document.getReportDefinition();
    m_sections = std::make_unique<LegacySectionConverter>(*this, definition, m_header);
    for (std::uint16_t index = 0; index < m_header.sectionCount; ++index)
        RETURN_IF_ERROR(m_sections->readSection(file));
    for (std::uint16_t group = 0; group < m_header.groupCount; ++group)
        RETURN_IF_ERROR(m_sections->readGroupSections(file, group));
    LegacyDrawingConverter drawings(definition, *m_sections);
    RETURN_IF_ERROR(drawings.readLines(file, m_header.lineCount));
    RETURN_IF_ERROR(drawings.readBoxes(file, m_header.boxCount));
    // Drawings are fitted after both lines and boxes have been read, so that one pass covers them
    // all.
    drawings.fitDrawingObjectsToSections();
    return Status::ok;
}

// Hands the saved records over to the caller. The result is null when the report has no saved data
// or its data was discarded, and again on a second call.
std::unique_ptr<DSLegacySavedRecords> RDLegacyReportReader::takeSavedRecords()
{
    return std::move(m_savedRecords);
}

namespace {

/// The records of the tag that follow, expanded into a new temporary file; false when there are none or they cannot
/// be expanded. The file is made even then, so that its owner deletes it.
bool expandIntoTemporaryFile(CSTLVFile& file, LegacyReportTag tag, std::unique_ptr<CSFile>& target)
{
    // The target is set before anything can fail, so a caller that gets false can still pass it to
    // deleteTemporaryFile.
    target = std::make_unique<CSFile>();
    if (failed(target->openTempFile()))
        return false;
    return explodeRecordToStream(file, tagOf(tag), *target);
}

void deleteTemporaryFile(std::unique_ptr<CSFile>& file)
{
    if (!file)
        return;
    // The path is taken while the object still exists, and the file is closed before the deletion,
    // since Windows may refuse to delete a file that is still open.
    const std::wstring path = file->getPath();
    if (file->isOpen())
        ignoreStatus(file->close()); // Deleted next.
    if (!path.empty())
        DeleteFileW(path.c_str());
    file.reset();
}

} // namespace

// Expands up to three packed streams into temporary files and gives them to m_savedRecords. The
// first is required, the second is read if the header announces it, and the third may be missing
// even if the header gives it a size. Needs m_savedRecords, so it may be called only when
// m_hasSavedData is set.
Status RDLegacyReportReader::readSavedRecords(CSTLVFile& file)
{
    RETURN_IF_ERROR(file.findRecord(tagOf(LegacyReportTag::savedRecords)));
    std::unique_ptr<CSFile> records;
    std::unique_ptr<CSFile> memos;
    std::unique_ptr<CSFile> index;
    // Used until setStreams takes the files over: deletes whatever has been made so far, skipping
    // null pointers, and reports one status whatever the cause was.
    const auto fail = [&] {
        for (std::unique_ptr<CSFile>* each : {&records, &memos, &index})
            deleteTemporaryFile(*each);
        return reportError(Status::noSystemResources);
    };
    if (!expandIntoTemporaryFile(file, LegacyReportTag::savedRecords, records))
        return fail();
    if (m_header.hasSecondSavedStream && !expandIntoTemporaryFile(file, LegacyReportTag::secondSavedStream, memos))
        return fail();
    std::wstring indexPath;
    if (m_header.thirdSavedStreamSize > 0) {
        // A third stream that is announced but not found is tolerated: the error is cleared,
        // indexPath stays empty and no sort index is opened below.
        if (succeeded(file.findRecord(tagOf(LegacyReportTag::thirdSavedStream)))) {
            if (!expandIntoTemporaryFile(file, LegacyReportTag::thirdSavedStream, index))
                return fail();
            indexPath = index->getPath();
            // Closed here because openSortIndex is given the path and not the open file.
            if (failed(index->close()))
                return fail();
            index.reset();
        } else {
            clearCurrentError();
        }
    }
    // Ownership of both files moves here, so the failure path after it no longer deletes them. The
    // second pointer is null when the header names no second stream.
    m_savedRecords->setStreams(std::move(records), std::move(memos));
    // The third stream's size is the number of entries of the sort index.
    if (!indexPath.empty() && !m_savedRecords->openSortIndex(indexPath, m_header.thirdSavedStreamSize))
        return reportError(Status::noSystemResources);
    // Formula values saved for another set of formulas cannot be told apart: the first pass computes them again.
    const RDFieldManager& fields = *m_document.getReportDefinition()->getFieldManager();
    // The counts differ when a reference named a formula that has no definition: with 3
    // definitions and one such name the manager holds 4.
    if (fields.getNumberOfFormulaFields() != m_formulaCount)
        m_savedRecords->setNoFormulaBitmap(true);
    return Status::ok;
}

// Registers where a saved record keeps the value of a field. Without saved records it succeeds and
// does nothing, so the reference readers can call it without checking first.
Status RDLegacyReportReader::addSavedRecordsSlot(RDFieldDefinition& field, std::uint16_t firstColumn,
                                                 std::uint16_t secondColumn, bool formula)
{
    if (!m_savedRecords)
        return Status::ok;
    // The first column value is the field's presence bit, the second the offset of its value in a record.
    if (!formula)
        return m_savedRecords->addDatabaseFieldSlot(&field, firstColumn, secondColumn);
    // Values are taken from the saved records just for formulas evaluated before or while reading
    // records. Formulas of a later time get no slot, and that is no error.
    const EvaluationTime time = field.getEvaluationTime();
    if (time != EvaluationTime::whileReadingRecords && time != EvaluationTime::beforeReadingRecords)
        return Status::ok;
    return m_savedRecords->addFormulaFieldSlot(&field, firstColumn, secondColumn);
}

// Reads what follows the saved data. If the file ends here, that is a success, but the reference
// lists are not read and the group sort fields keep the order of the file.
Status RDLegacyReportReader::readTrailingRecords(CSTLVFile& file)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    if (const Status status = file.peekRecord(tag, length); status == FileError::endOfFile) {
        clearCurrentError();
        return Status::ok;
    } else {
        RETURN_IF_ERROR(status);
    }
    // The layout record is optional. It has only been peeked at, so with another tag the reference
    // lists start at this same record.
    if (tag == legacyKindLayoutTag) {
        LegacyReportKindLayout layout;
        RETURN_IF_ERROR(readLegacyReportKindLayout(file, layout));
        ReportSettings& settings = m_document.getReportDefinition()->settings();
        settings.kindLayout.detailWidth = layout.numbers[0];
        settings.kindLayout.detailHeight = layout.numbers[1];
        settings.kindLayout.horizontalGap = layout.numbers[2];
        settings.kindLayout.verticalGap = layout.numbers[3];
        // A number beyond the last direction is skipped and the setting keeps its present value,
        // so the cast cannot make a direction that does not exist.
        if (layout.numbers[4] <= static_cast<std::uint16_t>(PrintingDirection::downThenAcross))
            settings.kindLayout.direction = static_cast<PrintingDirection>(layout.numbers[4]);
        settings.kindLayout.labelName = layout.firstText;
        settings.kindLayout.labelDescription = layout.secondText;
        settings.reportKind = static_cast<ReportKind>(layout.kind);
    }
    RETURN_IF_ERROR(readFieldReferenceList(file, m_header.firstTrailingListCount));
    RETURN_IF_ERROR(readFieldReferenceList(file, m_header.secondTrailingListCount));
    reorderGroupSortFields();
    return Status::ok;
}

// Puts the group sort fields in the order of the groups, keeping the file's order within a group.
// If the file lists a sort of group 1, then two of group 0, the result is the two of group 0
// followed by that of group 1. A sort field whose field is not a summary, or whose summary belongs
// to none of the groups, is not put in the list. The list points to sort fields the definition
// owns.
void RDLegacyReportReader::reorderGroupSortFields()
{
    RDReportDefinition& definition = *m_document.getReportDefinition();
    std::vector<const RDSortField*> ordered;
    for (const RDGroupAreaPair* group : definition.getGroupAreaPairs()) {
        for (const auto& sort : definition.groupSortFields()) {
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(sort->getField());
            if (summary && summary->getKey().areaPair == group)
                ordered.push_back(sort.get());
        }
    }
    definition.replaceGroupSortFields(ordered);
}

// Reads the counts, then for each formula its header, name, text and reference list, and at last
// the parameter fields. A formula may exist already: if A refers to B and B is defined later, A's
// list has made an empty B, which is found here by name and filled in.
Status RDLegacyReportReader::readFormulaDefinitions(CSTLVFile& file)
{
    LegacyFormulaCounts counts;
    RETURN_IF_ERROR(readLegacyFormulaCounts(file, counts));
    // Kept for readSavedRecords, which compares it with the number of formulas the manager holds
    // in the end.
    m_formulaCount = counts.formulas;
    RDFieldManager& fields = *m_document.getReportDefinition()->getFieldManager();
    for (std::uint16_t index = 0; index < counts.formulas; ++index) {
        LegacyFormulaHeader header;
        RETURN_IF_ERROR(readLegacyFormulaHeader(file, header));
        std::vector<std::uint8_t> name;
        std::vector<std::uint8_t> text;
        RETURN_IF_ERROR(file.readRecordOfTag(tagOf(LegacyFieldTag::formulaName), name));
        RETURN_IF_ERROR(file.readRecordOfTag(tagOf(LegacyFieldTag::formulaText), text));
        const std::wstring formulaName = withoutFormulaPrefix(LegacyBytes(name).text(0));
        RDFormulaFieldDefinition* formula = fields.findFormulaField(formulaName);
        if (formula)
            formula->setKind(static_cast<FormulaKind>(header.kind));
        else
            formula = &fields.addFormulaField(formulaName, {.kind = static_cast<FormulaKind>(header.kind)});
        formula->setText(LegacyBytes(text).text(0), FormulaSyntax::zentyrScript);
        formula->setValueType(static_cast<ValueType>(header.valueType));
        formula->setLength(header.valueLength);
        // They decide, until the formulas are compiled, which formulas the saved records hold a value of.
        formula->setStoredEvaluationFlags(header.firstFlag != 0, header.secondFlag != 0, header.thirdFlag != 0);
        // Read after the formula is complete. The list has to be consumed even though its fields
        // are not kept, because the next formula's header follows it.
        RETURN_IF_ERROR(readFieldReferenceList(file, header.referenceCount));
    }
    return readParameterFields(file, counts.parameterFields);
}

Status RDLegacyReportReader::readParameterFields(CSTLVFile& file, std::uint16_t count)
{
    for (std::uint16_t index = 0; index < count; ++index) {
        RDFieldDefinition* field = nullptr;
        std::wstring name;
        // The field has to come out as a parameter field. A reference that yields no field fails
        // too, since dynamic_cast turns null into null.
        if (!succeeded(readFieldReference(file, field, name)) || !dynamic_cast<RDPromptingVarFieldDefinition*>(field))
            return reportError(FileError::invalidTlvRecord);
    }
    return Status::ok;
}

// Reads pairs of a sort record and a field reference for either the record sorts or the group
// sorts. Passing the present size as the index appends, so the sort order is the order in the
// file.
Status RDLegacyReportReader::readSortFields(CSTLVFile& file, std::uint16_t count, bool groupSorts)
{
    RDReportDefinition& definition = *m_document.getReportDefinition();
    for (std::uint16_t index = 0; index < count; ++index) {
        std::array<std::uint8_t, 2> bytes{};
        std::uint16_t length = bytes.size();
        RDFieldDefinition* field = nullptr;
        std::wstring name;
        // The order of the conditions matters: the reference follows the sort record, so it is
        // read only after that record has been read in full. A reference may succeed without
        // giving a field, which is of no use for sorting and is refused.
        if (!succeeded(file.readRecordUpTo(tagOf(LegacyFieldTag::sortField), bytes.data(), length)) ||
            length < bytes.size() || !succeeded(readFieldReference(file, field, name)) || !field)
            return reportError(FileError::invalidTlvRecord);
        std::uint16_t direction = 0;
        LegacyBytes(bytes).read(0, direction);
        // The direction is stored again as it stands when the report is saved.
        if (direction > static_cast<std::uint16_t>(SortDirection::specified))
            return reportError(FileError::invalidTlvRecord);
        auto sortField = std::make_unique<RDSortField>(field, static_cast<SortDirection>(direction));
        if (groupSorts)
            definition.setGroupSortField(definition.groupSortFields().size(), std::move(sortField));
        else
            definition.setRecordSortField(definition.recordSortFields().size(), std::move(sortField));
    }
    return Status::ok;
}

// The fields found are dropped; what counts are the side effects of readFieldReference, such as
// making a formula or adding a slot, and the move past the records. A reference that fails is
// skipped with its error cleared, so the list itself always succeeds.
Status RDLegacyReportReader::readFieldReferenceList(CSTLVFile& file, std::uint16_t count)
{
    for (std::uint16_t index = 0; index < count; ++index) {
        RDFieldDefinition* field = nullptr;
        std::wstring name;
        if (!succeeded(readFieldReference(file, field, name)))
            clearCurrentError();
    }
    return Status::ok;
}

// A reference is a header record with two column values, followed by a record whose tag tells the
// kind of field. Success does not promise a field: an unknown tag, a record with just a name, and
// a summary without a group outside a cross-tab all leave it null, so callers that need one must
// test it.
Status RDLegacyReportReader::readFieldReference(CSTLVFile& file, RDFieldDefinition*& field, std::wstring& name)
{
    field = nullptr;
    LegacyReferenceHeader header;
    RETURN_IF_ERROR(readLegacyReferenceHeader(file, header));
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(file.readRecord(tag, length, data));
    RDFieldManager& fields = *m_document.getReportDefinition()->getFieldManager();
    switch (static_cast<LegacyFieldTag>(tag)) {
    case LegacyFieldTag::databaseField:
    case LegacyFieldTag::prefixedDatabaseField:
        return readDatabaseFieldRecord(tag, data, header.firstColumn, header.secondColumn, field);
    case LegacyFieldTag::summary: return readSummaryReference(file, data, field);
    case LegacyFieldTag::formulaName:
    case LegacyFieldTag::specialField:
    case LegacyFieldTag::nameOnly:
    case LegacyFieldTag::groupNameField:
    case LegacyFieldTag::parameterField:
        // This check serves the five kinds listed above at once, as the second switch reads their
        // data without testing for emptiness.
        if (data.empty())
            return reportError(FileError::invalidTlvRecord);
        break;
    default: return Status::ok;
    }
    switch (static_cast<LegacyFieldTag>(tag)) {
    case LegacyFieldTag::formulaName: {
        // A formula may be named before its definition: it is made empty, and its text comes with the definition.
        const std::wstring formulaName = withoutFormulaPrefix(LegacyBytes(data).text(0));
        RDFormulaFieldDefinition* formula = fields.findFormulaField(formulaName);
        field = formula ? formula : &fields.addFormulaField(formulaName);
        return addSavedRecordsSlot(*field, header.firstColumn, header.secondColumn, true);
    }
    case LegacyFieldTag::specialField: {
        std::uint16_t kind = 0;
        LegacyBytes(data).read(0, kind);
        RDSpecialVarFieldDefinition* special = nullptr;
        RETURN_IF_ERROR(
            fields.getSpecialVarField(static_cast<SpecialVarType>(convertLegacySpecialFieldKind(kind)), special));
        field = special;
        return Status::ok;
    }
    case LegacyFieldTag::nameOnly: name = LegacyBytes(data).text(0); return Status::ok;
    case LegacyFieldTag::parameterField: return readParameterReference(data, field);
    // Of the five kinds that reach this switch, the group name is the one without a case of its
    // own.
    default: return readGroupNameReference(data, field);
    }
}

Status RDLegacyReportReader::readDatabaseFieldRecord(std::uint16_t tag, std::span<const std::uint8_t> data,
                                                     std::uint16_t firstColumn, std::uint16_t secondColumn,
                                                     RDFieldDefinition*& field)
{
    constexpr std::size_t prefixSize = 8;
    // A prefixed record of 20 bytes has its name in the last 12. One of 8 bytes or fewer has no
    // room for a name and is refused, as is an empty record without a prefix.
    const std::size_t skipped = tag == tagOf(LegacyFieldTag::prefixedDatabaseField) ? prefixSize : 0;
    if (data.size() <= skipped)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(readDatabaseFieldReference(data.subspan(skipped), field));
    return addSavedRecordsSlot(*field, firstColumn, secondColumn, false);
}

// Reads a database field that comes without a reference header of its own, so the caller supplies
// the two column values.
Status RDLegacyReportReader::readBlobFieldRecord(CSTLVFile& file, std::uint16_t firstColumn, std::uint16_t secondColumn,
                                                 RDFieldDefinition*& field)
{
    field = nullptr;
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(file.readRecord(tag, length, data));
    // Whatever its tag, the record names a database field; only the prefixed one's name starts further in.
    if (tag != tagOf(LegacyFieldTag::prefixedDatabaseField))
        tag = tagOf(LegacyFieldTag::databaseField);
    return readDatabaseFieldRecord(tag, data, firstColumn, secondColumn, field);
}

// Builds a summary field from its operation, the field it summarises and the place it belongs to.
// The summarised field is read before the place is looked at, so its records are consumed even
// when no summary is made.
Status RDLegacyReportReader::readSummaryReference(CSTLVFile& file, std::span<const std::uint8_t> data,
                                                  RDFieldDefinition*& field)
{
    LegacySummaryRecord record;
    RETURN_IF_ERROR(parseLegacySummary(data, record));
    // Checked before the cast, so that the key never holds an operation beyond the last one.
    if (record.operation > static_cast<std::uint16_t>(SummaryOperation::nthMostFrequent))
        return reportError(FileError::invalidTlvRecord);
    // The summarised field follows as a reference of its own; a damaged file could nest them without end.
    if (m_referenceDepth >= maximumReferenceDepth)
        return reportError(FileError::invalidTlvRecord);
    RDFieldDefinition* summarised = nullptr;
    std::wstring name;
    ++m_referenceDepth;
    const Status nested = readFieldReference(file, summarised, name);
    // Lowered before the result is tested, so the depth is right again after a failure too. Lists
    // go on after a failed reference, and a depth left too high would make them refuse good
    // summaries.
    --m_referenceDepth;
    if (failed(nested) || !summarised)
        return reportError(FileError::invalidTlvRecord);
    SummaryKey key{.field = summarised, .operation = static_cast<SummaryOperation>(record.operation)};
    // A stored section number ties the summary to the group or report area of that section.
    // Without one it belongs to the cross-tab being converted, and if there is none the field
    // stays null with a success status.
    if (record.hasSection) {
        key.areaPair = getAreaPairForLegacySection(record.section);
        if (!key.areaPair)
            return reportError(Status::notSupported);
    } else if (RDCrossTabObject* crossTab = m_sections ? m_sections->crossTabBeingConverted() : nullptr) {
        // Without a group the summary is the grid's that is being read.
        key.crossTab = crossTab;
    } else {
        return Status::ok;
    }
    RDSummaryFieldDefinition* summary = nullptr;
    RETURN_IF_ERROR(m_document.getReportDefinition()->getFieldManager()->getSummaryField(key, summary));
    field = summary;
    return Status::ok;
}

// The record holds the group number at offset 0 and the kind of name at offset 2. The kind is
// checked before it is cast.
Status RDLegacyReportReader::readGroupNameReference(std::span<const std::uint8_t> data, RDFieldDefinition*& field)
{
    std::uint16_t group = 0;
    std::uint16_t kind = 0;
    const LegacyBytes values(data);
    values.read(0, group);
    values.read(2, kind);
    if (kind > static_cast<std::uint16_t>(GroupNameKind::detached))
        return reportError(FileError::invalidTlvRecord);
    field = &m_document.getReportDefinition()->getFieldManager()->getGroupNameField(static_cast<GroupNameKind>(kind),
                                                                                    group);
    return Status::ok;
}

// Gives null when the number leads to no area, which readSummaryReference reports as not
// supported.
RDAreaPair* RDLegacyReportReader::getAreaPairForLegacySection(std::uint16_t number) const
{
    RDArea* area = LegacySectionConverter::areaOfNumber(*m_document.getReportDefinition(), m_header, number);
    return area ? area->getAreaPair() : nullptr;
}

Status RDLegacyReportReader::readDatabaseFieldReference(std::span<const std::uint8_t> text, RDFieldDefinition*& field)
{
    // The table and the field are joined by a dot, or in some files by a colon.
    std::wstring qualifiedName = LegacyBytes(text).text(0);
    // The colon counts as the separator only when there is no dot: "Orders:Amount" becomes
    // "Orders.Amount", while "a:b.c" stays as it is. Just the first colon is replaced.
    if (const std::size_t colon = qualifiedName.find(L':');
        colon != std::wstring::npos && qualifiedName.find(L'.') == std::wstring::npos)
        qualifiedName[colon] = L'.';
    RDReportDefinition& definition = *m_document.getReportDefinition();
    IQEField* object = nullptr;
    // The name must be known to the database definition before the field manager is asked. The
    // object found is not used further; the lookup's status is what matters here.
    RETURN_IF_ERROR(definition.getDatabaseDefinition()->findField(qualifiedName, object));
    RDDatabaseFieldDefinition* databaseField = nullptr;
    RETURN_IF_ERROR(definition.getFieldManager()->findDatabaseField(qualifiedName, databaseField));
    field = databaseField;
    return Status::ok;
}

Status RDLegacyReportReader::readParameterReference(std::span<const std::uint8_t> data, RDFieldDefinition*& field)
{
    const LegacyParameterRecord parameter = parseLegacyParameter(data);
    ParameterOptions options;
    options.valueType = static_cast<ValueType>(parameter.valueType);
    options.prompt = parameter.promptText;
    // An empty default adds no entry, so the parameter has no default value instead of an empty
    // one.
    if (!parameter.defaultValue.empty()) {
        ValueBytes value;
        value.assign(parameter.defaultValue.data(), parameter.defaultValue.size());
        options.defaultValues.push_back({.value = std::move(value)});
    }
    RDPromptingVarFieldDefinition* made = nullptr;
    RETURN_IF_ERROR(
        m_document.getReportDefinition()->getFieldManager()->addPromptingVarField(parameter.name, options, made));
    field = made;
    return Status::ok;
}

// Compares the group count with the bytes left, before any group is made for it. The estimate is a
// lower bound, counting the record headers without their contents, so a passing count may still
// turn out too high later on.
Status RDLegacyReportReader::checkFileHoldsGroups(CSTLVFile& file) const
{
    // A group's options and its header and footer sections are a record each, and come after this point.
    constexpr std::uint32_t leastRecordsOfAGroup = 3;
    std::uint32_t remaining = 0;
    RETURN_IF_ERROR(file.remainingBytes(remaining));
    // Multiplied in 64 bits, so that a large count cannot wrap round to a small product and pass.
    if (std::uint64_t{m_header.groupCount} * leastRecordsOfAGroup * tlvHeaderSize > remaining)
        return reportError(FileError::invalidTlvRecord);
    return Status::ok;
}

// Initialises the definition with what the earlier steps left in members and makes the empty
// groups. It has to run before the formulas, sort fields and sections are read, because their
// references can name a group.
Status RDLegacyReportReader::setUpDefinition(CSTLVFile& file)
{
    RDReportDefinition& definition = *m_document.getReportDefinition();
    // The options came from the database block; the page areas are those of a main report.
    RETURN_IF_ERROR(definition.initialise(std::move(m_printer), !m_document.isSubdocument(), false));
    // The texts were read before the definition was set up. Passing the formula's own syntax back
    // changes the text alone.
    for (const auto& [formula, text] : {std::pair{definition.getRecordSelection(), &m_recordSelection},
                                        {definition.getGroupSelection(), &m_groupSelection}})
        formula->setText(*text, formula->getSyntax());
    m_document.setFileVersion(m_header.version);
    // Has to stay ahead of the loop, which would otherwise make as many groups as a damaged header
    // asks for.
    RETURN_IF_ERROR(checkFileHoldsGroups(file));
    for (std::uint16_t group = 0; group < m_header.groupCount; ++group)
        definition.insertGroupAreaPair(std::make_unique<RDGroupAreaPair>(group, definition), false);
    return Status::ok;
}

// The title comes before the comments in the file. Where a text is missing or empty, the
// document's summary info is left untouched.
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

// Two formula records follow one another, the record selection first. Their tags do not tell them
// apart, so their order decides which is which.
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
    // The file reads from the block, so the block is declared first and outlives it.
    MemoryTLVFile blockFile(block);
    RDReportDefinition& definition = *m_document.getReportDefinition();
    // The block's options replace those of a new report where it has them.
    definition.options().resetFromOptionGroups();
    std::unique_ptr<DBDatabaseDefinition> database;
    RETURN_IF_ERROR(createDatabaseDefinitionFromLegacy(definition, blockFile, database));
    // Field references look up their names in this definition, so it must be in place before the
    // first of them is read.
    definition.setDatabaseDefinition(std::move(database));
    return Status::ok;
}

Status RDLegacyReportReader::readPageSetup(CSTLVFile& file)
{
    // Read for a subreport as well, since the margins follow this record in the file; the printer
    // is dropped only afterwards, and setUpDefinition then passes on a null one.
    RETURN_IF_ERROR(readLegacyPrinter(file, m_printer));
    // A subreport prints with its main report's printer.
    if (m_document.isSubdocument())
        m_printer.reset();
    return readLegacyMargins(file, m_margins);
}

} // namespace zentyr
