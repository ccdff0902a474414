// The objects that tell a host about a job and travel with the report's events: the printing status (counts and
// progress of the last or running job), a field that must be mapped to a changed database, and where the formatting
// of a section stands. Each keeps its document and finds the job again on every call.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/CSDualWrapperObject.h"

#include <string>

namespace zentyr {

class DSRecordWindow;
class RDReportDocument;

class CMPrintingStatus final : public Dual<CSDualWrapperObject, IPrintingStatus>
{
    DECLARE_CLASS(CMPrintingStatus, CSDualWrapperObject)

public:
    explicit CMPrintingStatus(RDReportDocument& document);

    STDMETHODIMP get_Parent(IReport** value) override;
    STDMETHODIMP get_NumberOfRecordRead(LONG* value) override;
    STDMETHODIMP get_NumberOfRecordSelected(LONG* value) override;
    STDMETHODIMP get_NumberOfRecordPrinted(LONG* value) override;
    STDMETHODIMP get_Progress(ZTPrintingProgress* value) override;
    /// Formats the whole report to count its pages; not for a subreport, nor while a job runs.
    STDMETHODIMP get_NumberOfPages(LONG* value) override;

private:
    /// A count as a host reads it: one beyond the signed range comes out as the largest it can hold, never negative.
    template <class Count>
    HRESULT count(LONG* value, Count read);

    RDReportDocument& m_document;
};

class CMFieldMappingData final : public Dual<CSDualWrapperObject, IFieldMappingData>
{
    DECLARE_CLASS(CMFieldMappingData, CSDualWrapperObject)

public:
    CMFieldMappingData(RDReportDocument& document, ZTFieldValueType valueType, std::wstring tableName,
                       std::wstring fieldName, std::int16_t mappingTo);

    std::int16_t mappingTo() const { return m_mappingTo; }

    STDMETHODIMP get_ValueType(ZTFieldValueType* value) override;
    STDMETHODIMP put_ValueType(ZTFieldValueType value) override;
    STDMETHODIMP get_TableName(BSTR* value) override;
    STDMETHODIMP put_TableName(BSTR value) override;
    STDMETHODIMP get_FieldName(BSTR* value) override;
    STDMETHODIMP put_FieldName(BSTR value) override;
    STDMETHODIMP get_MappingToFieldIndex(short* value) override;
    STDMETHODIMP put_MappingToFieldIndex(short value) override;

private:
    HRESULT checkDefinition() const;

    RDReportDocument& m_document;
    ZTFieldValueType m_valueType;
    std::wstring m_tableName;
    std::wstring m_fieldName;
    std::int16_t m_mappingTo;
};

class CMFormattingInfo final : public Dual<CSDualWrapperObject, IFormattingInfo>
{
    DECLARE_CLASS(CMFormattingInfo, CSDualWrapperObject)

public:
    explicit CMFormattingInfo(RDReportDocument& document);

    STDMETHODIMP get_IsRepeatedGroupHeader(VARIANT_BOOL* value) override;
    STDMETHODIMP get_IsStartOfGroup(VARIANT_BOOL* value) override;
    STDMETHODIMP get_IsEndOfGroup(VARIANT_BOOL* value) override;

private:
    /// E_POINTER without a definition, E_ACCESSDENIED unless a job runs.
    HRESULT checkRunning() const;
    /// Where the record of the section being formatted lies, as `place` says; false when none is being formatted.
    HRESULT answer(VARIANT_BOOL* value, bool (*place)(DSRecordWindow&));

    RDReportDocument& m_document;
};

} // namespace zentyr
