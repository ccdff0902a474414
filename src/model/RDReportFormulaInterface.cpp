/*
 * Answers a formula's questions about fields, groups and record values by handing each to the
 * report definition, its field manager or the context now reading records. Value lookups go
 * through context(), where a window lent by exchangeEvaluationContext comes before the context
 * installed with setFormulaContext. With neither, lookups succeed with an empty value, the record
 * questions answer false, and variables live in the interface's own store. Only forEachField and
 * serialize test the definition pointer; the other methods that use it need it set.
 */
#include "model/RDReportFormulaInterface.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/RDReportObject.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/window/DSRecordWindow.h"
#include "support/NotBuiltYet.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

// Tags 276 and 277 bracket the variables. writeRecords and readRecords share both constants, so
// changing one alters the stored form and the reader together.
constexpr RecordType beginRecord{.tag = 276, .version = 0x0700, .width = LengthWidth::none};
constexpr RecordType endRecord{.tag = 277, .version = 0x0700, .width = LengthWidth::none};
constexpr std::uint16_t legacyVersion = 0x0500;

// The implicit conversion to the FormulaContext base needs the complete DSRecordWindow, which is
// included above. No ownership passes.
FormulaContext* contextOf(DSRecordWindow& records)
{
    return &records;
}

/// Whether the current record of `records` holds a text of the field in its stored block, present and whole, that the
/// whole lookup would answer from the block as it lies: as the record reads it in place, but wherever it lies, for a
/// reader that wants to know only that it is there. Not a text that may be the mark of one kept beside the record,
/// whose fetching may fail, nor a record at the end or with parts not loaded, nor one that reads through others.
bool holdsStoredText(const DSRecordWindow& records, RDFieldDefinition& field, FieldPlaceHint& hint)
{
    // As the window reads a record's own values: parameters and running totals are not among them.
    const DSRecordBuffer* record = records.current();
    // On this exit the hint stays as the caller passed it, and holdsFieldValueAt then reads its
    // storedText.
    if (!records.getDataSource() || !record || field.getFieldKind() == FieldKind::parameter ||
        field.getFieldKind() == FieldKind::runningTotal)
        return false;
    // A short stored value is read from the blocks alone where the parts that the lookup would load are loaded and
    // the buffer reads its own blocks.
    if (!record->hintedSlot(field, hint) || !hint.storedText || record->isAtEnd() ||
        !record->readsBlocksAlone(BlocksReading::storedPlain))
        return false;
    // The hint's offset and presence bit count within one of two blocks, so the same block must
    // serve both tests and the length.
    const std::span<const std::uint8_t> block =
        record->getStoredBlock(hint.inFormulaBlock ? StoredBlock::formulas : StoredBlock::values);
    // The offset is checked before anything is read through it. One equal to the size is already
    // past the end: in a block of 40 bytes, 0 to 39 pass.
    if (hint.offset >= block.size() || !isPresent(block, hint.presenceBit))
        return false;
    const std::size_t textBytes = textBytesIn(block, hint.offset);
    // A length of 0 counts as no usable text. With textMayLieBeside set, a length of exactly one
    // wide character is refused as a possible mark, while two characters pass; with the flag
    // clear, one character passes too.
    return textBytes != 0 && !(hint.textMayLieBeside && textBytes == sizeof(wchar_t));
}

/// The cross-tab that the object is, or lies in.
const CrossTabRole* crossTabOf(CSObject* formattedObject)
{
    const auto* object = objectCast<RDReportObject>(formattedObject);
    // Takes a single step outwards, not a walk up through several containers.
    if (object && object->getContainingObject())
        object = object->getContainingObject();
    // dynamic_cast hands a null object on as null, so one result covers both no report object and
    // no cross-tab.
    return dynamic_cast<const CrossTabRole*>(object);
}

} // namespace

// The own value store is made at once, so getVariableManager has one to give before any context
// exists. The definition is held as a plain pointer and may be null until serialize reads one.
RDReportFormulaInterface::RDReportFormulaInterface(RDReportDefinition* definition)
    : m_definition(definition), m_ownValues(makeRef<FLFormulaVariableValues>())
{}

