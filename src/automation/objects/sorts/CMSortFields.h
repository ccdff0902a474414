// The record sort fields or the group sort fields of a report, by position from 1. The collection holds only the
// document and which list it shows, and reads the list again on every call.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDReportDefinition;
class RDReportDocument;
class RDSortField;

class CMSortFields final : public Collection<CMSortFields, ISortFields>
{
    DECLARE_CLASS(CMSortFields, CSCollection)

public:
    enum class List : std::uint8_t { groups = 0, records = 1 };

    CMSortFields(RDReportDocument& document, List list);
    CMSortFields(const CMSortFields& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, ISortField** sortField) override;
    STDMETHODIMP get_Parent(IReport** report) override;
    STDMETHODIMP Add(IFieldDefinition* field, ZTSortDirection direction) override;
    STDMETHODIMP Delete(LONG index) override;

private:
    RDReportDefinition* definition() const;
    RDSortField* sortFieldAt(std::int32_t position) const;

    RDReportDocument& m_document;
    List m_list;
};

} // namespace zentyr
