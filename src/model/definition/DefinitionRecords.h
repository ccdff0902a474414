// The records that open and close a report definition in a report file (see docs/report-files.md).
#pragma once

#include "support/streams/CSRecordStream.h"

namespace zentyr {

inline constexpr RecordType definitionRecord{.tag = 102, .version = 0x0700};
inline constexpr RecordType definitionEndRecord{.tag = 103, .version = 0x0700, .width = LengthWidth::none};

} // namespace zentyr
