// A value set for running totals, with a second set that holds the base of each one that is shown as a percentage.
//
// Its owner reads ahead to feed the bases; a percentage's result is then its share of its base.
#pragma once

#include "totals/summaries/DSSummaryValues.h"

namespace zentyr {

class DSPercentageSummaryValues final : public DSSummaryValues
{
public:
    /// Also attaches the bases, to copies of the descriptions that need one.
    void attach(RefPtr<DSSummaryInfoList> list) override;
    void assign(const DSPercentageSummaryValues& other);

    /// Detached when no summary is a percentage.
    DSSummaryValues& getBaseValues() { return m_bases; }

    /// Resets the base too.
    void resetSummary(const RDFieldDefinition& summary) override;
    /// A percentage of a base of zero has no value. Status::notSupported when it or its base has no result.
    Status getResultDataValue(RDFieldDefinition& summary, FieldValueRef& value) const override;

private:
    DSSummaryValues m_bases;
};

} // namespace zentyr
