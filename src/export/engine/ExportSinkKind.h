// The kind of an export run, from the format module's version and the chosen format entry. Kinds 3 and 4 are
// refused; 2 and 7 take the page road; every other kind the record road, on which only 1 and 5 walk the records.
#pragma once

#include <cstdint>

namespace zentyr {

enum class ExportSinkKind : std::int32_t {
    records = 0,        ///< a format of version 0x0800 or later that wants the report's layout only
    recordsGeneral = 1, ///< every format older than 0x0800 apart from the two named ones
    pages = 2,          ///< pages in virtual memory
    refused3 = 3,
    refused4 = 4,
    recordsFlat = 5,
    reportFile = 6,        ///< the report itself is saved into the first output file after the run
    pagesGlobalMemory = 7, ///< pages in movable global memory
};

} // namespace zentyr
