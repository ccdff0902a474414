#include "companions/export/sepv/SeparatedValuesJob.h"

#include <cstring>

namespace zentyr {
namespace {

bool isNumber(const FieldRecord& field)
{
    return field.valueType <= static_cast<std::uint16_t>(ExportValueType::currency);
}

bool isDateOrTime(const FieldRecord& field)
{
    const auto type = static_cast<ExportValueType>(field.valueType);
    return type == ExportValueType::date || type == ExportValueType::time || type == ExportValueType::dateTime;
}

bool isString(const FieldRecord& field)
{
    const auto type = static_cast<ExportValueType>(field.valueType);
    return type == ExportValueType::string || type == ExportValueType::memo;
}

} // namespace

SeparatedValuesJob::SeparatedValuesJob(SeparatedValuesFormat format, const ExportSeparatedValuesOptions* options,
                                       const ReportRecord* report)
    : RecordFormatJob(report, format == SeparatedValuesFormat::tabSeparated ? L"tab" : L"csv")
{
    if (options && options->size == sizeof(ExportSeparatedValuesOptions))
        m_options = *options;
    m_options.fieldDelimiter = nullptr;
    m_separator = format == SeparatedValuesFormat::tabSeparated ? L"\t" : L",";
    const bool delimited =
        format == SeparatedValuesFormat::characterSeparated || format == SeparatedValuesFormat::separatedValues;
    if (delimited && options && options->size == sizeof(ExportSeparatedValuesOptions)) {
        if (options->fieldDelimiter && options->fieldDelimiter[0])
            m_separator = options->fieldDelimiter;
        if (options->stringDelimiter) {
            m_quote = options->stringDelimiter;
            m_quoteEveryString = true;
        }
    } else {
        m_options.stringDelimiter = 0;
    }
    if (delimited)
        m_options.fieldDelimiter = m_separator.c_str();
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> SeparatedValuesJob::encodeOptions() const
{
    // The block points at the job's own separator, which lives as long as the job.
    auto* block = static_cast<ExportSeparatedValuesOptions*>(::operator new(sizeof(ExportSeparatedValuesOptions)));
    std::memcpy(block, &m_options, sizeof m_options);
    return {reinterpret_cast<ExportOptionBlock*>(block), [](ExportOptionBlock* b) { ::operator delete(b); }};
}

std::wstring SeparatedValuesJob::quoted(std::wstring_view value, bool isString) const
{
    const bool needs = value.find(m_separator) != std::wstring_view::npos || value.find(m_quote) != value.npos ||
                       value.find_first_of(L"\r\n") != value.npos;
    if (!needs && !(isString && m_quoteEveryString))
        return std::wstring(value);
    std::wstring text(1, m_quote);
    for (const wchar_t character : value) {
        if (character == m_quote)
            text += m_quote;
        text += character;
    }
    text += m_quote;
    return text;
}

ExportResult SeparatedValuesJob::processRecord(const ExportRecordPosition& position)
{
    if (!isAtRecord(position))
        return ExportResult::ok;
    for (const AreaPairRecord* area : areasOfKind(ExportBandKind::details)) {
        if (const ExportResult entered = enterArea(*area); entered != ExportResult::ok)
            return entered;
        ExportResult result = ExportResult::ok;
        if (isAreaShown(*area)) {
            m_row.clear();
            bool first = true;
            std::wstring value;
            for (const RecordColumn& column : columnsOf(*area)) {
                const FieldRecord* field = column.field->field;
                const bool formatted = field && ((isNumber(*field) && m_options.useReportNumberFormat) ||
                                                 (isDateOrTime(*field) && m_options.useReportDateFormat));
                result = formatted ? reportText(*column.field, value) : plainText(*column.field, value);
                if (result != ExportResult::ok)
                    break;
                if (!first)
                    m_row += m_separator;
                first = false;
                m_row += quoted(value, field && isString(*field));
            }
            m_row += L"\r\n";
            if (result == ExportResult::ok)
                result = write(m_row);
        }
        leaveArea();
        if (result != ExportResult::ok)
            return result;
    }
    return ExportResult::ok;
}

} // namespace zentyr