RDReportFormulaInterface::~RDReportFormulaInterface() = default;

RDFieldManager& RDReportFormulaInterface::fieldManager() const
{
    return *m_definition->getFieldManager();
}

// While a window is lent it answers for variables as well as for records. The result may be null,
// so callers must test it.
FormulaContext* RDReportFormulaInterface::context() const
{
    return m_records ? contextOf(*m_records) : m_context.get();
}

// Stored forms

Status RDReportFormulaInterface::writeRecords(CSRecordStream& stream) const
{
    // The first failure returns at once, so a begin record can be left in the stream without its
    // end record.
    RETURN_IF_ERROR(stream.writeRecord(beginRecord));
    RETURN_IF_ERROR(writeVariables(stream));
    return stream.writeRecord(endRecord);
}

// Mirrors the order of writeRecords. If the end record cannot be read, the variables already read
// are not undone here.
Status RDReportFormulaInterface::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.readRecord(beginRecord));
    RETURN_IF_ERROR(readVariables(stream));
    return stream.readRecord(endRecord);
}

Status RDReportFormulaInterface::serialize(CSArchive& archive)
{
    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(archive.readLegacyVersion(legacyVersion));
    RETURN_IF_ERROR(archive.readObject(m_definition));
    RETURN_IF_ERROR(archive.readObject(fields));
    // The archive names the field manager separately, and it must be the very object the
    // definition holds. The null tests come first because the comparison dereferences the
    // definition. On failure m_definition already holds what the archive gave.
    if (!m_definition || !fields || fields != m_definition->getFieldManager())
        return StreamError::invalidData;
    return FLFormulaInterface::serialize(archive);
}

// The main report and the run

FLFormulaInterface* RDReportFormulaInterface::mainReportInterface() const
{
    // Null tells both callers that this report is itself the main one, or that the main definition
    // has no interface; they pass the null on.
    return m_definition->isSubreport() ? m_definition->getMainDefinition().getFormulaInterface() : nullptr;
}

FLFormulaVariableManager* RDReportFormulaInterface::getMainReportVariables()
{
    FLFormulaInterface* main = mainReportInterface();
    return main ? &main->variables() : nullptr;
}

FLUserFunctionLibraries* RDReportFormulaInterface::getMainReportUserFunctionLibraries()
{
    FLFormulaInterface* main = mainReportInterface();
    return main ? &main->userFunctionLibraries() : nullptr;
}

// The store follows context(), and nothing here copies values between the two stores: a variable
// set in m_ownValues is not carried over when a context takes its place.
FLFormulaVariableValues* RDReportFormulaInterface::getVariableManager()
{
    FormulaContext* current = context();
    return current ? current->getVariableManager() : m_ownValues.get();
}

bool RDReportFormulaInterface::isCaseSensitiveComparison()
{
    return !m_definition->isCaseInsensitiveCompare();
}

// The definition

void RDReportFormulaInterface::forEachField(const std::function<void(RDFieldDefinition&)>& visit)
{
    // An interface built without a definition simply has no fields to visit.
    if (!m_definition || !m_definition->getFieldManager())
        return;
    for (const FieldKind kind : {FieldKind::formula, FieldKind::customFunction}) {
        fieldManager().forEachField(kind, [&](RDFieldDefinition& field) {
            // The visitor returns nothing, so the field manager gets a constant true and no
            // visitor can influence the walk.
            visit(field);
            return true;
        });
    }
}

Status RDReportFormulaInterface::findFieldByName(std::wstring_view name, RDFieldDefinition*& field)
{
    return fieldManager().findFieldByName(name, field);
}

RDReportAlert* RDReportFormulaInterface::findAlert(std::wstring_view name)
{
    return m_definition->findAlert(name);
}

