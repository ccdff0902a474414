// Where a record keeps one field's value, remembered by a caller that asks for the field at every record of a run.
#pragma once

#include <cstdint>

namespace zentyr {

/// What a record worked out about where one field's value lies, kept by the caller that asks for the field at every
/// record of a run. The record fills it and finds it again; a caller only keeps it beside the field, one for each.
struct FieldPlaceHint
{
    const void* place = nullptr;
    /// The layout of the records that the place belongs to; 0 for none.
    std::uint32_t layout = 0;
};

} // namespace zentyr
