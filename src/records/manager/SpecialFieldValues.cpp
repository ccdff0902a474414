/*
 * Gathers the values of a report's special fields and writes them into one of two kinds of record.
 * The public functions wrap their record in a ValueWriter, so that fillWith and refreshWith serve
 * both kinds; the overloads of setValue hold the only difference. For each type, setSpecialValue
 * finds the report's field, asks valueOf for the value and hands both to the writer. Dates must be
 * settled before that: fillWith sets the print date and time first, because the data's date and
 * time may fall back on them.
 */
#include "records/manager/SpecialFieldValues.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/ValueType.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "records/buffers/DSDataSourceRecord.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/manager/ManagerMessages.h"
#include "support/dates/Dates.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <variant>

namespace zentyr {

namespace {

/// What a special field holds: nothing (null), a 32-bit number, or a text.
using SpecialValue = std::variant<std::monostate, std::int32_t, std::wstring>;

// Cuts to maxStringLength characters, which do not include the terminator that the writers add.
std::wstring cut(std::wstring text)
{
    if (text.size() > maxStringLength)
        text.resize(maxStringLength);
    return text;
}

std::wstring formulaText(const RDFormulaFieldDefinition* formula)
{
    return formula ? cut(formula->getText()) : std::wstring();
}

/// The value of one kind of special field, in the order of the formula record; none for the kinds that the record
/// does not keep.
std::optional<SpecialValue> valueOf(SpecialVarType type, RDReportDocument& document, const SpecialValueSource& source)
{
    // A subreport has a title of its own, its report name, but its comments and file name are null
    // and its author is an empty text.
    const bool isMain = !document.isSubdocument();
    const RDReportDefinition* report = document.getReportDefinition();
    switch (type) {
    case SpecialVarType::printDate: return SpecialValue(document.getPrintDate());
    case SpecialVarType::printTime: return SpecialValue(document.getPrintTime());
    case SpecialVarType::modificationDate: return SpecialValue(document.getModificationDate());
    case SpecialVarType::modificationTime: return SpecialValue(document.getModificationTime());
    case SpecialVarType::dataDate: return SpecialValue(source.savedDataDate);
    case SpecialVarType::dataTime: return SpecialValue(source.savedDataTime);
    case SpecialVarType::reportTitle:
        return SpecialValue(cut(isMain ? document.getSummaryTitle() : document.getReportName()));
    case SpecialVarType::reportComments:
        return isMain ? SpecialValue(cut(document.getSummaryComments())) : SpecialValue();
    case SpecialVarType::recordSelection:
        // A report without the formula gives null, while a formula with no text gives an empty
        // text.
        return report && report->getRecordSelection() ? SpecialValue(formulaText(report->getRecordSelection()))
                                                      : SpecialValue();
    case SpecialVarType::groupSelection:
        return report && report->getGroupSelection() ? SpecialValue(formulaText(report->getGroupSelection()))
                                                     : SpecialValue();
    case SpecialVarType::filename: return isMain ? SpecialValue(cut(document.getPathName())) : SpecialValue();
    case SpecialVarType::fileAuthor:
        return SpecialValue(isMain ? cut(document.getSummaryInfo().getAuthor()) : std::wstring());
    case SpecialVarType::fileCreationDate: {
        // A subreport takes the same way as a main report whose creation day is unknown:
        // invalidDay becomes null and is not written as a number.
        const DayNumber created = isMain ? document.getSummaryInfo().getCreateDayNumber() : invalidDay;
        return created == invalidDay ? SpecialValue() : SpecialValue(created);
    }
    case SpecialVarType::horizontalPageNumber: return SpecialValue(std::int32_t{1});
    // No value at all differs from the null of an empty SpecialValue: setSpecialValue then leaves
    // the field untouched, where a null is written over what the record held.
    default: return std::nullopt;
    }
}

/// Where the values go: a record buffer's computed values, or the values of a data source's record.
using ValueWriter = std::function<Status(RDFieldDefinition& field, const SpecialValue& value)>;

Status setValue(DSRecordBuffer& record, RDFieldDefinition& field, const SpecialValue& value)
{
    // The record takes the value by address: a 32-bit number, a NUL-ended wide text, or a null
    // pointer for a null value.
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return record.setComputedValue(field, number);
    if (const auto* text = std::get_if<std::wstring>(&value))
        return record.setComputedValue(field, text->c_str());
    return record.setComputedValue(field, nullptr);
}

/// A field that the record keeps no slot for takes no value.
Status setValue(DSDataSourceRecord& record, RDFieldDefinition& field, const SpecialValue& value)
{
    const std::vector<DSFieldSlot>& specials = record.getFields().specials;
    // Slots are matched by the address of the field definition, so an equal definition at another
    // address is not found.
    const auto slot = std::ranges::find(specials, &field, &DSFieldSlot::field);
    if (slot == specials.end())
        return Status::ok;
    // Left empty, the block stands for null. An empty text still gets a block holding its
    // terminator, so the two stay distinct.
    std::optional<std::vector<std::uint8_t>> block;
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        block.emplace(sizeof *number);
        std::memcpy(block->data(), number, sizeof *number);
    } else if (const auto* text = std::get_if<std::wstring>(&value)) {
        // The size is in bytes and counts the terminator: with the two-byte wchar_t of Windows,
        // "abc" takes (3 + 1) * 2 = 8 bytes.
        block.emplace((text->size() + 1) * sizeof(wchar_t));
        std::memcpy(block->data(), text->c_str(), block->size());
    }
    record.setValueBlock(DSDataSourceRecord::Side::others, slot->nullBit, std::move(block));
    return Status::ok;
}

Status setSpecialValue(const ValueWriter& write, RDReportDocument& document, SpecialVarType type,
                       const SpecialValueSource& source)
{
    const RDFieldManager* fields = document.getFieldManager();
    RDSpecialVarFieldDefinition* field = fields ? fields->findSpecialVarField(type) : nullptr;
    // A report without the field has nothing to fill, which is no failure; the value is not even
    // worked out.
    if (!field)
        return Status::ok;
    const std::optional<SpecialValue> value = valueOf(type, document, source);
    if (!value)
        return Status::ok;
    const Status status = write(*field, *value);
    return failed(status) ? reportError(ManagerError::specialValues, status) : Status::ok;
}

// Changes the document and the source as well as the record: missing print dates and times are set
// in the document, and the data's date and time that were used come back in the source.
Status fillWith(const ValueWriter& write, SpecialValueSource& source)
{
    RDReportDocument& document = source.document;
    if (document.getPrintDate() == RDReportDocument::notSet)
        document.setPrintDate(getTodayDayNumber(), false);
    if (document.getPrintTime() == RDReportDocument::notSet)
        document.setPrintTime(getNowSecondOfDay(), false);

    // The date and the time fall back separately, so a source that knows only its date keeps it
    // and takes the print time.
    if (source.savedDataDate == SpecialValueSource::unset)
        source.savedDataDate = document.getPrintDate();
    if (source.savedDataTime == SpecialValueSource::unset)
        source.savedDataTime = document.getPrintTime();
    // Comes last because fresh records override even a date and time that the source already had.
    // Both come from one reading of the clock, so they belong to the same moment.
    if (source.readsFreshRecords) {
        const DateTime now = getNow();
        source.savedDataDate = now.day;
        source.savedDataTime = now.second;
    }

    // The first failure ends the loop, and the values written before it stay in the record.
    for (const SpecialVarType type : keptSpecialVarTypes)
        RETURN_IF_ERROR(setSpecialValue(write, document, type, source));
    return Status::ok;
}

// Takes the document's print date and time as they stand; unlike fillWith, it does not set missing
// ones.
Status refreshWith(const ValueWriter& write, RDReportDocument& document)
{
    // Only the print date and time change: the title, the file's name, the data's date and the rest stay as they were
    // read, so that a report printed again from its saved data shows them unchanged.
    const SpecialValueSource none{document};
    RETURN_IF_ERROR(setSpecialValue(write, document, SpecialVarType::printDate, none));
    return setSpecialValue(write, document, SpecialVarType::printTime, none);
}

template <class Record>
ValueWriter writerInto(Record& record)
{
    // The record is held by reference and must outlive the writer. Its type picks the overload of
    // setValue.
    return [&record](RDFieldDefinition& field, const SpecialValue& value) { return setValue(record, field, value); };
}

} // namespace

Status fillSpecialValues(DSRecordBuffer& formulaRecord, SpecialValueSource& source)
{
    return fillWith(writerInto(formulaRecord), source);
}

Status fillSpecialValues(DSDataSourceRecord& sourceRecord, SpecialValueSource& source)
{
    return fillWith(writerInto(sourceRecord), source);
}

Status refreshPrintDateTime(DSRecordBuffer& formulaRecord, RDReportDocument& document)
{
    return refreshWith(writerInto(formulaRecord), document);
}

// A print date or time without a slot in this record is passed over, and the call still succeeds.
Status refreshPrintDateTime(DSDataSourceRecord& sourceRecord, RDReportDocument& document)
{
    return refreshWith(writerInto(sourceRecord), document);
}

} // namespace zentyr
