// Query gathers a QueryDefinition from its caller, and has it planned and run.
#pragma once

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/sql/QueryDefinition.h"

namespace zentyr::qe {

// Nothing is planned while the parts are being set; a combination that cannot be planned shows up
// in getSqlText, execute or saveXml.
class Query final : public ComObject<IQEQuery>
{
public:
    HRESULT setOptions(const QEQueryOptions& options) override;
    HRESULT addResultField(IQEField* field) override;
    std::size_t resultFieldCount() override { return m_resultFields.size(); }
    HRESULT addSortField(IQEField* field, QESortDirection direction) override;
    HRESULT addGroupField(IQEField* field) override;
    HRESULT addUsedField(IQEField* field) override;
    HRESULT addLink(IQELink* link) override;
    HRESULT addGroup(const QEGroup& group) override;
    HRESULT setSelection(IQEFilter* filter) override;
    void setDistinct(bool distinct) override { m_definition.distinct = distinct; }
    HRESULT setParameterValue(IQEParameter* parameter, const VARIANT& value) override;
    // The span points into this object and holds until the next call or the end of the query.
    HRESULT getSqlText(std::span<const wchar_t* const>& statements) override;
    HRESULT execute(IQERowset** rowset) override;
    HRESULT saveXml(std::wstring_view path) override;

private:
    QueryDefinition m_definition;
    // Runs parallel to the definition's results: the same index in both means the same column.
    std::vector<ComPtr<IQEField>> m_resultFields;
    bool m_asynchronous = false;
    // Zero sets no limit, because a rowset compares this with its count of rows read, which is at
    // least 1 whenever it has a cursor.
    std::uint32_t m_maximumRows = 0;

    // What getSqlText lends.
    std::vector<std::wstring> m_sqlTexts;
    std::vector<const wchar_t*> m_sqlPointers;
};

} // namespace zentyr::qe
