// The fields on whose change a chart groups its data, as automation shows them (IFieldDefinitions): one or two. A chart
// of the details or of the groups keeps them in its own value grid, as conditions with their group options; a chart
// of a cross-tab takes them from the cross-tab's row and column groups, which its layout and its two-conditions
// setting choose:
//
//     layout   one condition     two conditions
//     0        row 1             row 1, row 2
//     1        column 1          column 1, column 2
//     2        row 1             row 1, column 1
//     3        column 1          column 1, row 1
//     4        none              none
//
// The collection keeps the chart's automation object and finds the chart again on every call; once it has gone, every
// member answers E_POINTER. A chart of a cube has no such fields: its count is 0 and the other members refuse.
// Adding and deleting mark the document modified and tell the views, and enter nothing in its history.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/AutomationCall.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDChartObject;
class RDCrossTabValueGridDefinition;
class RDFieldDefinition;

class CMFieldDefinitions final : public Collection<CMFieldDefinitions, IFieldDefinitions>
{
    DECLARE_CLASS(CMFieldDefinitions, CSCollection)

public:
    CMFieldDefinitions(ObjectDocument* document, IReportObject& chart);
    CMFieldDefinitions(const CMFieldDefinitions& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, IFieldDefinition** field) override;
    STDMETHODIMP get_Parent(IReportObject** parent) override;
    STDMETHODIMP Add(VARIANT field) override;
    STDMETHODIMP Delete(VARIANT field) override;

    /// The layout's table, for a chart of a cross-tab: the field of item `position` (from 1), or null.
    static RDFieldDefinition* crossTabCondition(const RDCrossTabValueGridDefinition& valueGrid, std::int32_t position);

private:
    /// Null once it has gone, or for an owner that is no chart.
    RDChartObject* chart() const;
    /// E_POINTER without an owner, E_NOTIMPL for an owner that is no chart; the count by the chart's kind.
    HRESULT countConditions(std::int32_t& count) const;
    RDFieldDefinition* fieldAt(std::int32_t position) const;
    /// Where a host's argument stands among the items, from 1.
    HRESULT positionOf(const VARIANT& field, std::int32_t count, std::int32_t& position) const;
    /// Before an edit: the chart is there, and its document and section let it change.
    HRESULT checkEditable() const;
    /// After one: the chart's titles follow its data, the document is modified and the views hear of it.
    static void conditionsChanged(RDChartObject& chart, bool titlesFollow);

    ComPtr<IReportObject> m_owner;
};

} // namespace zentyr
