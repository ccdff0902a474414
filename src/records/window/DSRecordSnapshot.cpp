/*
 * Copies a record's stored values, formula block and computed values, and writes them back in the
 * same three steps; take and restore must cover the same parts, or a restored record would mix the
 * values of two moments.
 */
#include "records/window/DSRecordSnapshot.h"

#include "records/buffers/DSRecordBuffer.h"

namespace zentyr {

RefPtr<DSRecordSnapshot> DSRecordSnapshot::take(const DSRecordBuffer& record)
{
    RefPtr<DSRecordSnapshot> snapshot(new DSRecordSnapshot);
    const auto values = record.getStoredBlock(StoredBlock::values);
    const auto formulas = record.getStoredBlock(StoredBlock::formulas);
    snapshot->m_values.assign(values.begin(), values.end());
    snapshot->m_formulas.assign(formulas.begin(), formulas.end());
    record.saveComputedValues(snapshot->m_computed);
    return snapshot;
}

void DSRecordSnapshot::restore(DSRecordBuffer& record) const
{
    record.setStoredBlock(StoredBlock::values, m_values);
    record.setStoredBlock(StoredBlock::formulas, m_formulas);
    record.restoreComputedValues(m_computed);
}

} // namespace zentyr
