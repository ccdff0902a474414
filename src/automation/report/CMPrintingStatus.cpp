/*
 * Answers a host's questions about a print or export job, about a field being mapped and about the
 * section being formatted. Apart from the page count, which turns a subreport away first, the
 * getters begin by testing that the document has a report definition. They then read from the
 * document's job, from its record window or from values given at construction. The errors tell the
 * states apart: E_POINTER without a definition, E_ACCESSDENIED when a job runs or is absent at the
 * wrong time, E_NOTIMPL for what is not offered.
 */
#include "automation/report/CMPrintingStatus.h"

#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "export/sinks/DSPageSink.h"
#include "records/window/DSRecordWindow.h"

#include <limits>

namespace zentyr {
namespace {

// A cast alone would turn 3000000000 into -1294967296; here it gives 2147483647, and 5 stays 5.
LONG asLong(std::uint32_t count)
{
    constexpr auto largest = static_cast<std::uint32_t>(std::numeric_limits<LONG>::max());
    return static_cast<LONG>(count > largest ? largest : count);
}

} // namespace

// CMPrintingStatus

CMPrintingStatus::CMPrintingStatus(RDReportDocument& document) : Dual(&document), m_document(document) {}

// read is handed the job as found at this call and picks one counter from it. The template is
// defined in this source file, so getters that use it belong here too.
template <class Count>
HRESULT CMPrintingStatus::count(LONG* value, Count read)
{
    return call(value, [&]() -> HRESULT {
        if (!m_document.getReportDefinition())
            return E_POINTER;
        *value = asLong(read(PrintExportJob::of(m_document)));
        return S_OK;
    });
}

HRESULT CMPrintingStatus::get_Parent(IReport** value)
{
    return call(value, [&]() -> HRESULT {
        if (!m_document.getReportDefinition())
            return E_POINTER;
        return CMReport::attachTo(m_document).QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(value));
    });
}

HRESULT CMPrintingStatus::get_NumberOfRecordRead(LONG* value)
{
    return count(value, [](PrintExportJob& job) { return job.getRecordsRead(); });
}

HRESULT CMPrintingStatus::get_NumberOfRecordSelected(LONG* value)
{
    return count(value, [](PrintExportJob& job) { return job.getRecordsSelected(); });
}

HRESULT CMPrintingStatus::get_NumberOfRecordPrinted(LONG* value)
{
    return count(value, [](PrintExportJob& job) { return job.getRecordsPrinted(); });
}

// The progress is cast number for number, so the job's values and those of ZTPrintingProgress have
// to stay equal.
HRESULT CMPrintingStatus::get_Progress(ZTPrintingProgress* value)
{
    return call(value, [&]() -> HRESULT {
        if (!m_document.getReportDefinition())
            return E_POINTER;
        *value = static_cast<ZTPrintingProgress>(PrintExportJob::of(m_document).progress());
        return S_OK;
    });
}

HRESULT CMPrintingStatus::get_NumberOfPages(LONG* value)
{
    return call(value, [&]() -> HRESULT {
        // Tested before the definition and before a running job, so a subreport gets E_NOTIMPL in
        // either state.
        if (m_document.getParentDocument())
            return E_NOTIMPL;
        if (!m_document.getReportDefinition())
            return E_POINTER;
        if (m_document.isBusy())
            return E_ACCESSDENIED;
        std::uint32_t pages = 0;
        RETURN_IF_FAILED(PrintExportJob::of(m_document).countPrintedPages(__uuidof(IPrintingStatus), pages));
        *value = asLong(pages);
        return S_OK;
    });
}

// CMFieldMappingData

CMFieldMappingData::CMFieldMappingData(RDReportDocument& document, ZTFieldValueType valueType, std::wstring tableName,
                                       std::wstring fieldName, std::int16_t mappingTo)
    : Dual(&document),
      m_document(document),
      m_valueType(valueType),
      m_tableName(std::move(tableName)),
      m_fieldName(std::move(fieldName)),
      m_mappingTo(mappingTo)
{}

HRESULT CMFieldMappingData::checkDefinition() const
{
    return m_document.getReportDefinition() ? S_OK : E_POINTER;
}

HRESULT CMFieldMappingData::get_ValueType(ZTFieldValueType* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        *value = m_valueType;
        return S_OK;
    });
}

// Refused even with a definition; the check only puts E_POINTER ahead of E_NOTIMPL. Table and
// field names are refused the same way, which leaves the mapping index as the host's one way to
// answer.
HRESULT CMFieldMappingData::put_ValueType(ZTFieldValueType)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return E_NOTIMPL;
    });
}

HRESULT CMFieldMappingData::get_TableName(BSTR* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        // An empty name makes no string: S_OK is returned and nothing is written to value at this
        // point.
        return m_tableName.empty() ? S_OK : returnValue(std::wstring_view(m_tableName), value);
    });
}

HRESULT CMFieldMappingData::put_TableName(BSTR)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return E_NOTIMPL;
    });
}

HRESULT CMFieldMappingData::get_FieldName(BSTR* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return m_fieldName.empty() ? S_OK : returnValue(std::wstring_view(m_fieldName), value);
    });
}

HRESULT CMFieldMappingData::put_FieldName(BSTR)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return E_NOTIMPL;
    });
}

HRESULT CMFieldMappingData::get_MappingToFieldIndex(short* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        *value = m_mappingTo;
        return S_OK;
    });
}

// Any short is taken. CMReport::onFieldMapping reads it back after the event and turns a negative
// one into unmapped.
HRESULT CMFieldMappingData::put_MappingToFieldIndex(short value)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        m_mappingTo = value;
        return S_OK;
    });
}

// CMFormattingInfo

CMFormattingInfo::CMFormattingInfo(RDReportDocument& document) : Dual(&document), m_document(document) {}

HRESULT CMFormattingInfo::checkRunning() const
{
    if (!m_document.getReportDefinition())
        return E_POINTER;
    return m_document.isBusy() ? S_OK : E_ACCESSDENIED;
}

// The window comes from this object's own document, which may be a subreport, but the page printer
// from the main document's job. place runs only when both exist, since && stops before it
// otherwise, so it never gets a null window. As a plain function pointer it takes only lambdas
// without captures.
HRESULT CMFormattingInfo::answer(VARIANT_BOOL* value, bool (*place)(DSRecordWindow&))
{
    return call(value, [&]() -> AutomationResult {
        RETURN_IF_FAILED(checkRunning());
        // Without a page printer nothing is being formatted, and outside a section's Format event no section is.
        DSRecordWindow* window = m_document.getEventSink();
        const bool isFormatting = window && PrintExportJob::of(m_document.getMainDocument()).currentSink();
        return returnValue(isFormatting && place(*window), value);
    });
}

HRESULT CMFormattingInfo::get_IsRepeatedGroupHeader(VARIANT_BOOL* value)
{
    return answer(value, [](DSRecordWindow& window) { return window.isInRepeatedGroupHeader(); });
}

// The first record counts as a start even where isGroupSkip says no; the end below treats the last
// record likewise.
HRESULT CMFormattingInfo::get_IsStartOfGroup(VARIANT_BOOL* value)
{
    return answer(value, [](DSRecordWindow& window) { return window.isFirstRecord() || window.isGroupSkip(); });
}

HRESULT CMFormattingInfo::get_IsEndOfGroup(VARIANT_BOOL* value)
{
    return answer(value, [](DSRecordWindow& window) { return window.isLastRecord() || window.isGroupEnd(); });
}

} // namespace zentyr
