// A copy of one record's bytes and of its large values, taken by the formatter before it looks ahead and put back
// afterwards (DSRecordWindow::snapshotCurrentRecord). Shared by reference; the last release frees the copy and the
// references to the large values.
#pragma once

#include "support/objects/RefPtr.h"

#include <cstddef>
#include <vector>

namespace zentyr {

class DSRecordBuffer;

class DSRecordSnapshot final : public RefCounted
{
public:
    /// Copies the record's data areas and large values.
    static RefPtr<DSRecordSnapshot> take(const DSRecordBuffer& record);
    /// Puts the copy into `record`, which must have the layout that it was taken from.
    void restore(DSRecordBuffer& record) const;

private:
    DSRecordSnapshot() = default;

    std::vector<std::byte> m_databaseValues;
    std::vector<std::byte> m_formulaValues;
    RefPtr<CSObject> m_largeValues;
};

} // namespace zentyr
