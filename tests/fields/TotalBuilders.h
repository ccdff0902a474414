// Short ways to make and copy totals, for tests.
#pragma once

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {

// Asks the manager for the summary of a key; asking again with the same key gives the same object.
// The manager has to accept the key, since a reference is returned.
inline RDSummaryFieldDefinition& summaryOf(RDFieldManager& fields, const SummaryKey& key)
{
    RDSummaryFieldDefinition* summary = nullptr;
    EXPECT_OK(fields.getSummaryField(key, summary));
    return *summary;
}

// Adds the total to the field's own manager, always under the name Total1. Either condition may be
// null. The parameters hold the conditions until the call is over.
inline RDRunningTotalFieldDefinition& runningSumOf(RDFieldDefinition& field, RefPtr<RDRunningTotalCondition> reset,
                                                   RefPtr<RDRunningTotalCondition> evaluate)
{
    RDRunningTotalFieldDefinition* total = nullptr;
    EXPECT_OK(field.getOwner()->addRunningTotalField(L"Total1", {.field = &field}, reset.get(), evaluate.get(), total));
    return *total;
}

// Copies by storing the field in an archive and reading it back through the target manager, so
// references are looked up among that manager's fields. The result has the general type and needs
// a cast.
inline RDFieldDefinition* copyInto(RDFieldManager& fields, const RDFieldDefinition& field,
                                   const RDSection* section = nullptr)
{
    RDFieldDefinition* copy = nullptr;
    EXPECT_OK(roundTripArchive([&](CSArchive& archive) { return field.store(archive); },
                               [&](CSArchive& archive) { return fields.readFieldDefinition(archive, copy, section); }));
    return copy;
}

} // namespace zentyr::test
