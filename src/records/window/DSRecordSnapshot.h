// A copy of one record's stored bytes and of its computed values, taken by the formatter before it looks ahead and put
// back afterwards (DSRecordWindow::snapshotCurrentRecord). Shared by reference; the last release frees the copy and the
// references to the large values.
#pragma once

#include "records/buffers/DSRecordBuffer.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class DSRecordSnapshot final : public RefCounted
{
public:
    /// Copies the record's data areas and large values.
    static RefPtr<DSRecordSnapshot> take(const DSRecordBuffer& record);
    /// Puts the copy into `record`, which must have the layout that it was taken from.
    void restore(DSRecordBuffer& record) const;

private:
    DSRecordSnapshot() = default;

    std::vector<std::uint8_t> m_values;
    std::vector<std::uint8_t> m_formulas;
    DSComputedValuesSnapshot m_computed;
};

} // namespace zentyr
