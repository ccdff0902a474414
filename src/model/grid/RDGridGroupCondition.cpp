/*
 * Hands a collector the condition's field, as the derived kind reports it.
 */
#include "model/grid/RDGridGroupCondition.h"

#include "fields/FieldCollector.h"

namespace zentyr {

void RDGridGroupCondition::collectFields(FieldCollector& collector, bool /*flag*/) const
{
    collector.add(getConditionField());
}

} // namespace zentyr