Status RDReportFormulaInterface::findOrCreateSummaryField(const SummaryRequest& request, RDFieldDefinition*& field)
{
    // The percentage level is that of the total group, or 0 when the request names none: a total
    // group at level 2 gives 2.
    const SummaryKey key{
        .areaPair = request.group,
        .field = request.field,
        .operation = request.operation,
        .secondField = request.secondField,
        .parameter = request.parameter,
        .isPercentage = request.isPercentage,
        .percentageLevel = static_cast<std::int16_t>(request.totalGroup ? request.totalGroup->getGroupLevel() : 0),
    };
    // A reference to a base pointer cannot bind to a derived one, hence the typed local. It is
    // copied to field on failure too, so callers should go by the status.
    RDSummaryFieldDefinition* summary = nullptr;
    const Status status = fieldManager().getSummaryField(key, summary);
    field = summary;
    return status;
}

Status RDReportFormulaInterface::findOrCreateSpecialField(SpecialVarType type, RDFieldDefinition*& field)
{
    RDSpecialVarFieldDefinition* special = nullptr;
    const Status status = fieldManager().getSpecialVarField(type, special);
    field = special;
    return status;
}

Status RDReportFormulaInterface::findOrCreateGroupNameField(RDAreaPair& group, RDFieldDefinition*& field)
{
    // Cleared first, so that a refused area pair, one that is not a group, leaves null and no
    // stale field.
    field = nullptr;
    if (group.getKind() != AreaPairKind::group)
        return Status::notSupported;
    field = &fieldManager().getGroupNameField(GroupNameKind::reportGroup, group.getGroupNumber());
    return Status::ok;
}

Status RDReportFormulaInterface::validateCustomFunctionName(std::wstring_view name)
{
    return fieldManager().checkCustomFunctionName(name);
}

// Groups

RDAreaPair* RDReportFormulaInterface::getReportAreaPair()
{
    return m_definition->getReportAreaPair();
}

RDAreaPair* RDReportFormulaInterface::findGroupAreaPair(RDFieldDefinition& field, std::int32_t condition)
{
    return m_definition->findGroupAreaPair(field, condition);
}

std::optional<std::int32_t> RDReportFormulaInterface::findGroupCondition(ValueType fieldType, std::wstring_view text)
{
    return parseGroupConditionName(text, fieldType);
}

Status RDReportFormulaInterface::getGroupLevel(RDAreaPair& group, std::uint16_t& level)
{
    // The cast keeps the low 16 bits, so levels must lie in 0 to 65535; -1 would come out as
    // 65535.
    level = static_cast<std::uint16_t>(group.getGroupLevel());
    return Status::ok;
}

bool RDReportFormulaInterface::isFieldConstantOverGroupOf(RDFieldDefinition& field,
                                                          const std::vector<RDFieldDefinition*>& earlierFields)
{
    return m_definition->isComputableWith(field, earlierFields);
}

// Only a formula with a linked formula is restricted: the field must then be computable with that
// linked formula's fields. Every other formula gets true.
bool RDReportFormulaInterface::isGroupLevelUsableBy(RDFieldDefinition& field, RDFormulaFieldDefinitionBase& formula)
{
    const auto* alertFormula = objectCast<RDFormulaFieldDefinition>(&formula);
    const RDFormulaFieldDefinition* other = alertFormula ? alertFormula->getLinkedFormula() : nullptr;
    return !other || m_definition->isComputableWithFieldsOf(field, *other);
}

// Records

DSRecordWindow* RDReportFormulaInterface::exchangeEvaluationContext(DSRecordWindow* records)
{
    // The caller gets the previous window back and should reinstall it, which lets evaluations
    // nest. The window is only borrowed, so it must be exchanged out before it is destroyed.
    return std::exchange(m_records, records);
}

bool RDReportFormulaInterface::hasEvaluationContext(bool foldsRunValues)
{
    // A subreport's parameters change from one instance to the next.
    return context() && (foldsRunValues || !m_definition->isSubreport());
}

// Stricter than hasEvaluationContext: in a main report with a context but foldsRunValues false,
// that one answers true and this one false.
bool RDReportFormulaInterface::isRecordContext(bool foldsRunValues)
{
    return context() && foldsRunValues;
}

