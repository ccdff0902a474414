// The summaries that a report object computes, as automation shows them: for a cross-tab, the summarized fields that
// every cell shows. The collection keeps the owner's automation object and finds the owner again on every call; once
// it has gone, every member answers E_POINTER and the count is 0. An owner of a kind that has no summaries answers
// E_NOTIMPL.
//
// Adding summarizes a field (numbers are summed, other fields counted); neither adding nor deleting enters the
// document's history.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDCrossTabObject;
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
    /// Before an edit of the summaries: the owner is still there, is a cross-tab, and its section is in design.
    HRESULT crossTabInDesign(RDCrossTabObject*& summarizing) const;
    /// After one: the document has changed.
    static void markModified(RDCrossTabObject& summarizing);

    ComPtr<IReportObject> m_owner;
};

} // namespace zentyr
