// The slice condition that fixes the sales cube's customers to the region North, as a chart over the grid of
// tests/olapgrid/OlapGridFixture.h holds it.
#pragma once

#include "tests/olapgrid/OlapGridFixture.h"

namespace zentyr::test {

inline SliceConditions northSlice(const OlapGridReport& report)
{
    SliceConditions slices;
    auto north = std::make_unique<RDOlapGridQualifyDimCondition>();
    north->setDimensionField(
        &report.fields().getOlapDimensionField(report.grid->getCubeInfo(), L"Customer", L"[Customer]"));
    north->setMemberName(L"[Customer]@North");
    slices.push_back(std::move(north));
    return slices;
}

} // namespace zentyr::test