Status RDReportFormulaInterface::getFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldValue& value)
{
    // Emptied before the lookup, so without a context the caller sees success with no value, not
    // an earlier result.
    value = nullptr;
    FormulaContext* current = context();
    return current ? current->getFieldValueAt(position, field, value) : Status::ok;
}

Status RDReportFormulaInterface::getFieldValueAtHinted(RecordPosition position, RDFieldDefinition& field,
                                                       FieldValue& value, FieldPlaceHint& hint)
{
    value = nullptr;
    FormulaContext* current = context();
    return current ? current->getFieldValueAtHinted(position, field, value, hint) : Status::ok;
}

// Without a context bytes is left untouched, so it may be read only after a true result.
bool RDReportFormulaInterface::readFixedFieldValueAt(RecordPosition position, RDFieldDefinition& field,
                                                     FieldPlaceHint& hint, const void*& bytes)
{
    FormulaContext* current = context();
    return current && current->readFixedFieldValueAt(position, field, hint, bytes);
}

bool RDReportFormulaInterface::holdsFieldValueAt(RecordPosition position, RDFieldDefinition& field,
                                                 FieldPlaceHint& hint)
{
    // Stored text is looked for only in the current record of a lent window. Other positions, and
    // an installed context, go straight to the fixed-size read below.
    if (m_records && position == RecordPosition::current) {
        if (holdsStoredText(*m_records, field, hint))
            return true;
        // A text that the record does not hold plainly in its block is the whole lookup's to answer.
        if (hint.storedText)
            return false;
    }
    // Fields without stored text, such as numbers, end here. The call needs somewhere to put the
    // address, but only its answer is used.
    const void* bytes = nullptr;
    return readFixedFieldValueAt(position, field, hint, bytes);
}

Status RDReportFormulaInterface::getFieldValuesAt(RecordPosition position, RDFieldDefinition& field,
                                                  std::vector<FieldValue>& values, std::vector<RangeBounds>& bounds)
{
    // Both lists are emptied even when no context can fill them again.
    values.clear();
    bounds.clear();
    FormulaContext* current = context();
    return current ? current->getFieldValuesAt(position, field, values, bounds) : Status::ok;
}

bool RDReportFormulaInterface::isInRepeatedGroupHeader()
{
    return context() && context()->isInRepeatedGroupHeader();
}

bool RDReportFormulaInterface::isOnFirstRecord()
{
    return context() && context()->isOnFirstRecord();
}

bool RDReportFormulaInterface::isOnLastRecord()
{
    return context() && context()->isOnLastRecord();
}

Status RDReportFormulaInterface::getDrillDownGroupLevel(std::uint16_t& level)
{
    // Level 0 is reported when there is no context, and the status is ok either way.
    level = context() ? context()->getDrillDownGroupLevel() : 0;
    return Status::ok;
}

bool RDReportFormulaInterface::pollForCancel()
{
    return context() && context()->pollForCancel();
}

// Grids

std::optional<ValueType> RDReportFormulaInterface::findGridGroupValueType(CSObject* formattedObject,
                                                                          std::wstring_view name)
{
    const CrossTabRole* crossTab = crossTabOf(formattedObject);
    // Outside a cross-tab any name gets the string type. Inside one the cross-tab's answer stands,
    // even an empty one.
    return crossTab ? crossTab->findGroupValueType(name) : ValueType::string;
}

FLFormulaInterface::FieldValue RDReportFormulaInterface::getGridValue(CSObject* grid, std::wstring_view name)
{
    // A null grid, or an object that is no grid cell, gives a null value and no error.
    const auto* cell = dynamic_cast<const GridCellContext*>(grid);
    return cell ? cell->getGroupValue(name) : nullptr;
}

FLFormulaInterface::FieldValue RDReportFormulaInterface::getGridValue(CSObject* grid, RDFieldDefinition& groupName)
{
    const auto* cell = dynamic_cast<const GridCellContext*>(grid);
    return cell ? cell->getHeadingValue(groupName) : nullptr;
}

} // namespace zentyr
