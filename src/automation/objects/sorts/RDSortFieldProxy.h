// The automation object of one sort field: its field and its direction. Nothing changes while a report runs.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "model/groups/RDSortField.h"
#include "support/com/Proxy.h"

namespace zentyr {

class RDReportDocument;

class RDSortFieldProxy final : public Proxy<RDSortField, ISortField>
{
    DECLARE_CLASS(RDSortFieldProxy, CSProxy)

public:
    explicit RDSortFieldProxy(RDSortField& sortField);

    STDMETHODIMP get_Parent(IReport** report) override;
    STDMETHODIMP get_SortDirection(ZTSortDirection* direction) override;
    STDMETHODIMP put_SortDirection(ZTSortDirection direction) override;
    STDMETHODIMP get_Field(IDispatch** field) override;
    STDMETHODIMP put_Field(IDispatch* field) override;

private:
    RDReportDocument* document() const;
    /// E_POINTER without a target or a report, E_ACCESSDENIED while the report runs.
    HRESULT checkChangeable() const;
};

/// Whether the report may change its sort fields now: not while it runs.
bool allowsSortChange(const RDReportDocument& document);

} // namespace zentyr
