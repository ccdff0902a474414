// The totaller of a chart or a map of the details grouped by conditions of its own: the records of one group instance
// of the chart's placement are totalled once more by the chart's conditions alone, and its groups then give the
// categories and series of the chart's value grid (GroupChartValues.h).
//
// A condition in specified order that leaves the other records out keeps them out of the chart too: `addRecord` drops
// a record that lies in none of the condition's named groups. The records come in report order, not in the order of
// the chart's groups, so each is added with its position in the data source (`addRecordAt`), from which its group
// reads its name. Made, fed and dropped by fillFromOwnConditions; it is never the report's totaller.
//
//     DSDetailValueGridTotaller own(info, {.dataSource = source}, definition);
//     RETURN_IF_ERROR(own.init());
//     RETURN_IF_ERROR(own.addRecordAt(record, position));
#pragma once

#include "totals/totallers/DSTotaller.h"

#include <vector>

namespace zentyr {

class RDDetailValueGridDefinition;
class RDFormulaFieldDefinition;

class DSDetailValueGridTotaller final : public DSTotaller
{
public:
    /// The definition outlives the totaller.
    DSDetailValueGridTotaller(RefPtr<DSTotallerInfo> info, const TotallerSetup& setup,
                              const RDDetailValueGridDefinition& definition);

    /// The totaller's own set-up, then the conditions whose specified groups leave the other records out.
    Status init() override;
    /// Totals the record unless a condition's specified groups leave it out.
    Status addRecord(TotallerRecord& record) override;
    bool isReportTotaller() const override { return false; }

    /// Each record becomes one category of its own instead of being totalled.
    bool isPerRecord() const { return m_perRecord; }

private:
    Status liesInSpecifiedGroups(TotallerRecord& record, bool& inside) const;

    const RDDetailValueGridDefinition& m_definition;
    bool m_perRecord = false;
    /// The formulas that number the specified groups of the filtering conditions, one a condition.
    std::vector<RDFormulaFieldDefinition*> m_filterConditions;
};

} // namespace zentyr
