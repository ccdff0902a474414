// The summaries that a report object computes, as automation shows them: for a cross-tab, the summarized fields that
// every cell shows; for a chart of the details or of the groups, its own summary list; a chart of a cross-tab or of a
// cube counts its one summary. The collection keeps the owner's automation object and finds the owner again on every
// call; once it has gone, every member answers E_POINTER and the count is 0. An owner of a kind that has no summaries
// answers E_NOTIMPL.
//
// Adding summarizes a field (numbers are summed, other fields counted); neither adding nor deleting enters the
// document's history.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDChartObject;
class RDCrossTabObject;
class RDFieldDefinition;
class RDReportObject;

class CMObjectSummaryFieldDefinitions final
    : public Collection<CMObjectSummaryFieldDefinitions, IObjectSummaryFieldDefinitions>
{
    DECLARE_CLASS(CMObjectSummaryFieldDefinitions, CSCollection)

public:
    CMObjectSummaryFieldDefinitions(ObjectDocument* document, IReportObject& owner);
    CMObjectSummaryFieldDefinitions(const CMObjectSummaryFieldDefinitions& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, ISummaryFieldDefinition** summary) override;
    STDMETHODIMP get_Parent(IReportObject** parent) override;
    STDMETHODIMP Add(VARIANT summaryField) override;
    STDMETHODIMP Delete(LONG index) override;

private:
    /// Null once it has gone.
    RDReportObject* owner() const;
    /// Null for an owner of another kind.
    RDCrossTabObject* crossTab() const;
    RDChartObject* chart() const;
    /// The summary at a position counted from 1, or why there is none.
    HRESULT summaryAt(LONG index, RDFieldDefinition*& summary) const;
    /// The proxy of the summary at `index`, from 1; one of its own for a summary that the cross-tab shows twice.
    ComPtr<IDispatch> proxyAt(LONG index) const;
    /// Before an edit of the summaries: the owner is still there, is a cross-tab or a chart, and its section is in
    /// design.
    HRESULT ownerInDesign(RDReportObject*& summarizing) const;
    /// After one: the document has changed.
    static void markModified(RDReportObject& summarizing);

    ComPtr<IReportObject> m_owner;
};

} // namespace zentyr
